/*
 * Runs the cash-check window: up to three rows that unlock and raise counters, with overall
 * figures above them. OnShow keeps the data it is given, and SetCashCheckTab uses its ID to choose
 * what the rows show. Each row's OnInit loads its save and table rows, then SetBtn settles the
 * look of its button and the one action behind it. The actions check everything again, pay, and
 * call ResetBtn on the open window. Separately, Update keeps a row's queue count current and
 * setTaskTips points the task hint at a row's button.
 */
#include "ui/rooms/CashCheckPanel.hpp"

#include <cmath>
#include <string>

#include "engine/base/Log.hpp"
#include "engine/base/NumberText.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Template.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/Language/FixedTexts.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Music/MusicMgr.hpp"
#include "framework/Records/TaskType.hpp"
#include "framework/UI/UIMgr.hpp"
#include "mall/CashCheck/CashCheck.hpp"
#include "mall/CashCheck/CashCheckMgr.hpp"
#include "mall/Rooms/QueueLineBase.hpp"
#include "mall/Scene/CameraExcursion.hpp"
#include "mall/Scene/EffectMgr.hpp"
#include "mall/Scene/PanelData.hpp"
#include "mall/Scene/SceneModelEffertPos.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "systems/Bonus/SkillBonusMgr.hpp"
#include "systems/Tips/TipsMgr.hpp"
#include "tables/gen/CashCheckBasic.hpp"
#include "tables/gen/CashCheckUpgrade.hpp"
#include "tables/gen/Task.hpp"

namespace Tovik {

namespace {

const bool kTextsDeclared = FixedTexts::Declare("CashCheckPanel", {{1, 2},
                                                                   {1, 4},
                                                                   {1, 8},
                                                                   {1, 9},
                                                                   {44, 1},
                                                                   {45, 1},
                                                                   {45, 2},
                                                                   {45, 3},
                                                                   {45, 4},
                                                                   {45, 5},
                                                                   {45, 6},
                                                                   {45, 7},
                                                                   {45, 8},
                                                                   {45, 9},
                                                                   {45, 10}});

#define PLAZA_PANEL_NAME(T, n) , #n
const bool kNeedsDeclared = [] {
  // The names come from the widget macros, so a widget added to one of them is declared here
  // without a further edit.
  engine::DeclareTemplateNeeds(engine::TypeOf<CashCheckPanel>(),
                               {{"close_btn" PLAZA_CASH_CHECK_PANEL_WIDGETS(PLAZA_PANEL_NAME)}, {}});
  engine::DeclareTemplateNeeds(engine::TypeOf<CashCheckUITab>(),
                               {{"name_Text" PLAZA_CASH_CHECK_TAB_WIDGETS(PLAZA_PANEL_NAME)}, {}});
  return true;
}();
#undef PLAZA_PANEL_NAME

constexpr int kRows = 3;
// The position after the three ordinary counters. SetCashCheckTab gives it to the first row when
// the window is opened with ID 2.
constexpr int kLivePayPoint = 3;

bool IsCashCheckTask() {
  return TaskTipsState::taskTipsType == TaskType::unlockCashCheck ||
         TaskTipsState::taskTipsType == TaskType::CashCheck_lv;
}

// Returns null without a UIMgr, and the callers then skip the reset.
CashCheckPanel* OpenPanel() {
  UIMgr* ui = UIMgr::Ins();
  return ui ? ui->GetUIByAllUIDic<CashCheckPanel>() : nullptr;
}

int Stars() { return PlayerDataMgr::Ins()->GetMallStar(-1); }

// True at 9, 19, 29 and so on, where the next level is a multiple of ten, unless that next level
// is already the maximum. With maxLev 30, levels 9 and 19 qualify, but 29 does not, since 30 < 30
// fails.
bool IsStageStep(int lv, int maxLev) { return lv % 10 == 9 && lv + 1 < maxLev; }

}  // namespace

// ---------------------------------------------------------------- row

void CashCheckUITab::Start() {
  LanguageMgr::SetTranstion(queueCaption_Text.Resolve(), 45, 9);
  LanguageMgr::SetTranstion(lockCaption_Text.Resolve(), 45, 10);
}

void CashCheckUITab::OnInit(int _index) {
  // Each fill drops the hint mark, so setTaskTips has to run after the rows are filled.
  guide = false;
  // SetBtn or the ID 2 view may have switched the row off earlier, so it is switched on before
  // SetBtn decides again.
  object()->SetActive(true);
  index = _index;
  cashCheckSave = PlayerDataMgr::Ins()->GetCashCheckSave(index, -1);
  // Past the end of the table both rows become null; SetBtn and the two actions test for that
  // before using them.
  lv_Proper = index < CashCheckUpgrade_DataGetter::GetArrayLenth() ? &CashCheckUpgrade_DataGetter::GetDataByIndex(index)
                                                                   : nullptr;
  // The counter's basic row sits at the position its upgrade row's id names,
  // which is also the key the save reads it by.
  check_Proper = lv_Proper && lv_Proper->ID < CashCheckBasic_DataGetter::GetArrayLenth()
                     ? &CashCheckBasic_DataGetter::GetDataByIndex(lv_Proper->ID)
                     : nullptr;
  // Positions 0 to 2 take name rows 1 to 3. Position 3 takes row 5, because row 4 is the window's
  // level caption.
  LanguageMgr::SetTranstion(name_Text.Resolve(), 45, index < kLivePayPoint ? index + 1 : 5);
  SetBtn();
}

// Level 9 asks for the first stage's stars, 19 for the second's and any other level for the
// third's. The answer therefore fits only where IsStageStep holds, which both callers test first.
int CashCheckUITab::StageNeed() const {
  if (!lv_Proper || !cashCheckSave) return 0;
  if (cashCheckSave->lv == 9) return lv_Proper->Stage1NeedStar;
  if (cashCheckSave->lv == 19) return lv_Proper->Stage2NeedStar;
  return lv_Proper->Stage3NeedStar;
}

// Takes the action as a member pointer, so raising and unlocking share one way of hooking up the
// button. It adds without removing, and relies on SetBtn having cleared the old listeners.
void CashCheckUITab::Listen(void (CashCheckUITab::*action)()) {
  ComButton* b = up_Nbtn.Resolve();
  if (!b) return;
  const engine::Ref<CashCheckUITab> self(this);
  b->onClick().AddListener([self, action] {
    if (CashCheckUITab* t = self.Resolve()) (t->*action)();
  });
}

void CashCheckUITab::SetBtn() {
  ComButton* b = up_Nbtn.Resolve();
  // Only an affordable step gets a listener: a grey row does nothing at all.
  if (b) b->onClick().RemoveAllListeners();
  kit::SetShown(starCost_obj, false);
  if (!lv_Proper || !check_Proper) return;
  PlayerDataMgr* data = PlayerDataMgr::Ins();
  GlobalFunction* g = GlobalFunction::Ins();
  // Having a save is what marks a counter as open; without one the code below offers the unlock.
  if (cashCheckSave) {
    kit::SetShown(lock_obj, false);
    kit::SetShown(level_obj, true);
    const int lv = cashCheckSave->lv;
    const int maxLev = check_Proper->MaxLev;
    kit::SetText(lv_Text.Resolve(), "LV." + std::to_string(lv));
    kit::SetText(time_Text.Resolve(), engine::numtext::G7(cashCheckSave->time) + "s");
    kit::SetText(price_Text.Resolve(), g->NumberExtension(cashCheckSave->UpNeedGold));
    LanguageMgr::SetTranstion(btn_Text.Resolve(), 1, 4);
    // The top level returns before any price test, so its button is left without a listener.
    if (lv >= maxLev) {
      kit::SetBuyLook(b, true, false);
      return;
    }
    const bool affordable = data->CheckGold(cashCheckSave->UpNeedGold, false);
    // An ordinary level asks for gold alone; a stage step below asks for stars as well.
    if (!IsStageStep(lv, maxLev)) {
      kit::SetBuyLook(b, false, affordable);
      if (affordable) Listen(&CashCheckUITab::UpCashCheck);
      return;
    }
    LanguageMgr::SetTranstion(btn_Text.Resolve(), 1, 8);
    const int need = StageNeed();
    if (Stars() >= need && affordable) {
      if (b) b->ShowOtherColorBtn();
      Listen(&CashCheckUITab::UpCashCheck);
      return;
    }
    if (b) b->SetGray();
    // The star cost appears only when stars are short. If just the gold is missing, the button is
    // grey and the star cost stays hidden.
    if (Stars() < need) {
      kit::SetShown(starCost_obj, true);
      kit::SetText(starCost_Text.Resolve(), std::to_string(need));
    }
    return;
  }
  // A locked row shows only if the counter before it is open. With counter 0 open and 1 and 2
  // locked, row 1 offers its unlock and row 2 hides itself.
  if (index > 0 && !data->GetCashCheckSave(index - 1, -1)) {
    object()->SetActive(false);
    return;
  }
  kit::SetText(time_Text.Resolve(), "");
  LanguageMgr::SetTranstion(btn_Text.Resolve(), 1, 9);
  kit::SetText(price_Text.Resolve(), g->NumberExtension(lv_Proper->UnLockCost1));
  const bool affordable = data->CheckGold(lv_Proper->UnLockCost1, false);
  if (Stars() >= lv_Proper->UnlockNeedStar1 && affordable) {
    if (b) b->ShowOtherColorBtn();
    Listen(&CashCheckUITab::UnlockCashCheck);
  } else {
    if (b) b->SetGray();
    if (Stars() < lv_Proper->UnlockNeedStar1) {
      kit::SetShown(starCost_obj, true);
      kit::SetText(starCost_Text.Resolve(), std::to_string(lv_Proper->UnlockNeedStar1));
    }
  }
  kit::SetShown(lock_obj, true);
  kit::SetShown(level_obj, false);
}

void CashCheckUITab::UpCashCheck() {
  // The hint is hidden only if it was pointing at this row, so a tap on another row leaves it in
  // place.
  if (IsCashCheckTask() && guide) TipsMgr::Ins()->HideTaskTipsUi();
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Up);
  if (!cashCheckSave || !check_Proper || cashCheckSave->lv >= check_Proper->MaxLev) return;
  PlayerDataMgr* data = PlayerDataMgr::Ins();
  // The price is copied by value, so the check and the charge use the same amount even if raising
  // the level changes UpNeedGold in the save.
  const engine::BigInteger price = cashCheckSave->UpNeedGold;
  // The two kinds of step take different paths: an ordinary level is raised through the manager
  // and needs the counter in the scene, while a stage step raises the save directly and also
  // passes UpStar to SetMallStar.
  if (!IsStageStep(cashCheckSave->lv, check_Proper->MaxLev)) {
    if (data->CheckGold(price, false)) {
      CashCheckMgr* mgr = CashCheckMgr::Ins();
      if (mgr && mgr->Room(index)) {
        data->SetGold(-price, false);
        mgr->UpdateRoomLevel(index);
      } else {
        // Without the counter in the scene nothing would be raised: nothing is paid.
        engine::Log::Error("收银台面板：场景里没有收银台 " + std::to_string(index));
      }
    }
    LanguageMgr::SetTranstion(btn_Text.Resolve(), 1, 4);
  } else {
    LanguageMgr::SetTranstion(btn_Text.Resolve(), 1, 8);
    if (Stars() >= StageNeed() && data->CheckGold(price, false)) {
      data->SetMallStar(check_Proper->UpStar, -1);
      data->SetGold(-price, false);
      data->UpCashCheckSave(cashCheckSave->index, -1);
    }
  }
  // Also reached when the gold or stars fell short, so the buttons are reset whether or not
  // anything was bought.
  if (CashCheckPanel* p = OpenPanel()) p->ResetBtn();
}

void CashCheckUITab::UnlockCashCheck() {
  if (IsCashCheckTask() && guide) TipsMgr::Ins()->HideTaskTipsUi();
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Up);
  // A row that holds a save is already open and is turned away here.
  if (!lv_Proper || !check_Proper || cashCheckSave) return;
  PlayerDataMgr* data = PlayerDataMgr::Ins();
  if (Stars() < lv_Proper->UnlockNeedStar1 || !data->CheckGold(lv_Proper->UnLockCost1, false)) return;
  CashCheckMgr* mgr = CashCheckMgr::Ins();
  // The counter is looked up before anything is unlocked or charged, so a missing one costs the
  // player nothing.
  if (!mgr || !mgr->Room(index)) {
    engine::Log::Error("收银台面板：场景里没有收银台 " + std::to_string(index));
    return;
  }
  mgr->UnlockRoom(index);
  data->SetMallStar(check_Proper->unlockStar, -1);
  data->SetGold(-lv_Proper->UnLockCost1, false);
  if (CashCheckPanel* p = OpenPanel()) p->ResetBtn();
}

// Reads the counter's first queue line. A missing manager, counter or line shows as 0 waiting, and
// a locked row is left alone.
void CashCheckUITab::Update() {
  if (!cashCheckSave) return;
  CashCheckMgr* mgr = CashCheckMgr::Ins();
  CashCheck* counter = mgr ? mgr->Room(index) : nullptr;
  QueueLineBase* line = counter ? counter->GetQueueLine(0) : nullptr;
  ShowQueue(line ? line->QueueCount_cur : 0);
}

// Up to 2 waiting the background is white, 3 and 4 turn it grey, and from 5 on it is orange.
void CashCheckUITab::ShowQueue(int waiting) {
  kit::SetText(queue_Text.Resolve(), std::to_string(waiting));
  if (engine::Image* bg = queueBg_img.Resolve()) {
    if (waiting < 3)
      bg->color = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    else if (waiting < 5)
      bg->color = engine::Color(0.6f, 0.6f, 0.6f, 1.0f);
    else
      bg->color = engine::Color(1.0f, 0.6f, 0.2f, 1.0f);
  }
}

// ---------------------------------------------------------------- window

void CashCheckPanel::OnInit() {
  if (engine::Button* close = close_btn.Resolve())
    close->onClick.AddListener([] {
      MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Click);
      UIMgr::Ins()->HideUI<CashCheckPanel>();
    });
  LanguageMgr::SetTranstion(levelCaption_Text.Resolve(), 45, 4);
  LanguageMgr::SetTranstion(upCaption_Text.Resolve(), 45, 6);
  LanguageMgr::SetTranstion(throughputCaption_Text.Resolve(), 45, 8);
  tabList.clear();
  if (CashCheckUITab* t = tab.Resolve()) {
    // Rows are made once here; later shows fill the same ones again through OnInit.
    rows_.SetTemplate(t->object());
    for (size_t i = 0; i < kRows; ++i)
      if (engine::Object* row = rows_.Get(i)) {
        if (i > 0) row->name = "Tab" + std::to_string(i + 1);
        tabList.emplace_back(row->GetComponent<CashCheckUITab>());
      }
  }
}

void CashCheckPanel::OnShow(const UIData& uiDataBase) {
  // Data of another type, or none at all, leaves the data of the previous show in use.
  if (auto data = std::dynamic_pointer_cast<CashCheckPanelData>(uiDataBase)) mPanelData = data;
  SetCashCheckTab();
  if (EffectMgr* eff = EffectMgr::Ins())
    if (SceneModelEffertPos* pos = eff->ModelEffPos())
      CameraExcursion::Ins()->MoveCameOnPanel(pos->CamTo_CashChack.Resolve());
  const engine::Ref<CashCheckPanel> self(this);
  // The hint waits 0.2 seconds and so comes after the rows are filled, which matters because
  // filling them clears guide. The panel is resolved again when the delay ends, in case it is gone
  // by then.
  kit::DelayedCall(object(), 0.2f, [self] {
    if (CashCheckPanel* p = self.Resolve()) p->setTaskTips();
  });
}

void CashCheckPanel::SetCashCheckTab() {
  // Outside chapter 1, or before any panel data has arrived, the window keeps its contents as they
  // are.
  if (kit::CurChapter() != 1 || !mPanelData) return;
  PlayerDataMgr* data = PlayerDataMgr::Ins();
  GlobalFunction* g = GlobalFunction::Ins();
  // Adds up the times of the open counters for the per-minute figure. Times of 8, 10 and 12
  // seconds sum to 30 and give 60 / 30 * 3 = 6; a sum of 28 gives 6.43, which is cut to 6 as well.
  float sum = 0.0f;
  for (int i = 0; i < kRows; ++i)
    if (const SaveRef<CashCheckSave> s = data->GetCashCheckSave(i, -1)) sum += s->time;
  // No open counter serves nobody: 0 per minute, not a division by zero.
  const int perMinute = sum > 0.0f ? static_cast<int>(std::trunc(60.0f / sum * 3.0f)) : 0;
  kit::SetText(Num2.Resolve(), std::to_string(perMinute) + "/" + LanguageMgr::GetTranstion(1, 2));
  // A first show from counter object 3 has no rows yet to keep: it fills them as object 1 does.
  const int id = mPanelData->ID == 3 && !rowsFilled_ ? 1 : mPanelData->ID;
  // Once the rows have been filled, ID 3 matches neither branch: only the per-minute figure above
  // is renewed, while Num1 and the rows stay as the last fill left them.
  if (id == 1) {
    rowsFilled_ = true;
    LanguageMgr::SetTranstion(revenueCaption_Text.Resolve(), 45, 7);
    // Needed only as an argument for the call below; its value is not read afterwards.
    float p = 0.0f;
    kit::SetText(Num1.Resolve(), g->NumberExtension(SkillBonusMgr::Ins()->GetCashCheckRevenue(0, p, false)));
    for (int i = 0; i < kRows; ++i)
      if (CashCheckUITab* t = Tab(static_cast<size_t>(i))) t->OnInit(i);
  } else if (id == 2) {
    rowsFilled_ = true;
    LanguageMgr::SetTranstion(revenueCaption_Text.Resolve(), 44, 1);
    const SaveRef<LiveRoomSave> live = data->GetLiveRoomData_toIndex(0, -1);
    kit::SetText(Num1.Resolve(), live ? g->NumberExtension(live->curEarning) : g->NumberExtension(int64_t{0}));
    // This view has a single entry, so the other rows are switched off. A later fill with ID 1
    // brings them back, as OnInit switches each row on first.
    for (size_t i = 1; i < kRows; ++i)
      if (CashCheckUITab* t = Tab(i)) t->object()->SetActive(false);
    if (CashCheckUITab* t = Tab(0)) t->OnInit(kLivePayPoint);
  }
}

void CashCheckPanel::setTaskTips() {
  TipsMgr* tips = TipsMgr::Ins();
  // A hint left over from a task of another kind is taken down when this window opens.
  if (!IsCashCheckTask()) {
    tips->HideTaskTipsUi();
    return;
  }
  const SaveRef<TaskDataSave> task = PlayerDataMgr::Ins()->GetTaskData(-1);
  if (!task) return;
  const Task_PropertyBase& row = Task_DataGetter::GetDataByID(task->id);
  if (!row.ConditionId || row.ConditionId->empty()) return;
  // The task's first condition id counts counters from 1, so id 2 points at row 1. A result below
  // 0 has to stop here, because the cast to size_t would turn it into a huge position.
  const int target = row.ConditionId->front() - 1;
  if (target < 0) return;
  CashCheckUITab* t = Tab(static_cast<size_t>(target));
  if (!t) return;
  if (ComButton* b = t->up_Nbtn.Resolve()) tips->SetTaskTipsUiPos(b->_image());
  // Marks the row that the hint belongs to, so that a tap on its button takes the hint down.
  t->guide = true;
}

void CashCheckPanel::OnHide() {
  if (IsCashCheckTask()) TipsMgr::Ins()->HideTaskTipsUi();
}

// Gives the first row's button, or null when the row or its button is missing, so callers have to
// check.
ComButton* CashCheckPanel::Guide_GetUI1() {
  CashCheckUITab* t = Tab(0);
  return t ? t->up_Nbtn.Resolve() : nullptr;
}

ENGINE_COMPONENT_DEFINE(CashCheckUITab, engine::Component, "Tovik")
ENGINE_COMPONENT_DEFINE(CashCheckPanel, UIBase, "Tovik")

}  // namespace Tovik
