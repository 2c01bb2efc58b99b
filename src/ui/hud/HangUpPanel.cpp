/*
 * Runs the idle screen: showing it stamps and saves the time away, Update holds the game slow, and
 * closing restores the speed before offering the offline revenue. The showing_ flag links these
 * steps, so the slowdown applies only between OnShow and OnHide. A hook lets SaveMgr ask whether
 * the screen is up.
 */
#include "ui/hud/HangUpPanel.hpp"

#include <utility>

#include "engine/core/Time.hpp"
#include "engine/scene/Find.hpp"
#include "engine/scene/Template.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/Language/FixedTexts.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/UI/UIMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "playerdata/SaveMgr.hpp"

namespace Tovik {

namespace {

// The idle screen's texts: table 41, rows 1 and 2.
constexpr int32_t kTextTable = 41;
const bool kTextsDeclared = FixedTexts::Declare("HangUpPanel", {{kTextTable, 1}, {kTextTable, 2}});

const bool kNeedsDeclared = [] {
  engine::DeclareTemplateNeeds(engine::TypeOf<HangUpPanel>(), {{"Desc1_Text", "Click_Text", "CloseBtn_Btn"}, {}});
  return true;
}();

// The focus handler does not stamp the time away while the idle screen shows:
// it stamped it when it opened.
const bool kInstalled = [] {
  // The present hooks are read, one is changed and the set is written back, so hooks installed
  // elsewhere survive.
  SaveMgrScreens screens = SaveMgr::Screens();
  screens.IsHangUpShowing = [] {
    UIMgr* ui = engine::FindFirst<UIMgr>();
    return ui && ui->CheckUIIsShow<HangUpPanel>();
  };
  SaveMgr::SetScreens(std::move(screens));
  return true;
}();

}  // namespace

void HangUpPanel::OnInit() {
  if (engine::Button* close = CloseBtn_Btn.Resolve()) {
    const engine::Ref<HangUpPanel> self(this);
    close->onClick.AddListener([self] {
      if (HangUpPanel* panel = self.Resolve()) panel->OnClickClose();
    });
  }
  LanguageMgr::SetTranstion(Desc1_Text.Resolve(), kTextTable, 1);
  LanguageMgr::SetTranstion(Click_Text.Resolve(), kTextTable, 2);
}

void HangUpPanel::OnShow(const UIData&) {
  showing_ = true;
  PlayerDataMgr* data = PlayerDataMgr::Ins();
  // Stamped before SaveData so that the save holds the new time.
  data->SetOfflineTime(-1);
  data->SaveData();
  transform()->SetAsLastSibling();
}

// From here on Update leaves the time scale alone, even if it still runs.
void HangUpPanel::OnHide() { showing_ = false; }

void HangUpPanel::Update() {
  // A scale of 1 is pulled down to 0.01, while 0.05 or a full pause at 0 is left as it is.
  if (showing_ && engine::Time::timeScale() >= kRaisedTimeScale) engine::Time::SetTimeScale(kIdleTimeScale);
}

void HangUpPanel::OnClickClose() {
  engine::Time::SetTimeScale(1.0f);
  UIMgr::Ins()->HideUI<HangUpPanel>();
  GlobalFunction::isOpenHangPanel = false;
  // Empty until the wish house installs it, hence the check on a local copy.
  const std::function<void()> wishHouse = WishHouseTimeCompute;
  if (wishHouse) wishHouse();
  SaveMgr::Ins()->ShowOfflinePanel();
}

ENGINE_COMPONENT_DEFINE(HangUpPanel, UIBase, "Tovik")

}  // namespace Tovik
