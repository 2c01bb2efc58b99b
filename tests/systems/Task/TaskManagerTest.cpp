#include "systems/Task/TaskManager.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/BigInteger.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/Object.hpp"
#include "framework/Startup/GameEntry.hpp"
#include "framework/Startup/GameServices.hpp"
#include "framework/UI/UIBase.hpp"
#include "framework/UI/UIMgr.hpp"
#include "mall/MallServices.hpp"
#include "systems/SystemsServices.hpp"
#include "systems/Task/TaskFixture.hpp"
#include "systems/Tips/TipsMgr.hpp"

namespace tasktest {
// A loaded panel of the layers above, by name; its operations are the recorded slots.
class StandInPanel : public UIBase {};
ENGINE_COMPONENT(StandInPanel, UIBase, "TaskTest")
}  // namespace tasktest

namespace {

using Tovik::SystemsServices;
using Tovik::TaskManager;
using Tovik::TaskType;

// A chain of six tasks and its closing row (never offered):
//   1 mall stars >= 1 (held by a new game)   reward 50 gold, 2 jewels
//   2 gold earned >= 100                     reward 3 jewels
//   3 two promotions to card 1007            reward 10 gold
//   4 one VIP win with one shop room         reward 10 gold
//   5 one shop room built                    reward 20 gold
//   6 mall stars >= 1                        reward 30 gold, 1 jewel
// The home page, the task panel and the overlays are stand-ins whose
// operations the recording slots write down; analytics events are recorded.
class TaskChain : public tasktest::TaskFixture {
 protected:
  TaskChain() : savedSystems_(SystemsServices::Get()), savedGame_(Tovik::GameServices::Get()) {
    PutTable("Task_1", R"([
      {"TaskID": 1, "TypeID": 8, "ConditionId": [1], "ConditionNum": [1], "RewardGold": 50, "RewarDiamond": 2},
      {"TaskID": 2, "TypeID": 9, "ConditionId": [1], "ConditionNum": [100], "RewardGold": 0, "RewarDiamond": 3},
      {"TaskID": 3, "TypeID": 13, "ConditionId": [1007], "ConditionNum": [2], "RewardGold": 10, "RewarDiamond": 0},
      {"TaskID": 4, "TypeID": 11, "ConditionId": [1], "ConditionNum": [1], "RewardGold": 10, "RewarDiamond": 0},
      {"TaskID": 5, "TypeID": 1, "ConditionId": [1], "ConditionNum": [1], "RewardGold": 20, "RewarDiamond": 0},
      {"TaskID": 6, "TypeID": 8, "ConditionId": [1], "ConditionNum": [1], "RewardGold": 30, "RewarDiamond": 1},
      {"TaskID": 7, "TypeID": 8, "ConditionId": [1], "ConditionNum": [1], "RewardGold": 0, "RewarDiamond": 0}])");
    Mgr().data = NewGame();
    Mgr().GetAllClassRoomData(-1)->clear();
    SystemsServices& slots = SystemsServices::Get();
    auto record = [this](std::string what) { return [this, what](UIBase&) { calls.push_back(what); }; };
    slots.HomePagePanel_ShowTaskTips = record("badge");
    slots.HomePagePanel_ShowFreeOfAdBtn = record("freeOfAd");
    slots.TaskPanel_InitBtn = record("InitBtn");
    slots.TipsPanel_TaskFinish = record("taskFinish");
    slots.GoldEffPanel_SetEffShow = [this](UIBase&, Tovik::RestId id, const engine::BigInteger* num) {
      calls.push_back("fly " + std::to_string(static_cast<int>(id)) + " " + (num ? num->ToString() : "-"));
    };
    Tovik::GameServices::Get().SendEvent = [this](const std::string& name, const std::string& key,
                                                  const std::string& value) {
      events.push_back(name + " " + key + " " + value);
    };
    Tovik::TipsMgr::Ins()->tipsPanel = Panel("TipsPanel");
    Tovik::TipsMgr::Ins()->goldEffPanel = Panel("GoldEffPanel");
    Load("HomePagePanel");
    tasks = TaskManager::Ins();
    // As the chapter scene's start-up does.
    Tovik::MallServices::Get().TaskManager_OnInit();
    log.Clear();
  }
  ~TaskChain() override {
    SystemsServices::Get() = savedSystems_;
    Tovik::GameServices::Get() = savedGame_;
    engine::Time::SetTimeScale(1.0f);
  }

  static UIBase* Panel(const std::string& name) {
    return engine::Object::Create(name)->AddComponent<tasktest::StandInPanel>();
  }
  // A panel the UI manager holds as loaded.
  static void Load(const std::string& name) {
    Tovik::UIMgr::Ins()->dicAllUI.InsertOrAssign(Tovik::UIMgr::Key(name), engine::Ref<UIBase>(Panel(name)));
  }
  // Progress events as the player data and the VIP room report them.
  static void Report(TaskType type, int64_t value) {
    Tovik::PlayerDataMgr::Services().TaskManager_AddCompletionNum(type, engine::BigInteger(value));
  }
  std::string Gold() { return Mgr().GetGold(-1).ToString(); }
  // Runs per-frame steps until the task is done; the steps taken, or -1.
  int StepsUntilDone(int maxSteps) {
    for (int i = 1; i <= maxSteps; ++i) {
      engine.Step();
      if (task().state == 1) return i;
    }
    return -1;
  }
  std::vector<std::string> TakeCalls() { return std::exchange(calls, {}); }

  TaskManager* tasks = nullptr;
  std::vector<std::string> calls;
  std::vector<std::string> events;

 private:
  SystemsServices savedSystems_;
  Tovik::GameServices savedGame_;
};

TEST_F(TaskChain, StartUpTakesTheChaptersOwnTaskRecord) {
  EXPECT_EQ(tasks->taskSave, Mgr().GetTaskData(-1)) << "progress and claims are saved with the chapter";
  EXPECT_EQ(tasks->Task_proper.TaskID, 1);
  EXPECT_FALSE(tasks->TaskPanelIsOpen);
  EXPECT_EQ(TaskManager::Existing(), tasks);
  EXPECT_EQ(&TaskManager::taskTipsType, &Tovik::TaskTipsState::taskTipsType);
}

// The timer: frames of 1/60 s summed in float, strictly above 0.75 s.
TEST_F(TaskChain, ThePeriodicCheckComesDueOnTheFortySixthStep) {
  float sum = 0;
  int due = 0;
  while (!(sum > 0.75f)) {
    sum += engine::Time::kUnscaledDelta;
    ++due;
  }
  ASSERT_EQ(due, 46);
  EXPECT_EQ(StepsUntilDone(100), 46);
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"taskFinish", "badge"}));
  EXPECT_EQ(tasks->checkTime, 0.0f);
}

TEST_F(TaskChain, AtTimeScaleZeroNoCheckComesDueButAPanelsCheckStillChecks) {
  engine::Time::SetTimeScale(0.0f);
  EXPECT_EQ(StepsUntilDone(600), -1);
  EXPECT_EQ(tasks->checkTime, 0.0f);
  tasks->checkTime = 0.75f;
  EXPECT_EQ(StepsUntilDone(1), -1) << "exactly the interval is not due yet";
  tasks->CheckTask();
  EXPECT_EQ(task().state, 1);
}

TEST_F(TaskChain, AnIdFromOneThousandOnStopsOnlyThePeriodicCheck) {
  PutTable("Task_1", R"([{"TaskID": 1000, "TypeID": 8, "ConditionId": [1], "ConditionNum": [1]}])");
  task().Init(1000);
  EXPECT_EQ(StepsUntilDone(600), -1);
  EXPECT_EQ(tasks->checkTime, 0.0f) << "the timer does not run either";
  tasks->CheckTask();
  EXPECT_EQ(task().state, 1);
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(TaskChain, NothingIsCheckedWhileALoadingSceneIsActive) {
  // The entry object without its start-up steps.
  Tovik::GameServices::Get().startup = {};
  auto* entry = engine::Object::Create("Entry")->AddComponent<Tovik::GameEntry>();
  entry->m_isLoadingScene = true;
  EXPECT_EQ(StepsUntilDone(100), -1);
  entry->m_isLoadingScene = false;
  EXPECT_EQ(StepsUntilDone(100), 46);
}

TEST_F(TaskChain, ProgressEventsCountOnlyForTheirKindFromTheTaskOn) {
  // Task 1 is not a gold task: what is earned now is not counted for task 2.
  Mgr().SetGold(engine::BigInteger(70), false);
  Report(TaskType::VIPNum, 1);
  tasks->CheckTask();
  ASSERT_TRUE(tasks->ClaimTask());
  ASSERT_EQ(task().id, 2);
  EXPECT_EQ(Progress(), "0") << "the reward and earlier gold are not counted";
  Mgr().SetGold(engine::BigInteger(60), false);
  EXPECT_TRUE(Mgr().CheckGold(engine::BigInteger(50), true));
  Mgr().SetGold(engine::BigInteger(-5), false);
  EXPECT_EQ(Progress(), "60") << "spending never lowers it";
  tasks->CheckTask();
  EXPECT_EQ(task().state, 0);
  Mgr().SetGold(engine::BigInteger(40), false);
  tasks->CheckTask();
  EXPECT_EQ(task().state, 1);
  Mgr().SetGold(engine::BigInteger(1), false);
  EXPECT_EQ(Progress(), "101") << "the state is not looked at";

  ASSERT_TRUE(tasks->ClaimTask());
  ASSERT_EQ(task().id, 3);
  for (int card : {1006, 1007, 1008, 1007, 1007}) Report(TaskType::AdvancedStudent, card);
  Report(TaskType::gold, 500);
  EXPECT_EQ(Progress(), "3") << "only promotions to card 1007";

  task().state = 1;
  ASSERT_TRUE(tasks->ClaimTask());
  ASSERT_EQ(task().id, 4);
  Report(TaskType::VIPNum, 2);
  Report(TaskType::parkingLot, 0);
  EXPECT_EQ(Progress(), "1") << "a VIP win counts whatever the room";
  tasks->CheckTask();
  EXPECT_EQ(task().state, 0) << "without the shop room it needs";
  AddShop();
  tasks->CheckTask();
  EXPECT_EQ(task().state, 1);
}

TEST_F(TaskChain, AClaimPaysWithEffectsAndMovesTheChainOn) {
  EXPECT_FALSE(tasks->ClaimTask()) << "a running task is not claimed";
  EXPECT_EQ(task().id, 1);
  tasks->CheckTask();
  TakeCalls();
  const int64_t jewels = Mgr().GetJewel();
  ASSERT_TRUE(tasks->ClaimTask());
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"fly 1 50", "fly 2 2", "badge"}));
  EXPECT_EQ(Gold(), "550");
  EXPECT_EQ(Mgr().GetJewel(), jewels + 2);
  EXPECT_EQ(task().id, 2);
  EXPECT_EQ(task().state, 0);
  EXPECT_EQ(events, std::vector<std::string>{"event_task task_num task_1_1"});
  EXPECT_NE(std::find(Lines().begin(), Lines().end(), "I 任务打点-1"), Lines().end());
  EXPECT_FALSE(tasks->ClaimTask()) << "claimed once";
}

// Walks the chain, each task fulfilled and claimed: only task 5's claim
// shows the free-of-adverts button, task 6 already holds when it becomes
// current, and the last claim ends the chain naming the task it claimed.
TEST_F(TaskChain, TheWholeChainToItsEnd) {
  tasks->TaskPanelIsOpen = true;
  Load("TaskPanel");
  std::vector<int> freeOfAdAfter;
  for (int id = 1; id <= 6; ++id) {
    SCOPED_TRACE(id);
    ASSERT_EQ(task().id, id);
    if (id == 2) Report(TaskType::gold, 100);
    if (id == 3) Report(TaskType::AdvancedStudent, 1007), Report(TaskType::AdvancedStudent, 1007);
    if (id == 4) Report(TaskType::VIPNum, 1);
    if (id == 5) AddShop();
    if (id == 4) AddShop();
    tasks->CheckTask();
    ASSERT_EQ(task().state, 1);
    TakeCalls();
    ASSERT_TRUE(tasks->ClaimTask());
    const std::vector<std::string> claim = TakeCalls();
    if (std::find(claim.begin(), claim.end(), "freeOfAd") != claim.end()) freeOfAdAfter.push_back(id);
    if (id == 5) {
      EXPECT_EQ(task().state, 1) << "task 6 holds at once, without waiting for the timer";
      EXPECT_EQ(claim, (std::vector<std::string>{"fly 1 20", "freeOfAd", "taskFinish", "badge", "InitBtn", "badge"}));
    }
  }
  EXPECT_EQ(freeOfAdAfter, std::vector<int>{5});
  EXPECT_EQ(task().state, 3);
  EXPECT_EQ(task().id, 6) << "the save keeps the last real task";
  EXPECT_EQ(events.back(), "event_task task_num task_1_6");
  // A finished chain is not checked, but the panel still refreshes.
  tasks->CheckTask();
  EXPECT_EQ(TakeCalls(), std::vector<std::string>{"InitBtn"});
  EXPECT_FALSE(tasks->ClaimTask());
}

TEST_F(TaskChain, TheTaskPanelRefreshesAtEveryCheckOnceOpened) {
  engine::Time::SetTimeScale(1.0f);
  Load("TaskPanel");
  tasks->CheckTask();
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"taskFinish", "badge"})) << "never opened: not refreshed";
  tasks->TaskPanelIsOpen = true;
  for (int i = 0; i < 46 * 3; ++i) engine.Step();
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"InitBtn", "InitBtn", "InitBtn"}))
      << "a done task is not checked again, but the hidden panel follows every period";
}

TEST_F(TaskChain, AKindWithoutACheckNeverTurnsDoneAndIsLoggedOnce) {
  PutTable("Task_1", R"([{"TaskID": 1, "TypeID": 29, "ConditionId": [1], "ConditionNum": [0]},
                         {"TaskID": 2, "TypeID": 0, "ConditionId": [1], "ConditionNum": [0]}])");
  for (int id : {1, 2}) {
    SCOPED_TRACE(id);
    task().Init(id);
    tasks->OnInit();  // the row of the replaced table
    log.Clear();
    for (int i = 0; i < 5; ++i) tasks->CheckTask();
    EXPECT_EQ(task().state, 0);
    EXPECT_EQ(Errors().size(), 1u);
  }
}

TEST_F(TaskChain, ProgressWithoutATaskManagerIsDropped) {
  engine::DestroyImmediate(tasks->object());
  EXPECT_EQ(TaskManager::Existing(), nullptr);
  task().Init(2);
  Mgr().SetGold(engine::BigInteger(100), false);
  EXPECT_EQ(Progress(), "0");
  EXPECT_EQ(TaskManager::Existing(), nullptr) << "a report makes no manager";
}

}  // namespace
