#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Log.hpp"
#include "engine/core/Engine.hpp"
#include "framework/Config/GameConfig.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "playerdata/SaveMgr.hpp"
#include "support/TempDir.hpp"

namespace pdtest {

// The running application's version in these tests.
inline constexpr std::string_view kVersion = "1.4.0-Beta";

// A fresh engine with its own persistent folder, small config tables of both
// chapters (chapter 2's values differ from chapter 1's everywhere they are
// read), the game clock on the engine's simulated clock, and a log capture.
class PlayerDataFixture : public ::testing::Test {
 protected:
  PlayerDataFixture();
  ~PlayerDataFixture() override;

  // Replaces one table text ("Task_1", "AppConst") and drops the table caches.
  void PutTable(std::string_view asset, std::string_view json);
  // A settings asset of that build model (the game clock follows it).
  static void UseModel(Tovik::GameModel model);

  std::filesystem::path persistent() const { return dir_.path() / "persistent"; }
  std::filesystem::path MainPath() const { return persistent() / "PlayerData.data"; }
  std::filesystem::path BackupPath() const { return persistent() / "PlayerBackUpData.data"; }
  std::filesystem::path CloudPath() const { return persistent() / "PlayerCloudData.data"; }

  // The manager on its own object (made without loading anything).
  Tovik::PlayerDataMgr& Mgr();
  // Waits for every queued save write.
  static void Flush();
  // A new game's graph, built without the manager.
  static Tovik::SaveRef<Tovik::PlayerData> NewGame();
  static void WriteSave(const std::filesystem::path& path, const Tovik::PlayerData& graph);
  static Tovik::SaveRef<Tovik::PlayerData> ReadSave(const std::filesystem::path& path);

  // Every log line as "I message" or "E message" (warnings "W").
  std::vector<std::string> Lines() const;

 private:
  testsupport::TempDir dir_;
  // The screens the libraries installed, put back after the test.
  Tovik::SaveMgrScreens savedScreens_;

 protected:
  engine::Engine engine;
  engine::LogCapture log;
};

}  // namespace pdtest
