/*
 * Shows how full the car park is, sells its next level and hosts the customer-flow half of the
 * same window. Opening the window fetches the save and the level rows, draws the texts and the buy
 * button, and then starts the flow controller. While it is open, a ticker redraws the button, the
 * coloured car count and the boost countdown. A purchase fetches the save and rows again, checks
 * them, pays, raises the level and then picks a scene effect. The tutorial reaches the window
 * through callbacks that are installed during static initialisation.
 */
#include "ui/rooms/ParkingLotPanel.hpp"

#include <string>

#include "engine/base/Numbers.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Template.hpp"
#include "engine/scene/Transform.hpp"
#include "facilities/ParkingLot/ParkingLotMgr.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/Language/FixedTexts.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Music/MusicMgr.hpp"
#include "framework/Pool/PoolMgr.hpp"
#include "framework/Records/TaskType.hpp"
#include "framework/UI/UIMgr.hpp"
#include "mall/Rooms/UnlockRoomWallMgr.hpp"
#include "mall/Scene/AIGenerator.hpp"
#include "mall/Scene/CameraExcursion.hpp"
#include "mall/Scene/EffectMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "systems/SystemsServices.hpp"
#include "systems/Tips/TipsMgr.hpp"
#include "ui/rooms/CustomerFlowController.hpp"

namespace Tovik {

namespace {

// These pairs mirror the table and text numbers passed to LanguageMgr below, so a text added to or
// dropped from this panel changes this list too.
const bool kTextsDeclared =
    FixedTexts::Declare("ParkingLotPanel", {{1, 4}, {1, 17}, {15, 1}, {15, 2}, {15, 3}, {15, 4}, {15, 10}});

// Turns each entry of the widget list into a comma and a quoted name. The leading comma lets the
// expansion follow the hand-written first name directly.
#define PLAZA_PANEL_NAME(T, n) , #n
// The constant exists for the side effect of its initialiser: the lambda runs once during static
// initialisation and registers the child names.
const bool kNeedsDeclared = [] {
  engine::DeclareTemplateNeeds(engine::TypeOf<ParkingLotPanel>(),
                               {{"close_btn" PLAZA_PARKING_LOT_WIDGETS(PLAZA_PANEL_NAME)}, {}});
  engine::DeclareTemplateNeeds(engine::TypeOf<CustomerFlowController>(),
                               {{"passengerFlow_Text" PLAZA_CUSTOMER_FLOW_WIDGETS(PLAZA_PANEL_NAME)}, {}});
  return true;
}();
#undef PLAZA_PANEL_NAME

// Gives null when there is no UI manager or the lookup finds no panel. The tutorial callbacks
// below test for that, so they can be called at a time when the window is not there.
ParkingLotPanel* LoadedPanel() {
  UIMgr* ui = UIMgr::Ins();
  return ui ? ui->GetUIByAllUIDic<ParkingLotPanel>() : nullptr;
}

// The tutorial points into the window and presses its buttons through the systems' table.
const bool kInstalled = [] {
  SystemsServices& s = SystemsServices::Get();
  s.ParkingLotPanel_Show = [] { UIMgr::Ins()->ShowUI<ParkingLotPanel>(); };
  // Unwraps in steps, from panel to ComButton to the inner engine button, and hands the caller
  // null as soon as one step has nothing.
  s.ParkingLotPanel_Guide_GetUI1 = []() -> engine::Button* {
    ParkingLotPanel* p = LoadedPanel();
    ComButton* b = p ? p->Guide_GetUI1() : nullptr;
    return b ? b->button() : nullptr;
  };
  s.ParkingLotPanel_Guide_GetUI2 = []() -> engine::Button* {
    ParkingLotPanel* p = LoadedPanel();
    ComButton* b = p ? p->Guide_GetUI2() : nullptr;
    return b ? b->button() : nullptr;
  };
  s.ParkingLotPanel_guide_trans = []() -> engine::Transform* {
    ParkingLotPanel* p = LoadedPanel();
    return p ? p->Guide_GetUI3() : nullptr;
  };
  return true;
}();

// Names the three tasks whose tip this window takes down in OnHide, so hiding the window leaves
// the tip of an unrelated task alone.
bool IsParkTask(TaskType t) {
  return t == TaskType::UpCustomerFlow || t == TaskType::parkingLot || t == TaskType::parkingLot_Rota;
}

}  // namespace

std::string ParkingLotPanel::FillText(int cars, int spaces) {
  // The share is cut to a whole percent before the colour is chosen: 199 of 200 gives 99 and stays
  // yellow, while 17 of 20 gives 85 and yields "<color=#FDE200>17</color>/20". With no spaces the
  // share counts as 0, which avoids the division and picks cyan.
  const int p =
      spaces > 0 ? engine::num::TruncToInt(static_cast<float>(cars) / static_cast<float>(spaces) * 100.0f) : 0;
  const char* colour = p >= 100 ? "FD001A" : p >= 80 ? "FDE200" : "33FDFB";
  return std::string("<color=#") + colour + ">" + std::to_string(cars) + "</color>/" + std::to_string(spaces);
}

int ParkingLotPanel::Cars() const {
  ParkingLotMgr* mgr = ParkingLotMgr::Ins();
  return mgr ? mgr->GetCurAllCarNum() : 0;
}

void ParkingLotPanel::OnInit() {
  if (engine::Button* close = close_btn.Resolve())
    close->onClick.AddListener([] {
      MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Return);
      UIMgr::Ins()->HideUI<ParkingLotPanel>();
    });
  // The click handler holds a reference rather than the raw pointer and resolves it on each click,
  // so a click after the panel is gone does nothing.
  const engine::Ref<ParkingLotPanel> self(this);
  if (ComButton* up = UpSpace_Nbtn.Resolve())
    up->onClick().AddListener([self] {
      if (ParkingLotPanel* p = self.Resolve()) p->UpParingSpLevel_1F();
    });
  LanguageMgr::SetTranstion(Title_Text.Resolve(), 15, 1);
  LanguageMgr::SetTranstion(spaceDec_Text.Resolve(), 15, 2);
  LanguageMgr::SetTranstion(parkName_Text.Resolve(), 15, 3);
  LanguageMgr::SetTranstion(parkDec_Text.Resolve(), 15, 4);
  LanguageMgr::SetTranstion(UpSpace_text.Resolve(), 1, 4);
  OnInit2();
}

void ParkingLotPanel::OnInit2() {
  if (CustomerFlowController* c = Flow()) c->Setup({false, true, 4});
}

void ParkingLotPanel::OnShow(const UIData& uiDataBase) {
  // Null or differently typed data fails the cast, and the panel then keeps the data of an earlier
  // show.
  if (auto data = std::dynamic_pointer_cast<ParkingLotPanelData>(uiDataBase)) mPanelData = data;
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_panelClick);
  // Save and rows must be fetched before SetText and SetBtn, because both read these cached
  // members and not the data manager's own record.
  parkingSave = PlayerDataMgr::Ins()->GetParkingLotSave(-1);
  parkingProper_1F = ParkingLot1F_DataGetter::GetArray(-1);
  parkingEff_Proper = ParkingLot2F_DataGetter::GetArray(-1);
  SetText();
  SetBtn();
  OnShow();
  // Places the task tip for the task that is current at opening. The parkingLot_Rota task matches
  // no branch, so its tip is neither moved nor hidden here, while a task foreign to this window
  // has its tip hidden.
  const TaskType task = TaskTipsState::taskTipsType;
  TipsMgr* tips = TipsMgr::Ins();
  CustomerFlowController* c = Flow();
  if (task == TaskType::UpCustomerFlow) {
    if (c) tips->SetTaskTipsUiPos(c->UpLv_Nbtn.Resolve());
  } else if (task == TaskType::parkingLot) {
    tips->SetTaskTipsUiPos(UpSpace_Nbtn.Resolve());
  } else if (task != TaskType::parkingLot_Rota) {
    tips->HideTaskTipsUi();
  }
}

void ParkingLotPanel::OnShow() {
  if (CustomerFlowController* c = Flow()) c->OnShow();
}

void ParkingLotPanel::OnHide() {
  if (CustomerFlowController* c = Flow()) c->OnHide();
  if (IsParkTask(TaskTipsState::taskTipsType)) TipsMgr::Ins()->HideTaskTipsUi();
}

// This and the next two methods hand the call on to the flow controller and do nothing when the
// window has none.
void ParkingLotPanel::InitUpdatePanel() {
  if (CustomerFlowController* c = Flow()) c->InitUpdatePanel();
}
void ParkingLotPanel::InItAdsBtn() {
  if (CustomerFlowController* c = Flow()) c->InItAdsBtn();
}
void ParkingLotPanel::RefreshBtn() {
  if (CustomerFlowController* c = Flow()) c->RefreshBtn();
}

ComButton* ParkingLotPanel::Guide_GetUI2() {
  CustomerFlowController* c = Flow();
  return c ? c->adSpeed_Nbtn.Resolve() : nullptr;
}

void ParkingLotPanel::SetText() {
  if (!parkingSave) return;
  const int spaces = PlayerDataMgr::Ins()->GetAllParkingSpaceNum(-1);
  const int lv = parkingSave->Lv1F;
  const int rows = static_cast<int>(parkingProper_1F.size());
  kit::SetText(TimeNum2_Text.Resolve(), std::to_string(spaces));
  // Written plain here; the next tick of Update replaces it with the coloured form from FillText.
  kit::SetText(parkingspaceNum_Text.Resolve(), std::to_string(Cars()) + "/" + std::to_string(spaces));
  kit::SetText(Lv_Text.Resolve(), "LV." + std::to_string(lv));
  if (engine::Image* bar = LevFill_img.Resolve())
    bar->SetFillAmount(rows > 0 ? static_cast<float>(lv) / static_cast<float>(rows) : 0.0f);
  engine::Text* next = NextLvDec_Text.Resolve();
  engine::Transform* nextParent = next ? next->transform()->parent() : nullptr;
  // At the last row there is no following level to compare with, and a level below 1 would index
  // before the first row. Either way the gain line is hidden through its parent and the price text
  // keeps what it had.
  if (lv >= rows || lv < 1) {
    if (nextParent) nextParent->object()->SetActive(false);
    return;
  }
  // Levels count from 1 and rows from 0, so level 3 reads row 2 as the current level and row 3 as
  // the next.
  const ParkingLot1F_PropertyBase& now = parkingProper_1F[static_cast<size_t>(lv - 1)];
  const ParkingLot1F_PropertyBase& after = parkingProper_1F[static_cast<size_t>(lv)];
  // Both counts of a row are summed before comparing: going from 4 + 2 to 6 + 3 announces a gain
  // of 3.
  const int gain = (after.num1 + after.num2) - (now.num1 + now.num2);
  kit::SetText(next, LanguageMgr::GetTranstion(15, 10, {std::to_string(gain)}));
  if (nextParent) nextParent->object()->SetActive(true);
  kit::SetText(UpSpaceGold_text.Resolve(), GlobalFunction::Ins()->NumberExtension(now.price));
}

void ParkingLotPanel::SetBtn() {
  if (!parkingSave) return;
  const int lv = parkingSave->Lv1F;
  const int rows = static_cast<int>(parkingProper_1F.size());
  // The same bounds as in SetText, so the button turns to its maximum look exactly when the gain
  // line disappears.
  if (lv >= rows || lv < 1) {
    kit::SetBuyLook(UpSpace_Nbtn.Resolve(), true, false);
    return;
  }
  // The price of a step stands in the row of the level being left, which is also the row
  // UpParingSpLevel_1F charges.
  kit::SetBuyLook(UpSpace_Nbtn.Resolve(), false,
                  parkingProper_1F[static_cast<size_t>(lv - 1)].price <= PlayerDataMgr::Ins()->GetGold(-1));
}

// Redraws from the cached save and rows without fetching them again.
void ParkingLotPanel::ShowPargingUI() {
  SetText();
  SetBtn();
}

void ParkingLotPanel::Update() {
  if (!ticker.Add(engine::Time::deltaTime())) return;
  // Gold can change while the window stays open, so the affordable look is worked out again on
  // each tick.
  SetBtn();
  kit::SetText(parkingspaceNum_Text.Resolve(), FillText(Cars(), PlayerDataMgr::Ins()->GetAllParkingSpaceNum(-1)));
  CustomerFlowController* c = Flow();
  // The boost record is read only past this check, so the countdown text and bar stay untouched
  // while no boost runs.
  if (!c || !c->BoostRuns()) return;
  const float left = c->CustomerFlowLv->downTime;
  kit::SetText(c->AddSpeedTime_Text.Resolve(),
               LanguageMgr::GetTranstion(1, 17) + GlobalFunction::Ins()->TimeToString(left));
  // With 30 seconds left of 120 the bar stands at 0.25. A maximum of zero gives an empty bar
  // instead of a division by zero.
  if (engine::Image* bar = c->AddSpeedTimeFill_img.Resolve())
    bar->SetFillAmount(c->AddSpeedTimeMax > 0.0f ? left / c->AddSpeedTimeMax : 0.0f);
}

void ParkingLotPanel::UpParingSpLevel_1F() {
  TipsMgr* tips = TipsMgr::Ins();
  if (TaskTipsState::taskTipsType == TaskType::parkingLot) tips->HideTaskTipsUi();
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Up);
  PlayerDataMgr* data = PlayerDataMgr::Ins();
  // Fetched again at the moment of buying, so that the level and price checks below do not rest on
  // what was loaded when the window opened.
  parkingSave = data->GetParkingLotSave(-1);
  parkingProper_1F = ParkingLot1F_DataGetter::GetArray(-1);
  if (!parkingSave) return;
  const int lv = parkingSave->Lv1F;
  if (lv < 1 || lv >= static_cast<int>(parkingProper_1F.size())) return;
  // The row is copied, so star and price keep their values through the calls that change the
  // player's data.
  const ParkingLot1F_PropertyBase row = parkingProper_1F[static_cast<size_t>(lv - 1)];
  if (row.price > data->GetGold(-1)) return;
  // Must be read before UpParkingSpace_1F, because the effect chosen below depends on the change
  // between the two counts.
  const int before = parkingSave->parkingSpacNum_1F;
  data->SetMallStar(row.star, -1);
  data->SetGold(-row.price, false, -1);
  data->UpParkingSpace_1F(-1);
  SetText();
  SetBtn();
  const int after = parkingSave->parkingSpacNum_1F;
  EffectMgr* effects = EffectMgr::Ins();
  // Three cases: still no basement spaces after the step, spaces both before and after, or the
  // first ones. Going from 0 to 10 takes the last branch, and going from 10 to 15 takes the middle
  // one.
  if (after <= 0) {
    effects->UnlockParkingLotEff(parkingSave->Lv1F);
  } else if (before != 0) {
    effects->UnlockParkingLotEff2(parkingSave->Lv1F);
  } else if (UnlockRoomWallMgr* walls = UnlockRoomWallMgr::Ins()) {
    // The basement opens now: the camera goes to its cover, which bursts and goes.
    if (engine::Object* cover = walls->parkingLot_Down.Resolve()) {
      engine::Transform* t = cover->transform();
      CameraExcursion::Ins()->MoveCameOnPanel(t);
      // Bursts appear at no more than the first two children of the cover, and a cover with fewer
      // children gets fewer bursts.
      for (size_t i = 0; i < 2 && i < t->childCount(); ++i)
        if (engine::Transform* at = t->GetChild(i)) PoolMgr::Ins()->Spawn(EffectMgr::kBurst, nullptr, at->position());
    }
    // Stands outside the cover check, so the basement is opened even when there is no cover object
    // to burst.
    walls->UnlockParkingLot_Down();
  }
  if (AIGenerator* gen = AIGenerator::Ins()) {
    // The markers follow the 2F count of the save, and each one is switched by its index in the
    // table.
    const int surface = parkingSave->parkingSpacNum_2F;
    for (size_t i = 0; i < gen->parkingLotLvTab.size(); ++i)
      if (engine::Object* o = gen->parkingLotLvTab[i].Resolve())
        o->SetActive(ParkingLotMgr::MarkerShown(static_cast<int>(i), surface));
  }
}

void ParkingLotPanel::UpParingSpLevel_2F() {
  if (TaskTipsState::taskTipsType == TaskType::parkingLot_Rota) TipsMgr::Ins()->HideTaskTipsUi();
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Up);
  PlayerDataMgr* data = PlayerDataMgr::Ins();
  parkingSave = data->GetParkingLotSave(-1);
  parkingEff_Proper = ParkingLot2F_DataGetter::GetArray(-1);
  if (!parkingSave) return;
  // The level counter of this upgrade is adsLv, with its rows in parkingEff_Proper; the bounds and
  // the row below the level work as in UpParingSpLevel_1F.
  const int lv = parkingSave->adsLv;
  if (lv < 1 || lv >= static_cast<int>(parkingEff_Proper.size())) return;
  const ParkingLot2F_PropertyBase row = parkingEff_Proper[static_cast<size_t>(lv - 1)];
  if (row.price > data->GetGold(-1)) return;
  data->SetMallStar(row.star, -1);
  data->SetGold(-row.price, false, -1);
  data->UpParkingSpace_2F(-1);
  SetText();
  SetBtn();
}

ENGINE_COMPONENT_DEFINE(ParkingLotPanel, UIBase, "Tovik")

}  // namespace Tovik
