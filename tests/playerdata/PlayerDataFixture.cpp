/*
 * Builds a small but complete game environment for each test: a temporary folder, encrypted
 * tables, a simulated clock and a booted engine. The constructor puts paths, settings and tables
 * in place before it boots the engine. Much of what it installs is global to the process, so the
 * destructor takes it down again for the next test. The helpers write and read saves without the
 * player data manager, which lets a test prepare or inspect a file independently of the code it
 * checks.
 */
#include "PlayerDataFixture.hpp"

#include <fstream>
#include <memory>

#include "engine/platform/AppInfo.hpp"
#include "engine/platform/Files.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/scene/Object.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/Config/ExcleSetting.hpp"
#include "framework/Config/GameConfig.hpp"
#include "framework/Encrypt/EncryptHelp.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"
#include "framework/Music/MusicMgr.hpp"
#include "framework/Serializ/BinarySerializ.hpp"
#include "framework/Startup/GameMgr.hpp"
#include "playerdata/SaveMgr.hpp"
#include "playerdata/SaveSchema.hpp"
#include "tables/TableContext.hpp"
#include "tables/TableRegistry.hpp"
#include "tables/gen/AllTables.hpp"

namespace pdtest {

namespace {

engine::EngineConfig Config(const testsupport::TempDir& dir) {
  engine::EngineConfig config;
  config.persistentFolder = dir.path() / "persistent";
  config.contentRoot = dir.path() / "resources";
  config.workerCount = 2;
  // A fixed start time makes stamps and aside file names the same in every run.
  config.clockEpoch = engine::DateTime::FromCalendar(2025, 3, 14, 9, 0, 0, 0, engine::DateTimeKind::Utc);
  return config;
}

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  // The resources folder does not exist at first, so the parent is created on demand.
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Makes ten stages, 0 to 9, whose values grow with stage and scale. Scale 2 at stage 0 gives
// tuition 2 and 200, costs 20 and 2000 and a rate of 40 + 20 + 0 = 60, so the two chapters cannot
// be mistaken for each other.
std::string StageRows(int shopId, int scale) {
  std::string rows;
  for (int s = 0; s < 10; ++s) {
    if (!rows.empty()) rows += ",";
    rows += "{\"ShopID\":" + std::to_string(shopId) + ",\"Stage\":" + std::to_string(s) +
            ",\"IncreaseTuition\":" + std::to_string((s + 1) * scale) +
            ",\"PromoteTuition\":" + std::to_string(100 * (s + 1) * scale) +
            ",\"IncreaseCost\":" + std::to_string(10 * (s + 1) * scale) +
            ",\"ProteShopCost\":" + std::to_string(1000 * (s + 1) * scale) +
            ",\"StudySucRate\":" + std::to_string(40 + 10 * scale + s) + "}";
  }
  return "[" + rows + "]";
}

// Parsed tables outlive a test, so these caches must be dropped whenever a table file changes or
// the environment ends.
void ClearTables() {
  for (const Tovik::tables::TableInfo& table : Tovik::tables::AllTables()) table.clearCache();
  Tovik::Const_DataGetter::ClearCache();
  Tovik::ExcleSetting::SetInstance(nullptr);
}

}  // namespace

PlayerDataFixture::PlayerDataFixture() : engine(Config(dir_)) {
  const auto root = dir_.path();
  // The same persistent and resources folders as in the engine's configuration; the two must
  // agree.
  engine::Paths::Configure({root / "persistent", root / "streaming", root / "cache", root / "resources"});
  std::filesystem::create_directories(persistent());
  engine::AppInfo info;
  info.version = std::string(kVersion);
  engine::Application::Configure(info);
  // The settings asset's defaults: tables from the built-in resources.
  Tovik::GameConfig::SetGameSetting(std::make_unique<Tovik::GameConfig>());
  Tovik::AssetMgr::ResetExcleDataCache();
  // No sheet is listed as unencrypted, which matches PutTable encrypting each table it writes.
  WriteFile(root / "resources" / "ExcleSettingData.json", R"({"unEncryptSheetList": []})");

  // Chapter 2 starts with more gold than 64 bits can hold, so tests that use it also exercise big
  // numbers. Only chapters 1 and 2 exist here.
  PutTable("ChapterMap", R"([{"ID": 1, "InitGold": 500, "InitSchoolStar": 3},
                             {"ID": 2, "InitGold": 90000000000000000000, "InitSchoolStar": 7}])");
  PutTable(
      "ClassRoomBasic_1",
      R"([{"ShopRoomID": 1, "BasicTuition": 10, "BasicCost": 100, "UnlockRoomAddStart": 2, "UnlockSitAddStart": 1}])");
  PutTable(
      "ClassRoomBasic_2",
      R"([{"ShopRoomID": 1, "BasicTuition": 40, "BasicCost": 400, "UnlockRoomAddStart": 5, "UnlockSitAddStart": 4}])");
  PutTable("ClassRoomStage_1", StageRows(1, 1));
  PutTable("ClassRoomStage_2", StageRows(1, 2));
  PutTable("ClassRoomTime_1", R"([{"ShopRoomID": 1, "BasicStudyCost": 50, "Increase": 10, "IncreaseRate": 0.5,
                                   "StudyTime": 10, "ReduceTime": 2, "LimitTime": 5}])");
  PutTable("ClassRoomTime_2", R"([{"ShopRoomID": 1, "BasicStudyCost": 70, "Increase": 20, "IncreaseRate": 0.25,
                                   "StudyTime": 20, "ReduceTime": 1, "LimitTime": 12}])");
  PutTable("Task_1", R"([{"TaskID": 1, "TypeID": 1, "ConditionId": [1], "ConditionNum": [1]},
                         {"TaskID": 2, "TypeID": 4, "ConditionId": [1], "ConditionNum": [3]}])");
  PutTable("Task_2", R"([{"TaskID": 1, "TypeID": 4, "ConditionId": [1], "ConditionNum": [3]}])");
  PutTable("LanguageConfig", R"([{"ID": 1, "CountryName": "English"}, {"ID": 2, "CountryName": "简体中文"}])");
  PutTable("StoreGiftBag", R"([{"Id": 1}, {"Id": 2}, {"Id": 3}])");
  PutTable("AppConst", R"({"OfflineTime": 300, "LotteryMaxTimesEvery": 5, "maxChallengesNum": 7})");

  // The game clock reads the engine's simulated clock, so stamps follow the frames.
  Tovik::TimeHelp::SetClock(std::shared_ptr<engine::IClock>(&engine.clock(), [](engine::IClock*) {}));
  // The default for tests; a test that needs another model replaces it afterwards.
  UseModel(Tovik::GameModel::Debug);
  // A fatal assertion cannot be used in a constructor, so a failed boot is recorded and
  // construction goes on.
  EXPECT_TRUE(engine.Boot());
  // As a release scene carries it: the tutorials run.
  engine::Object::Create("InputTestMgr")->AddComponent<Tovik::InputTestMgr>()->isCloseGuide = false;
  // No clips are loaded here: the effects the operations play are dropped.
  Tovik::MusicMgr::Ins()->isPauseEffect = true;
  // Remembered so that the destructor can put back screens a test has replaced.
  savedScreens_ = Tovik::SaveMgr::Screens();
}

// Installs a whole new configuration, so changes made to the previous one are lost.
void PlayerDataFixture::UseModel(Tovik::GameModel model) {
  auto config = std::make_unique<Tovik::GameConfig>();
  config->gameModel = model;
  Tovik::GameConfig::SetGameSetting(std::move(config));
}

PlayerDataFixture::~PlayerDataFixture() {
  // Pending saves must finish first, while the clock, settings and folder they may depend on are
  // still there.
  Flush();
  Tovik::SaveMgr::SetScreens(savedScreens_);
  Tovik::NewGameLanguage::SetProvider(nullptr);
  Tovik::TableContext::SetCurrentChapterProvider(nullptr);
  // The clock was installed with an empty deleter and belongs to the engine. It is withdrawn here
  // because members are destroyed only after this body, so the pointer never outlasts its target.
  Tovik::TimeHelp::SetClock(nullptr);
  ClearTables();
  Tovik::GameConfig::SetGameSetting(nullptr);
  Tovik::AssetMgr::ResetExcleDataCache();
  engine::Application::Configure({});
}

// May be called again by a test to replace a table: the file is overwritten.
void PlayerDataFixture::PutTable(std::string_view asset, std::string_view json) {
  std::vector<uint8_t> bytes = Tovik::EncryptHelp::SimpleEncypt(json, Tovik::EncryptHelp::GetKey());
  WriteFile(dir_.path() / "resources" / (Tovik::AssetMgr::ResourceNameOf(asset) + ".json"),
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  // Without this, a table already parsed would keep answering with its old rows.
  ClearTables();
}

Tovik::PlayerDataMgr& PlayerDataFixture::Mgr() { return *Tovik::PlayerDataMgr::Ins(); }

void PlayerDataFixture::Flush() { Tovik::BinarySerializ::Flush(); }

// The graph is not given to the manager; a test writes it to a file or assigns it itself.
Tovik::SaveRef<Tovik::PlayerData> PlayerDataFixture::NewGame() {
  auto graph = std::make_shared<Tovik::PlayerData>(Tovik::kNewRecord);
  graph->Init();
  return graph;
}

// Writes at once, so no flush is needed. A failed assertion returns from this helper only, and the
// calling test goes on.
void PlayerDataFixture::WriteSave(const std::filesystem::path& path, const Tovik::PlayerData& graph) {
  ASSERT_TRUE(engine::files::WriteAtomic(path, engine::nrbf::Serialize(graph)));
}

// Returns null both for a missing file and for one that does not parse, so a test that must tell
// them apart has to check existence too.
Tovik::SaveRef<Tovik::PlayerData> PlayerDataFixture::ReadSave(const std::filesystem::path& path) {
  std::optional<std::vector<uint8_t>> bytes = engine::files::ReadAll(path);
  if (!bytes) return nullptr;
  auto result = engine::nrbf::Deserialize<Tovik::PlayerData>(*bytes);
  return result ? result.value : nullptr;
}

std::vector<std::string> PlayerDataFixture::Lines() const {
  std::vector<std::string> lines;
  for (const engine::LogCapture::Entry& e : log.Entries()) {
    // Types other than plain logs and warnings are shown as errors, so none can slip past an exact
    // comparison.
    const char* kind = e.type == engine::LogType::Log ? "I " : e.type == engine::LogType::Warning ? "W " : "E ";
    lines.push_back(kind + e.message);
  }
  return lines;
}

}  // namespace pdtest
