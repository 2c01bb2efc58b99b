#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/BigInteger.hpp"
#include "engine/base/DateTime.hpp"
#include "engine/base/OrderedMap.hpp"
#include "framework/Records/GuideStep.hpp"
#include "framework/Records/TechType.hpp"
#include "framework/Singleton/Singleton.hpp"
#include "playerdata/PlayerDataServices.hpp"
#include "playerdata/RoomLevelViews.hpp"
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

// The effect value of every unlocked technology kind. Derived, never saved:
// null until PlayerDataMgr::InitSkillBonus builds it at a chapter start.
struct TechSkillEff {
  static inline std::shared_ptr<engine::OrderedMap<TechType, float>> skillEffList;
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
  // The one chapter switch: adds the chapter's record when it is new and sets
  // both PlayerData.curChapter and ModuleRequest.curChapterID, which the
  // player data and the config tables read apart. A chapter the tables do not
  // hold is logged and changes nothing.
  void SetCurChapter(int chapterID);

  // The systems and panels told of changes (see PlayerDataServices).
  static void SetServices(PlayerDataServices services);
  static const PlayerDataServices& Services();

  // ---- gold, jewels, stars, mood, fruit (PlayerDataMgr.Gold.cpp)
  // Balances change only by a signed amount; a balance driven below zero is
  // logged and kept, so callers check first (CheckGold and the like). The
  // chapter must have a record: one that has none logs and reads 0 (changes nothing).
  engine::BigInteger GetGold(int chapter);
  std::string GetCurGold_ToString(int chapter);
  // Adds _num; the fly-in effect or the header refresh, the gold-changed
  // slot, and task progress for a gain.
  void SetGold(const engine::BigInteger& _num, bool playEff, int chapter = -1);
  // The current chapter holds at least _num; with use, it is spent.
  bool CheckGold(const engine::BigInteger& _num, bool use);

  int64_t GetJewel();
  std::string GetCurJewel_ToString();
  void SetJewel(int64_t _num, bool playEff);
  bool CheckJewel(int64_t _num, bool use);

  int GetMallStar(int chapter);
  // Summed over every chapter record.
  int GetAllMallStar();
  // A threshold: nothing is spent.
  bool CheckMallStar(int _num);
  // Adds stars with the star sound and the header refresh, and reports each
  // ten stars reached once to analytics.
  void SetMallStar(int _num, int chapter = -1);

  int GetMood(int chapter);
  // Returns the new mood.
  int SetMood(int value, int chapter = -1);

  int GetfashionFruit();
  void SetfashionFruit(int value, bool playEff);
  bool CheckfashionFruit(int num, bool use);

  // ---- store, settings, tutorial, lottery, fountain, stamps (PlayerDataMgr.Account.cpp)
  bool GetFreeOfAds();
  void BuyFreeOfAds();
  bool GetAdministrator();
  bool BuyAdministrator();
  bool GetBuyDirector();
  bool BuyDirector();
  // The record's own array.
  SaveArray<bool> GetBuyGift();
  // Made when a loaded save lacks it.
  SaveRef<StoreDataSave> GetStoreData();
  // 1 + doubleIncomeCoe % while the director is owned or double income runs; else 1.
  float GetDirectorCoe();

  int GetGameChaperId();
  // Made when a loaded save lacks it.
  SaveRef<GameSetting> GetGameSetting();

  // Main tutorial progress: 5 (stored) while the test switch closes the
  // tutorial; 0 or below reads (and is stored) as 1.
  GuideStep GetCurGuideRate();
  void SetCurGuideRate(GuideStep step, int _chapterID = -1);
  // False once a chapter's tutorial is over (guideOver, guideOver_2).
  bool IsOnGuide();
  // The done flag of a trigger tutorial; the map is made on first use.
  bool CheckGuideRate(GuideStep step);
  // The map itself (callers set flags in it), with key GuideNull present.
  SaveDict<int32_t, bool> GetGuideRateDic();

  SaveRef<LotterySave> GetLotteryDataSave();
  engine::DateTime GetLotteryTime();
  // The won-rows list, made and stored when the record has none.
  SaveList<int32_t> GetLotteryHasRewardList();
  // Adds spins and stamps now; the count stays within 0..LotteryMaxTimesEvery.
  void SetLotteryTimes(int addTimes);
  // Full spins, no rows won, reward not taken; the stamp is kept.
  void ResetLotteryTimes();
  // Whole seconds from the lottery stamp to now; a clock that went back counts as 0.
  int GetLotteryElapsedSeconds(int maxSecond);

  int GetFountainLevel();
  void SetFountainLevel(int _level);
  engine::DateTime GetLastFountainTime();
  void SetLastFountainTime();
  int GetCurCapaityJewel();
  // Lowered to the fountain level's capacity when above it.
  void SetCurCapaityJewel(int jewel);

  // A chapter without a record logs; the getter then gives now.
  engine::DateTime GetLastWishTime(int chapterID);
  void SetLastWishTime(int chapterID);
  // Whole seconds since the wish-house stamp; a clock that went back counts as 0.
  int GetWishElapsedSeconds(int chapterID, int maxSecond);
  engine::DateTime GetDailyGiftPack();
  engine::DateTime SetDailyGiftPack();
  // The daily gift was claimed on today's calendar date (year, month and day).
  bool IsDailyGiftClaimedToday();
  int GetDailyGiftPack_adsNum();
  int SetDailyGiftPack_adsNum(int i);

  // ---- special event, touch offers, monster events (PlayerDataMgr.Events.cpp)
  // A chapter without a record logs and gives null (or does nothing).
  SaveRef<SpecialEventSave> GetSpecialEventSave(int chapterID);
  // The next event kind (Event2 and Event1 alternate), its variant and wait, a cleared reward.
  void ChangeSpecialEvent(int chapterID);
  static void RandEventIdex(SpecialEventType _type, SpecialEventSave& _eventSave);

  // The map with all three offers (missing ones made), or null for a chapter without a record.
  SaveDict<TouchAdType, SaveRef<TouchAdSave>> GetAllTouchAdSaveList(int chapterID);
  // The celebration offer is running.
  bool CheckUpRevenue(int chapterID);
  // No offer forces a sale.
  bool CheckAddSpeed(int chapterID = -1);

  // The six monster events; a list of five or fewer is rebuilt.
  SaveList<SaveRef<SceneMonsterEvent>> GetScenEventSave(int chapterID);
  // Six new events; monsters 1, 3 and 5 are shown, armed from the player's combat power.
  void InitSceneEvent(int chapterID);
  // Shows the event and arms it from the table of monster 1..6 (Monster1..Monster6)
  // for the combat power; false (nothing changed) for another monster.
  static bool ArmMonster(SceneMonsterEvent& event, int monsterID, int power);

  // ---- technology tree (PlayerDataMgr.Tech.cpp)
  // Made when missing.
  SaveRef<TechSkillSave> GetTechSkillSave();
  int GetTechSkillLv(int index);
  void UnlockTechSkill(int index);
  void UpTechSkill(int index);
  // Rebuilds TechSkillEff::skillEffList from the saved levels.
  void InitSkillBonus();
  // 0 when the kind has no entry.
  float GetSkillBonusCount(TechType techType);

  // ---- reviews, customer flow, tasks (PlayerDataMgr.Progress.cpp)
  SaveList<SaveRef<EvaluationSave>> GetEvaluationSaveList(int chapter);
  // Keeps the newest 51.
  void AddEvaluation(const SaveRef<EvaluationSave>& save, int chapter = -1);
  // The same for a review by value: at the cap the dropped oldest record is
  // written over when nothing else holds it, so a full list allocates nothing.
  void AddEvaluation(const EvaluationSave& review, int chapter = -1);
  // Good reviews / reviews in the current chapter; 0 without reviews.
  float CheckGoodReviewsProp();
  int CalculateStudentsPerMinute(int chapter);
  SaveRef<CustomerFlowSave> GetCustomerFlowSave(int chapter);
  SaveRef<TaskDataSave> GetTaskData(int chapter);
  // The next task of the chain, or state 3 after the table's last task.
  void GoToNextTask(int chapter);

  // ---- cards, avatars, arena (PlayerDataMgr.Cards.cpp)
  SaveDict<int32_t, SaveRef<CardData>> GetPictorialBook();
  SaveRef<CardData> GetPictorialBook_id(int Id);
  // One experience point for an owned card (capped, no level), else the new card.
  void AddPictorialBookCar(int id);
  // Experience for an owned card (at most one level per call), else the new card.
  void AddPictorialBookCar_exp(int id, int exp);
  // A star step of an owned card.
  void UpCarStar(int id);
  int GetRoleCardValue1(int id);
  int GetRoleCardValue2(int id);
  int GetRoleCardValue3(int id);
  int GetRoleCardValue4(int id);
  int GetConbatPower(int id);
  int GetAllRoleCardValue1();
  int GetAllRoleCardValue2();
  int GetAllRoleCardValue3();
  int GetAllRoleCardValue4();
  int GetAllConbatPower();
  int GetfashionValue();

  // index 0: the default avatars; 1 by card, 2 by worker, 3 by monster
  // (chapterID 0: the current chapter), one per call with its tip.
  void UnlockAvatarID(int index, int id, int chapterID);
  SaveList<int32_t> GetUnlockAvatarID();

  // Both give the one arena record, made when missing.
  SaveRef<ArenaTowerSave> GetArenaTowerSave();
  SaveRef<ArenaTowerSave> GetArenaSave();
  int GetCurTowerLayter();
  int GetCurAreaAvatarID();
  int GetChallengesNum();
  std::string GetPlayAreaName();
  // The name as typed, made valid UTF-8 (U+FFFD for bad bytes) and cut to
  // kArenaNameMaxLength code points: it is shown and saved as text.
  void SetPlayAreaName(const std::string& _name);
  static constexpr size_t kArenaNameMaxLength = 32;
  // Spends one tower challenge; the first from a full count starts the refill clock.
  void BeginChallenge();
  SaveList<SaveRef<RobotData>> GetRobotDataList();
  // Always null.
  SaveArray<SaveRef<FakeAobot>> GetFakeAobotList();

  // The shop room's earning, sale chance and next level price from its level.
  static void ComputUpRoomGold(ClassRoomSave& shopSave, int chapterID = -1);
  // The shop room's service time, highest time level and next time price from its time level.
  static void CheckCurTime(ClassRoomSave& shopSave, int chapterID = -1);

  // ---- shop rooms, live rooms, mall income, build queue (PlayerDataMgr.Rooms.cpp)
  // These change records and their derived values only: the panels and the
  // construction signs check and pay first, and add the upgrade stars.
  // Bad indices are logged and change nothing.

  // The scene's level-view counts that bound the unlocks (see RoomLevelViews).
  static void SetRoomLevelViews(RoomLevelViews views);
  // The parts installed now, so an owner can set its own and store them back.
  static RoomLevelViews GetRoomLevelViews();
  // Revenue with the skill bonuses, from the bonus system when it is installed.
  static void SetShopRoomRevenue(std::function<engine::BigInteger(int classRoomID)> revenue);

  // The chapter's list itself (made when a loaded save lacks it); null without the chapter.
  SaveList<SaveRef<ClassRoomSave>> GetAllClassRoomData(int chapter);
  // Null when index is outside the list.
  SaveRef<ClassRoomSave> GetClassRoomData_toIndex(int index, int chapter);
  // A newly built shop room: its record, then its build and seat stars on the current chapter.
  void UnlockClassRoomSave(int index, int chapter);
  void UpClassRoomLevel(int index, int chapter);
  // Stops at the room's MaxSitCount.
  void UnlockClassRoomSit(int index, int chapter);
  // Stops at maxTimeLev.
  void UpClassRoomTime(int index, int chapter);

  // Gold per minute of the chapter's shop rooms from their stored earnings; 1000 when not positive.
  engine::BigInteger GetShoppingMallRevenue(int chapterId);
  // The same from the earnings with bonuses; 1000 when not positive.
  engine::BigInteger GetShoppingMallRevenue2(int chapterId);
  // As GetShoppingMallRevenue2, but 5000 when not positive.
  engine::BigInteger CalculatingTuitionBenefits(int chapterId);

  // The current chapter's queue of bought shop rooms waiting for their sign.
  void AddBackupUnlockID(int id);
  SaveList<int32_t> GetBackupUnlockID();
  bool CheckBackupUnlockID(int id);

  SaveList<SaveRef<LiveRoomSave>> GetAllLiveRoomData(int chapter);
  SaveRef<LiveRoomSave> GetLiveRoomData_toIndex(int index, int chapter);
  void UnlockLiveRoomSave(int index, int chapter);
  // iconIndex 0: places; 1: the time level (always on the current chapter);
  // 2 to 9: decorations, with the earning recomputed. No caps here.
  void UpLiveRoomLevel(int roomIndex, int iconIndex, int chapter);
  // Stops at MaxSleepTime.
  void UpLiveRoomTime(int index, int chapter);
  static void ComputUpLiveRoomGold(LiveRoomSave& shopSave);

  // ---- facilities (PlayerDataMgr.Facilities.cpp)
  SaveRef<PhotoStudioSave> GetPhotoStudioData(int chapter);
  void UnlockPhotoStudioSave(int chapter);
  void UpPhotoStudioLevel(int chapter);
  // Earning, sale chance and next level price (the shop rooms' rule) from roomLevel.
  static void ComputPhotoStudio(PhotoStudioSave& roomSave);
  void UpPhotoStudioSit(int chapter);
  // Stops at the time row's maxTimeLev.
  void UpPhotoStudioTime(int chapter);
  // Service time (at least LimitTime) and next time price from TimeLevel.
  static void PhotoStudioTime(PhotoStudioSave& roomSave);

  SaveRef<ToiletSave> GetWcData(int chapter);
  // The record, then the stall and build stars (the only grant of those two).
  void UnlockWcSave(int chapter);
  // 0 stalls, 1 service time, 2 to 9 items (earning and mood recomputed).
  void UpWcLevel(int sitIndex, int chapter);

  SaveRef<TStageSave> GetTStageData(int chapter);
  void UnlockTStageSave(int chapter);
  void UpTSttageLevel(int chapter);
  void UpTSttageLevel_Time(int chapter);
  void UpTSttageLevel_VIPNum(int chapter);

  // Null without the chapter or before the machines are built.
  SaveRef<::Tovik::VendingMachineSave> GetVendingMachineData(int chapterID);
  void UnlocVendingMachineSave(int chapter);
  // A product's level + 1 (0 to 1 unlocks it), then the income.
  void VendingPropUpAndUnlock(int index, int chapterID);

  // Both getters first make counter 0 (with its build star) when there is none.
  SaveDict<int32_t, SaveRef<CashCheckSave>> GetAllCashCheck(int _chapterID);
  SaveRef<CashCheckSave> GetCashCheckSave(int index, int _chapterID);
  void UpCashCheckSave(int index, int _chapterID);
  // Refused (logged) when the index already has a counter; adds no stars.
  void UnlockCashCheckSave(int id, int index, int _chapterID);

  SaveDict<int32_t, SaveRef<PromoteSave>> GetAllPromoteSave(int _chapterID);
  SaveRef<PromoteSave> GetPromoteSave(int id, int _chapterID);
  void UnlockPromote(int id, int _chapterID);
  void UpPromoteSave_lv(int id, int _chapterID);
  void UpPromoteSave_time(int id, int _chapterID);
  void UpPromoteSave_people(int id, int _chapterID);

  // Every car-park operation first makes the record when it is missing.
  SaveRef<ParkingSave> GetParkingLotSave(int _chapterID);
  int GetAllParkingSpaceNum_1F(int _chapterID);
  int GetAllParkingSpaceNum_2F(int _chapterID);
  int GetAllParkingSpaceNum(int _chapterID);
  void UpParkingSpace_1F(int _chapterID);
  void UpParkingSpace_2F(int _chapterID);

  int GetVipLv(int chapter);
  void UpVip(int chapter);
  int GetVIPNum(int chapter);
  // One more VIP visitor.
  void SetVIPNum(int chapter);
  // Over every chapter of the save.
  int GetAllVIPNum();

 private:
  // The chapter's record; a missing one is logged with the operation's name.
  SaveRef<ChapterData> RequireChapter(int chapterID, const char* operation) const;
  // Applies an owned card's level step (the four values grow by their factors).
  void GrowCardValues(CardData& card);

  // What the save may lack or hold out of range, put right before the version check.
  void RepairLoadedGraph();
  // Adopting a cloud copy: true only once the main file holds exactly the adopted graph.
  bool WriteMainNow();
};

ENGINE_COMPONENT_DECL(PlayerDataMgr)
SINGLETON_DECL(PlayerDataMgr)

}  // namespace Tovik
