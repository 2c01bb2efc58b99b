#pragma once

#include <filesystem>
#include <string>

#include "engine/platform/Paths.hpp"
#include "engine/scene/Scene.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/Config/GameConfig.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"
#include "framework/Serializ/BinarySerializ.hpp"
#include "framework/Startup/GameEntry.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "support/EngineFixture.hpp"
#include "support/TempDir.hpp"

namespace testsupport {

// The game started on the packed content into a chapter (the parameter), as
// the player's start-up does, on a fresh save.
class ShippedChapter : public EngineFixture, public ::testing::WithParamInterface<int> {
 protected:
  ShippedChapter() {
    const std::filesystem::path data = PLAZA_DATA_DIR;
    engine::Paths::Configure({dir.path() / "persistent", data / "streaming", dir.path() / "cache", data / "resources"});
    std::filesystem::create_directories(dir.path() / "persistent");
    Tovik::GameConfig::SetGameSetting(nullptr);
  }
  ~ShippedChapter() override {
    Tovik::BinarySerializ::Flush();
    Tovik::GameConfig::SetGameSetting(nullptr);
    Tovik::TimeHelp::SetClock(nullptr);
    engine::Paths::Configure({});
  }

  static auto SceneIs(int chapter) {
    const std::string name = "Chapter_" + std::to_string(chapter);
    return [name] { return engine::SceneManager::GetActiveScene()->name() == name; };
  }

  // Through the loading scene into chapter 1, then by a chapter change into the one asked for.
  bool StartInto(int chapter) {
    Tovik::AssetMgr::RegisterSceneFiles();
    engine::SceneManager::LoadScene(Tovik::GameEntry::kLoadingScene);
    engine.Step();
    if (!engine.RunUntil(SceneIs(1), 600)) return false;
    if (chapter == 1) return true;
    Tovik::PlayerDataMgr::Ins()->SetCurChapter(chapter);
    return Reenter(chapter);
  }

  // The chapter scene made again (through the jump scene, as a chapter change does). The load takes
  // effect at the next frame: the scene is left first, so the old chapter does not count as the new.
  bool Reenter(int chapter) {
    engine::SceneManager::LoadScene("Jump");
    const auto inChapter = SceneIs(chapter);
    if (!engine.RunUntil([&] { return !inChapter(); }, 600)) return false;
    if (!engine.RunUntil(inChapter, 600)) return false;
    engine.Step();
    return true;
  }

  TempDir dir;
};

}  // namespace testsupport
