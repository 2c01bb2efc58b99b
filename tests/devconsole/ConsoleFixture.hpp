#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devconsole/DevelopConsolePanel.hpp"
#include "devconsole/DevelopPanelMgr.hpp"
#include "engine/scene/Object.hpp"
#include "support/TempDir.hpp"
#include "support/ui/UiHarness.hpp"

namespace devconsole {

// The shipped console template (as this build packed it) shown in a UI
// harness and started the way the start-up starts it, over a fresh
// key-value store. Names are paths under the console's root ("Icon",
// "FullPanel/TopBar/Tab1", ...).
class ConsoleTest : public ::testing::Test {
 protected:
  static constexpr const char* kConsole = "FullPanel/Windows/Console";
  static constexpr const char* kRows = "FullPanel/Windows/Console/LogView/Content";

  ConsoleTest();
  ~ConsoleTest() override;

  // The console template's root object, as DevelopMgr builds it.
  static engine::Object* LoadConsoleTemplate();
  // A new console from the template, started; the previous one is destroyed at once.
  void MakeConsole();
  // Closes and reopens the key-value store, as a restart of the game does.
  void RestartStore();

  Tovik::DevelopPanelMgr& Mgr() const;
  // Null while the console window has never been shown.
  Tovik::DevelopConsolePanel* Console() const;
  // Taps the icon, then the tab (0 to 3).
  void Open(int tab = 0);
  // The texts of the listed rows, in the order they are shown.
  std::vector<std::string> ListedRows() const;
  // Messages Init and the harness logged are left out of the counts.
  void ClearCaptured();

  testsupport::TempDir prefs;
  testsupport::UiHarness ui;
  engine::Ref<engine::Object> templ;
};

}  // namespace devconsole
