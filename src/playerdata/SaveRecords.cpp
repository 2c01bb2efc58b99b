/*
 * Gives new save records their starting values and recomputes the figures that follow from levels
 * and table rows. PlayerData::Init fills the account-wide records and calls AddChapter, whose
 * ChapterData builds the first shop room, the first task and the empty lists for later features.
 * Derived times, costs and incomes are stored in the records, so after a level changes the
 * matching compute method has to run again. The constructors read table rows directly, so the
 * tables must be available before a record is built.
 */
#include "playerdata/SaveRecords.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/base/Log.hpp"
#include "engine/base/Numbers.hpp"
#include "engine/platform/AppInfo.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "playerdata/PlayerDataMgrDetail.hpp"
#include "playerdata/RoomRules.hpp"
#include "tables/gen/AllTables.hpp"

namespace Tovik {

namespace {

engine::DateTime Now() { return TimeHelp::Now(); }
// The wish-house and offline stamps of a new chapter use the device clock, not the trusted one.
engine::DateTime DeviceNow() { return TimeHelp::GetClock()->DeviceNow(); }

// make_shared cannot deduce a type from a braced list, so the list arrives here as a typed
// parameter and the caller names E.
template <class E>
SaveArray<E> MakeArray(std::initializer_list<E> values) {
  return std::make_shared<engine::nrbf::Array<E>>(values);
}

template <class E>
SaveList<E> MakeList() {
  return std::make_shared<engine::nrbf::List<E>>();
}

template <class K, class V>
SaveDict<K, V> MakeDict() {
  return std::make_shared<engine::OrderedMap<K, V>>();
}

struct LanguageState {
  std::function<int()> provider;
};

LanguageState& Language() {
  static LanguageState state;
  return state;
}

}  // namespace

void NewGameLanguage::SetProvider(std::function<int()> provider) { Language().provider = std::move(provider); }

int NewGameLanguage::Get() {
  // Copied before the call, so a provider may replace itself while it runs. Without a provider the
  // answer is language 1.
  std::function<int()> provider = Language().provider;
  return provider ? provider() : 1;
}

// ---------------------------------------------------------------- account-wide records

ModuleRequest::ModuleRequest(NewRecord)
    : gameVersion(engine::Application::info().version), forceClearData(false), loadFromCloud(false), curChapterID(1) {}

GameSetting::GameSetting(NewRecord) : isMusicOn(true), isEffectOn(true) {}

StoreDataSave::StoreDataSave(NewRecord) {
  const int gifts = StoreGiftBag_DataGetter::GetArrayLenth();
  // One flag for each gift row. A negative count is turned into 0 first, because as a size_t it
  // would become a huge length.
  gift = std::make_shared<engine::nrbf::Array<bool>>(static_cast<size_t>(gifts > 0 ? gifts : 0), false);
  jewel_Frist = std::make_shared<engine::nrbf::Array<bool>>(size_t{5}, false);
  DoubleIncomeTime = Now().SaturatingAddSeconds(-86400.0);
}

LotterySave::LotterySave(NewRecord) {
  LotteryCount = -1;
  Init();
}

// Also usable as a reset on an existing record. It installs a new reward list instead of clearing
// the old one, so whoever still holds the old list keeps its entries.
void LotterySave::Init() {
  LotteryCount = Const_DataGetter::Data().LotteryMaxTimesEvery;
  LotteryTime = Now();
  isReceive = false;
  LotteryHasRewardList = MakeList<int32_t>();
}

FountainSave::FountainSave(NewRecord)
    : roomState(RoomState::_open), level(1), LastFountainTime(Now()), capaityJewel(0) {}

TechSkillSave::TechSkillSave(NewRecord) : skillList(MakeDict<int32_t, int32_t>()) {}

CardData::CardData(int32_t id) : ID(id), Exp(0), Lv(1), star(0), starLv(0), fashionValue(0) {
  const PictorialBook_PropertyBase& row = PictorialBook_DataGetter::GetDataByID(id);
  value1 = engine::num::TruncToInt(row.AttackMagic);
  value2 = engine::num::TruncToInt(row.DefenseMagic);
  value3 = engine::num::TruncToInt(row.TreatmentMagic);
  value4 = engine::num::TruncToInt(row.BlessingMagic);
}

ArenaSave::ArenaSave(NewRecord) {
  // Read once, so both stamps below are the same instant, exactly one day (86,400 s) back.
  const engine::DateTime now = Now();
  RenovateRobotTime = now.SaturatingAddSeconds(-86400.0);
  arenaScore = 0;
  scorStage = 1;
  avatarID = 1;
  unlockAvatarID = MakeList<int32_t>();
  ranking = 1001;
  challengesNum = 0;
  RenovateNum = 0;
  RenovateTime = now.SaturatingAddSeconds(-86400.0);
  arenaName = std::string();
}

ArenaTowerSave::ArenaTowerSave(NewRecord) {
  const engine::DateTime now = Now();
  TowerLayer = 1;
  RenovateRobotTime = now.SaturatingAddSeconds(-86400.0);
  avatarID = 1;
  unlockAvatarID = MakeList<int32_t>();
  ranking = 5000;
  // Starts at the table's maximum, whereas ArenaSave starts its challengesNum at 0; code that
  // handles one count may not suit the other.
  challengesNum = Const_DataGetter::Data().maxChallengesNum;
  RenovateTime = now.SaturatingAddSeconds(-86400.0);
  arenaName = std::string();
}

// ---------------------------------------------------------------- room records

ClassRoomSave::ClassRoomSave(int32_t _id, int chapterID) {
  successRate = 100;
  id = _id;
  roomLevel = 1;
  TimeLevel = 1;
  CurSitCount = 1;
  succNum = 0;
  // Both calls receive this half-built record, so the id, levels and seat count have to be set
  // above them. worker, skillId and upTimeAddStar are not filled yet at this point.
  PlayerDataMgr::CheckCurTime(*this, chapterID);
  PlayerDataMgr::ComputUpRoomGold(*this, chapterID);
  worker = std::make_shared<WorkerSave>(id);
  skillId = MakeArray<int32_t>({-1, -1, -1, -1, -1});
  upTimeAddStar = MakeArray<bool>({false, false, false, false});
}

LiveRoomSave::LiveRoomSave(int32_t _id) : id(_id) {
  Level = MakeArray<int32_t>({1, 1, 0, 0, 0, 0, 0, 0, 0, 0});
  const LiveRoomServerTime_PropertyBase& t = LiveRoomServerTime_DataGetter::GetDataByID(id);
  // Slot 1 holds the level behind the service time, and n is its steps above level 1. A new room
  // has n = 0, so curTime is ServerTime1 and the cost factor is 1; at level 3, n = 2 would take
  // off ReduceTime1 twice.
  const int n = (*Level)[1] - 1;
  curTime = t.ServerTime1 - t.ReduceTime1 * static_cast<float>(n);
  curEarning = LiveRoomBase_DataGetter::GetDataByID(id).BasicTuition;
  upTimeGold =
      GlobalFunction::Multiplication(t.BasicCost + GlobalFunction::Multiplication(t.Increase, static_cast<float>(n)),
                                     1.0f + t.IncreaseRate * static_cast<float>(n));
}

// The id argument is ignored: the record and its table row are both number 1.
ToiletSave::ToiletSave(int32_t) : id(1) {
  Level = MakeArray<int32_t>({1, 1, 1, 0, 0, 0, 0, 0, 0, 0});
  const ToiletsBasic_PropertyBase& row = ToiletsBasic_DataGetter::GetDataByID(1);
  curTime = row.baseTime;
  moodValue = row.moodValue;
  curRoomEarning = row.earning;
}

TStageSave::TStageSave(int32_t _id) : id(_id), roomLevel(1), timeLv(1), VipNumLv(1) {
  // Takes the table's first row whatever _id is.
  const TStageUp_PropertyBase& row = TStageUp_DataGetter::GetDataByIndex(0);
  curIncome = row.incomebase;
  curTime = row.timebase;
  succRate = row.SuccessRate;
}

PhotoStudioSave::PhotoStudioSave(int32_t _id) {
  successRate = 100;
  id = _id;
  roomLevel = 1;
  TimeLevel = 1;
  CurSitCount = 1;
  // As in ClassRoomSave, the fields above must be set before the record is handed over for its
  // derived values.
  PlayerDataMgr::PhotoStudioTime(*this);
  PlayerDataMgr::ComputPhotoStudio(*this);
}

VendingMachineSave::VendingMachineSave(NewRecord) {
  Level = MakeArray<int32_t>({1, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  ShopIncome = engine::BigInteger(0);
  isUnlock = false;
  ComputeShopIncome();
}

// Rebuilds the total from zero, so it can be called repeatedly without adding income twice. A
// record without a Level array ends with an income of 0.
void VendingMachineSave::ComputeShopIncome() {
  ShopIncome = engine::BigInteger(0);
  if (!Level) return;
  const std::vector<VendingPropsLevelData_PropertyBase>& rows = VendingPropsLevelData_DataGetter::GetArray();
  for (size_t k = 0; k < Level->size(); ++k) {
    const int level = (*Level)[k];
    if (level < 1) continue;
    // Products are numbered from 1 while slots start at 0, so slot 0 is product 1. Slots with a
    // level below 1 were skipped above and add nothing.
    const int product = static_cast<int>(k) + 1;
    // Only a level the table has pays; a saved level past it earns what the last row does.
    const int count = rooms::SameIdCount(rows, &VendingPropsLevelData_PropertyBase::PropId, product);
    // Without this check a product with no rows would ask for row index -1 below.
    if (count == 0) continue;
    // Rows within a product count from 0. With 5 rows, level 3 reads index 2, and level 8 is held
    // to 5 and reads index 4.
    ShopIncome += VendingPropsLevelData_DataGetter::GetDataBySameID(product, std::min(level, count) - 1).Income;
  }
}

CashCheckSave::CashCheckSave(int32_t _id, int32_t _index) : id(_id), index(_index), lv(1) { CheckUpInfo(); }

// Recomputes everything that depends on lv. The upgrade row is found by position through index,
// but the time limit by id, so both must be set first.
void CashCheckSave::CheckUpInfo() {
  const CashCheckUpgrade_PropertyBase& u = CashCheckUpgrade_DataGetter::GetDataByIndex(index);
  const float m = rooms::StepsAbove1(lv);
  curRoomEarning = u.BasicCost;

  float t = u.ServerTime - u.ReduceTime * m;
  const float limit = CashCheckBasic_DataGetter::GetDataByID(id).LimitTime;
  // The limit is applied before the rounding, so once the reductions pass it, the stored time is
  // the rounded limit.
  if (t < limit) t = limit;
  // One decimal, half to even, in double precision: 2.25 s is 2.2 s, 2.75 s is 2.8 s.
  double tenths = static_cast<double>(t);
  // Doubles of 1e16 and above have no fractional part left to round, so they pass unchanged. NaN
  // fails the comparison and also passes through.
  if (std::fabs(tenths) < 1e16) tenths = std::nearbyint(tenths * 10.0) / 10.0;
  time = static_cast<float>(tenths);

  // At level 1, m is 0 and the cost is just UpBaseGold. With UpBaseGold 100, UpRate 10, UpRate2
  // 0.5 and level 3, m is 2 and the cost is 100 + 20 * 2 = 140.
  UpNeedGold =
      u.UpBaseGold + GlobalFunction::Multiplication(GlobalFunction::Multiplication(u.UpRate, m), u.UpRate2 * m + 1.0f);
}

PromoteSave::PromoteSave(int32_t _id) : id(_id), lv(1), timelv(1), peoplelv(1) { CheckUpInfo(); }

// timelv drives only the time, while lv drives exp and revenue; peoplelv plays no part here. With
// BaseExp 10, ExpUpRote 5 and lv 3, exp is 10 + 5 * 2 = 20.
void PromoteSave::CheckUpInfo() {
  const AdcancerUpMsg_PropertyBase& a = AdcancerUpMsg_DataGetter::GetDataByID(id);
  time = a.BaseTime - a.TimeReduse * rooms::StepsAbove1(timelv);
  exp = rooms::IntRule(a.BaseExp, a.ExpUpRote, lv);
  // Widened before the subtraction, so even the lowest saved int32 level doesn't overflow.
  revenue = a.BaseFee + a.FeeUp * engine::BigInteger(static_cast<int64_t>(lv) - 1);
}

ParkingSave::ParkingSave(int32_t) {
  const ParkingLot1F_PropertyBase& upper = ParkingLot1F_DataGetter::GetDataByIndex(0);
  const ParkingLot2F_PropertyBase& lower = ParkingLot2F_DataGetter::GetDataByIndex(0);
  Lv1F = 1;
  parkingSpacNum_1F = upper.num1;
  parkingSpacNum_2F = upper.num2;
  adsLv = 1;
  ganZiCD = lower.CD;
  // Building this record also calls the live manager with both floors' first-row stars, so
  // constructing a second or temporary ParkingSave would repeat that call.
  PlayerDataMgr::Ins()->SetMallStar(detail::SaturatingAdd(upper.star, lower.star), -1);
}

// ---------------------------------------------------------------- chapter feature records

OfflineRevenueSave::OfflineRevenueSave(NewRecord) : LastOfflineTime(DeviceNow()) {}

SpecialEventSave::SpecialEventSave(NewRecord)
    : eventState(EventState::ES_Over),
      eventType(SpecialEventType::ST_Start),
      eventIndex(0),
      DisposeDownTime(0),
      waitDisposeTime(0),
      startDownTime(0),
      frist(MakeArray<bool>({true, true})) {
  Init();
}

// Resets RewardRand alone; the state, type, timers and frist flags keep their values.
void SpecialEventSave::Init() { RewardRand = engine::BigInteger(-1); }

TouchAdSave::TouchAdSave(TouchAdType type)
    : touchAdType(type),
      touchAdState(TouchAdState::Over),
      surplusConsumersCount(0),
      upSpeedDownTime(0),
      OverDownTime(0),
      StartTime(Now()),
      OverTime(0),
      RevenuePerMin(0),
      RevenuePer(-1),
      isPause(false),
      AddRevenue_f(0),
      frist(true),
      frist_use(true) {}

// Not run by the constructor, which starts surplusConsumersCount and upSpeedDownTime at 0 where
// this sets -1. The ad type, state, time stamps, RevenuePerMin and both frist flags are left
// alone.
void TouchAdSave::Init() {
  surplusConsumersCount = -1;
  upSpeedDownTime = -1;
  RevenuePer = engine::BigInteger(-1);
  AddRevenue_f = 0;
  isPause = false;
}

SceneMonsterEvent::SceneMonsterEvent(NewRecord) : eventState(EventState::ES_Start) {
  isFirst = false;
  over = false;
  count = 0;
  Init();
}

// Clears one monster's data but leaves count, isFirst, over and eventState, so the count carries
// on across monsters.
void SceneMonsterEvent::Init() {
  monsterID = 0;
  RewardType = 0;
  posIndex = -1;
  Reward_new = engine::BigInteger(-1);
  cambatCapacity = 0;
  isDeath = false;
  isShow = false;
}

// Despite its form this is no query: it marks the monster dead, drops its reward and raises count,
// so each call counts one more death. monsterID and posIndex stay as they were.
void SceneMonsterEvent::IsDeath() {
  RewardType = -1;
  Reward_new = engine::BigInteger(-1);
  isDeath = true;
  count += 1;
}

EvaluationSave::EvaluationSave(int32_t _id, int32_t _ContentIndex, int32_t _roleId, int32_t roomid)
    : id(_id), ContentIndex(_ContentIndex), roleId(_roleId), roomId(roomid) {
  goodReview = EvaluationSystem_DataGetter::GetDataByID(id).RelevantEmoj == 1;
}

TaskDataSave::TaskDataSave(int32_t _id, int chapterID) { Init(_id, chapterID); }

// Can be called again to move the same record on to another task, with progress and state back at
// zero. For types other than 4, taskTime is not touched and may still hold an earlier task's
// value.
void TaskDataSave::Init(int32_t _id, int chapterID) {
  id = _id;
  const Task_PropertyBase& row = Task_DataGetter::GetDataByID(_id, chapterID);
  taskTypeId = row.TypeID;
  completionNum = engine::BigInteger(0);
  state = 0;
  if (taskTypeId != 4) return;  // upRoomTime: the target is a service time
  // Rows are table data: a time task without its condition keeps the old target.
  if (!row.ConditionId || row.ConditionId->empty() || !row.ConditionNum || row.ConditionNum->empty()) {
    engine::Log::Error("任务条件缺失:" + std::to_string(_id));
    return;
  }
  const ClassRoomTime_PropertyBase& time = ClassRoomTime_DataGetter::GetDataByID((*row.ConditionId)[0], chapterID);
  float t = time.StudyTime;
  // Takes off ReduceTime once for each level from 2 up to the target. StudyTime 10, ReduceTime 0.5
  // and target level 4 give three steps and 8.5; a target of 1 or less leaves StudyTime. Repeated
  // float subtraction can differ in its last bits from a single multiplication.
  for (int level = 2; level <= (*row.ConditionNum)[0]; ++level) t -= time.ReduceTime;
  taskTime = t;
}

// ---------------------------------------------------------------- roots

ChapterData::ChapterData(int32_t id) {
  classRoomSave = MakeList<SaveRef<ClassRoomSave>>();
  LiveRoomSaveList = MakeList<SaveRef<LiveRoomSave>>();
  // Room 1 is part of every new chapter; its opening stars are added to mallStar further down,
  // from row 1 of the same chapter.
  classRoomSave->push_back(std::make_shared<ClassRoomSave>(1, id));

  OfflineSave = std::make_shared<OfflineRevenueSave>(kNewRecord);
  LastWishTime = DeviceNow();
  specialEventSave = std::make_shared<SpecialEventSave>(kNewRecord);
  touchAdSave = MakeDict<TouchAdType, SaveRef<TouchAdSave>>();

  const ChapterMap_PropertyBase& map = ChapterMap_DataGetter::GetDataByID(id);
  gold = map.InitGold;
  // The stars of the first shop room and its first seat come with the chapter, set directly.
  const ClassRoomBasic_PropertyBase& first = ClassRoomBasic_DataGetter::GetDataByID(1, id);
  // For example, 10 initial stars, 5 for the room and 2 for the seat give 17.
  mallStar = map.InitSchoolStar + first.UnlockRoomAddStart + first.UnlockSitAddStart;

  CashCheckSaveList = MakeDict<int32_t, SaveRef<CashCheckSave>>();
  PromoteSaveList = MakeDict<int32_t, SaveRef<PromoteSave>>();
  monsterEventList = MakeList<SaveRef<SceneMonsterEvent>>();
  EvaluationSaveList = MakeList<SaveRef<EvaluationSave>>();
  CustomerFlowLv = std::make_shared<CustomerFlowSave>(kNewRecord);
  taskSave = std::make_shared<TaskDataSave>(1, id);

  moodValue = 0;
  VIP_Num = 0;
  VIP_lv = 1;
}

void PlayerData::Init() {
  playGameDay = Now();
  playGameTime = 0;
  CurGameGuide = 0;
  fashionFruit = 0;
  eventRend_arena = -1;

  playerInappReviewData = std::make_shared<PlayerInappReviewData>();
  curChapter = 1;
  gameSettingSave = std::make_shared<GameSetting>(kNewRecord);
  moduleRequest = std::make_shared<ModuleRequest>(kNewRecord);

  playerGameLanguageID = NewGameLanguage::Get();
  engine::Log::Error("当前语言:  " + std::to_string(playerGameLanguageID) + "  :" +
                     LanguageConfig_DataGetter::GetDataByID(playerGameLanguageID).CountryName);

  arenaSave = std::make_shared<ArenaSave>(kNewRecord);
  fountainSave = std::make_shared<FountainSave>(kNewRecord);
  lotterySave = std::make_shared<LotterySave>(kNewRecord);
  techSkillSave = std::make_shared<TechSkillSave>(kNewRecord);
  DialogueDisplay = true;
  GoogleEvaluate = false;
  storeDataSave = std::make_shared<StoreDataSave>(kNewRecord);
  Jewel = 0;

  // Creates the chapter that curChapter points to. An existing chapter 1 is kept, so Init yields a
  // fresh one only when chapterData doesn't hold it yet.
  AddChapter(1);

  const engine::DateTime now = Now();
  PenQuanDataTime = now;
  DailyGiftPack = now.SaturatingAddSeconds(-86400.0);
  DailyGiftPack_adsNum = 0;
  playAdsNum = MakeArray<int32_t>({0, 0, 0, 0});
  CardDataDic = MakeDict<int32_t, SaveRef<CardData>>();
  // Five slots with no robot in them yet.
  fakeAobotList = std::make_shared<engine::nrbf::Array<SaveRef<FakeAobot>>>(size_t{5});
}

// Adds a chapter at most once: a repeated id is logged and the existing progress stays untouched.
void PlayerData::AddChapter(int32_t chapterid) {
  if (!chapterData) chapterData = MakeDict<int32_t, SaveRef<ChapterData>>();
  if (chapterData->Find(chapterid)) {
    engine::Log::Error("当前已有第" + std::to_string(chapterid) + "章,请检查");
    return;
  }
  // The ChapterData is fully constructed before it enters the map, so code run by its constructor
  // can't find the chapter by id. That is why the chapter id is passed down to the room and task
  // records.
  chapterData->TryEmplace(chapterid, std::make_shared<ChapterData>(chapterid));
}

}  // namespace Tovik
