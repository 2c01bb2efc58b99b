/*
 * Gives a table test its own resource tree. The constructor points the engine's paths at a
 * temporary folder, writes the settings, stores each JSON test file through Put and empties the
 * caches; the destructor resets the same global state. Paths, settings and caches belong to the
 * whole process, so two instances must not overlap. Put leaves the table caches alone, so a test
 * that replaces a text after its table was loaded needs ClearAllCaches before reading it again.
 */
#include "TableResources.hpp"

#include <fstream>

#include "engine/platform/Paths.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/Config/ExcleSetting.hpp"
#include "framework/Config/GameConfig.hpp"
#include "framework/Encrypt/EncryptHelp.hpp"
#include "support/TempDir.hpp"
#include "tables/TableContext.hpp"
#include "tables/TableRegistry.hpp"
#include "tables/gen/AllTables.hpp"

namespace tabletest {

namespace {

std::filesystem::path TextPath(const std::filesystem::path& root, std::string_view asset) {
  return root / (Tovik::AssetMgr::ResourceNameOf(asset) + ".json");
}

}  // namespace

// root_ is built from dir_, so dir_ has to stay declared before it in the class.
TableResources::TableResources() : root_(dir_.path() / "resources") {
  engine::Paths::Configure({dir_.path() / "persistent", dir_.path() / "streaming", dir_.path() / "cache", root_});
  Tovik::GameConfig::SetGameSetting(nullptr);
  Tovik::AssetMgr::ResetExcleDataCache();
  PutSetting(R"({"unEncryptSheetList": ["LanguageConfig", "RankName"]})");
  for (const auto& entry : std::filesystem::directory_iterator(PLAZA_TABLES_TEST_DATA))
    if (entry.path().extension() == ".json") Put(entry.path().stem().string(), testsupport::ReadFile(entry.path()));
  ClearAllCaches();
}

TableResources::~TableResources() {
  ClearAllCaches();
  Tovik::GameConfig::SetGameSetting(nullptr);
  Tovik::AssetMgr::ResetExcleDataCache();
  engine::Paths::Configure({});
}

void TableResources::Put(std::string_view asset, std::string_view text) {
  // These two names must match unEncryptSheetList in the constructor's setting, or texts would be
  // stored in one form and read in the other.
  const bool plain = asset == "LanguageConfig" || asset == "RankName";
  if (plain) {
    testsupport::WriteFile(TextPath(root_, asset), text);
    return;
  }
  std::vector<uint8_t> bytes = Tovik::EncryptHelp::SimpleEncypt(text, Tovik::EncryptHelp::GetKey());
  // The size is passed explicitly because scrambled bytes may include a zero.
  testsupport::WriteFile(TextPath(root_, asset),
                         std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Removing an asset that has no file is not an error: std::filesystem::remove just returns false.
void TableResources::Remove(std::string_view asset) { std::filesystem::remove(TextPath(root_, asset)); }

void TableResources::PutSetting(std::string_view json) {
  testsupport::WriteFile(root_ / "ExcleSettingData.json", json);
  Tovik::ExcleSetting::SetInstance(nullptr);
}

void TableResources::ClearAllCaches() {
  for (const Tovik::tables::TableInfo& table : Tovik::tables::AllTables()) table.clearCache();
  Tovik::Const_DataGetter::ClearCache();
  Tovik::ExcleSetting::SetInstance(nullptr);
  Tovik::TableContext::SetCurrentChapterProvider(nullptr);
}

}  // namespace tabletest
