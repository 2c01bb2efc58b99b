#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "framework/Singleton/Singleton.hpp"

namespace Tovik {

// What the focus handler asks of the screens around it. The chapter scene and
// the panels install their parts at library load, read-modify-write through
// Screens and SetScreens; the player data itself installs IsLoadingScene
// (the entry object sits below it). An empty part answers false or does nothing.
struct SaveMgrScreens {
  // The chapter scene controller exists and its game has begun.
  std::function<bool()> IsGameBegin;
  std::function<bool()> IsOfflinePanelShowing;
  std::function<bool()> IsHangUpShowing;
  // A scene load is in progress.
  std::function<bool()> IsLoadingScene;
  // The offline-revenue window: shown anew, or recomputed while it is open.
  std::function<void()> ShowOfflinePanel;
  std::function<void()> AgainShowOfflinePanel;
  // The full-screen tap blocker.
  std::function<void()> ShowCovering;
  std::function<void()> HideCovering;

  // The names of the parts nobody installed, in declaration order.
  std::vector<std::string_view> EmptyParts() const;
};

// Stamps the start of the player's time away when the app loses focus (and
// saves), and offers the offline revenue when the player comes back after long enough.
class SaveMgr : public Singleton<SaveMgr> {
 public:
  static void SetScreens(SaveMgrScreens screens);
  static const SaveMgrScreens& Screens();

  void ShowOfflinePanel();
  void OpenOfflineUI();
  void SaveGameData();
  void SaveBackUpData();
  // Starts both saves as repeating timers. The running game saves on the
  // global timers instead and never calls this.
  void Init();

 protected:
  void OnApplicationFocus(bool focus) override;
};

ENGINE_COMPONENT_DECL(SaveMgr)
SINGLETON_DECL(SaveMgr)

// Reserved for the offline revenue; it does nothing yet.
class OfflineMgr : public Singleton<OfflineMgr> {};

ENGINE_COMPONENT_DECL(OfflineMgr)
SINGLETON_DECL(OfflineMgr)

}  // namespace Tovik
