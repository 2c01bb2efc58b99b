/*
 * Runs a yes/no rating dialog. OnInit binds the fixed texts and the two buttons once, and OnShow
 * refreshes the income figure. Either answer hides the panel, and yes first sets the
 * GoogleEvaluate flag in the player data.
 */
#include "ui/hud/GoogleEvaluatePanel.hpp"

#include "engine/base/Log.hpp"
#include "engine/scene/Template.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/Language/FixedTexts.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/UI/UIMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"

namespace Tovik {

namespace {

// Row 3 is listed once although it serves both profit labels; the list has to cover each row
// OnInit binds.
const bool kTextsDeclared =
    FixedTexts::Declare("GoogleEvaluatePanel", {{38, 1}, {38, 2}, {38, 3}, {38, 4}, {38, 5}, {38, 7}, {38, 8}});

const bool kNeedsDeclared = [] {
  engine::DeclareTemplateNeeds(engine::TypeOf<GoogleEvaluatePanel>(), {{"Yes_Nbtn", "No_Nbtn"}, {}});
  return true;
}();

}  // namespace

void GoogleEvaluatePanel::OnInit() {
  LanguageMgr::SetTranstion(title_text.Resolve(), 38, 1);
  LanguageMgr::SetTranstion(name_text.Resolve(), 38, 2);
  LanguageMgr::SetTranstion(profit1_Text.Resolve(), 38, 3);
  LanguageMgr::SetTranstion(profit2_Text.Resolve(), 38, 3);
  LanguageMgr::SetTranstion(Desc_text.Resolve(), 38, 4);
  LanguageMgr::SetTranstion(award_Text.Resolve(), 38, 5);
  LanguageMgr::SetTranstion(Yes_Text.Resolve(), 38, 8);
  LanguageMgr::SetTranstion(No_Text.Resolve(), 38, 7);
  // The listeners resolve this reference at click time, so a panel that is gone is skipped.
  const engine::Ref<GoogleEvaluatePanel> self(this);
  if (ComButton* yes = Yes_Nbtn.Resolve())
    yes->onClick().AddListener([self] {
      if (GoogleEvaluatePanel* p = self.Resolve()) p->OnClickYes();
    });
  if (ComButton* no = No_Nbtn.Resolve())
    no->onClick().AddListener([self] {
      if (GoogleEvaluatePanel* p = self.Resolve()) p->OnClickNo();
    });
}

void GoogleEvaluatePanel::OnShow(const UIData&) {
  // Read at every show because the revenue changes during play; the text has the form
  // "(amount/min)".
  kit::SetText(
      profit1Time_Text.Resolve(),
      "(" + GlobalFunction::Ins()->NumberExtension(PlayerDataMgr::Ins()->GetShoppingMallRevenue(-1)) + "/min)");
}

void GoogleEvaluatePanel::OnClickYes() {
  engine::Log::Error("跳转到Google评价界面");
  // Without loaded player data the answer is dropped, but the dialog still closes.
  if (PlayerData* data = PlayerDataMgr::Ins()->data.get()) data->GoogleEvaluate = true;
  UIMgr::Ins()->HideUI<GoogleEvaluatePanel>();
}

void GoogleEvaluatePanel::OnClickNo() { UIMgr::Ins()->HideUI<GoogleEvaluatePanel>(); }

ENGINE_COMPONENT_DEFINE(GoogleEvaluatePanel, UIBase, "Tovik")

}  // namespace Tovik
