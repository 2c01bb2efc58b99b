#include "playerdata/PlayerDataMgr.hpp"

#include <exception>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>

#include "engine/base/Log.hpp"
#include "engine/base/Numbers.hpp"
#include "engine/platform/AppInfo.hpp"
#include "engine/platform/Files.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/scene/Scene.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"
#include "framework/Serializ/BinarySerializ.hpp"
#include "framework/Singleton/WorldRef.hpp"
#include "playerdata/FrameworkServices.hpp"
#include "playerdata/SaveSchema.hpp"
#include "tables/TableContext.hpp"

namespace Tovik {

namespace fs = std::filesystem;

// ---------------------------------------------------------------- paths

namespace {

// Built from the folder as configured now: each test engine brings its own.
std::string PathOf(const char* file) { return (engine::Paths::persistentDataPath() / file).string(); }

constexpr const char* kMainFile = "PlayerData.data";
constexpr const char* kBackUpFile = "PlayerBackUpData.data";

// The timed saves' own copy, built again only when the folders were configured anew.
struct CachedPath {
  uint64_t generation = 0;
  std::string path;
};

const std::string& Cached(CachedPath& cache, const char* file) {
  const uint64_t generation = engine::Paths::Generation();
  if (cache.path.empty() || cache.generation != generation) {
    cache.path = PathOf(file);
    cache.generation = generation;
  }
  return cache.path;
}

std::string Text(const SaveString& s) { return s ? *s : std::string(); }

bool IsPlayableChapter(int chapter) { return chapter == 1 || chapter == 2; }

// An unreadable save is kept beside the new game under a name of its own, so
// starting over never destroys what the player had.
void RenameAside(const std::string& path) {
  if (!engine::files::Exists(path)) return;
  const std::string base = path + ".corrupt-" + std::to_string(TimeHelp::GetClock()->DeviceNow().Ticks());
  std::string target = base;
  for (int n = 1; engine::files::Exists(target); ++n) target = base + "-" + std::to_string(n);
  std::error_code ec;
  fs::rename(path, target, ec);
  if (ec) {
    engine::Log::Error("无法读取的存档改名失败:" + path + ":" + ec.message());
    return;
  }
  engine::Log::Error("无法读取的存档已改名保留:" + target);
}

// A saved text as a log shows it: a save may hold anything, of any length.
std::string LogCut(const std::string& text) {
  constexpr size_t kMax = 64;
  if (text.size() <= kMax) return text;
  size_t cut = kMax;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
  return text.substr(0, cut) + "...(" + std::to_string(text.size()) + " bytes)";
}

SaveRef<PlayerData> ReadSave(const std::string& path, bool& ok) {
  SaveRef<PlayerData> graph = BinarySerializ::DeserializeObj<PlayerData>(path, ok);
  if (ok) return graph;
  // The reader is silent about a sound stream of another class; the loader says what it found.
  if (const std::optional<std::vector<uint8_t>> bytes = engine::files::ReadAll(path);
      bytes && engine::nrbf::Deserialize<PlayerData>(*bytes).status == engine::nrbf::ReadStatus::WrongType)
    engine::Log::Error("存档的根对象不是Tovik.PlayerData:" + path);
  return nullptr;
}

}  // namespace

std::string PlayerDataPath::PlayerDataSavePath() { return PathOf(kMainFile); }
std::string PlayerDataPath::PlayerBackUpDataSavePath() { return PathOf(kBackUpFile); }
std::string PlayerDataPath::PlayerCloudDataSavePath() { return PathOf("PlayerCloudData.data"); }
std::string PlayerDataPath::PlayerGameVersionSavePath() { return PathOf("GameVersion.data"); }
std::string PlayerDataPath::PlayerDataSaveDir() { return engine::Paths::persistentDataPath().string(); }

// ---------------------------------------------------------------- versions

void DiffGameVersion::HandleDiffGameVersion(PlayerData& playerData) {
  if (!playerData.moduleRequest) playerData.moduleRequest = std::make_shared<ModuleRequest>(kNewRecord);
  // No version has changed a field yet; the code is where such a change would look.
  (void)GetVersionCode(playerData.moduleRequest->gameVersion);
  playerData.moduleRequest->gameVersion = engine::Application::info().version;
}

int DiffGameVersion::GetVersionCode(const SaveString& gameVersion) {
  std::string digits;
  if (gameVersion)
    for (char c : *gameVersion)
      if (c != '.') digits += c;
  int32_t code = 0;
  if (!gameVersion || !engine::num::TryParseInt(digits, code)) {
    engine::Log::Error("错误的版本号！请检查！！！");
    return 100;
  }
  return code;
}

// ---------------------------------------------------------------- the manager

void PlayerDataMgr::Init() {
  engine::KeepAlive(object());
  // Held by handle and world, so a manager of an earlier engine is never read.
  WorldRef<PlayerDataMgr> self;
  self.Store(this);
  TableContext::SetCurrentChapterProvider([self] {
    const PlayerDataMgr* mgr = self.Resolve();
    return mgr && mgr->data && mgr->data->moduleRequest ? mgr->data->moduleRequest->curChapterID : 1;
  });
  InstallFrameworkServices(*this);
  LoadPlayerData();
}

void PlayerDataMgr::LoadPlayerData() {
  const std::string cloudPath = PlayerDataPath::PlayerCloudDataSavePath();
  const std::string mainPath = PlayerDataPath::PlayerDataSavePath();
  const std::string backupPath = PlayerDataPath::PlayerBackUpDataSavePath();

  if (engine::files::Exists(cloudPath)) {
    try {
      bool ok = false;
      SaveRef<PlayerData> cloud = ReadSave(cloudPath, ok);
      if (ok && cloud) {
        engine::Log::Info("读取云端存档成功！");
        if (cloud->moduleRequest && cloud->moduleRequest->loadFromCloud) {
          cloud->moduleRequest->loadFromCloud = false;
          data = cloud;
          RepairLoadedGraph();
          HandleGameVersion();
          // The copy is dropped only once the local game really is the adopted one.
          if (WriteMainNow()) {
            engine::files::Remove(cloudPath);
          } else {
            engine::Log::Error("写入云端存档失败，保留云端存档:" + cloudPath);
          }
          engine::Log::Info("加载云端存档成功！");
          return;
        }
      } else {
        engine::Log::Error("错误:读取云端存档失败");
      }
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("错误:读取云端存档失败") + e.what());
      data = nullptr;
    }
    engine::files::Remove(cloudPath);
  }

  if (engine::files::Exists(mainPath)) {
    bool ok = false;
    data = ReadSave(mainPath, ok);
    if (ok && data) {
      engine::Log::Info("读取玩家存档成功！");
      // The backup timer would overwrite an unreadable backup; it is kept aside instead.
      if (engine::files::Exists(backupPath) && !LoadBackUpData()) RenameAside(backupPath);
    } else {
      // Moved aside before anything can write the main file again: it may hold
      // newer progress than the backup, or be unreadable only for the moment.
      RenameAside(mainPath);
      data = LoadBackUpData();
      if (!data) {
        RenameAside(backupPath);
        engine::Log::Error("错误:读取玩家备份基础数据失败,创建新的存档！！");
        CreateNewData();
        return;
      }
      engine::Log::Error("错误:读取备份基础存档成功");
    }
  } else {
    data = LoadBackUpData();
    if (!data) {
      RenameAside(backupPath);
      engine::Log::Info("没有存档，创建新的玩家数据！");
      CreateNewData();
      return;
    }
    engine::Log::Error("没找到存档，但是找到了备份存档！");
  }

  RepairLoadedGraph();
  HandleGameVersion();
}

SaveRef<PlayerData> PlayerDataMgr::LoadBackUpData() {
  const std::string path = PlayerDataPath::PlayerBackUpDataSavePath();
  if (!engine::files::Exists(path)) return nullptr;
  bool ok = false;
  SaveRef<PlayerData> backup = ReadSave(path, ok);
  return ok ? backup : nullptr;
}

void PlayerDataMgr::CreateNewData() {
  data = std::make_shared<PlayerData>(kNewRecord);
  data->Init();
  SaveData();
}

void PlayerDataMgr::RepairLoadedGraph() {
  PlayerData& d = *data;
  if (!d.moduleRequest) {
    // A graph this game wrote always has one. Made without a version, so the
    // version check counts the save as another version and writes it.
    d.moduleRequest = std::make_shared<ModuleRequest>();
    d.moduleRequest->curChapterID = d.curChapter;
  }
  if (!IsPlayableChapter(d.curChapter))
    d.curChapter = IsPlayableChapter(d.moduleRequest->curChapterID) ? d.moduleRequest->curChapterID : 1;
  // The tables and the player data read the chapter apart: they must agree.
  d.moduleRequest->curChapterID = d.curChapter;

  if (!d.chapterData || !d.chapterData->Find(d.curChapter)) {
    d.AddChapter(d.curChapter);
  } else if (!*d.chapterData->Find(d.curChapter)) {
    d.chapterData->InsertOrAssign(d.curChapter, std::make_shared<ChapterData>(d.curChapter));
  }
}

void PlayerDataMgr::HandleGameVersion() {
  if (!data) return;
  if (!data->moduleRequest) data->moduleRequest = std::make_shared<ModuleRequest>();
  const std::string running = engine::Application::info().version;
  const SaveString& stored = data->moduleRequest->gameVersion;
  if (stored && *stored == running) return;
  engine::Log::Error("处理版本号不一致：存档版本号" + LogCut(Text(stored)) + "，当前版本号" + running);
  DiffGameVersion::HandleDiffGameVersion(*data);
  SaveData();
}

// Saved every minute or two, to the cached path; the lock keeps the cache to one save at a time.
void PlayerDataMgr::SaveData() {
  static std::mutex lock;
  static CachedPath path;
  std::lock_guard guard(lock);
  if (data) BinarySerializ::SerializeObjUseThread(Cached(path, kMainFile), *data);
}

void PlayerDataMgr::SaveBackUpData() {
  static std::mutex lock;
  static CachedPath path;
  std::lock_guard guard(lock);
  if (data) BinarySerializ::SerializeObjUseThread(Cached(path, kBackUpFile), *data);
}

bool PlayerDataMgr::WriteMainNow() {
  const std::string path = PlayerDataPath::PlayerDataSavePath();
  const std::vector<uint8_t> bytes = BinarySerializ::ObjDeserializeToBytes(*data);
  if (bytes.empty()) return false;
  BinarySerializ::Flush();
  BinarySerializ::WriteFileByBinary(path, bytes);
  const std::optional<std::vector<uint8_t>> written = engine::files::ReadAll(path);
  return written && *written == bytes;
}

SaveRef<ChapterData> PlayerDataMgr::GetChapterData(int chapterID) const {
  if (!data || !data->chapterData) return nullptr;
  const int chapter = chapterID == -1 ? data->curChapter : chapterID;
  const SaveRef<ChapterData>* found = data->chapterData->Find(chapter);
  return found ? *found : nullptr;
}

void PlayerDataMgr::SetCurChapter(int chapterID) {
  if (!data) return;
  if (!IsPlayableChapter(chapterID)) {
    engine::Log::Error("SetCurChapter: no chapter " + std::to_string(chapterID));
    return;
  }
  if (!GetChapterData(chapterID)) {
    if (data->chapterData && data->chapterData->Find(chapterID)) {
      data->chapterData->InsertOrAssign(chapterID, std::make_shared<ChapterData>(chapterID));
    } else {
      data->AddChapter(chapterID);
    }
  }
  data->curChapter = chapterID;
  if (!data->moduleRequest) data->moduleRequest = std::make_shared<ModuleRequest>();
  data->moduleRequest->curChapterID = chapterID;
}

void PlayerDataMgr::SetOfflineTime(int chapterID) {
  SaveRef<ChapterData> chapter = GetChapterData(chapterID);
  if (!chapter) return;
  if (!chapter->OfflineSave) chapter->OfflineSave = std::make_shared<OfflineRevenueSave>();
  chapter->OfflineSave->LastOfflineTime = TimeHelp::Now();
}

engine::DateTime PlayerDataMgr::GetOfflineTime(int chapterID) {
  SaveRef<ChapterData> chapter = GetChapterData(chapterID);
  if (!chapter || !chapter->OfflineSave) {
    engine::Log::Error("未获取离线收益数据:" + std::to_string(chapterID));
    return TimeHelp::Now();
  }
  return chapter->OfflineSave->LastOfflineTime;
}

ENGINE_COMPONENT_DEFINE(PlayerDataMgr, engine::Component, "Tovik")
SINGLETON_DEFINE(PlayerDataMgr)

}  // namespace Tovik
