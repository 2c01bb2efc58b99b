/*
 * Saves the game when the app loses focus and decides whether the offline-revenue window opens
 * when it returns. Everything it needs from the screens goes through one shared SaveMgrScreens
 * value, where an unset callback answers false or does nothing. On return, ShowOfflinePanel checks
 * the guide and the time away, covers the screen and hands over to OpenOfflineUI after a short
 * delay.
 */
#include "playerdata/SaveMgr.hpp"

#include <utility>

#include "engine/scene/Find.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"
#include "framework/Startup/GameEntry.hpp"
#include "framework/Startup/UpwardParts.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "tables/gen/AppConst_Property.hpp"

namespace Tovik {

namespace {

SaveMgrScreens WithLoadingScene() {
  SaveMgrScreens screens;
  // Found, never made: a GameEntry made here would start the whole game.
  screens.IsLoadingScene = [] {
    const GameEntry* entry = engine::FindFirst<GameEntry>();
    return entry && entry->m_isLoadingScene;
  };
  return screens;
}

// Built on first use, so another library's static initializer can reach it in any order.
// SetScreens replaces the whole value: a caller that doesn't start from Screens() drops the
// IsLoadingScene part set here.
SaveMgrScreens& ScreensState() {
  static SaveMgrScreens screens = WithLoadingScene();
  return screens;
}

const bool kRegistered = [] {
  UpwardParts::Register("SaveMgrScreens", [] { return SaveMgr::Screens().EmptyParts(); });
  return true;
}();

// Each part is copied before it runs, so a part may replace the screens.
bool Ask(std::function<bool()> SaveMgrScreens::*part) {
  std::function<bool()> fn = ScreensState().*part;
  return fn && fn();
}

void Do(std::function<void()> SaveMgrScreens::*part) {
  std::function<void()> fn = ScreensState().*part;
  if (fn) fn();
}

}  // namespace

std::vector<std::string_view> SaveMgrScreens::EmptyParts() const {
  std::vector<std::string_view> empty;
  auto note = [&](const auto& part, std::string_view name) {
    if (!part) empty.push_back(name);
  };
  note(IsGameBegin, "IsGameBegin");
  note(IsOfflinePanelShowing, "IsOfflinePanelShowing");
  note(IsHangUpShowing, "IsHangUpShowing");
  note(IsLoadingScene, "IsLoadingScene");
  note(ShowOfflinePanel, "ShowOfflinePanel");
  note(AgainShowOfflinePanel, "AgainShowOfflinePanel");
  note(ShowCovering, "ShowCovering");
  note(HideCovering, "HideCovering");
  return empty;
}

void SaveMgr::SetScreens(SaveMgrScreens screens) { ScreensState() = std::move(screens); }
const SaveMgrScreens& SaveMgr::Screens() { return ScreensState(); }

void SaveMgr::OnApplicationFocus(bool focus) {
  PlayerDataMgr& mgr = *PlayerDataMgr::Ins();
  if (!focus) {
    // The stamp is written before SaveData so that the save contains it. While the offline or
    // hang-up window is showing, the earlier stamp stays and the time away keeps counting from
    // there.
    if (Ask(&SaveMgrScreens::IsGameBegin) && !Ask(&SaveMgrScreens::IsOfflinePanelShowing) &&
        !Ask(&SaveMgrScreens::IsHangUpShowing))
      mgr.SetOfflineTime(-1);
    mgr.SaveData();
    return;
  }
  if (!Ask(&SaveMgrScreens::IsLoadingScene)) ShowOfflinePanel();
}

void SaveMgr::ShowOfflinePanel() {
  PlayerDataMgr& mgr = *PlayerDataMgr::Ins();
  if (!mgr.data) return;
  if (mgr.data->curChapter == 1 && mgr.GetCurGuideRate() < GuideStep::guideOver) return;
  // A clock set back since the stamp is no time away.
  const int seconds = TimeHelp::SecondsSince(mgr.GetOfflineTime(-1), INT32_MAX);
  if (seconds < Const_DataGetter::Data().OfflineTime) return;
  if (Ask(&SaveMgrScreens::IsOfflinePanelShowing)) {
    Do(&SaveMgrScreens::AgainShowOfflinePanel);
    return;
  }
  Do(&SaveMgrScreens::ShowCovering);
  // The component may be destroyed during the 0.2 s wait, so the timer holds a Ref and resolves it
  // instead of capturing this.
  CallLater(0.2f, [self = engine::Ref<SaveMgr>(this)] {
    if (SaveMgr* mgr = self.Resolve()) mgr->OpenOfflineUI();
  });
}

void SaveMgr::OpenOfflineUI() {
  Do(&SaveMgrScreens::HideCovering);
  if (PlayerDataMgr::Ins()->GetCurGuideRate() <= GuideStep::GuideTask) return;
  // Asked again because the window may have opened during the delay; an open one is recomputed,
  // not shown a second time.
  if (Ask(&SaveMgrScreens::IsOfflinePanelShowing)) {
    Do(&SaveMgrScreens::AgainShowOfflinePanel);
  } else {
    Do(&SaveMgrScreens::ShowOfflinePanel);
  }
}

void SaveMgr::SaveGameData() { PlayerDataMgr::Ins()->SaveData(); }
void SaveMgr::SaveBackUpData() { PlayerDataMgr::Ins()->SaveBackUpData(); }

void SaveMgr::Init() {
  CallRepeating(60, 120, [] { PlayerDataMgr::Ins()->SaveData(); });
  CallRepeating(12, 61, [] { PlayerDataMgr::Ins()->SaveBackUpData(); });
}

ENGINE_COMPONENT_DEFINE(SaveMgr, engine::Component, "Tovik")
SINGLETON_DEFINE(SaveMgr)
ENGINE_COMPONENT_DEFINE(OfflineMgr, engine::Component, "Tovik")
SINGLETON_DEFINE(OfflineMgr)

}  // namespace Tovik
