// The customer spawner: its two timers on the chapter's flow, the tutorial
// gate, the advert boost, the car pick, the load-time fill and the customers
// it makes and takes back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "SpawnerFixture.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/Config/GameConfig.hpp"
#include "mall/Actors/AiBase_Col.hpp"
#include "mall/Actors/AiStudent_Move.hpp"
#include "mall/Actors/CarAi.hpp"
#include "mall/Rooms/RoadPathMgr.hpp"
#include "mall/Rooms/RoomKindMgr.hpp"
#include "mall/Scene/WordUIMgr.hpp"
#include "tables/TableContext.hpp"

namespace malltest {
namespace {

using Tovik::AiBase_Move;
using Tovik::GuideStep;

class Spawner : public SpawnerFixture {
 protected:
  // A fresh start of the spawner on the present tables and save.
  void Start() {
    Gen().m_generaAI_Time_car = 0.0f;
    Gen().m_generaAI_Time_prepol = 0.0f;
    Gen().OnInit();
  }
  int Cars() const {
    int n = 0;
    for (const std::string& call : mall.carPark.calls) n += call == "GeneratorCar 2";
    return n;
  }
  // Runs until the next car comes; false when none comes within the frames.
  bool RunToNextCar(int frames) {
    const int before = Cars();
    return engine.RunUntil([&] { return Cars() > before; }, frames);
  }
};

struct FlowCase {
  int a;  // customers a minute
  int effect;
  bool boost;
  float ratio;
  float car;
  float walker;
};

// Each interval is what the first spawn, in the first frame, leaves on its timer.
TEST_F(Spawner, BothIntervalsFollowTheFlowTheBoostAndTheWalkerShare) {
  const FlowCase cases[] = {
      {0, 0, false, 50.0f, 60.0f, 60.0f},         {1, 0, false, 50.0f, 60.0f, 60.0f},
      {2, 0, false, 50.0f, 60.0f, 60.0f},         {3, 0, false, 50.0f, 60.0f, 60.0f},
      {4, 0, false, 50.0f, 30.0f, 60.0f},         {10, 0, false, 50.0f, 12.0f, 30.0f},
      {10, 50, true, 50.0f, 60.0f / 7.0f, 20.0f},  // b = 5 and 2
      {3, 10, true, 50.0f, 30.0f, 60.0f},          // 30 % and 10 % of one: still one more
      {10, 0, false, 100.0f, 12.0f, 60.0f},        // no walker share: one a minute
      {-2, 0, false, 50.0f, 60.0f, 60.0f},         // a negative flow counts as none
  };
  for (const FlowCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "a " << c.a << ", effect " << c.effect << ", ratio " << c.ratio);
    SetFlow(2 * c.a, c.effect, c.ratio);
    Flow().curAddSpeedId = c.boost ? 1 : -1;
    Flow().downTime = 100.0f;
    Start();
    const int cars = Cars();
    const size_t walkers = Alive().size();
    Run(1);
    EXPECT_EQ(Cars(), cars + 1) << "the first car comes in the first frame";
    EXPECT_EQ(Alive().size(), walkers + 1) << "and the first walker";
    EXPECT_FLOAT_EQ(Gen().m_generaAI_Time_car, c.car);
    EXPECT_FLOAT_EQ(Gen().m_generaAI_Time_prepol, c.walker);
  }
}

TEST_F(Spawner, AFlowOfTenBringsACarEveryTwelveSecondsAndAWalkerEveryThirty) {
  SetFlow(20);
  Start();
  const int64_t start = engine::Time::frameCount();
  Run(1);
  const size_t walkers = Alive().size();
  ASSERT_TRUE(RunToNextCar(13 * 60));
  EXPECT_NEAR(static_cast<double>(engine::Time::frameCount() - start), 1 + 12 * 60, 1.0);
  ASSERT_TRUE(engine.RunUntil([&] { return Alive().size() > walkers; }, 31 * 60));
  EXPECT_NEAR(static_cast<double>(engine::Time::frameCount() - start), 1 + 30 * 60, 1.0);
}

// In the tutorial's first steps and chapter 2's first step nothing comes,
// the boost keeps its time and the car park's labels rest; from step 2 on
// all of it runs.
TEST_F(Spawner, TheTutorialsFirstStepsHoldTheSpawnerAndTheBoost) {
  for (GuideStep step :
       {GuideStep::GuideNull, GuideStep::FirstSigninGame, GuideStep::FirstSigninGame_2, GuideStep::upCashcheck}) {
    SCOPED_TRACE(static_cast<int>(step));
    SetGuide(step);
    Flow().curAddSpeedId = 1;
    Flow().downTime = 5.0f;
    Start();
    const int cars = Cars();
    const size_t walkers = Alive().size();
    const int labelChecks = mall.carPark.labelChecks;
    Run(120);
    const bool runs = step == GuideStep::upCashcheck;
    EXPECT_EQ(Cars(), cars + (runs ? 1 : 0));
    EXPECT_EQ(mall.carPark.labelChecks - labelChecks, runs ? 120 : 0) << "the labels follow every running frame";
    EXPECT_EQ(Alive().size(), walkers + (runs ? 1 : 0));
    EXPECT_EQ(Flow().downTime < 5.0f, runs);
  }
}

// The boost ends in the frame its time runs out, in the save; the interval
// already running keeps its boosted length and only the next one is plain.
TEST_F(Spawner, TheBoostEndsInItsFrameAndOnlyTheNextIntervalChanges) {
  SetFlow(20, 50);
  Flow().curAddSpeedId = 1;
  Flow().downTime = 0.04f;
  Start();
  Run(2);
  EXPECT_EQ(Flow().curAddSpeedId, 1);
  Run(1);
  EXPECT_EQ(Tovik::PlayerDataMgr::Ins()->GetCustomerFlowSave(-1)->curAddSpeedId, -1);
  EXPECT_NEAR(Gen().m_generaAI_Time_car, 60.0f / 7.0f - 2.0f / 60.0f, 1e-4f);
  ASSERT_TRUE(RunToNextCar(10 * 60));
  EXPECT_FLOAT_EQ(Gen().m_generaAI_Time_car, 12.0f);
}

TEST_F(Spawner, EveryCarOfTheListCanComeButNeverNine) {
  std::set<std::string> names;
  for (int i = 0; i < 600; ++i) Gen().GeneratorCar(Tovik::carState::enter);
  for (const engine::Ref<Tovik::CarAi>& ref : mall.carPark.cars) {
    const Tovik::CarAi* car = ref.Resolve();
    ASSERT_NE(car, nullptr);
    names.insert(car->object()->name);
    EXPECT_EQ(car->object()->name, "Car_" + std::to_string(Gen().carID.at(static_cast<size_t>(car->id))));
    EXPECT_FALSE(car->isWait);
    EXPECT_FALSE(car->bubbleShow);
    EXPECT_EQ(car->sitIndex, -1);
    EXPECT_EQ(car->MoveSpeed, 7.0f);
    EXPECT_NEAR(car->transform()->eulerAngles().y, 90.0f, 1e-3f);
  }
  std::set<std::string> expected;
  for (int id = 1; id <= 20; ++id)
    if (id != 9) expected.insert("Car_" + std::to_string(id));
  EXPECT_EQ(names, expected);
}

// A fill of Attribute 7 makes three customers; two spaces give the first two
// a car. It is skipped while a tutorial runs.
TEST_F(Spawner, TheLoadTimeFillGivesCarsWhileSpacesLast) {
  SetFlow(7);
  SetParkingSpaces(1, 1);
  Start();
  EXPECT_THAT(mall.carPark.calls,
              testing::ElementsAre("FakeData car", "FakeData car", "FakeData none", "AllotFakeData"));
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u) << log.Describe();

  mall.carPark.calls.clear();
  SetFlow(1);
  Start();
  EXPECT_THAT(mall.carPark.calls, testing::ElementsAre("AllotFakeData")) << "nobody, but the fill is placed";

  SetFlow(7);
  for (GuideStep step : {GuideStep::upCashcheck, GuideStep::FirstSigninGame_2}) {
    mall.carPark.calls.clear();
    SetGuide(step);
    Start();
    EXPECT_TRUE(mall.carPark.calls.empty()) << static_cast<int>(step);
  }
}

TEST_F(Spawner, ChapterTwoRightAfterChapterOnesTutorialHasNoFill) {
  PlayChapter2();
  Tovik::TableContext::SetCurrentChapterProvider([] { return 2; });
  SetFlow(7);
  SetParkingSpaces(1, 1);
  SetGuide(GuideStep::guideOver);
  Start();
  EXPECT_TRUE(mall.carPark.calls.empty());
  mall.carPark.calls.clear();
  SetGuide(GuideStep::guideOver_2);
  Start();
  EXPECT_EQ(mall.carPark.calls.size(), 4u);
}

TEST_F(Spawner, WithoutACarParkNoCarComesAndTheFillIsSkippedSayingSoOnce) {
  Tovik::RoomKinds::RegisterCarPark(nullptr);
  SetFlow(20);
  Start();
  Run(15 * 60);
  EXPECT_EQ(Alive().size(), 1u) << "walkers still come";
  Gen().Guide_CreatAi(0);
  EXPECT_EQ(log.Count(engine::LogType::Warning), 1u) << log.Describe();
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u) << log.Describe();
}

// A customer is three pooled objects: the shell, the chapter's model placed
// under it, and the bubble on the world canvas; all three go back.
TEST_F(Spawner, ACustomerIsMadeOfShellModelAndBubbleAndAllThreeGoBack) {
  AiBase_Move* ai = Gen().CreateAiModel(nullptr);
  ASSERT_NE(ai, nullptr);
  EXPECT_EQ(ai->object()->name, "AI_Basic");
  EXPECT_EQ(ai->m_RoleID, 1001);
  engine::Transform* model = ai->m_modelTrans.Resolve();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->object()->name, "student1");
  EXPECT_EQ(model->parent(), ai->transform());
  EXPECT_EQ(model->localPosition(), engine::Vec3(0.077f, 0.128f, 0.098f));
  EXPECT_EQ(model->localScale(), engine::Vec3(0.28f, 0.33f, 0.28f));
  EXPECT_NEAR(model->localEulerAngles().y, 315.0f, 1e-3f);
  Tovik::AiBubble* bubble = ai->GetAiBase_Col()->GetBubble();
  ASSERT_NE(bubble, nullptr);
  EXPECT_EQ(bubble->transform()->parent(), Tovik::WordUIMgr::Ins()->transform());
  ASSERT_EQ(Gen().allAi.size(), 1u);

  Gen().DestroyAi(ai);
  EXPECT_TRUE(Gen().allAi.empty());
  EXPECT_FALSE(ai->object()->activeSelf());
  EXPECT_FALSE(model->object()->activeSelf());
  EXPECT_FALSE(bubble->object()->activeSelf());
  EXPECT_EQ(ai->GetAiBase_Col()->GetBubble(), nullptr);
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u) << log.Describe();

  // Reused: a new bubble is spawned for the new customer.
  AiBase_Move* again = Gen().CreateAiModel(nullptr);
  EXPECT_EQ(again, ai);
  EXPECT_TRUE(again->GetAiBase_Col()->GetBubble());
}

TEST_F(Spawner, DestroyingAStrangerSaysSoAndStillReturnsHim) {
  AiBase_Move* monster = Gen().CreateAiModel(nullptr);
  static_cast<Tovik::AiStudent_Move*>(monster)->SetModelBoty(1006);
  EXPECT_TRUE(monster->isMonster);
  Gen().DestroyAi(monster);
  EXPECT_TRUE(Gen().allAi.empty()) << "a monster leaves the registry too";
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u) << log.Describe();
  Gen().DestroyAi(monster);
  EXPECT_EQ(log.Messages(engine::LogType::Error), std::vector<std::string>{"尽然没有这个人"});
}

TEST_F(Spawner, TheRoutesEndOfAVisitGoesThroughTheSpawner) {
  AiBase_Move* ai = Gen().CreateAiModel(nullptr);
  mall.Roads().OutDespawn(ai);
  testmall::ArriveAll(*ai);
  EXPECT_TRUE(Gen().allAi.empty());
  EXPECT_FALSE(ai->object()->activeSelf());
}

TEST_F(Spawner, AParkedCustomerWaitsOutOfSightAndARunwayModelIsACardModel) {
  Tovik::CarAi* car = engine::Object::Create("car")->AddComponent<Tovik::CarAi>();
  engine.RunFor(2.0);
  AiBase_Move* parked = Gen().GeneratorAI(true, car);
  EXPECT_EQ(parked->transform()->position(), engine::Vec3(0.0f, -100.0f, 0.0f));
  EXPECT_NEAR(parked->creatTime, 2.0f, 0.02f);
  EXPECT_EQ(parked->carAi.Resolve(), car);
  AiBase_Move* walker = Gen().GeneratorAI(false, nullptr);
  EXPECT_EQ(walker->transform()->position(), engine::Vec3::zero);

  AiBase_Move* model = Gen().CreateAiModel_TstageStudent(car, 2001);
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->object()->name, "AI_Basic_Ts");
  EXPECT_EQ(model->m_RoleID, 2001);
  engine::Transform* card = model->m_modelTrans.Resolve();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->object()->name, "Card_2001");
  EXPECT_EQ(card->localPosition(), engine::Vec3::zero);
  EXPECT_EQ(card->localScale(), engine::Vec3(1.8f, 2.1f, 1.8f));
  EXPECT_EQ(Gen().allAi.size(), 3u);
}

TEST_F(Spawner, FeaturesAskForTheirOwnCustomers) {
  AiBase_Move* tourist = nullptr;
  Gen().AdditionalCustomers();
  ASSERT_EQ(Gen().allAi.size(), 1u);
  tourist = Gen().allAi[0].Resolve();
  EXPECT_TRUE(tourist->superTourist);
  EXPECT_EQ(Walk(tourist), *mall.Roads().in_BusToDoor);

  Gen().Guide_CreatAi(1);
  AiBase_Move* guided = Gen().allAi.back().Resolve();
  EXPECT_EQ(Walk(guided), *mall.Roads().in_fountTODoor_Path);
  Gen().Guide_CreatAi(0);
  EXPECT_EQ(mall.carPark.calls.back(), "FakeData_Guide");
  ASSERT_TRUE(mall.carPark.cars.back().Resolve());

  log.Clear();
  Gen().MakeUpTwoCustomers();
  EXPECT_EQ(log.Messages(engine::LogType::Error), std::vector<std::string>{"补充两个顾客"});
  EXPECT_EQ(Gen().allAi.size(), 3u) << "one at once";
  Run(179);
  EXPECT_EQ(Gen().allAi.size(), 3u);
  Run(1);
  ASSERT_EQ(Gen().allAi.size(), 4u) << "the second 3 s later";
  EXPECT_EQ(Walk(Gen().allAi.back().Resolve()), *mall.Roads().in_otherPosTODoor_Path);
}

// V pauses and resumes both timers, in the development model only.
TEST_F(Spawner, TheVKeyPausesTheTimersInTheDevelopmentModel) {
  SetFlow(20);
  Start();
  engine.input().KeyDown(engine::KeyCode::V);
  Run(1);
  EXPECT_TRUE(Gen().testBol);
  EXPECT_EQ(Cars(), 0);
  engine.input().KeyUp(engine::KeyCode::V);
  Run(1);
  engine.input().KeyDown(engine::KeyCode::V);
  Run(1);
  EXPECT_FALSE(Gen().testBol);
  EXPECT_EQ(Cars(), 1);

  auto release = std::make_unique<Tovik::GameConfig>();
  release->gameModel = Tovik::GameModel::Release;
  Tovik::GameConfig::SetGameSetting(std::move(release));
  engine.input().KeyUp(engine::KeyCode::V);
  Run(1);
  engine.input().KeyDown(engine::KeyCode::V);
  Run(1);
  EXPECT_FALSE(Gen().testBol);
}

}  // namespace
}  // namespace malltest
