// The build settings asset and the platform paths built from it.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/base/Log.hpp"
#include "engine/platform/Paths.hpp"
#include "framework/Asset/PlatformLoadPath.hpp"
#include "framework/Config/GameConfig.hpp"
#include "support/TempDir.hpp"

using namespace Tovik;

namespace {

// The paths and the cached settings asset are shared by the whole process. The fixture therefore
// points the paths at its own temporary folder, and both ends clear the cache so that no test sees
// another's asset.
class Settings : public ::testing::Test {
 protected:
  Settings() {
    engine::Paths::Configure(
        {dir.path() / "persistent", dir.path() / "streaming", dir.path() / "cache", dir.path() / "res"});
    GameConfig::SetGameSetting(nullptr);
  }
  ~Settings() override {
    GameConfig::SetGameSetting(nullptr);
    engine::Paths::Configure({});
  }
  // Writing the file is not enough: the cache also has to be dropped, or GameSetting would go on
  // returning what it found before. The next call after Put reads the new text.
  void Put(const std::string& json) {
    std::filesystem::create_directories(dir.path() / "res/ModulesAssets");
    std::ofstream(dir.path() / "res/ModulesAssets/GameSetting.json") << json;
    GameConfig::SetGameSetting(nullptr);
  }
  testsupport::TempDir dir;
};

// Without a usable asset the model is this build's own: a release-model build
// never turns into the development model with its movable device clock.
TEST_F(Settings, WithoutAUsableAssetTheModelIsTheBuildsOwn) {
  const GameModel own = PLAZA_DEVELOPMENT_MODEL ? GameModel::Debug : GameModel::Release;
  EXPECT_EQ(GameConfig::BuildDefaultModel(), own);
  {
    engine::LogCapture log;
    EXPECT_EQ(GameConfig::GameSetting(), nullptr);
    // Asked twice on purpose: the missing asset is remembered too, so the second call gives null
    // again without a second warning.
    EXPECT_EQ(GameConfig::GameSetting(), nullptr);
    const std::vector<std::string> lines = log.Messages(engine::LogType::Warning);
    ASSERT_EQ(lines.size(), 1u) << "one line, once: " << log.Describe();
    EXPECT_NE(lines[0].find("\"ModulesAssets/GameSetting\" is missing"), std::string::npos) << lines[0];
    EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
  }
  EXPECT_EQ(GameConfig::Model(), own);
  // IsDebugModel and the field's initial value have to agree with the static Model(), or the
  // answer would depend on which of them a caller asks.
  EXPECT_EQ(GameConfig().IsDebugModel(), own == GameModel::Debug);
  EXPECT_EQ(GameConfig().gameModel, own) << "a field the asset leaves out";
  // One text has an unknown enum name, the other is cut off in mid-object. Either way the whole
  // asset is refused and Model() falls back to the build's own value.
  for (const char* broken : {R"({"gameModel": "Beta"})", R"({"gameModel": )"}) {
    Put(broken);
    engine::LogCapture log;
    EXPECT_EQ(GameConfig::Model(), own) << broken;
  }
}

// A key that is no field is skipped with a warning, as the table rules skip an
// unknown column; the rest of the asset (the model above all) still holds.
TEST_F(Settings, AnUnknownKeyIsSkippedWithAWarning) {
  // The misspelt key says Debug and the right one Release, so a loader that matched names loosely
  // could end up with the wrong model. Reading APK_Name shows that the keys after the skipped one
  // are still taken.
  Put(R"({"gameModle": "Debug", "gameModel": "Release", "APK_Name": "pk"})");
  engine::LogCapture log;
  GameConfig* config = GameConfig::GameSetting();
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(config->gameModel, GameModel::Release);
  EXPECT_EQ(GameConfig::Model(), GameModel::Release);
  EXPECT_EQ(config->APK_Name, "pk");
  EXPECT_TRUE(log.ContainsSubstring(engine::LogType::Warning, "no field \"gameModle\"; skipped")) << log.Describe();
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
}

TEST_F(Settings, StoredValuesReplaceTheDefaultsAndTheAssetIsCachedForTheRun) {
  // Enums are accepted by name, as with gameModel, and by number, as with excleLoadMode, where 0
  // is AssetBundle.
  Put(R"({"gameModel": "Release", "excleLoadMode": 0, "UseOnlineServerDownload": true, "APK_Name": "pk"})");
  GameConfig* config = GameConfig::GameSetting();
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(config->gameModel, GameModel::Release);
  EXPECT_EQ(config->excleLoadMode, ExcleLoadMode::AssetBundle);
  EXPECT_TRUE(config->UseOnlineServerDownload);
  EXPECT_EQ(config->APK_Name, "pk");
  // Left out: the defaults.
  EXPECT_EQ(config->assetLoadMode, AssetLoadMode::EditorMode);
  EXPECT_EQ(config->gameLanguageID, 16);
  EXPECT_EQ(config->KeyStoreFileName, "test.keystore");
  EXPECT_EQ(config->AliasName, "kbrw");
  EXPECT_TRUE(config->AutoSetKeySotre);
  // IsDebugModel reads the cached asset, whatever object it is called on.
  EXPECT_FALSE(GameConfig().IsDebugModel());
  // Written straight to the file and not through Put, which would drop the cache. GameSetting must
  // return the same object, still holding Release although the file now says Debug.
  std::ofstream(dir.path() / "res/ModulesAssets/GameSetting.json") << R"({"gameModel": "Debug"})";
  EXPECT_EQ(GameConfig::GameSetting(), config);
  EXPECT_EQ(config->gameModel, GameModel::Release);
}

TEST_F(Settings, AnUnreadableAssetIsRefusedWithTheReason) {
  // Each row breaks a different rule: an unknown enum name, a number given as a string, an enum
  // number out of range, a top level that is no object, and text that ends too early.
  const struct {
    const char* json;
    const char* reason;
  } cases[] = {
      {R"({"gameModel": "Beta"})", "\"Beta\" is not a value of GameModel"},
      {R"({"gameLanguageID": "16"})", "field \"gameLanguageID\": expected a 32-bit integer"},
      {R"({"excleLoadMode": 2})", "2 is not a value of ExcleLoadMode"},
      {R"([1, 2])", "not an object"},
      {R"({"gameModel": )", "not valid JSON"},
  };
  for (const auto& c : cases) {
    Put(c.json);
    engine::LogCapture log;
    // Put cleared the result of the row before, so this call really reads the new text and logs
    // its own reason.
    EXPECT_EQ(GameConfig::GameSetting(), nullptr) << c.json;
    EXPECT_TRUE(log.ContainsSubstring(engine::LogType::Error, c.reason)) << c.json << "\n" << log.Describe();
  }
}

TEST_F(Settings, SigningPasswordsInTheAssetAreNeverRead) {
  Put(R"({"KeyStorePassWord": "s3cret", "AliasPassWord": "s3cret", "AliasName": "shop"})");
  engine::LogCapture log;
  GameConfig* config = GameConfig::GameSetting();
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(config->KeyStorePassWord, "");
  EXPECT_EQ(config->AliasPassWord, "");
  EXPECT_EQ(config->AliasName, "shop");
  // One warning for each password key; the AliasName beside them is still read. The warnings may
  // name the key but must not repeat its value, since logs travel further than the asset.
  EXPECT_EQ(log.Count(engine::LogType::Warning), 2u);
  for (const std::string& m : log.Messages(engine::LogType::Warning)) EXPECT_EQ(m.find("s3cret"), std::string::npos);
}

TEST_F(Settings, BundleFoldersOfTheStreamingAndPersistentFolders) {
  EXPECT_EQ(PlatformLoadPath::GetAssetBundleDirPath(),
            (dir.path() / "streaming").generic_string() + "/AllAssetBundles/Andriod/");
  // The spelling is part of the bundle folder's path, so changing it here or in the code makes the
  // two paths differ.
  EXPECT_EQ(PlatformLoadPath::GetRunTimePlatformName(), "Andriod");
  const std::string local = PlatformLoadPath::GetAssetBundleLocalPath();
  EXPECT_EQ(local, (dir.path() / "persistent" / "AssetBundles").generic_string());
  EXPECT_TRUE(std::filesystem::is_directory(local));
  // filesystem::remove deletes only an empty directory, which this one is, as nothing has been put
  // in it.
  std::filesystem::remove(local);
  PlatformLoadPath::GetAssetBundleLocalPath();  // made again on every call
  EXPECT_TRUE(std::filesystem::is_directory(local));
}

}  // namespace
