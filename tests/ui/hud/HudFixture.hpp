#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "engine/scene/Object.hpp"
#include "framework/Startup/GameServices.hpp"
#include "framework/UI/UIMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "playerdata/SaveMgr.hpp"
#include "support/TempDir.hpp"
#include "support/ui/UiHarness.hpp"

namespace hudtest {

// The game as plaza starts it, in the UI harness: the packed content, the
// start-up scene "Loading" with its fourteen steps, the loading bar, then the
// saved chapter's scene (a new game: chapter 1, tutorial counted as done).
// The services table and the framework's static state are put back after.
class HudGame : public ::testing::Test {
 protected:
  HudGame();
  ~HudGame() override;

  Tovik::UIMgr& Mgr() { return *Tovik::UIMgr::Ins(); }
  Tovik::PlayerData& Data() { return *Tovik::PlayerDataMgr::Ins()->data; }
  // The loaded panel of the key (shown or hidden), null when never loaded.
  engine::Object* PanelObject(std::string_view className);
  // Points the harness's widget names at that panel.
  void Watch(std::string_view className);
  engine::Engine& engine() { return ui.engine(); }

  testsupport::TempDir dir;
  testsupport::UiHarness ui;

 private:
  Tovik::GameServices saved_;
  Tovik::SaveMgrScreens savedScreens_;
};

}  // namespace hudtest
