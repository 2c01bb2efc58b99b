// The basement on a small layout: its gate (one waiting car, admissions the
// barrier time apart, a full basement holding the car until a departing car
// frees a space), the owed departures, and the lift's passes up and down.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../mall/MallFixture.hpp"
#include "engine/core/Time.hpp"
#include "engine/media/Animation.hpp"
#include "engine/scene/Object.hpp"
#include "facilities/ParkingLot/ParkingLotMgr.hpp"
#include "facilities/ParkingLot/ParkingLot_down.hpp"
#include "facilities/ParkingLot/ParkingLot_up.hpp"
#include "mall/Actors/AiBubble.hpp"
#include "mall/Actors/CarAi.hpp"
#include "mall/Rooms/RoadPathMgr.hpp"
#include "mall/Scene/AIGenerator.hpp"

namespace facilitiestest {
namespace {

engine::Transform* Node(const engine::Vec3& at) {
  engine::Transform* t = engine::Object::Create("node")->transform();
  t->SetPosition(at);
  return t;
}

// Compares whole log entries, so the arguments must match too, and the result covers all the calls
// the log still holds, not those since the last check.
size_t Count(const std::vector<std::string>& log, const std::string& call) {
  return static_cast<size_t>(std::count(log.begin(), log.end(), call));
}

// Gives each test a basement with two spaces, two lift spots, straight entrance and exit roads,
// and animators whose call logs show what the barriers and the lift did.
class Basement : public malltest::MallFixture {
 protected:
  Basement() {
    SetConstants(10, 5);
    park = Tovik::PlayerDataMgr::Ins()->GetParkingLotSave(-1).get();
    park->parkingSpacNum_1F = 2;
    // With zero here the waits set by SetConstants apply uncut; a test that needs barrier spacing
    // or a cut sets its own value.
    park->ganZiCD = 0;
    Tovik::RoadPathMgr& roads = *Tovik::RoadPathMgr::Ins();
    roads.parking_Entr.clear();
    for (int i = 0; i < 10; ++i) roads.parking_Entr.emplace_back(Node({0, 0, 2.0f * static_cast<float>(i)}));
    roads.parking_Exit.clear();
    for (int i = 0; i < 7; ++i) roads.parking_Exit.emplace_back(Node({10, 0, 2.0f * static_cast<float>(i)}));
    roads.Elevator_wait.clear();
    // The spots stand where the riders are made, so they stand there at once.
    for (int i = 0; i < 2; ++i)
      roads.Elevator_wait.emplace_back(Node({0, 0, 0.01f * static_cast<float>(i)}), Tovik::Elevator{});
    roads.in_parkingTODoor_Path =
        std::make_shared<const std::vector<engine::Vec3>>(std::vector<engine::Vec3>{{-1, 0, 1}});
    auto animator = [] { return engine::Object::Create("anim")->AddComponent<engine::Animator>(); };
    entry = animator();
    exit = animator();
    lift = animator();
    // Order matters: the entry barrier is at index 2, the exit barrier at 3 and the lift at 6. The
    // other animators only fill the places between, and no test reads them.
    Tovik::AIGenerator::Ins()->parkingAnimator = {animator(), animator(), entry, exit, animator(), animator(), lift};
    engine::Object* obj = engine::Object::Create("ParkingLot");
    // Both components sit on one object, but only the basement is initialised here. A test that
    // uses the left gate must call its OnInit first.
    left = obj->AddComponent<Tovik::ParkingLot_up_lift>();
    down = obj->AddComponent<Tovik::ParkingLot_down>();
    down->OnInit();
    // Drops whatever the setup logged, so a test sees only messages from its own steps.
    log.Clear();
  }
  void SetConstants(float onCar, float offCar) {
    PutTable("AppConst", R"({"bubbleCD": 30, "queueAngerEmo": 100, "getOnCarCD": )" + std::to_string(onCar) +
                             R"(, "getOffCarCD": )" + std::to_string(offCar) + "}");
  }
  Tovik::CarAi* MakeCar() {
    auto* car = engine::Object::Create("Car_1")->AddComponent<Tovik::CarAi>();
    car->OnInit(1);
    return car;
  }
  // Keeps the customer in riders for the rest of the test and lists his AI in allAi, as the tests
  // then refer to him by that AI alone.
  Tovik::AiBase_Move* Rider() {
    riders.push_back(MakeCustomer());
    Tovik::AiBase_Move* ai = &riders.back().Ai();
    Tovik::AIGenerator::Ins()->allAi.emplace_back(ai);
    return ai;
  }
  float Now() const { return engine::Time::time(); }
  // Runs until done() or `seconds` have passed; the time it took.
  template <class Done>
  float RunUntil(Done done, float seconds) {
    // The condition is tested before each step, so one that already holds returns 0 without
    // running. Running out of time returns as well, so callers must check the outcome themselves.
    const float from = Now();
    while (!done() && Now() - from < seconds) Run(1);
    return Now() - from;
  }
  void RunFor(float seconds) {
    RunUntil([] { return false; }, seconds);
  }

  Tovik::ParkingSave* park = nullptr;
  Tovik::ParkingLot_up_lift* left = nullptr;
  Tovik::ParkingLot_down* down = nullptr;
  engine::Animator *entry = nullptr, *exit = nullptr, *lift = nullptr;
  std::vector<malltest::Customer> riders;
};

TEST_F(Basement, FifteenRidersGoDownAsElevenThenFourAfterTheCloseAndTenSeconds) {
  SetConstants(100, 5);  // no car leaves meanwhile: each rider at the door owes one
  // Filling the list directly bypasses Elevator_Enter, so the two waiting spots do not limit the
  // fifteen riders.
  for (int i = 0; i < 15; ++i) down->elevator_Enter.push_back(Tovik::ListedAi::Of(Rider()));
  RunUntil([&] { return down->elevator_Enter.size() < 15; }, 2);
  EXPECT_TRUE(down->elevatorOpen);
  EXPECT_EQ(down->elevator_Enter.size(), 14u);
  // The first rider has just gone in, so ten more at 0.5 s take 5.0 s and leave 14 - 10 = 4; the
  // extra 0.2 s is slack.
  RunFor(5.2f);
  EXPECT_EQ(down->elevator_Enter.size(), 4u) << "eleven riders, 0.5 s apart";
  EXPECT_EQ(Count(lift->CallLog(), "Play(Elevator_close,0,0)"), 1u);
  RunFor(9.5f);
  EXPECT_EQ(down->elevator_Enter.size(), 4u) << "the lift pauses 10 s after closing";
  // Now about 12 s past the close: the 10 s pause is over, and four riders 0.5 s apart need only
  // 1.5 s more.
  RunFor(2.5f);
  EXPECT_TRUE(down->elevator_Enter.empty());
  EXPECT_EQ(Count(lift->CallLog(), "Play(Elevator_open,0,0)"), 2u);
  RunFor(3);
  EXPECT_EQ(down->outCount.size(), 15u) << "every rider reached the lift door";
}

TEST_F(Basement, AnOwedCarLeavesOnceTheCutWaitHasPassedAndDeparturesAreSpacedOut) {
  SetConstants(10, 5);
  park->ganZiCD = 20;
  // A value of 20 cuts both waits by a fifth: 10 s becomes 8 s and 5 s becomes 4 s.
  EXPECT_FLOAT_EQ(down->GetOnCD(), 8.0f);
  EXPECT_FLOAT_EQ(down->GetOffCD(), 4.0f);
  down->carCount = 2;
  down->GeneratorCar_out();
  const float waited = RunUntil([&] { return down->outCount.empty(); }, 20);
  EXPECT_GE(waited, 8.0f);
  EXPECT_LT(waited, 8.0f + 3.1f) << "at the next departure check";
  EXPECT_EQ(down->carCount, 1) << "a car that could not be made frees its space all the same";

  // The entries are times, and -100 is so long past that the 8 s wait is already over; only the
  // spacing between departures can hold these three back.
  for (int i = 0; i < 3; ++i) down->outCount.push_back(-100.0f);
  std::vector<float> at;
  RunUntil(
      [&] {
        // Notes the time once for each departure: after the first, 2 + 0 < 3 adds an entry, then 2
        // + 1 = 3 adds none until the next car goes. Two cars leaving in one step would give times
        // too close together or too few of them, and fail below.
        if (down->outCount.size() + at.size() < 3) at.push_back(Now());
        return down->outCount.empty();
      },
      20);
  ASSERT_EQ(at.size(), 3u);
  for (size_t i = 1; i < at.size(); ++i) EXPECT_GE(at[i] - at[i - 1], 1.5f) << i;
}

TEST_F(Basement, AFullBasementHoldsOneCarAtTheGateUntilADepartingCarPassesTheBarrier) {
  park->ganZiCD = 3;
  auto admissions = [&] { return Count(entry->CallLog(), "Play(lanGan2_open,0,0)"); };
  Tovik::CarAi* first = MakeCar();
  down->ToParkingLot(first);
  RunUntil([&] { return admissions() == 1; }, 20);
  ASSERT_EQ(admissions(), 1u);
  const float firstAt = Now();
  Tovik::CarAi* next = MakeCar();  // waiting at the gate at once
  // Placed at the gate by hand, with isWait set to match, so the time measured is the barrier's
  // and not the drive up the entrance road.
  down->quqerlineCar = Tovik::ListedCar::Of(next);
  next->isWait = true;
  RunUntil([&] { return admissions() == 2; }, 20);
  EXPECT_GE(Now() - firstAt, 3.0f - 0.05f) << "the barrier time apart";
  RunFor(6);
  EXPECT_TRUE(entry->GetBool("close"));

  // Set directly, so the basement is full whatever the two admissions above have left in the
  // count.
  down->carCount = 2;  // full
  Tovik::CarAi* held = MakeCar();
  down->ToParkingLot(held);
  RunUntil([&] { return held->isWait; }, 20);
  ASSERT_TRUE(down->quqerlineCar.Is(held));
  EXPECT_FALSE(down->CheckQueueLine());
  Tovik::CarAi* away = MakeCar();
  down->ToParkingLot(away);
  RunFor(8);
  EXPECT_TRUE(down->quqerlineCar.Is(held)) << "the next car is turned away";
  EXPECT_TRUE(held->isWait);
  EXPECT_EQ(down->carCount, 2);

  Tovik::CarAi* leaving = MakeCar();
  down->OutParking(leaving);
  bool passedFirst = false;
  // Stays at -1 if the held car is never admitted, which no real count could be mistaken for.
  int countAtAdmission = -1;
  RunUntil(
      [&] {
        // Latched, because the count returns to 0 later, and updated before the held car is looked
        // at, so a pass and an admission within one step are both seen.
        passedFirst = passedFirst || down->curCount_goOut == 1;
        if (!held->isWait) countAtAdmission = down->carCount;
        return !held->isWait;
      },
      20);
  EXPECT_TRUE(passedFirst) << "admitted only once the exit car passed node 1";
  // The departing car takes the count from 2 to 1 and the held car brings it back to 2, so the
  // freed space is used exactly once.
  EXPECT_EQ(countAtAdmission, 2);
  EXPECT_TRUE(down->CheckQueueLine());
  RunFor(10);
  EXPECT_EQ(down->curCount_goOut, 0);
  // Comparing the whole log also proves that the barrier opened once, closed once and in that
  // order.
  EXPECT_EQ(exit->CallLog(), (std::vector<std::string>{"Play(lanGan1,0,0)", "Play(lanGan1_close,0,0)"}));
}

TEST_F(Basement, ACarTurnedFromTheLeftGateGoesDownAndNoSpacesTurnsEveryCarAway) {
  park->parkingSpacNum_2F = 2;
  left->OnInit();
  left->quqerlineCar = Tovik::ListedCar::Of(MakeCar());  // holds the left gate
  Tovik::CarAi* car = MakeCar();
  // The car's bubble is pooled in the game; here it is made by hand.
  car->aiBubble = MakeBubbleObject("Bubble_car")->GetComponent<Tovik::AiBubble>();
  // The bubble must be initialised and placed at the car before the left gate turns the car away,
  // as that is when it is used.
  car->aiBubble.Resolve()->OnInit(nullptr);
  car->aiBubble.Resolve()->SetPos(car->transform());
  const size_t reviews = Reviews();
  left->GeneratorCar(car);
  RunUntil([&] { return down->carCount == 1; }, 20);
  EXPECT_EQ(down->carCount, 1) << "admitted below";
  EXPECT_EQ(Reviews(), reviews + 1) << "the car park full bubble on the way down";

  // Only one car is below, yet with no spaces at all the gate must refuse, and the next car must
  // neither take the gate nor be left waiting.
  park->parkingSpacNum_1F = 0;
  EXPECT_FALSE(down->CheckQueueLine());
  Tovik::CarAi* second = MakeCar();
  left->GeneratorCar(second);
  RunFor(10);
  EXPECT_FALSE(down->quqerlineCar.Is(second));
  EXPECT_FALSE(second->isWait);
}

TEST_F(Basement, RidersBeyondTheSpotsWaitInTurnAndRideInALaterPass) {
  SetConstants(100, 5);
  // Two spots serve three riders, so the third is logged as an error and put in hallQueue instead
  // of being lost.
  for (int i = 0; i < 3; ++i) down->Elevator_Enter(Rider());
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "电梯这没地方站了"));
  ASSERT_EQ(down->hallQueue.size(), 1u);
  RunUntil([&] { return down->outCount.size() == 2; }, 5);
  ASSERT_EQ(down->outCount.size(), 2u);
  RunFor(2);
  EXPECT_TRUE(down->hallQueue.empty()) << "he took a freed spot";
  EXPECT_EQ(down->outCount.size(), 2u) << "not in the opening that freed his spot";
  // The limit of 14 s leaves room for the 10 s pause after the close before the next opening.
  RunUntil([&] { return down->outCount.size() == 3; }, 14);
  EXPECT_EQ(down->outCount.size(), 3u);
  // A spot still marked as taken after its rider has left would block later riders for good.
  for (const auto& [node, spot] : Tovik::RoadPathMgr::Ins()->Elevator_wait) EXPECT_FALSE(spot.pos);
}

TEST_F(Basement, CustomersBelowRideUpOnceTheirWaitHasPassedWithTheDoorsOpenUntilTheClose) {
  const float made = Now();
  for (int i = 0; i < 3; ++i) {
    Tovik::AiBase_Move* below = Rider();
    // One shared creation time makes the three waits of 5 s end together, so a single pass can
    // take them all.
    below->creatTime = made;
    down->elevator_out.push_back(Tovik::ListedAi::Of(below));
  }
  RunUntil([&] { return down->elevator_out.size() < 3; }, 10);
  EXPECT_GE(Now() - made, 5.0f);
  EXPECT_TRUE(down->elevatorOpen);
  RunUntil([&] { return down->elevator_out.empty(); }, 2);
  EXPECT_TRUE(down->elevator_out.empty()) << "all three in the same pass";
  EXPECT_TRUE(down->elevatorOpen);
  RunFor(2);
  EXPECT_EQ(Count(lift->CallLog(), "Play(Elevator_open,0,0)"), 1u);
  EXPECT_EQ(Count(lift->CallLog(), "Play(Elevator_close,0,0)"), 1u);
}

TEST_F(Basement, ALiftWithoutAnimatorIsLoggedOnceAndStillRuns) {
  Tovik::AIGenerator::Ins()->parkingAnimator.clear();
  // The fixture's OnInit ran with the animators in place, so it is repeated now that the list is
  // empty.
  down->OnInit();
  for (int i = 0; i < 2; ++i) down->elevator_Enter.push_back(Tovik::ListedAi::Of(Rider()));
  RunFor(14);
  EXPECT_TRUE(down->elevator_Enter.empty());
  // A second pair, sent after 14 s and so past the pause, needs another pass; an error logged on
  // every pass would then be counted twice.
  for (int i = 0; i < 2; ++i) down->elevator_Enter.push_back(Tovik::ListedAi::Of(Rider()));
  RunFor(14);
  EXPECT_TRUE(down->elevator_Enter.empty());
  const std::vector<std::string> errors = log.Messages(engine::LogType::Error);
  EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                          [](const std::string& m) { return m.find("the lift has no animator") != std::string::npos; }),
            1);
}

}  // namespace
}  // namespace facilitiestest
