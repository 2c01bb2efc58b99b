/*
 * Takes the three touch offers through cool-down, offer and disposal on a chapter-1 save, checking
 * the save's clocks and the calls that reach the HUD, the customer spawner and the bus. Lambdas
 * replace those calls and add short texts to one list, which the tests empty between steps.
 * StartUp has to run before the offers do, and a test that starts the manager again calls
 * ChangeScene in between, because Init is refused while it runs. The replaced functions are static
 * and the time scale is shared, so the fixture restores both.
 */
#include "systems/Event/TouchAdMgr.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/BigInteger.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/Object.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"
#include "framework/UI/UIBase.hpp"
#include "framework/UI/UIMgr.hpp"
#include "mall/MallServices.hpp"
#include "systems/SystemsServices.hpp"
#include "systems/Task/TaskFixture.hpp"
#include "systems/Tips/TipsMgr.hpp"

namespace touchtest {
// The home page and the fly-in overlay; their operations are the recorded slots.
class TouchStandIn : public UIBase {};
ENGINE_COMPONENT(TouchStandIn, UIBase, "TouchTest")
}  // namespace touchtest

namespace {

using Tovik::SystemsServices;
using Tovik::TouchAdMgr;
using Tovik::TouchAdState;
using Tovik::TouchAdType;

// A chapter-1 game past the tutorial's fifth step with one shop room. Every
// kind is offered 60 s, cools down 120 s (30 s before its first offer, x 0.5
// ads-free); the celebration lasts 3 s. The HUD's operations, the spawner and
// the bus are recorded.
class TouchOffers : public tasktest::TaskFixture {
 protected:
  TouchOffers()
      : savedSystems_(SystemsServices::Get()),
        savedTwo_(TouchAdMgr::AIGenerator_MakeUpTwoCustomers),
        savedTourist_(TouchAdMgr::AIGenerator_AdditionalCustomers),
        savedBusOut_(TouchAdMgr::CarAi_DriveBusOut) {
    PutTable("AppConst", R"({"OfflineTime": 300, "LotteryMaxTimesEvery": 5, "maxChallengesNum": 7,
                             "BuyFreeAdTouchAdCDTimeCoe": 0.5})");
    // The three kinds share the same times, so a difference between them in a test comes from
    // their own rules. The 3 in the last row is the celebration's length in seconds, seen later as
    // "left 3" down to "left 1".
    PutTable("TouchAd_1", R"([
      {"ID": 1, "EventKeepTime": 60, "TouchEventCD": 120, "FirstCD": 30, "RweardNumCoe": [1]},
      {"ID": 2, "EventKeepTime": 60, "TouchEventCD": 120, "FirstCD": 30, "RweardNumCoe": [1]},
      {"ID": 3, "EventKeepTime": 60, "TouchEventCD": 120, "FirstCD": 30, "RweardNumCoe": [3, 50]}])");
    // Five is the lowest guide value at which the offers run; one test lowers it to 4 to keep them
    // still.
    Mgr().data->CurGameGuide = 5;
    AddShop();
    SystemsServices& s = SystemsServices::Get();
    // Kinds are written as numbers: 0 is T_Reward, 1 is T_AddCustomer and 2 is T_Celebration.
    auto kind = [](TouchAdType t) { return std::to_string(static_cast<int>(t)); };
    s.HomePagePanel_StartAdEvent = [this, kind](UIBase&, TouchAdType t) { Call("start " + kind(t)); };
    s.HomePagePanel_StopAdEvent = [this, kind](UIBase&, TouchAdType t) { Call("stop " + kind(t)); };
    s.HomePagePanel_OpenSchoolCelebrationUI = [this](UIBase&, bool b) { Call(b ? "timer 1" : "timer 0"); };
    // The cast drops the fraction, so the text is in whole seconds.
    s.HomePagePanel_SetUpRevenueFilled = [this](UIBase&, float t) { Call("left " + std::to_string(int(t))); };
    s.GoldEffPanel_SetEffShow = [this](UIBase&, Tovik::RestId id, const engine::BigInteger*) {
      Call("fly " + std::to_string(static_cast<int>(id)));
    };
    TouchAdMgr::AIGenerator_MakeUpTwoCustomers = [this] { Call("two customers"); };
    TouchAdMgr::AIGenerator_AdditionalCustomers = [this] { Call("super tourist"); };
    TouchAdMgr::CarAi_DriveBusOut = [this] { Call("bus out"); };
    Tovik::UIMgr::Ins()->dicAllUI.InsertOrAssign(Tovik::UIMgr::Key("HomePagePanel"),
                                                 engine::Ref<UIBase>(Panel("HomePagePanel")));
    Tovik::TipsMgr::Ins()->goldEffPanel = Panel("GoldEffPanel");
    offers = TouchAdMgr::Ins();
  }
  ~TouchOffers() override {
    SystemsServices::Get() = savedSystems_;
    TouchAdMgr::AIGenerator_MakeUpTwoCustomers = savedTwo_;
    TouchAdMgr::AIGenerator_AdditionalCustomers = savedTourist_;
    TouchAdMgr::CarAi_DriveBusOut = savedBusOut_;
    // Several tests speed time up and leave it so; resetting it here also covers a test that ended
    // early.
    engine::Time::SetTimeScale(1.0f);
  }

  static UIBase* Panel(const std::string& name) {
    return engine::Object::Create(name)->AddComponent<touchtest::TouchStandIn>();
  }
  void Call(std::string what) { calls.push_back(std::move(what)); }
  // Find gives a pointer to the list's entry, which is itself a pointer, hence two dereferences.
  // The kind has to be in the list.
  Tovik::TouchAdSave& save(TouchAdType t) { return **Mgr().GetAllTouchAdSaveList(-1)->Find(t); }
  void StartUp() {
    Tovik::MallServices::Get().TouchAdMgr_Init();
    calls.clear();
  }
  // Steps until that call is made; the frame it came in, or -1.
  int FramesUntil(const std::string& call, int maxFrames) {
    // Counting starts at 1, so a call made in the very next step gives 1.
    for (int i = 1; i <= maxFrames; ++i) {
      engine.Step();
      // The frame's whole list is taken before the search, so calls made beside the one wanted are
      // dropped too, and a later search begins with later frames.
      for (const std::string& c : std::exchange(calls, {}))
        if (c == call) return i;
    }
    return -1;
  }
  std::vector<std::string> TakeCalls() { return std::exchange(calls, {}); }

  TouchAdMgr* offers = nullptr;
  std::vector<std::string> calls;

 private:
  SystemsServices savedSystems_;
  std::function<void()> savedTwo_, savedTourist_, savedBusOut_;
};

constexpr int kMinute = 3600;  // frames of 1/60 s

TEST_F(TouchOffers, NothingRunsBelowGuideRateFive) {
  Mgr().data->CurGameGuide = 4;
  StartUp();
  EXPECT_FALSE(offers->isBegin);
  // Two minutes are four times the first cool-down of 30 s, so an offer would have come.
  EXPECT_EQ(FramesUntil("start 0", 2 * kMinute), -1);
  EXPECT_EQ(save(TouchAdType::T_Reward).OverTime, 0.0f) << "the clocks do not run either";
}

TEST_F(TouchOffers, TheFirstRewardComesAtItsFirstExaminationAfterItsFirstCooldownWithTwoCustomers) {
  StartUp();
  std::vector<std::string> seen;
  int frame = 0;
  while (frame < kMinute) {
    engine.Step();
    ++frame;
    std::vector<std::string> got = TakeCalls();
    if (std::find(got.begin(), got.end(), "start 0") != got.end()) {
      seen = got;
      break;
    }
  }
  // 30 s are 1800 frames. The reward's turn comes about every 9 s, so the latest frame allowed is
  // 1800 + 540 + 3 = 2343.
  EXPECT_GT(frame, 30 * 60);
  EXPECT_LE(frame, 30 * 60 + 9 * 60 + 3) << "a kind is examined every third examination, about 9 s";
  EXPECT_EQ(seen, (std::vector<std::string>{"start 0", "two customers"}));
  // With this flag off, the next cool-down is the 120 s one instead of the 30 s before a first
  // offer.
  EXPECT_FALSE(save(TouchAdType::T_Reward).frist);
  EXPECT_EQ(save(TouchAdType::T_Reward).touchAdState, TouchAdState::Start);
}

TEST_F(TouchOffers, TheBusComesOnlyToAMallWithASecondShopRoom) {
  StartUp();
  // 21,600 frames are 6 minutes, which at ten times the speed make an hour of game time.
  engine::Time::SetTimeScale(10.0f);
  EXPECT_EQ(FramesUntil("start 1", 6 * kMinute), -1) << "an hour of cool-down";
  EXPECT_TRUE(save(TouchAdType::T_AddCustomer).frist) << "still its first offer";
  AddShop();
  // 60 frames are now 10 s of game time, enough for one turn of about 9 s. The cool-down ended
  // long ago, so the second shop room was all that held the bus back.
  EXPECT_NE(FramesUntil("start 1", 60), -1);
}

TEST_F(TouchOffers, AnOfferWhosePanelIsOpenNeverRunsOut) {
  StartUp();
  // StartEvent puts the offer up directly, without its cool-down or its turn.
  offers->StartEvent(TouchAdType::T_Reward);
  offers->PauseEvent(TouchAdType::T_Reward, true);
  // Ten times the keep time, and below the remaining time must still be exactly the 60 s it began
  // with.
  EXPECT_EQ(FramesUntil("stop 0", 10 * kMinute), -1);
  EXPECT_EQ(save(TouchAdType::T_Reward).OverDownTime, 60.0f);
  offers->PauseEvent(TouchAdType::T_Reward, false);
  EXPECT_NE(FramesUntil("stop 0", 4 * kMinute), -1) << "closing the panel resumes it";
}

// Counted once every third frame: 60 s of offer last 3,601 visits.
TEST_F(TouchOffers, AnUntouchedOfferEndsAtItsVisitPastItsKeepTime) {
  StartUp();
  offers->StartEvent(TouchAdType::T_Reward);
  // The first visit is on frame 1 and the next ones on 4, 7 and so on, so visit n is on frame 3n -
  // 2 and visit 3601 on frame 10,801. A visit takes off just 1/60 s, so a 60 s offer stands for
  // about 180 s.
  EXPECT_EQ(FramesUntil("stop 0", 4 * kMinute), 3 * 3601 - 2);
  EXPECT_EQ(save(TouchAdType::T_Reward).touchAdState, TouchAdState::Over);
  // Ending the offer sets the cool-down clock to zero, and the same frame then adds its own time
  // to it.
  EXPECT_FLOAT_EQ(save(TouchAdType::T_Reward).OverTime, engine::Time::kUnscaledDelta) << "the frame's cool-down clock";
}

TEST_F(TouchOffers, AReloadEndsAnOfferOlderThanItsKeepTimeInRealSeconds) {
  const std::pair<double, TouchAdState> cases[] = {
      {-59, TouchAdState::Start}, {-61, TouchAdState::Over}, {3600, TouchAdState::Start}};
  for (const auto& [age, state] : cases) {
    Tovik::TouchAdSave& reward = save(TouchAdType::T_Reward);
    reward.touchAdState = TouchAdState::Start;
    reward.StartTime = Tovik::TimeHelp::Now().AddSeconds(age);
    reward.OverTime = 5;
    // Stops the running manager, so that the Init inside StartUp is accepted in each round.
    offers->ChangeScene();
    StartUp();
    EXPECT_EQ(reward.touchAdState, state) << age << " (a clock set back counts as no time)";
    EXPECT_EQ(reward.OverTime, 5.0f) << "not reset at a reload";
  }
}

TEST_F(TouchOffers, AdsFreeHalvesTheCooldown) {
  struct Case {
    bool adsFree;
    float overTime;
    bool offered;
  };
  // The cool-down is 120 s, or 120 x 0.5 = 60 s ads-free; each limit is tried one second below and
  // one second above.
  for (const Case& c : {Case{false, 119, false}, Case{false, 121, true}, Case{true, 59, false}, Case{true, 61, true}}) {
    Mgr().GetStoreData()->buyAdsFree = c.adsFree;
    StartUp();
    Tovik::TouchAdSave& reward = save(TouchAdType::T_Reward);
    reward.touchAdState = TouchAdState::Over;
    // Chooses the normal cool-down; a first offer would need 30 s and pass in all four cases.
    reward.frist = false;
    reward.OverTime = c.overTime;
    // This and the clock below bring the reward's examination forward to the next step, so a
    // single step decides the case.
    offers->curEvent2 = TouchAdType::T_Reward;
    offers->curTime = 3;
    engine.Step();
    EXPECT_EQ(reward.touchAdState == TouchAdState::Start, c.offered) << c.adsFree << " " << c.overTime;
    offers->ChangeScene();
  }
}

TEST_F(TouchOffers, TheBusLetsOneSuperTouristOffEveryThreeSecondsThenLeaves) {
  StartUp();
  offers->StartEvent(TouchAdType::T_AddCustomer);
  // Set after StartEvent and before the disposal that uses it up, so exactly three tourists are on
  // board.
  save(TouchAdType::T_AddCustomer).surplusConsumersCount = 3;
  TakeCalls();
  const float t0 = engine::Time::time();
  std::vector<int> at;
  offers->BeginDisposeIng(TouchAdType::T_AddCustomer);
  // The list is read before the step, so a tourist let off by BeginDisposeIng itself is counted at
  // second 0. Adding 0.5 rounds a time to the nearest second, which absorbs a frame's delay.
  for (int i = 0; i < 8 * 60; ++i) {
    for (const std::string& c : TakeCalls())
      if (c == "super tourist")
        at.push_back(static_cast<int>(engine::Time::time() - t0 + 0.5f));
      else if (c == "bus out")
        at.push_back(-1);
    engine.Step();
  }
  // -1 marks the bus leaving, after the last of the three tourists.
  EXPECT_EQ(at, (std::vector<int>{0, 3, 6, -1}));
  EXPECT_EQ(save(TouchAdType::T_AddCustomer).touchAdState, TouchAdState::Over);
}

TEST_F(TouchOffers, TheCelebrationCountsDownInSecondsThenHidesItsTimer) {
  StartUp();
  offers->BeginDisposeIng(TouchAdType::T_Celebration);
  for (int i = 0; i < 5 * 60; ++i) engine.Step();
  // "stop 2" comes twice: when the offer gives way to the celebration, and again when that is
  // over, just before its timer is hidden.
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"stop 2", "timer 1", "fly 5", "left 3", "left 2", "left 1", "stop 2",
                                                   "timer 0"}));
  EXPECT_EQ(save(TouchAdType::T_Celebration).touchAdState, TouchAdState::Over);
}

TEST_F(TouchOffers, SwitchingTheManagerOffStopsItsRoutines) {
  StartUp();
  offers->BeginDisposeIng(TouchAdType::T_Celebration);
  engine.Step();
  offers->object()->SetActive(false);
  TakeCalls();
  // Five seconds are more than the celebration's three, so a routine still alive would have
  // finished and reported.
  for (int i = 0; i < 5 * 60; ++i) engine.Step();
  EXPECT_EQ(TakeCalls(), std::vector<std::string>{});
  // The celebration is halted, not ended: its state stays where it was when the object went off.
  EXPECT_EQ(save(TouchAdType::T_Celebration).touchAdState, TouchAdState::inProgress);
}

TEST_F(TouchOffers, ASecondInitWhileRunningIsRefused) {
  StartUp();
  log.Clear();
  // StartUp has already run Init, so this is the second one. The error list must hold this line
  // and no other.
  offers->Init();
  EXPECT_EQ(Errors(), std::vector<std::string>{"E 触发事件正在运行,又开启运行"});
}

}  // namespace
