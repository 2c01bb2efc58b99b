// The game as plaza starts it, on the packed content: the start-up scene's
// fourteen steps lead into the saved chapter's scene, and the real global
// timers write the main save at 60, 180, 300 s and the backup at 12, 73,
// 134 s of game time after start-up, with frames of 1/60 s and of 1 s, and
// count the play time that sends its events.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Time.hpp"
#include "engine/media/Audio.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/render/Camera.hpp"
#include "engine/scene/Find.hpp"
#include "engine/scene/Scene.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/Config/GameConfig.hpp"
#include "framework/GlobalFunction/CarmerMgr.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"
#include "framework/Serializ/BinarySerializ.hpp"
#include "framework/Startup/GameEntry.hpp"
#include "framework/Startup/GameServices.hpp"
#include "framework/Startup/UpwardParts.hpp"
#include "framework/UI/UIMgr.hpp"
#include "platform/Analytics/EventAnalyticsMgr.hpp"
#include "platform/Local/LocalBridge.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "playerdata/SaveMgr.hpp"
#include "support/EngineFixture.hpp"
#include "tables/gen/AppConst_Property.hpp"

namespace fs = std::filesystem;

namespace {

class PackedGame : public testsupport::EngineFixture, public ::testing::WithParamInterface<float> {
 protected:
  PackedGame() : saved_(Tovik::GameServices::Get()) {
    const fs::path data = PLAZA_DATA_DIR;
    engine::Paths::Configure({dir.path() / "persistent", data / "streaming", dir.path() / "cache", data / "resources"});
    fs::create_directories(dir.path() / "persistent");
    Tovik::GameConfig::SetGameSetting(nullptr);
  }
  ~PackedGame() override {
    Tovik::BinarySerializ::Flush();
    Tovik::GameServices::Get() = saved_;
    Tovik::GameConfig::SetGameSetting(nullptr);
    Tovik::TimeHelp::SetClock(nullptr);
    engine::Paths::Configure({});
  }

  // Wraps the installed save part: the time after start-up of each call, then the real save.
  void Record(std::function<void()>& part, std::vector<long>& at) {
    const std::function<void()> real = part;
    part = [this, real, &at] {
      at.push_back(std::lround(engine::Time::timeAsDouble() - startedAt));
      real();
    };
  }
  static std::string SceneName() { return engine::SceneManager::GetActiveScene()->name(); }

  testsupport::TempDir dir;
  double startedAt = 0;

 private:
  Tovik::GameServices saved_;
};

TEST_P(PackedGame, StartsUpIntoTheChapterAndSavesOnTheGlobalTimers) {
  std::vector<long> mainSaves, backupSaves;
  Record(Tovik::GameServices::Get().SaveData, mainSaves);
  Record(Tovik::GameServices::Get().SaveBackUpData, backupSaves);
  engine::Time::SetTimeScale(GetParam());
  Tovik::AssetMgr::RegisterSceneFiles();
  engine::SceneManager::LoadScene(Tovik::GameEntry::kLoadingScene);
  engine.Step();  // the scene loads at the end of the frame: the fourteen steps run
  startedAt = engine::Time::timeAsDouble();
  ASSERT_NE(Tovik::PlayerDataMgr::Ins()->data, nullptr);
  // A saved game five seconds short of ten minutes of play.
  Tovik::PlayerDataMgr::Ins()->data->playGameTime = 595;
  EXPECT_TRUE(engine.RunUntil([] { return SceneName() == "Chapter_1"; }, 600)) << "the loading bar leads on";

  engine.RunUntil([this] { return engine::Time::timeAsDouble() - startedAt >= 310.0 - 1e-6; }, 20000);
  EXPECT_THAT(mainSaves, ::testing::ElementsAre(60, 180, 300));
  EXPECT_THAT(backupSaves, ::testing::ElementsAre(12, 73, 134, 195, 256));
  EXPECT_EQ(SceneName(), "Chapter_1");
  EXPECT_EQ(Tovik::PlayerDataMgr::Ins()->data->playGameTime, 595 + 310);
  std::vector<std::string> sent;
  for (const Tovik::Local::BridgeCall& call :
       Tovik::Local::AndroidBridge::Calls(Tovik::FirebaseAnalytics_Android::kClassName, "FirebaseSendEvent"))
    if (call.args.at(0).starts_with("OnlineGameTime"))
      sent.push_back(call.args[0] + " " + call.args[1] + " " + call.args[2]);
  EXPECT_THAT(sent, ::testing::ElementsAre("OnlineGameTime_10_New EmptyKey EmptyValue"))
      << "the ten-minute event reaches the analytics bridge once";
  Tovik::BinarySerializ::Flush();
  EXPECT_TRUE(fs::exists(Tovik::PlayerDataPath::PlayerDataSavePath()));
  EXPECT_TRUE(fs::exists(Tovik::PlayerDataPath::PlayerBackUpDataSavePath()));
}

// Frames of 1/60 s, and at time scale 60 frames of 1 s of game time.
INSTANTIATE_TEST_SUITE_P(FrameLengths, PackedGame, ::testing::Values(1.0f, 60.0f));

// The whole game booted: every part of every table of upward parts is
// installed, except those whose owner is not built yet. The list below is
// exact, so an issue that builds an owner removes its entries here.
TEST_F(PackedGame, EveryUpwardPartWhoseOwnerExistsIsInstalled) {
  const std::map<std::string, std::set<std::string>> notBuiltYet = {
      // The release model compiles no developer console.
      {"GameServices", PLAZA_DEVELOPMENT_MODEL ? std::set<std::string>{} : std::set<std::string>{"StartDevelopPanel"}},
      {"PlayerDataServices", {}},
      {"SaveMgrScreens", {}},
      {"MallServices", {}},
      {"SystemsServices", {}},
  };
  Tovik::AssetMgr::RegisterSceneFiles();
  engine::SceneManager::LoadScene(Tovik::GameEntry::kLoadingScene);
  engine.Step();
  ASSERT_TRUE(engine.RunUntil([] { return SceneName() == "Chapter_1"; }, 600));
  std::map<std::string, std::set<std::string>> empty;
  for (const Tovik::UpwardParts::Table& table : Tovik::UpwardParts::Tables())
    empty[std::string(table.name)] = {table.emptyParts.begin(), table.emptyParts.end()};
  EXPECT_EQ(empty, notBuiltYet);

  // What the player data tells reaches the running game: a star gain plays its sound.
  engine::LogCapture log;
  engine::AudioSource::ClearGlobalLog();
  Tovik::PlayerDataMgr::Ins()->SetMallStar(1);
  std::vector<std::string> played;
  for (const engine::AudioEvent& e : engine::AudioSource::GlobalLog())
    if (e.call == "PlayOneShot") played.push_back(e.clip);
  EXPECT_EQ(played, std::vector<std::string>{"getStar"});
  EXPECT_TRUE(log.ExpectNoErrors()) << log.Describe();

  // Focus lost while the chapter runs stamps the start of the time away, and saves.
  Tovik::SaveMgr::Ins();
  engine.RunFor(3.0);
  const engine::DateTime before = Tovik::PlayerDataMgr::Ins()->GetOfflineTime(-1);
  engine.Focus(false);
  EXPECT_EQ(Tovik::PlayerDataMgr::Ins()->GetOfflineTime(-1), Tovik::TimeHelp::Now());
  EXPECT_NE(Tovik::PlayerDataMgr::Ins()->GetOfflineTime(-1), before);
  Tovik::BinarySerializ::Flush();
  EXPECT_TRUE(fs::exists(Tovik::PlayerDataPath::PlayerDataSavePath()));
}

// Without the constants record every constant would read 0: start-up stops at
// the asset manager's step, with one error line naming the asset, and the
// save is never touched.
TEST_F(PackedGame, WithoutTheConstantsAssetStartUpStopsNamingIt) {
  const fs::path data = PLAZA_DATA_DIR;
  const fs::path resources = dir.path() / "resources";
  fs::copy(data / "resources", resources, fs::copy_options::recursive);
  ASSERT_TRUE(fs::remove(resources / "AutoGeneratedCode" / "GameDatas" / "AppConst_JsonData.json"));
  engine::Paths::Configure({dir.path() / "persistent", data / "streaming", dir.path() / "cache", resources});
  Tovik::Const_DataGetter::ClearCache();
  Tovik::AssetMgr::ResetExcleDataCache();
  Tovik::AssetMgr::RegisterSceneFiles();
  engine::LogCapture log;
  engine::SceneManager::LoadScene(Tovik::GameEntry::kLoadingScene);
  engine.Step();
  const Tovik::GameEntry* entry = engine::FindFirst<Tovik::GameEntry>();
  ASSERT_NE(entry, nullptr);
  EXPECT_FALSE(entry->StartupFinished());
  const std::vector<std::string> errors = log.Messages(engine::LogType::Error);
  ASSERT_EQ(errors.size(), 1u) << log.Describe();
  EXPECT_NE(errors[0].find("\"AppConst\""), std::string::npos) << errors[0];
  EXPECT_EQ(log.Count(engine::LogType::Exception), 0u) << log.Describe();
  EXPECT_FALSE(fs::exists(Tovik::PlayerDataPath::PlayerDataSavePath())) << "the save step never ran";
  Tovik::Const_DataGetter::ClearCache();
  Tovik::AssetMgr::ResetExcleDataCache();
}

// The chapter scene brings no camera of the UI root's name: the UI camera the
// camera helper finds is the UI root's, whatever the find order.
TEST_F(PackedGame, TheChapterSceneHasOneUICamera) {
  Tovik::AssetMgr::RegisterSceneFiles();
  engine::SceneManager::LoadScene(Tovik::GameEntry::kLoadingScene);
  engine.Step();
  ASSERT_TRUE(engine.RunUntil([] { return SceneName() == "Chapter_1"; }, 600));
  size_t named = 0;
  for (engine::Camera* camera : engine::FindAll<engine::Camera>())
    if (camera->object()->name == "UICamera") ++named;
  EXPECT_EQ(named, 1u);
  EXPECT_EQ(Tovik::CarmerMgr::Ins()->UICamera(), Tovik::UIMgr::Ins()->GetUICamera());
}

}  // namespace
