#pragma once

#include <string>

#include "engine/base/DateTime.hpp"
#include "framework/Singleton/Singleton.hpp"
#include "playerdata/SaveRecords.hpp"

namespace Tovik {

// The save files, each in the persistent data folder.
class PlayerDataPath {
 public:
  static std::string PlayerDataSavePath();         // "PlayerData.data", the main save
  static std::string PlayerBackUpDataSavePath();   // "PlayerBackUpData.data"
  static std::string PlayerCloudDataSavePath();    // "PlayerCloudData.data", a cloud copy waiting to be adopted
  static std::string PlayerGameVersionSavePath();  // "GameVersion.data", the content update's record
  static std::string PlayerDataSaveDir();
};

// Field changes between application versions are applied to an old save here.
class DiffGameVersion {
 public:
  // Re-stamps the save with the running application's version.
  static void HandleDiffGameVersion(PlayerData& playerData);
  // "1.2.3" -> 123; text that is not a number once the dots are gone logs and gives 100.
  static int GetVersionCode(const SaveString& gameVersion);
};

// Holds the whole save graph for the run, loads it at start-up and writes it.
// A chapter argument of -1 means the current chapter (PlayerData.curChapter).
class PlayerDataMgr : public Singleton<PlayerDataMgr> {
 public:
  SaveRef<PlayerData> data;

  // Keeps the manager across scene loads, points the tables' current chapter
  // at the save, then loads.
  void Init();
  // The drop-in cloud copy when it is flagged, else the main file, else the
  // backup, else a new game. Afterwards data is never null.
  void LoadPlayerData();
  // The backup file's graph; null when it is missing or unreadable.
  SaveRef<PlayerData> LoadBackUpData();
  void CreateNewData();
  // A stored version other than the running one (exactly) is re-stamped and saved.
  void HandleGameVersion();
  // Serialises now, writes on the save writer; nothing without data.
  void SaveData();
  void SaveBackUpData();

  void SetOfflineTime(int chapterID);
  // Now (logged) for a chapter without a record.
  engine::DateTime GetOfflineTime(int chapterID);

  // The chapter's record, or null; -1 is the current chapter.
  SaveRef<ChapterData> GetChapterData(int chapterID) const;
  // Main tutorial progress; 0 or below reads (and is stored) as 1.
  int GetCurGuideRate();

  // The shop room's earning, sale chance and next level price from its level.
  static void ComputUpRoomGold(ClassRoomSave& shopSave, int chapterID = -1);
  // The shop room's service time, highest time level and next time price from its time level.
  static void CheckCurTime(ClassRoomSave& shopSave, int chapterID = -1);

 private:
  // What the save may lack or hold out of range, put right before the version check.
  void RepairLoadedGraph();
  // Adopting a cloud copy: true only once the main file holds exactly the adopted graph.
  bool WriteMainNow();
};

ENGINE_COMPONENT(PlayerDataMgr, engine::Component, "Tovik")

}  // namespace Tovik
