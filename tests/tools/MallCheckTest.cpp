// The mall checker on the game as it runs: after the chapter scene has
// started, every scene manager found is the authored object, and a manager
// the singleton base had to make is named as such.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Log.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/scene/Scene.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/Config/GameConfig.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"
#include "framework/Serializ/BinarySerializ.hpp"
#include "framework/Startup/GameEntry.hpp"
#include "mall/Scene/WordUIMgr.hpp"
#include "mallcheck/MallCheck.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "playerdata/SaveMgr.hpp"
#include "support/EngineFixture.hpp"
#include "support/StartUpErrors.hpp"

namespace fs = std::filesystem;

namespace {

class MallCheckOnTheGame : public testsupport::EngineFixture {
 protected:
  MallCheckOnTheGame() {
    const fs::path data = PLAZA_DATA_DIR;
    engine::Paths::Configure({dir.path() / "persistent", data / "streaming", dir.path() / "cache", data / "resources"});
    fs::create_directories(dir.path() / "persistent");
    Tovik::GameConfig::SetGameSetting(nullptr);
  }
  ~MallCheckOnTheGame() override {
    Tovik::BinarySerializ::Flush();
    Tovik::GameConfig::SetGameSetting(nullptr);
    Tovik::TimeHelp::SetClock(nullptr);
    engine::Paths::Configure({});
  }
  testsupport::TempDir dir;
};

// Both chapters start (the second through the chapter change's jump scene):
// the start-ups log nothing at error level beyond the expected lines, and
// every scene manager found afterwards is the authored one.
class ChapterStart : public MallCheckOnTheGame, public ::testing::WithParamInterface<int> {};

TEST_P(ChapterStart, LogsNothingElseAndEveryManagerIsTheAuthoredOne) {
  const int chapter = GetParam();
  {
    engine::LogCapture log;
    Tovik::AssetMgr::RegisterSceneFiles();
    engine::SceneManager::LoadScene(Tovik::GameEntry::kLoadingScene);
    engine.Step();
    auto sceneIs = [](const std::string& name) {
      return [name] { return engine::SceneManager::GetActiveScene()->name() == name; };
    };
    ASSERT_TRUE(engine.RunUntil(sceneIs("Chapter_1"), 600));
    if (chapter != 1) {
      // A chapter change goes through the jump scene, which leads into the current chapter.
      Tovik::PlayerDataMgr::Ins()->SetCurChapter(chapter);
      engine::SceneManager::LoadScene("Jump");
      ASSERT_TRUE(engine.RunUntil(sceneIs("Chapter_" + std::to_string(chapter)), 600));
    }
    engine.Step();
    for (const mallcheck::Finding& f : mallcheck::CheckAuthoredManagers()) ADD_FAILURE() << f.ToString();
    // The managers the scene carries are its own objects.
    EXPECT_EQ(Tovik::MusicSup::Ins()->object()->name, "SceneAudio");
    EXPECT_EQ(Tovik::SaveMgr::Ins()->object()->name, "FocusSave");
    EXPECT_EQ(Tovik::MusicSup::Ins()->SceneASList.size(), 8u);
    std::vector<std::string> errors = log.Messages(engine::LogType::Error);
    testsupport::EraseExpectedStartUpErrors(errors);
    EXPECT_TRUE(errors.empty()) << log.Describe();
  }
}

INSTANTIATE_TEST_SUITE_P(Chapters, ChapterStart, ::testing::Values(1, 2));

TEST_F(MallCheckOnTheGame, AManagerMadeOnDemandIsNamed) {
  engine::SceneManager::LoadScene("Jump");
  engine.Step();
  Tovik::MusicSup::Ins();  // nothing authored it: the singleton base makes one
  const std::vector<mallcheck::Finding> found = mallcheck::CheckAuthoredManagers();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].ToString(), "MusicSup: made on demand by the singleton base, not the authored one");
}

}  // namespace
