/*
 * Brings up the asset, pool, music and language managers over the packed data folder and gives
 * each test a new save graph in memory. The constructor sets the paths and the clock before the
 * engine boots, then starts the managers, and installs the save before the chapter provider that
 * reads it. This state is global and outlives a test, so the destructor resets the hooks, paths
 * and bubble cooldowns.
 */
#pragma once

#include <filesystem>
#include <memory>

#include "engine/platform/Paths.hpp"
#include "engine/scene/Object.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/Config/GameConfig.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Music/MusicMgr.hpp"
#include "framework/Pool/PoolMgr.hpp"
#include "framework/Startup/GameMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "support/EngineFixture.hpp"
#include "support/TempDir.hpp"
#include "tables/TableContext.hpp"

namespace testsupport {

// The packed content's bundles, pools and texts on a fresh save, without a
// chapter scene: for tests that load the mall's models themselves. The tutorial
// is closed; the tables follow the save's chapter, as the player data makes them.
class PackedContent : public EngineFixture {
 protected:
  PackedContent() {
    const std::filesystem::path data = PLAZA_DATA_DIR;
    std::filesystem::create_directories(dir.path() / "persistent");
    engine::Paths::Configure({dir.path() / "persistent", data / "streaming", dir.path() / "cache", data / "resources"});
    Tovik::GameConfig::SetGameSetting(nullptr);
    // The engine owns its clock, so the shared pointer gets a deleter that does nothing.
    Tovik::TimeHelp::SetClock(std::shared_ptr<engine::IClock>(&engine.clock(), [](engine::IClock*) {}));
    // EXPECT only records a failure: after a failed boot the constructor still runs the later
    // steps.
    EXPECT_TRUE(engine.Boot());
    EXPECT_TRUE(Tovik::AssetMgr::Ins()->Init());
    Tovik::PoolMgr::Ins()->Init();
    Tovik::MusicMgr::Ins()->Init();
    engine::Object::Create("InputTestMgr")->AddComponent<Tovik::InputTestMgr>()->isCloseGuide = true;
    auto graph = std::make_shared<Tovik::PlayerData>(Tovik::kNewRecord);
    graph->Init();
    Tovik::PlayerDataMgr::Ins()->data = graph;
    Tovik::TableContext::SetCurrentChapterProvider([] { return Tovik::PlayerDataMgr::Ins()->GetGameChaperId(); });
    Tovik::LanguageMgr::Init();
    Tovik::GlobalFunction::bubbleTypeTimeCD.clear();
    Tovik::GlobalFunction::bubbleDialogueCD.clear();
  }
  ~PackedContent() override {
    // This body runs before the base class destroys the engine, so the clock hook is dropped while
    // its clock still exists.
    Tovik::TableContext::SetCurrentChapterProvider(nullptr);
    Tovik::GlobalFunction::bubbleTypeTimeCD.clear();
    Tovik::GlobalFunction::bubbleDialogueCD.clear();
    Tovik::TimeHelp::SetClock(nullptr);
    Tovik::GameConfig::SetGameSetting(nullptr);
    engine::Paths::Configure({});
  }
  // Separate from the base fixture's private folder, which feeds the engine's config; the paths
  // configured above point here.
  TempDir dir;
};

}  // namespace testsupport
