/*
 * Carries the current task from running (state 0) to done (state 1) to claimed, working on the
 * save's own record. Update adds up game time and calls CheckTask, which runs the check chosen by
 * the table row and sets the state. Between checks, AddCompletionNum adds reported events to the
 * same record. ClaimTask accepts only state 1, pays, moves the chain on and checks the new task at
 * once. Panels are reached through SystemsServices slots, and only when they are already loaded.
 */
#include "systems/Task/TaskManager.hpp"

#include <string>

#include "engine/base/BigInteger.hpp"
#include "engine/base/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/Find.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/Startup/GameEntry.hpp"
#include "framework/UI/UIMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "systems/SystemsServices.hpp"
#include "systems/Tips/TipsMgr.hpp"

namespace Tovik {

namespace {

// The loaded panel of that class (shown or hidden), or null; loads nothing.
UIBase* LoadedPanel(std::string_view className) {
  UIBase* panel = UIMgr::Ins()->GetUIByAllUIDic(UIMgr::Key(className));
  return panel && !panel->IsPendingDestroy() ? panel : nullptr;
}

// A panel operation of the layers above, on the loaded panel only.
void OnPanel(std::string_view className, std::function<void(UIBase&)> SystemsServices::*slot) {
  // An empty slot skips the panel lookup, so a layer that installed nothing costs nothing here.
  std::function<void(UIBase&)> call = SystemsServices::Get().*slot;
  UIBase* panel = call ? LoadedPanel(className) : nullptr;
  if (panel) call(*panel);
}

}  // namespace

// The save is asked for a record only while none is cached. If the player data is not there yet,
// taskSave stays empty and Update calls this again on the next frame.
void TaskManager::OnInit() {
  TaskPanelIsOpen = false;
  if (!taskSave && PlayerDataMgr::Ins()->data) taskSave = PlayerDataMgr::Ins()->GetTaskData(-1);
  if (taskSave) Task_proper = Task_DataGetter::GetDataByID(taskSave->id, -1);
  taskProper = TaskProper{};
  CheckMethods = &TaskDecideCheck::kChecks;
}

void TaskManager::Awake() {
  // The first instance to wake keeps the place; a later one does not replace it while it lives.
  if (!Existing()) existing_.Store(this);
}

void TaskManager::OnDestroy() {
  // Only the registered instance clears the handle, so destroying a second one leaves the first
  // reachable.
  if (Existing() == this) existing_.Reset();
}

void TaskManager::Update() {
  // Found, never made: a GameEntry made here would start the whole game.
  const GameEntry* entry = entry_.Resolve();
  if (!entry) {
    entry = engine::FindFirst<GameEntry>();
    if (entry) entry_.Store(entry);
  }
  // The timer stands still while a scene loads, so no check runs against a half-built chapter.
  if (entry && entry->m_isLoadingScene) return;
  if (!taskSave) OnInit();
  if (!taskSave || taskSave->id >= kUncheckedTaskId) return;
  checkTime += engine::Time::deltaTime();
  // The comparison is strict: with frames of 0.25 s the sum reaches 0.75 on the third frame and
  // the check runs on the fourth, at 1.0. CheckTask then restarts from 0 and drops the excess.
  if (checkTime > checkTimeInterval) CheckTask();
}

const Task_PropertyBase& TaskManager::CurrentRow() {
  if (taskSave && Task_proper.TaskID != taskSave->id) Task_proper = Task_DataGetter::GetDataByID(taskSave->id, -1);
  return Task_proper;
}

void TaskManager::CheckTask(TaskType) {
  checkTime = 0.0f;
  if (!taskSave) return;
  if (!CheckMethods) CheckMethods = &TaskDecideCheck::kChecks;
  const Task_PropertyBase& row = CurrentRow();
  // A task already done skips its check, so the state is set and the banner shown once, but an
  // open task panel is still refreshed below.
  if (taskSave->state == 0) {
    // A missing list becomes an empty one, which also clears the values left by the previous task.
    taskProper.ConditionNum = row.ConditionNum.value_or(std::vector<int32_t>{});
    taskProper.ConditionId = row.ConditionId.value_or(std::vector<int32_t>{});
    const int32_t type = row.TypeID;
    // TypeID counts from 1, so type 1 uses slot 0 and the last valid type equals the array's size.
    if (type >= 1 && type <= static_cast<int32_t>(CheckMethods->size())) {
      if ((check.*(*CheckMethods)[static_cast<size_t>(type - 1)])(taskProper)) {
        taskSave->state = 1;
        TipsMgr::Ins()->Taskfinish();
        OnPanel("HomePagePanel", &SystemsServices::HomePagePanel_ShowTaskTips);
      }
    } else if (loggedUncheckedTask_ != taskSave->id) {
      // A kind without a check never turns done: say so once per task.
      loggedUncheckedTask_ = taskSave->id;
      engine::Log::Error("任务类型没有检查:" + std::to_string(taskSave->id) + " TypeID=" + std::to_string(type));
    }
  }
  // Runs after the state change, so the panel is refreshed with the new state.
  if (TaskPanelIsOpen) RefreshTaskPanel();
}

void TaskManager::RefreshTaskPanel() {
  UIBase* panel = taskPanel.Resolve();
  if (!panel || panel->IsPendingDestroy()) {
    panel = LoadedPanel("TaskPanel");
    taskPanel = panel;
  }
  std::function<void(UIBase&)> initBtn = SystemsServices::Get().TaskPanel_InitBtn;
  if (panel && initBtn) initBtn(*panel);
}

void TaskManager::AddCompletionNum(TaskType task, const engine::BigInteger& num) {
  // Events of any kind but the current task's are dropped, not stored for a later task.
  if (!taskSave || static_cast<int32_t>(task) != taskSave->taskTypeId) return;
  switch (task) {
    case TaskType::AdvancedStudent: {
      // Only promotions to the row's card count.
      const Task_PropertyBase& row = CurrentRow();
      if (!row.ConditionId || row.ConditionId->empty()) {
        engine::Log::Error("任务条件错误:AdvancedStudent ConditionId 为空 " + std::to_string(taskSave->id));
        return;
      }
      // The number is a card id, not an amount: with ConditionId[0] = 7, an event carrying 7 adds
      // 1 and an event carrying 8 adds nothing.
      if (num == engine::BigInteger((*row.ConditionId)[0])) taskSave->completionNum += engine::BigInteger(1);
      return;
    }
    case TaskType::VIPNum:
      // Each win counts as 1 whatever number comes with it.
      taskSave->completionNum += engine::BigInteger(1);
      return;
    case TaskType::gold:
      taskSave->completionNum += num;
      return;
    default:
      return;  // the other kinds read the save
  }
}

bool TaskManager::ClaimTask() {
  if (!taskSave || taskSave->state != 1) return false;
  PlayerDataMgr& data = *PlayerDataMgr::Ins();
  // A copy, because CurrentRow returns a reference to Task_proper, which is overwritten once the
  // task id changes.
  const Task_PropertyBase row = CurrentRow();
  // Kept before GoToNextTask, so the log line and the event name the task that was paid and not
  // its successor.
  const int32_t claimed = taskSave->id;
  if (row.RewardGold > 0) data.SetGold(engine::BigInteger(row.RewardGold), true);
  if (row.RewarDiamond > 0) data.SetJewel(row.RewarDiamond, true);
  if (claimed == 5) OnPanel("HomePagePanel", &SystemsServices::HomePagePanel_ShowFreeOfAdBtn);
  data.GoToNextTask(-1);
  // A next task that already holds turns done now, not at the next period.
  CheckTask();
  OnPanel("HomePagePanel", &SystemsServices::HomePagePanel_ShowTaskTips);
  engine::Log::Info("任务打点-" + std::to_string(claimed));
  GlobalFunction::Ins()->FireBaseSendEvent(
      "event_task", "task_num", "task_" + std::to_string(data.GetGameChaperId()) + "_" + std::to_string(claimed));
  return true;
}

ENGINE_COMPONENT_DEFINE(TaskManager, engine::Component, "Tovik")
SINGLETON_DEFINE(TaskManager)

}  // namespace Tovik
