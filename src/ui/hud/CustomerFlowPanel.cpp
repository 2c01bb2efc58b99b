/*
 * Hosts a CustomerFlowController in its own window and forwards show, hide and refresh calls to it
 * whenever it resolves. Update writes the remaining boost time while a boost runs and restores the
 * boost buttons after it ends. Closing by button sets the close flag, may ask for a guide step,
 * and then hides the window. Code elsewhere reads that flag through a hook installed during static
 * initialization.
 */
#include "ui/hud/CustomerFlowPanel.hpp"

#include <string>

#include "engine/scene/Object.hpp"
#include "engine/scene/Template.hpp"
#include "facilities/ParkingLot/ParkingLotMgr.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/Language/FixedTexts.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Music/MusicMgr.hpp"
#include "framework/Records/GuideStep.hpp"
#include "framework/Records/TaskType.hpp"
#include "framework/UI/ComButton.hpp"
#include "framework/UI/UIMgr.hpp"
#include "mall/MallServices.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "systems/SystemsServices.hpp"
#include "systems/Tips/TipsMgr.hpp"
#include "ui/rooms/CustomerFlowController.hpp"

namespace Tovik {

namespace {

// The pairs used below: {1, 17} goes before the boost time, {29, 1} is the heading.
const bool kTextsDeclared = FixedTexts::Declare("CustomerFlowPanel", {{1, 17}, {29, 1}});

const bool kNeedsDeclared = [] {
  // These names repeat the ones in the class's FIELDS, so a renamed widget has to change in both
  // places.
  engine::DeclareTemplateNeeds(engine::TypeOf<CustomerFlowPanel>(),
                               {{"Close_btn", "Close2_btn", "Head_Text", "flow"}, {}});
  return true;
}();

// The trigger queue reads whether the window was closed since its last show.
const bool kInstalled = [] {
  // With no manager or no panel the answer is false, the same as for a window that is still open.
  SystemsServices::Get().CustomerFlowPanel_close = [] {
    UIMgr* ui = UIMgr::Ins();
    const CustomerFlowPanel* p = ui ? ui->GetUIByAllUIDic<CustomerFlowPanel>() : nullptr;
    return p && p->close;
  };
  return true;
}();

// The share of spaces taken from which closing the window asks for the car-park tutorial.
constexpr float kNearlyFull = 0.9f;

}  // namespace

void CustomerFlowPanel::OnInit() {
  // The listeners hold a Ref instead of this, and resolve it at the click, so a click after the
  // panel is gone does nothing.
  const engine::Ref<CustomerFlowPanel> self(this);
  if (engine::Button* b = Close_btn.Resolve())
    b->onClick.AddListener([self] {
      if (CustomerFlowPanel* p = self.Resolve()) p->OnClose();
    });
  if (engine::Button* b = Close2_btn.Resolve())
    b->onClick.AddListener([self] {
      CustomerFlowPanel* p = self.Resolve();
      // Goes through the first button, so both ways of closing run the same listeners.
      if (engine::Button* close = p ? p->Close_btn.Resolve() : nullptr) close->Invoke();
    });
  LanguageMgr::SetTranstion(Head_Text.Resolve(), 29, 1);
  if (CustomerFlowController* c = Flow()) c->Setup({true, false, 1});
}

void CustomerFlowPanel::OnShow(const UIData& uiDataBase) {
  if (auto data = std::dynamic_pointer_cast<CustomerFlowPanelData>(uiDataBase)) mPanelData = data;
  close = false;
  CustomerFlowController* c = Flow();
  if (c) c->OnShow();
  TipsMgr* tips = TipsMgr::Ins();
  // The task marker sits on the upgrade button only for this task type; otherwise it is hidden, so
  // one placed earlier does not linger over this window.
  if (TaskTipsState::taskTipsType == TaskType::UpCustomerFlow && c)
    tips->SetTaskTipsUiPos(c->UpLv_Nbtn.Resolve());
  else
    tips->HideTaskTipsUi();
}

void CustomerFlowPanel::OnHide() {
  if (CustomerFlowController* c = Flow()) c->OnHide();
  TipsMgr::Ins()->HideTaskTipsUi();
}

void CustomerFlowPanel::Update() {
  CustomerFlowController* c = Flow();
  if (!c) return;
  if (c->BoostRuns()) {
    kit::SetText(c->AddSpeedTime_Text.Resolve(),
                 LanguageMgr::GetTranstion(1, 17) + GlobalFunction::Ins()->TimeToString(c->CustomerFlowLv->downTime));
    return;
  }
  // A boost ended: the boost buttons come back without waiting for a gold change.
  ComButton* buy = c->adSpeed_Nbtn.Resolve();
  // An inactive buy button means the boost look is still up; testing it keeps the rebuild from
  // running again once the button is back.
  if (buy && !buy->object()->activeSelf()) c->InItAdsBtn();
}

void CustomerFlowPanel::OnClose() {
  // Set before the calls below, so whatever reads the hook during them already gets true.
  close = true;
  PlayerDataMgr* data = PlayerDataMgr::Ins();
  // With 40 spaces, 36 cars reach the 0.9 share and 35 (0.875) do not.
  const int spaces = data->GetAllParkingSpaceNum(-1);
  ParkingLotMgr* park = ParkingLotMgr::Ins();
  // Without a car-park manager the count is 0, so the share stays below the limit.
  const int cars = park ? park->GetCurAllCarNum() : 0;
  // No spaces at all is no fill, not a division by zero.
  const bool full = spaces > 0 && static_cast<float>(cars) / static_cast<float>(spaces) >= kNearlyFull;
  if (full && data->GetClassRoomData_toIndex(1, -1)) {
    if (const auto guide = MallServices::Get().GuideMgr_CheckTriggerGuide)
      guide(static_cast<int>(GuideStep::UpParking));
  }
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Return);
  UIMgr::Ins()->HideUI<CustomerFlowPanel>();
}

// This and the next two pass a refresh on to the controller and do nothing without one.
void CustomerFlowPanel::InitUpdatePanel() {
  if (CustomerFlowController* c = Flow()) c->InitUpdatePanel();
}
void CustomerFlowPanel::InItAdsBtn() {
  if (CustomerFlowController* c = Flow()) c->InItAdsBtn();
}
void CustomerFlowPanel::RefreshBtn() {
  if (CustomerFlowController* c = Flow()) c->RefreshBtn();
}

// Null when the controller or its button does not resolve, so the caller has to check.
engine::Button* CustomerFlowPanel::Guide_GetUI1() {
  CustomerFlowController* c = Flow();
  ComButton* b = c ? c->UpLv_Nbtn.Resolve() : nullptr;
  return b ? b->button() : nullptr;
}

engine::Button* CustomerFlowPanel::Guide_GetUI2() {
  CustomerFlowController* c = Flow();
  ComButton* b = c ? c->adSpeed_Nbtn.Resolve() : nullptr;
  return b ? b->button() : nullptr;
}

ENGINE_COMPONENT_DEFINE(CustomerFlowPanel, UIBase, "Tovik")

}  // namespace Tovik
