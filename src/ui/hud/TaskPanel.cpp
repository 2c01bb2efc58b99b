/*
 * Shows the current task and lets the player go to it or claim its reward. The window works on one
 * shared save record, taskSave, whose state decides everything: Refresh has the task chain check
 * the task, fills in reward and description, and leaves button, bar and progress to InitBtn.
 * OnClickGo claims a done task and refreshes for what follows, or closes the window on a running
 * one and leaves the target panel's name in TaskTipsState. InitBtn can also be called from outside
 * through SystemsServices, to update progress without a full refresh.
 */
#include "ui/hud/TaskPanel.hpp"

#include <utility>
#include <vector>

#include "engine/ui/Graphic.hpp"
#include "engine/ui/Text.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Music/MusicMgr.hpp"
#include "framework/Records/TaskType.hpp"
#include "framework/UI/ComButton.hpp"
#include "framework/UI/UIMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "systems/SystemsServices.hpp"
#include "systems/Task/TaskManager.hpp"
#include "tables/gen/ClassRoomBasic.hpp"
#include "tables/gen/PictorialBook.hpp"
#include "tables/gen/Task.hpp"
#include "tables/gen/TaskType.hpp"
#include "ui/rooms/kit/PanelKit.hpp"

namespace Tovik {

namespace {

// Values of the save's state field. Any other value reaches the default branch of InitBtn, and
// OnClickGo ignores it.
constexpr int32_t kRunning = 0;
constexpr int32_t kDone = 1;
constexpr int32_t kFinished = 3;

const bool kInstalled = [] {
  // The caller passes a plain UIBase, so the cast turns the call into a no-op for a panel of
  // another kind.
  SystemsServices::Get().TaskPanel_InitBtn = [](UIBase& panel) {
    if (auto* p = dynamic_cast<TaskPanel*>(&panel)) p->InitBtn();
  };
  return true;
}();

template <class A>
void OnClick(engine::Button* b, TaskPanel* panel, A action) {
  // Unwired buttons are skipped, so callers can pass a resolved reference straight in.
  if (!b) return;
  const engine::Ref<TaskPanel> self(panel);
  b->onClick.AddListener([self, action] {
    if (TaskPanel* p = self.Resolve()) action(*p);
  });
}

// The condition columns are optional lists; a missing or empty one counts as 0.
int First(const std::optional<std::vector<int32_t>>& list) { return list && !list->empty() ? (*list)[0] : 0; }

}  // namespace

std::string TaskPanel::TaskDescription(const TaskDataSave& save) {
  const int type = save.taskTypeId;
  // Checked before the table reads, so an unknown kind is never used as a table id.
  if (type < 1 || type > 28) return {};
  const Task_PropertyBase& row = Task_DataGetter::GetDataByID(save.id);
  const int id = First(row.ConditionId);
  const int n = First(row.ConditionNum);
  // A lambda, so the room table is read just for the kinds whose condition id is a room. For other
  // kinds the same number means something else and might not be a valid row there.
  auto shop = [id] {
    return LanguageArg(ClassRoomBasic_DataGetter::GetDataByID(id).ShopNameID.value_or(std::vector<int32_t>{}));
  };
  LanguageArgs args;
  switch (type) {
    case 1:
    case 6:
      args = {shop()};
      break;
    case 2:
    case 3:
    case 7:
      args = {shop(), n};
      break;
    case 4:
      // This kind takes its number from the save, not from the table's condition count.
      args = {shop(), save.taskTime};
      break;
    case 13:
      args = {LanguageArg(PictorialBook_DataGetter::GetDataByID(id).Name.value_or(std::vector<int32_t>{})), n};
      break;
    // These texts name the condition id alone; the group below adds the count after it. Argument
    // order must match the placeholders in the kind's text.
    case 14:
    case 19:
      args = {id};
      break;
    case 15:
    case 16:
    case 17:
    case 18:
    case 20:
    case 21:
      args = {id, n};
      break;
    // The text has no placeholders, so the argument list stays empty.
    case 22:
    case 25:
      break;
    // Kinds 5, 8 to 12, 23, 24 and 26 to 28 take just the count.
    default:
      args = {n};
      break;
  }
  const std::optional<std::vector<int32_t>>& dec = TaskType_DataGetter::GetDataByID(type).dec;
  return dec ? LanguageMgr::GetTranstion(&*dec, args) : std::string();
}

// The names are handed on as strings through TaskTipsState. Kinds 1, 8, 9, 11, 13, 19, 22 and 25
// have no panel and give an empty string.
std::string TaskPanel::TargetPanel(int taskTypeId) {
  switch (taskTypeId) {
    case 2:
    case 3:
    case 4:
    case 6:
    case 7:
      return "ClassRoomPanel";
    case 5:
    case 10:
    case 12:
      return "ParkingLotPanel";
    case 14:
    case 15:
      return "CashCheckPanel";
    case 16:
    case 17:
    case 18:
      return "PromotePanel";
    case 20:
    case 21:
      return "LiveRoomPanel";
    case 23:
    case 24:
      return "ToiletsPanel";
    case 26:
    case 27:
    case 28:
      return "TStagePanel";
    default:
      return {};
  }
}

void TaskPanel::OnInit() {
  LanguageMgr::SetTranstion(Name_text.Resolve(), 33, 1);
  LanguageMgr::SetTranstion(Reward_Text.Resolve(), 33, 4);
  // One action shared by the background and the close button, so a tap outside closes the window
  // too.
  auto close = [](TaskPanel&) {
    MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Return);
    UIMgr::Ins()->HideUI<TaskPanel>();
  };
  OnClick(BG_btn.Resolve(), this, close);
  OnClick(Close_btn.Resolve(), this, close);
  // This can come back null, in which case Refresh asks again.
  taskSave = PlayerDataMgr::Ins()->GetTaskData(-1);
  OnClick(Guide_GetUI1(), this, [](TaskPanel& p) { p.OnClickGo(); });
}

void TaskPanel::OnShow(const UIData& uiDataBase) {
  if (auto data = std::dynamic_pointer_cast<TaskPanelData>(uiDataBase)) mPanelData = std::move(data);
  Refresh();
}

void TaskPanel::Refresh() {
  if (!taskSave) taskSave = PlayerDataMgr::Ins()->GetTaskData(-1);
  if (!taskSave) return;
  // With the chain finished there is no task to check or reward to read, so InitBtn alone draws
  // the end state, and no opening sound is played.
  if (taskSave->state == kFinished) {
    InitBtn();
    return;
  }
  // Drops a hint left by an earlier go, which would otherwise outlive the visit to this window.
  TaskTipsState::taskTipsType = TaskType::None;
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_panelClick);
  TaskManager* chain = TaskManager::Existing();
  if (chain) {
    chain->TaskPanelIsOpen = true;
    // Runs before the record is read below, so a task that completes in this check is already
    // drawn as done.
    chain->CheckTask();
  }
  const Task_PropertyBase& row = Task_DataGetter::GetDataByID(taskSave->id);
  if (engine::Button* icon = rweard_btn.Resolve()) icon->interactable = row.RewardGold > 0;
  // A row pays gold or diamonds: gold is shown when it is above 0, and otherwise the diamond
  // amount. The reward icon can be pressed for gold alone.
  kit::SetText(RewardGoldCount_Text.Resolve(), row.RewardGold > 0
                                                   ? GlobalFunction::Ins()->NumberExtension(row.RewardGold)
                                                   : GlobalFunction::Ins()->NumberExtension(row.RewarDiamond));
  if (taskSave->taskTypeId >= 1 && taskSave->taskTypeId <= 28)
    kit::SetText(RewardUpDesc_text.Resolve(), TaskDescription(*taskSave));
  InitBtn();
}

// Draws from the save without changing it, so it can be called at any time after a progress
// change.
void TaskPanel::InitBtn() {
  if (!taskSave) return;
  ComButton* go = Go_Nbtn.Resolve();
  switch (taskSave->state) {
    case kRunning:
      kit::SetShown(Reward_obj, true);
      if (go) go->SetNormal();
      kit::SetText(Btn_Text.Resolve(), LanguageMgr::GetTranstion(33, 2));
      break;
    case kDone:
      kit::SetShown(Reward_obj, true);
      if (go) go->ShowOtherColorBtn();
      kit::SetText(Btn_Text.Resolve(), LanguageMgr::GetTranstion(33, 3));
      break;
    case kFinished:
      kit::SetText(RewardUpDesc_text.Resolve(), LanguageMgr::GetTranstion(33, 5));
      kit::SetShown(Reward_obj, false);
      kit::SetShown(ConditionId_obj, false);
      if (go) go->SetMaxLevSprite();
      // Returns before the bar and count, which have no condition left to measure.
      return;
    default:
      break;
  }
  const int n = First(Task_DataGetter::GetDataByID(taskSave->id).ConditionNum);
  const float done = static_cast<float>(taskSave->completionNum.ToDouble());
  // A task that needs nothing shows empty until it is done, never a NaN bar.
  float fill = n > 0 ? done / static_cast<float>(n) : (taskSave->state == kDone ? 1.0f : 0.0f);
  // Three of four gives 0.75. The value isn't capped here, and the text below likewise prints the
  // raw count, such as 12/10.
  if (engine::Image* bar = ConditionIdFill_img.Resolve()) bar->SetFillAmount(fill);
  kit::SetText(RewardDesc_Text.Resolve(), taskSave->completionNum.ToString() + "/" + std::to_string(n));
}

// Null when the button isn't wired. OnInit attaches OnClickGo to this same button, so a press
// through the guide takes the normal path.
engine::Button* TaskPanel::Guide_GetUI1() {
  ComButton* go = Go_Nbtn.Resolve();
  return go ? go->button() : nullptr;
}

void TaskPanel::OnClickGo() {
  if (!taskSave) return;
  TaskManager* chain = TaskManager::Existing();
  if (taskSave->state == kDone) {
    // A refused claim leaves the window and the record untouched. After an accepted one, taskSave
    // already describes what comes next, since the record is reused in place.
    if (!chain || !chain->ClaimTask()) return;
    Refresh();  // the window shows again, on the next task
    return;
  }
  if (taskSave->state != kRunning) return;
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_taskTips);
  // Copied before the hide and ToComplete, so the hint below belongs to the task the player
  // pressed even if the record changes.
  const int type = taskSave->taskTypeId;
  UIMgr::Ins()->HideUI<TaskPanel>();
  if (chain) chain->ToComplete();
  const std::string target = TargetPanel(type);
  if (target.empty()) {
    TaskTipsState::taskTipsType = TaskType::None;
  } else {
    // Type and panel name are set together, as a pair describing one hint. Without a target the
    // type is reset to None, which leaves any old name unused.
    TaskTipsState::taskTipsType = static_cast<TaskType>(type);
    TaskTipsState::taskTipsByteStr = target;
  }
}

ENGINE_COMPONENT_DEFINE(TaskPanel, UIBase, "Tovik")

}  // namespace Tovik
