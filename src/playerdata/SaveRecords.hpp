#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/BigInteger.hpp"
#include "engine/base/DateTime.hpp"
#include "engine/base/OrderedMap.hpp"
#include "engine/nrbf/Schema.hpp"

// The save graph: every record of a player's progress, rooted at PlayerData.
//
// Each record has two ways to be made. Its default constructor leaves every
// field at zero or null: that is the reader's path (a loaded save sets only
// what the file holds, like the platform's serializer, which never runs a
// constructor). The game's constructors take the NewRecord tag or their
// arguments and give a new game's values; they read the config tables.
//
// Everything read from a save is outside input: arrays may have another
// length than a new record's, lists may hold nulls, references may be null.
// Code that indexes them checks first.
namespace Tovik {

template <class T>
using SaveRef = engine::nrbf::Ref<T>;
template <class E>
using SaveList = engine::nrbf::ListRef<E>;
template <class E>
using SaveArray = engine::nrbf::ArrayRef<E>;
template <class K, class V>
using SaveDict = engine::nrbf::Ref<engine::OrderedMap<K, V>>;
// A text that may be null, as the platform's strings.
using SaveString = std::optional<std::string>;

// Selects a record's new-game constructor.
struct NewRecord {
  explicit NewRecord() = default;
};
inline constexpr NewRecord kNewRecord{};

enum class EventState : int32_t { ES_Start = 0, ES_SettlementIng = 1, ES_SettlementOver = 2, ES_Over = 3 };
enum class SpecialEventType : int32_t { ST_Start = 0, ST_Event2 = 1, ST_Event1 = 2, ST_Down = 3 };
// T_Down and down only close their enumerations: no offer is made of that kind.
enum class TouchAdType : int32_t { T_Reward = 0, T_AddCustomer = 1, T_Celebration = 2, T_Down = 3 };
enum class TouchAdState : int32_t { Start = 0, inProgress = 1, Over = 2, down = 3 };
enum class RoomState : int32_t { _open = 0, _waitUnlock = 1, _lock = 2 };

// ---------------------------------------------------------------- account-wide records

struct ModuleRequest {
  SaveString gameVersion;
  bool forceClearData = false;
  bool loadFromCloud = false;
  int32_t curChapterID = 0;

  ModuleRequest() = default;
  // Stamped with the running application's version; chapter 1.
  explicit ModuleRequest(NewRecord);
};

struct PlayerInappReviewData {
  float playerGameTime = 0;
  bool isReviewed = false;
  int32_t cancleTime = 0;
  bool isCancle = false;
};

struct GameSetting {
  bool isMusicOn = false;
  bool isEffectOn = false;

  GameSetting() = default;
  explicit GameSetting(NewRecord);
};

struct StoreDataSave {
  bool buyAdsFree = false;
  bool buyAdministrator = false;
  bool buyDirector = false;
  SaveArray<bool> gift;
  SaveArray<bool> jewel_Frist;
  engine::DateTime DoubleIncomeTime;
  int32_t DoubleIncome_Count = 0;
  float DoubleIncome_DownTime = 0;
  bool isReceive = false;
  float maxTime = 0;

  StoreDataSave() = default;
  // One gift flag per StoreGiftBag row; the last extension a day ago.
  explicit StoreDataSave(NewRecord);
};

struct LotterySave {
  int32_t LotteryCount = 0;
  engine::DateTime LotteryTime;
  bool isReceive = false;
  SaveList<int32_t> LotteryHasRewardList;

  LotterySave() = default;
  explicit LotterySave(NewRecord);
  // Full spins, stamped now, no rewards won.
  void Init();
};

struct FountainSave {
  RoomState roomState = RoomState::_open;
  int32_t level = 0;
  engine::DateTime LastFountainTime;
  int32_t capaityJewel = 0;

  FountainSave() = default;
  explicit FountainSave(NewRecord);
};

struct TechSkillSave {
  SaveDict<int32_t, int32_t> skillList;

  TechSkillSave() = default;
  explicit TechSkillSave(NewRecord);
};

struct CardData {
  int32_t ID = 0;
  int32_t Exp = 0;
  int32_t Lv = 0;
  int32_t star = 0;
  int32_t starLv = 0;
  int32_t fashionValue = 0;
  int32_t value1 = 0;
  int32_t value2 = 0;
  int32_t value3 = 0;
  int32_t value4 = 0;

  CardData() = default;
  // Level 1 with the PictorialBook row's four values, cut toward zero.
  explicit CardData(int32_t id);
};

struct RobotData {
  int32_t TowerLayer = 0;
  SaveString name;
  int32_t value1 = 0;
  int32_t value2 = 0;
  int32_t value3 = 0;
  int32_t value4 = 0;
  int32_t avatarID = 0;
};

struct FakeAobot {
  int32_t score = 0;
  SaveString name;
  int32_t value1 = 0;
  int32_t value2 = 0;
  int32_t value3 = 0;
  int32_t value4 = 0;
  int32_t avatarID = 0;
};

struct ArenaSave {
  engine::DateTime RenovateRobotTime;
  int32_t arenaScore = 0;
  int32_t scorStage = 0;
  int32_t avatarID = 0;
  SaveList<int32_t> unlockAvatarID;
  int32_t ranking = 0;
  int32_t challengesNum = 0;
  int32_t RenovateNum = 0;
  engine::DateTime RenovateTime;
  SaveString arenaName;

  ArenaSave() = default;
  explicit ArenaSave(NewRecord);
};

struct ArenaTowerSave {
  int32_t TowerLayer = 0;
  engine::DateTime RenovateRobotTime;
  int32_t avatarID = 0;
  SaveList<int32_t> unlockAvatarID;
  int32_t ranking = 0;
  int32_t challengesNum = 0;
  engine::DateTime RenovateTime;
  SaveString arenaName;

  ArenaTowerSave() = default;
  explicit ArenaTowerSave(NewRecord);
};

// ---------------------------------------------------------------- room records

struct WorkerSave {
  int32_t id = 0;
  int32_t lv = 0;

  WorkerSave() = default;
  explicit WorkerSave(int32_t _id) : id(_id), lv(0) {}
};

struct ClassRoomSave {
  int32_t id = 0;
  int32_t roomLevel = 0;
  SaveRef<WorkerSave> worker;
  engine::BigInteger upRoomGold;
  engine::BigInteger curRoomEarning;
  int32_t TimeLevel = 0;
  float curTime = 0;
  int32_t maxTimeLev = 0;
  engine::BigInteger UpTimeGold;
  SaveArray<int32_t> skillId;
  SaveArray<bool> upTimeAddStar;
  int32_t CurSitCount = 0;
  float successRate = 0;
  int32_t succNum = 0;

  ClassRoomSave() = default;
  // Level 1, time level 1, one seat; the derived values from the chapter's
  // shop-room rows (-1: the current chapter).
  explicit ClassRoomSave(int32_t _id, int chapterID = -1);
};

struct LiveRoomSave {
  int32_t id = 0;
  SaveArray<int32_t> Level;
  float curTime = 0;
  engine::BigInteger curEarning;
  engine::BigInteger upTimeGold;

  LiveRoomSave() = default;
  explicit LiveRoomSave(int32_t _id);
};

struct PhotoStudioSave {
  int32_t id = 0;
  int32_t roomLevel = 0;
  engine::BigInteger upRoomGold;
  engine::BigInteger curRoomEarning;
  int32_t TimeLevel = 0;
  float curTime = 0;
  engine::BigInteger UpTimeGold;
  int32_t CurSitCount = 0;
  float successRate = 0;

  PhotoStudioSave() = default;
  // Level 1, time level 1, one seat; the derived values from the studio's rows.
  explicit PhotoStudioSave(int32_t _id);
};

struct ToiletSave {
  int32_t id = 0;
  SaveArray<int32_t> Level;
  float curTime = 0;
  int32_t moodValue = 0;
  engine::BigInteger curRoomEarning;

  ToiletSave() = default;
  // Always id 1, whatever the argument.
  explicit ToiletSave(int32_t _id);
};

struct TStageSave {
  int32_t id = 0;
  int32_t roomLevel = 0;
  engine::BigInteger curIncome;
  int32_t timeLv = 0;
  float curTime = 0;
  int32_t VipNumLv = 0;
  int32_t succRate = 0;

  TStageSave() = default;
  explicit TStageSave(int32_t _id);
};

struct VendingMachineSave {
  engine::BigInteger ShopIncome;
  SaveArray<int32_t> Level;
  bool isUnlock = false;
  float incomeDownTime = 0;
  engine::BigInteger ShopSavedIncome;

  VendingMachineSave() = default;
  // Product 1 at level 1, the others locked.
  explicit VendingMachineSave(NewRecord);
  // The sum of the unlocked products' incomes at their levels.
  void ComputeShopIncome();
};

struct CashCheckSave {
  int32_t id = 0;
  int32_t index = 0;
  float time = 0;
  int32_t lv = 0;
  engine::BigInteger curRoomEarning;
  engine::BigInteger UpNeedGold;

  CashCheckSave() = default;
  // Level 1 with its values computed.
  CashCheckSave(int32_t _id, int32_t _index);
  // Earning, service time (one decimal) and next level price from lv.
  void CheckUpInfo();
};

struct PromoteSave {
  int32_t id = 0;
  float time = 0;
  int32_t lv = 0;
  int32_t timelv = 0;
  int32_t peoplelv = 0;
  int32_t exp = 0;
  engine::BigInteger revenue;

  PromoteSave() = default;
  // All three levels 1, with its values computed.
  explicit PromoteSave(int32_t _id);
  // Service time, card experience and revenue from the levels.
  void CheckUpInfo();
};

struct ParkingSave {
  int32_t Lv1F = 0;
  int32_t parkingSpacNum_1F = 0;
  int32_t parkingSpacNum_2F = 0;
  int32_t adsLv = 0;
  float ganZiCD = 0;

  ParkingSave() = default;
  // Both floors at level 1 with row 0's spaces and cut; adds row 0's two star
  // amounts to the current chapter. The argument is not used.
  explicit ParkingSave(int32_t i);
};

// ---------------------------------------------------------------- chapter feature records

struct OfflineRevenueSave {
  engine::DateTime LastOfflineTime;

  OfflineRevenueSave() = default;
  // Stamped from the device clock.
  explicit OfflineRevenueSave(NewRecord);
};

struct SpecialEventSave {
  EventState eventState = EventState::ES_Start;
  SpecialEventType eventType = SpecialEventType::ST_Start;
  int32_t eventIndex = 0;
  float DisposeDownTime = 0;
  float waitDisposeTime = 0;
  float startDownTime = 0;
  engine::BigInteger RewardRand;
  SaveArray<bool> frist;

  SpecialEventSave() = default;
  explicit SpecialEventSave(NewRecord);
  void Init();
};

struct TouchAdSave {
  TouchAdType touchAdType = TouchAdType::T_Reward;
  TouchAdState touchAdState = TouchAdState::Start;
  int32_t surplusConsumersCount = 0;
  float upSpeedDownTime = 0;
  float OverDownTime = 0;
  engine::DateTime StartTime;
  float OverTime = 0;
  int64_t RevenuePerMin = 0;
  engine::BigInteger RevenuePer;
  bool isPause = false;
  float AddRevenue_f = 0;
  bool frist = false;
  bool frist_use = false;

  TouchAdSave() = default;
  explicit TouchAdSave(TouchAdType type);
  // Clears a run; the state and the times stay.
  void Init();
};

struct SceneMonsterEvent {
  EventState eventState = EventState::ES_Start;
  int32_t monsterID = 0;
  int32_t RewardType = 0;
  int64_t Reward = 0;
  engine::BigInteger Reward_new;
  int32_t posIndex = 0;
  int32_t cambatCapacity = 0;
  bool isDeath = false;
  bool isShow = false;
  int32_t count = 0;
  bool isFirst = false;
  bool over = false;
  float startDownTime = 0;

  SceneMonsterEvent() = default;
  explicit SceneMonsterEvent(NewRecord);
  void Init();
  void IsDeath();
};

struct EvaluationSave {
  int32_t id = 0;
  int32_t ContentIndex = 0;
  int32_t roleId = 0;
  bool goodReview = false;
  int32_t roomId = 0;

  EvaluationSave() = default;
  EvaluationSave(int32_t _id, int32_t _ContentIndex, int32_t _roleId, int32_t roomid);
};

struct CustomerFlowSave {
  int32_t lv = 0;
  int32_t curAddSpeedId = 0;
  float downTime = 0;

  CustomerFlowSave() = default;
  explicit CustomerFlowSave(NewRecord) : lv(1), curAddSpeedId(-1), downTime(0) {}
};

struct TaskDataSave {
  int32_t id = 0;
  int32_t taskTypeId = 0;
  int32_t state = 0;
  engine::BigInteger completionNum;
  float taskTime = 0;

  TaskDataSave() = default;
  // chapterID selects the Task and ClassRoomTime variant (-1: the current chapter).
  explicit TaskDataSave(int32_t _id, int chapterID = -1);
  void Init(int32_t _id, int chapterID = -1);
};

// ---------------------------------------------------------------- roots

struct ChapterData {
  int32_t mallStar = 0;
  int32_t eventRend_Star = 0;
  engine::BigInteger gold;
  int32_t moodValue = 0;
  SaveList<SaveRef<ClassRoomSave>> classRoomSave;
  SaveRef<TStageSave> T_StageSave;
  SaveList<SaveRef<LiveRoomSave>> LiveRoomSaveList;
  SaveRef<PhotoStudioSave> photoStudioSave;
  SaveList<int32_t> unlockBackup;
  SaveRef<ToiletSave> toiletSave;
  SaveRef<::Tovik::VendingMachineSave> VendingMachineSave;
  SaveRef<OfflineRevenueSave> OfflineSave;
  engine::DateTime LastWishTime;
  SaveRef<SpecialEventSave> specialEventSave;
  SaveDict<TouchAdType, SaveRef<TouchAdSave>> touchAdSave;
  SaveRef<ParkingSave> parkingSave;
  SaveList<SaveRef<EvaluationSave>> EvaluationSaveList;
  SaveRef<CustomerFlowSave> CustomerFlowLv;
  SaveRef<TaskDataSave> taskSave;
  int32_t VIP_Num = 0;
  int32_t VIP_lv = 0;
  SaveDict<int32_t, SaveRef<CashCheckSave>> CashCheckSaveList;
  SaveDict<int32_t, SaveRef<PromoteSave>> PromoteSaveList;
  SaveList<SaveRef<SceneMonsterEvent>> monsterEventList;

  ChapterData() = default;
  // A chapter entered for the first time. Every row it reads is that
  // chapter's own, so a chapter made while another is current starts right.
  explicit ChapterData(int32_t id);
};

struct PlayerData {
  SaveRef<ModuleRequest> moduleRequest;
  int32_t playerGameLanguageID = 0;
  int32_t curChapter = 0;
  SaveDict<int32_t, SaveRef<ChapterData>> chapterData;
  bool IsReview = false;
  int64_t Jewel = 0;
  SaveRef<FountainSave> fountainSave;
  SaveRef<LotterySave> lotterySave;
  SaveRef<TechSkillSave> techSkillSave;
  bool DialogueDisplay = false;
  bool GoogleEvaluate = false;
  engine::DateTime PenQuanDataTime;
  engine::DateTime DailyGiftPack;
  int32_t DailyGiftPack_adsNum = 0;
  SaveRef<GameSetting> gameSettingSave;
  SaveRef<StoreDataSave> storeDataSave;
  SaveDict<int32_t, bool> gameGuideRate;
  int32_t CurGameGuide = 0;
  SaveArray<int32_t> playAdsNum;
  engine::DateTime playGameDay;
  int32_t playGameTime = 0;
  SaveDict<int32_t, SaveRef<CardData>> CardDataDic;
  int32_t fashionFruit = 0;
  SaveList<SaveRef<RobotData>> RobotDataList;
  SaveRef<ArenaSave> arenaSave;
  SaveRef<ArenaTowerSave> arenaTowerSave;
  SaveArray<SaveRef<FakeAobot>> fakeAobotList;
  engine::DateTime rankingAwardTime;
  int32_t arenaCurLevel = 0;
  int32_t eventRend_arena = 0;
  SaveRef<PlayerInappReviewData> playerInappReviewData;

  PlayerData() = default;
  // An empty root of a new game: chapter 1, everything else zero; Init fills it.
  explicit PlayerData(NewRecord) : curChapter(1) {}

  void Init();
  // Adds ChapterData(chapterid) unless the chapter exists (logged, kept).
  void AddChapter(int32_t chapterid);
};

// The language a new game starts in. The localisation module installs the
// device's language here; until then every new game is English (id 1).
class NewGameLanguage {
 public:
  static void SetProvider(std::function<int()> provider);
  static int Get();
};

}  // namespace Tovik
