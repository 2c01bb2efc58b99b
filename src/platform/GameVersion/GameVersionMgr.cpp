/*
 * Reads and writes the small JSON record of versions and asset stages, with a built-in resource as
 * the fallback. Reads go to the file anew on each call, since nothing is cached here. Changes
 * follow one path: AddPlayerAssetStage loads a record, alters it and passes it to SaveGameVersion,
 * which makes the text at once and leaves the disk write to the save writer.
 */
#include "platform/GameVersion/GameVersionMgr.hpp"

#include <algorithm>
#include <mutex>

#include "engine/base/Log.hpp"
#include "engine/platform/Files.hpp"
#include "engine/platform/Resources.hpp"
#include "framework/Serializ/FileWriter.hpp"
#include "platform/Http/JsonRecord.hpp"
#include "playerdata/PlayerDataMgr.hpp"

namespace Tovik {

namespace {

// The record of the file, or none (with why) when it is missing or does not parse.
std::shared_ptr<LocalGameVersion> ReadLocal(std::string& why) {
  const std::string path = PlayerDataPath::PlayerGameVersionSavePath();
  std::optional<std::string> text = engine::files::ReadAllText(path);
  if (!text) {
    why = "cannot read " + path;
    return nullptr;
  }
  std::shared_ptr<LocalGameVersion> record = jsonrecord::Parse<LocalGameVersion>(*text, why);
  // A parse may return nothing without a reason, so one is filled in for the caller.
  if (!record && why.empty()) why = "the record is null";
  return record;
}

}  // namespace

std::shared_ptr<LocalGameVersion> GameVersionMgr::GetLocalGameVersion() {
  if (engine::files::Exists(PlayerDataPath::PlayerGameVersionSavePath())) {
    std::string why;
    // A file that does not parse falls through to the built-in record, just as a missing one does;
    // the reason is dropped here.
    if (std::shared_ptr<LocalGameVersion> record = ReadLocal(why)) return record;
  }
  return GetBuildInGameVersion();
}

std::shared_ptr<LocalGameVersion> GameVersionMgr::GetBuildInGameVersion() {
  std::string why = "no resource " + std::string(kBuildInAsset);
  std::shared_ptr<LocalGameVersion> record;
  if (std::optional<std::string> text = engine::Resources::LoadText(kBuildInAsset))
    record = jsonrecord::Parse<LocalGameVersion>(*text, why);
  if (!record) engine::Log::Error("内置版本文件错误：" + why);
  return record;
}

engine::nrbf::ListRef<AssetStage> GameVersionMgr::GetAssetStageList() {
  std::shared_ptr<LocalGameVersion> record = GetLocalGameVersion();
  // The result is null when no record was found or the record has no list, so callers must test it
  // before use.
  return record ? record->AssetStageList : nullptr;
}

// With no local file yet, the change starts from the built-in record, so the first call writes
// that record's versions to the local file as well.
void GameVersionMgr::AddPlayerAssetStage(AssetStage assetStage) {
  std::shared_ptr<LocalGameVersion> record = GetLocalGameVersion();
  if (!record) record = std::make_shared<LocalGameVersion>();
  if (!record->AssetStageList) record->AssetStageList = std::make_shared<engine::nrbf::List<AssetStage>>();
  auto& stages = *record->AssetStageList;
  // Keeps each stage unique: adding Basic to a list that holds Basic leaves its length at 1.
  if (std::find(stages.begin(), stages.end(), assetStage) == stages.end()) stages.push_back(assetStage);
  SaveGameVersion(*record);
}

void GameVersionMgr::SaveGameVersion(const LocalGameVersion& gameVersion) {
  const std::string path = PlayerDataPath::PlayerGameVersionSavePath();
  std::string text;
  try {
    // The text is made on the calling thread, so the job needs no reference to gameVersion, which
    // may be gone or changed by the time it runs.
    text = jsonrecord::Text(gameVersion);
  } catch (const std::exception& e) {
    engine::Log::Error("写入文件失败:" + path + ":" + e.what());
    return;
  }
  auto job = [path, text = std::move(text)] {
    // Held during the write so that it cannot overlap other writes that take the same lock.
    std::lock_guard lock(serializ::WriteLock());
    std::string error;
    if (!engine::files::WriteAtomic(path, text, &error)) engine::Log::Error("写入文件失败:" + path + ":" + error);
  };
  // Submit is given the job without a move, so the text is still there for the direct call when
  // the writer refuses it.
  if (!serializ::Writer().Submit(job)) job();
}

// Only reports: a damaged file is left as it is, and a missing one is not treated as damage.
void GameVersionMgr::HandleDiffGameVersion() {
  if (!engine::files::Exists(PlayerDataPath::PlayerGameVersionSavePath())) return;
  std::string why;
  if (!ReadLocal(why)) engine::Log::Error("本地版本存档文件被破坏");
}

}  // namespace Tovik
