// Where the config-table loader finds a table's text, which texts it
// unscrambles, and how the settings asset's plain list is read.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/BundleWriter.hpp"
#include "engine/base/Log.hpp"
#include "engine/platform/Paths.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/Asset/PlatformLoadPath.hpp"
#include "framework/Config/ExcleSetting.hpp"
#include "framework/Config/GameConfig.hpp"
#include "framework/Encrypt/EncryptHelp.hpp"
#include "support/TempDir.hpp"

using engine::LogCapture;
using engine::LogType;
using namespace Tovik;

namespace loadertest {

// A one-column record, enough to drive the loader's parse step.
struct Probe {
  // Keeps 0 when the column is absent, as a missing column is no error for this record.
  int32_t value = 0;
};

// The reader that GetExcleData uses for Probe. A false return fails the load, and the text put in
// error reaches the caller behind the asset's name, as in "Probe_JsonData: column ...". Columns it
// does not look up, such as "other" below, are ignored.
bool ReadExcleRecord(engine::JsonValue& json, Probe& probe, std::string& error) {
  if (!json.IsObject()) {
    error = "expected an object";
    return false;
  }
  const engine::JsonValue* v = json.Find("value");
  if (v && !ExcleJson::ReadInt(*v, probe.value)) return ExcleJson::CellError(error, "value", "int", *v);
  return true;
}

}  // namespace loadertest

namespace {

void Write(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The settings asset's three fields that pick the table place.
void UseSettings(ExcleLoadMode excle, AssetLoadMode asset = AssetLoadMode::AssetBundleMode, bool download = false) {
  auto config = std::make_unique<GameConfig>();
  config->excleLoadMode = excle;
  config->assetLoadMode = asset;
  config->UseOnlineServerDownload = download;
  // The settings take ownership of the object. The table cache is dropped afterwards, so that the
  // next load chooses its place by the new settings and does not go on with a bundle opened under
  // the old ones.
  GameConfig::SetGameSetting(std::move(config));
  AssetMgr::ResetExcleDataCache();
}

// Clears the editor root as well, which UseSettings leaves alone.
void ResetSettings() {
  GameConfig::SetGameSetting(nullptr);
  AssetMgr::ResetExcleDataCache();
  AssetMgr::SetEditorProjectRoot({});
}

// Builds the stored form with the loader's own key; applying the same XOR again on loading gives
// the text back.
std::string Scrambled(std::string_view text) {
  std::vector<uint8_t> bytes = EncryptHelp::SimpleEncypt(text, EncryptHelp::GetKey());
  return std::string(bytes.begin(), bytes.end());
}

// The default place of a table here is the built-in resources, since no game settings are set. The
// log is captured for the whole test, including what the setup writes.
class ExcleLoader : public ::testing::Test {
 protected:
  // The paths come first; the caches are then emptied, so whatever is loaded next is looked up in
  // this test's folder.
  void SetUp() override {
    engine::Paths::Configure({dir.path() / "p", dir.path() / "s", dir.path() / "c", dir.path() / "res"});
    ResetSettings();
    ExcleSetting::SetInstance(nullptr);
  }
  void TearDown() override {
    ResetSettings();
    ExcleSetting::SetInstance(nullptr);
    engine::Paths::Configure({});
  }
  // Stores the bytes just as given: the caller decides between plain and scrambled text, and the
  // loader has to make the same choice from the list.
  void PutTable(std::string_view asset, std::string_view bytes) {
    Write(dir.path() / "res" / (AssetMgr::ResourceNameOf(asset) + ".json"), bytes);
  }
  void PutSetting(std::string_view json) { Write(dir.path() / "res" / "ExcleSettingData.json", json); }
  // No value means the load failed, and the reason is then in error if one was passed.
  std::optional<std::string> Load(std::string_view asset, std::string* error = nullptr) {
    return AssetMgr::LoadExcleText(asset, error);
  }

  testsupport::TempDir dir;
  LogCapture log;
};

TEST_F(ExcleLoader, TheDefaultPlainListIsComparedExactly) {
  PutSetting("{}");  // no list: the defaults
  const std::string text = R"([{"name": "店铺 ไทย"}])";
  struct Case {
    const char* asset;
    bool storedPlain;
  };
  // The names next to the listed ones matter: "RankName_1" only starts like a listed name and
  // "languageconfig" differs only in case. Both must count as scrambled, so there is neither
  // prefix matching nor case folding.
  for (const Case& c : {Case{"LanguageConfig", true}, Case{"RankName", true}, Case{"RankName_1", false},
                        Case{"AppConst", false}, Case{"languageconfig", false}}) {
    // Stored in the form the loader should expect. If it chose wrongly, the XOR would be applied
    // to plain text or left out on scrambled text, and the comparison below would fail.
    PutTable(c.asset, c.storedPlain ? text : Scrambled(text));
    EXPECT_EQ(Load(c.asset), text) << c.asset;
  }
  EXPECT_EQ(ExcleSetting::Instance().unEncryptSheetList, (std::vector<std::string>{"LanguageConfig", "RankName"}));
  EXPECT_TRUE(log.ExpectNoErrors()) << log.Describe();
}

TEST_F(ExcleLoader, APresentButEmptyListUnscramblesEveryTable) {
  PutSetting(R"({"unEncryptSheetList": []})");
  // On the default list this name would be read as plain. An empty list that is present replaces
  // the defaults, while a missing one brings them in.
  PutTable("LanguageConfig", Scrambled("[]"));
  EXPECT_EQ(Load("LanguageConfig"), "[]");
  EXPECT_TRUE(ExcleSetting::Instance().unEncryptSheetList->empty());
}

TEST_F(ExcleLoader, TheStoredListIsKeptAsWritten) {
  PutSetting(R"({"unEncryptSheetList": ["Task_1"]})");
  PutTable("Task_1", "[1]");
  // The stored list takes the place of the defaults and is not added to them, so LanguageConfig is
  // scrambled here.
  PutTable("LanguageConfig", Scrambled("[2]"));
  EXPECT_EQ(Load("Task_1"), "[1]");
  EXPECT_EQ(Load("LanguageConfig"), "[2]");
}

TEST_F(ExcleLoader, AMissingOrBrokenSettingsAssetFallsBackToTheDefaultList) {
  struct Case {
    const char* setting;  // nullptr: no asset at all
    LogType logged;
  };
  for (const Case& c : {Case{nullptr, LogType::Warning}, Case{"{not json", LogType::Error},
                        Case{R"({"unEncryptSheetList": "LanguageConfig"})", LogType::Error},
                        Case{R"({"unEncryptSheetList": [1]})", LogType::Error}, Case{"[]", LogType::Error}}) {
    std::filesystem::remove(dir.path() / "res" / "ExcleSettingData.json");
    if (c.setting) PutSetting(c.setting);
    // The settings object is kept between calls, so it has to be dropped for the changed file to
    // be read.
    ExcleSetting::SetInstance(nullptr);
    log.Clear();
    // RankName is on the default list, so a true answer shows the fallback. A missing asset is
    // only a warning; one that is there but cannot be used is an error, and it is logged once.
    EXPECT_TRUE(ExcleSetting::Instance().IsUnencrypted("RankName")) << (c.setting ? c.setting : "(none)");
    EXPECT_EQ(log.Count(c.logged), 1u) << log.Describe();
  }
}

TEST_F(ExcleLoader, ScrambledTextComesBackByteForByte) {
  PutSetting("{}");
  std::string text = "[{\"t\": \"";
  // Covers printable ASCII without the quote and the backslash, which would need escaping inside
  // the JSON string. The characters added after the loop take several bytes each in UTF-8.
  for (int b = 0x20; b < 0x7f; ++b)
    if (b != '"' && b != '\\') text += static_cast<char>(b);
  text += "中文字符 😀\"}]";
  PutTable("Any_1", Scrambled(text));
  EXPECT_EQ(Load("Any_1"), text);
}

TEST_F(ExcleLoader, GetExcleDataParsesIntoTheRequestedType) {
  PutSetting("{}");
  PutTable("Probe", Scrambled(R"({"value": 12, "other": "skipped"})"));
  auto probe = AssetMgr::GetExcleData<loadertest::Probe>("Probe");
  ASSERT_TRUE(probe);
  EXPECT_EQ(probe->value, 12);

  // Overwrites the table just read. The new text is seen without a reset, so text from the
  // resources is not kept between calls.
  PutTable("Probe", Scrambled(R"({"value": 12.5})"));
  std::string error;
  // A fraction is refused for an int column and not rounded: 12.5 gives neither 12 nor 13.
  EXPECT_FALSE(AssetMgr::GetExcleData<loadertest::Probe>("Probe", &error));
  EXPECT_EQ(error, "Probe_JsonData: column \"value\" (int): cannot take 12.5");

  EXPECT_FALSE(AssetMgr::GetExcleData<loadertest::Probe>("Absent", &error));
  EXPECT_EQ(error,
            "Absent_JsonData: no text asset \"AutoGeneratedCode/GameDatas/Absent_JsonData\" in the built-in "
            "resources");
  EXPECT_TRUE(log.ExpectNoErrors()) << log.Describe();  // the loader itself logs nothing
}

TEST_F(ExcleLoader, AnAssetNameCannotLeaveTheResourcesFolder) {
  Write(dir.path() / "secret_JsonData.json", "[]");
  std::string error;
  EXPECT_FALSE(Load("../../../secret", &error));
  EXPECT_FALSE(Load("/etc/passwd", &error));
}

TEST_F(ExcleLoader, EditorFilesArePlainTextUnderTheEditorRoot) {
  // EditorMode decides here: with the tables set to come from a bundle, the loader still reads
  // single files below the project root.
  UseSettings(ExcleLoadMode::AssetBundle, AssetLoadMode::EditorMode);
  AssetMgr::SetEditorProjectRoot(dir.path() / "project");
  Write(dir.path() / "project" / "Assets/Z_AutoGeneratedCode/GameDatas/Task_1_JsonData.txt", "[3]");
  EXPECT_EQ(Load("Task_1"), "[3]");
  std::string error;
  EXPECT_FALSE(Load("Task_2", &error));
  EXPECT_EQ(error, "no editor file \"Assets/Z_AutoGeneratedCode/GameDatas/Task_2_JsonData.txt\"");
  EXPECT_FALSE(Load("../../escape", &error));
}

// A game-data bundle as the packer writes it: the key byte's number of leading
// bytes, then text assets "<asset>_JsonData" holding plain JSON.
void WriteBundle(const std::filesystem::path& path, std::initializer_list<std::pair<const char*, const char*>> texts) {
  engine::assets::BundleWriter writer;
  // A failed ASSERT leaves only this helper, before the file is written; the test that called it
  // carries on.
  for (const auto& [asset, text] : texts) ASSERT_TRUE(writer.AddText(std::string(asset) + "_JsonData", text));
  std::vector<uint8_t> bytes = writer.Finish(static_cast<uint64_t>(EncryptHelp::GetKey()));
  Write(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

class GameDataBundle : public ExcleLoader {
 protected:
  // The base setup must run first, because the shipped bundle's path is taken from the paths it
  // configures. UseBundle comes last and drops the cache, so the first load opens the bundle just
  // written.
  void SetUp() override {
    ExcleLoader::SetUp();
    PutSetting(R"({"unEncryptSheetList": []})");  // the bundle ignores the list either way
    WriteBundle(AssetMgr::ShippedGameDataBundlePath(), {{"Task_1", "[1]"}, {"LanguageConfig", "[2]"}});
    UseBundle(false);
  }
  void UseBundle(bool download) { UseSettings(ExcleLoadMode::AssetBundle, AssetLoadMode::AssetBundleMode, download); }
};

TEST_F(GameDataBundle, TablesArePlainTextAssetsOfTheShippedBundle) {
  // The same table with other content, so that reading from the wrong place would show as "[9]".
  PutTable("Task_1", "[9]");  // the resources place is not consulted
  EXPECT_EQ(Load("Task_1"), "[1]");
  EXPECT_EQ(Load("LanguageConfig"), "[2]");
  std::string error;
  EXPECT_FALSE(Load("Task_2", &error));
  EXPECT_EQ(error, "no text asset \"Task_2_JsonData\" in the game-data bundle");
  EXPECT_TRUE(log.ExpectNoErrors()) << log.Describe();
}

TEST_F(GameDataBundle, TheBundleIsOpenedOnceAndKept) {
  EXPECT_EQ(Load("Task_1"), "[1]");
  // With the file gone, the second table can only come from the bundle kept by the first load.
  std::filesystem::remove(AssetMgr::ShippedGameDataBundlePath());
  EXPECT_EQ(Load("LanguageConfig"), "[2]");
}

TEST_F(GameDataBundle, ADownloadedCopyTakesThePlaceOfTheShippedOne) {
  struct Case {
    const char* name;
    bool download;
    int copy;  // 0 none, 1 a good copy, 2 a broken copy
    const char* expected;
    size_t errors;
  };
  // The contents tell the source: "[1]" is the shipped bundle and "[7]" the downloaded copy. A
  // copy that does not open costs one error and the load goes on with the shipped bundle, so a bad
  // download does not take the tables away.
  const Case cases[] = {
      {"download off, copy ignored", false, 1, "[1]", 0},
      {"download on, no copy", true, 0, "[1]", 0},
      {"download on, good copy", true, 1, "[7]", 0},
      {"download on, broken copy", true, 2, "[1]", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path copy = AssetMgr::DownloadedGameDataBundlePath();
    // Removes the copy left by the row before; the shipped bundle stays in place throughout.
    std::filesystem::remove(copy);
    if (c.copy == 1) WriteBundle(copy, {{"Task_1", "[7]"}});
    if (c.copy == 2) Write(copy, "not a bundle");
    // Also resets the cache, without which the bundle opened for the row before would answer
    // again.
    UseBundle(c.download);
    log.Clear();
    EXPECT_EQ(Load("Task_1"), c.expected);
    EXPECT_EQ(log.Count(LogType::Error), c.errors) << log.Describe();
    if (c.errors) {
      EXPECT_TRUE(log.ContainsSubstring(LogType::Error, "加载 gamedatas 出错::--> "));
    }
  }
}

TEST_F(GameDataBundle, WithoutABundleNothingIsReadAndTheNextCallTriesAgain) {
  std::filesystem::remove(AssetMgr::ShippedGameDataBundlePath());
  std::string error;
  EXPECT_FALSE(Load("Task_1", &error));
  EXPECT_NE(error.find("the game-data bundle does not open"), std::string::npos) << error;
  // Written without any reset in between: a failed open is not remembered, so the next load tries
  // the path again.
  WriteBundle(AssetMgr::ShippedGameDataBundlePath(), {{"Task_1", "[5]"}});
  EXPECT_EQ(Load("Task_1"), "[5]");
}

// Runs without the fixture, so it has to reset the settings itself; otherwise the bundle mode
// would carry over into later tests.
TEST(ExcleLoaderPaths, JsonRootsAndTheGameDataBundleNameFollowTheLoadMode) {
  UseSettings(ExcleLoadMode::Resources);
  EXPECT_EQ(ModuleFilePath::GetJsonRoot(), "Assets/Resources/AutoGeneratedCode");
  EXPECT_EQ(ModuleFilePath::GetJsonGameDatasRoot(), "Assets/Resources/AutoGeneratedCode/GameDatas");
  EXPECT_EQ(ModuleFilePath::GetJsonLanguageDatasRoot(), "Assets/Resources/AutoGeneratedCode/LanguageDatas");
  UseSettings(ExcleLoadMode::AssetBundle);
  EXPECT_EQ(ModuleFilePath::GetJsonGameDatasRoot(), "Assets/Z_AutoGeneratedCode/GameDatas");
  // The name is the last folder of the bundle-mode root, GameDatas, in lower case.
  EXPECT_EQ(AssetMgr::GameDataBundleName(), "gamedatas");
  ResetSettings();
  // Without a settings asset the default mode, Resources, applies.
  EXPECT_EQ(ModuleFilePath::GetJsonRoot(), "Assets/Resources/AutoGeneratedCode");
  // Covers both kinds of slash, a trailing one, and a path of a single folder. The last entry
  // shows that lower-casing reaches beyond ASCII, as Ü becomes ü.
  for (const char* path : {"A/GameDatas", "A\\GameDatas\\", "GameDatas/", "x/Ünï"})
    EXPECT_EQ(ModuleFilePath::LastFolderNameLower(path), path[0] == 'x' ? "ünï" : "gamedatas") << path;
}

}  // namespace
