// Writing and reading a fully populated two-chapter save: every room and
// facility record present, big gold values. The model below has the save's
// shapes (records, members, lists, dictionaries, big integers, enums and
// date-times) with the save's sizes.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/nrbf/Nrbf.hpp"

namespace nrbf = engine::nrbf;
using engine::BigInteger;
using engine::DateTime;
using engine::OrderedMap;
using nrbf::Field;

// Counting allocations replaces the global operators; GCC mistakes the pairing.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
static std::atomic<size_t> g_allocations{0};
// Replaces the global allocator for the whole program, so the counter sees allocations made by the
// serialiser, the containers and the benchmark library alike. The benchmarks therefore work with
// the difference between two readings. The default array form of new forwards here, so arrays are
// counted too.
void* operator new(size_t n) {
  // Relaxed order is enough because the counter is only a tally; no other data is published
  // through it.
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would be taken for exhausted memory below, while operator new
  // must give a non-null pointer even for zero bytes. Asking for one byte keeps the two cases
  // apart.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// Memory from the operator above comes from malloc, so it has to go back through free. Releases
// are not counted.
void operator delete(void* p) noexcept { std::free(p); }
// The sized form is replaced as well, because the compiler may call it when it knows the object's
// size; both forms must match the malloc above.
void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace save {

enum class RoomState : int32_t { _open = 0, _close = 1 };
// The values count up from 0, so ES_Over is 3. Inserting an enumerator in the middle would
// renumber those after it, and a value-initialised state is ES_Start.
enum class EventState : int32_t { ES_Start, ES_SettlementIng, ES_SettlementOver, ES_Over };
// These enumerators serve as dictionary keys in ChapterData, and FullSave also turns their numbers
// 0 to 2 into seeds for gold values.
enum class TouchAdType : int32_t { T_Reward, T_AddCustomer, T_Celebration };

// The save records are plain aggregates, and FullSave fills many of them by position. Reordering
// or inserting members can therefore shift values silently into a neighbouring field of a
// compatible type; the brace lists in FullSave have to change together with the struct.
struct WorkerSave {
  int32_t id = 0, lv = 0;
};
struct ClassRoomSave {
  int32_t id = 0, roomLevel = 0;
  nrbf::Ref<WorkerSave> worker;
  BigInteger upRoomGold, curRoomEarning;
  int32_t TimeLevel = 0;
  float curTime = 0;
  int32_t maxTimeLev = 0;
  BigInteger UpTimeGold;
  nrbf::ArrayRef<int32_t> skillId;
  nrbf::ArrayRef<bool> upTimeAddStar;
  int32_t CurSitCount = 0;
  float successRate = 0;
  int32_t succNum = 0;
};
struct LiveRoomSave {
  int32_t id = 0;
  nrbf::ArrayRef<int32_t> Level;
  float curTime = 0;
  BigInteger curEarning, upTimeGold;
};
struct CashCheckSave {
  int32_t id = 0, index = 0;
  float time = 0;
  int32_t lv = 0;
  BigInteger curRoomEarning, UpNeedGold;
};
// FullSave sets only the type, start time and big revenue value here; the other members keep the
// zero and false defaults given below.
struct TouchAdSave {
  TouchAdType touchAdType{};
  int32_t touchAdState = 0, surplusConsumersCount = 0;
  float upSpeedDownTime = 0, OverDownTime = 0;
  DateTime StartTime;
  float OverTime = 0;
  int64_t RevenuePerMin = 0;
  BigInteger RevenuePer;
  bool isPause = false;
  float AddRevenue_f = 0;
  bool frist = false, frist_use = false;
};
struct SceneMonsterEvent {
  EventState eventState{};
  int32_t monsterID = 0, RewardType = 0;
  int64_t Reward = 0;
  // FullSave fills this field and leaves the 64-bit Reward at 0: its gold values have 34 digits,
  // while an int64_t holds at most 19.
  BigInteger Reward_new;
  int32_t posIndex = 0, cambatCapacity = 0;
  bool isDeath = false, isShow = false;
  int32_t count = 0;
  bool isFirst = false, over = false;
  float startDownTime = 0;
};
struct EvaluationSave {
  int32_t id = 0, ContentIndex = 0, roleId = 0;
  bool goodReview = false;
  int32_t roomId = 0;
};
struct TaskDataSave {
  int32_t id = 0, taskTypeId = 0, state = 0;
  BigInteger completionNum;
  float taskTime = 0;
};
struct PhotoStudioSave {
  int32_t id = 0, roomLevel = 0;
  BigInteger upRoomGold, curRoomEarning;
  int32_t TimeLevel = 0;
  float curTime = 0;
  BigInteger UpTimeGold;
  int32_t CurSitCount = 0;
  float successRate = 0;
};
struct ToiletSave {
  int32_t id = 0;
  nrbf::ArrayRef<int32_t> Level;
  float curTime = 0;
  int32_t moodValue = 0;
  BigInteger curRoomEarning;
};
struct TStageSave {
  int32_t id = 0, roomLevel = 0;
  BigInteger curIncome;
  int32_t timeLv = 0;
  float curTime = 0;
  int32_t VipNumLv = 0, succRate = 0;
};
struct VendingMachineSave {
  BigInteger ShopIncome;
  nrbf::ArrayRef<int32_t> Level;
  bool isUnlock = false;
  float incomeDownTime = 0;
  BigInteger ShopSavedIncome;
};
struct PromoteSave {
  int32_t id = 0;
  float time = 0;
  int32_t lv = 0, timelv = 0, peoplelv = 0, exp = 0;
  BigInteger revenue;
};
struct ParkingSave {
  int32_t Lv1F = 0, parkingSpacNum_1F = 0, parkingSpacNum_2F = 0, adsLv = 0;
  float ganZiCD = 0;
};
struct OfflineRevenueSave {
  DateTime LastOfflineTime;
};
struct SpecialEventSave {
  EventState eventState{};
  int32_t eventType = 0, eventIndex = 0;
  float DisposeDownTime = 0, waitDisposeTime = 0, startDownTime = 0;
  BigInteger RewardRand;
  nrbf::ArrayRef<bool> frist;
};
struct CustomerFlowSave {
  int32_t lv = 0, curAddSpeedId = 0;
  float downTime = 0;
};
// Holds one chapter's whole state, mostly through references to separate records. FullSave creates
// each list and dictionary before adding to it, an order that must be kept because the members
// start without a container.
struct ChapterData {
  int32_t mallStar = 0, eventRend_Star = 0;
  BigInteger gold;
  int32_t moodValue = 0;
  nrbf::ListRef<nrbf::Ref<ClassRoomSave>> classRoomSave;
  nrbf::Ref<TStageSave> T_StageSave;
  nrbf::ListRef<nrbf::Ref<LiveRoomSave>> LiveRoomSaveList;
  nrbf::Ref<PhotoStudioSave> photoStudioSave;
  nrbf::ListRef<int32_t> unlockBackup;
  nrbf::Ref<ToiletSave> toiletSave;
  // The member has the same name as its type, so the type is written with its namespace.
  // Unqualified, the name would mean the type here and the member afterwards, which C++ does not
  // allow within one class.
  nrbf::Ref<save::VendingMachineSave> VendingMachineSave;
  nrbf::Ref<OfflineRevenueSave> OfflineSave;
  DateTime LastWishTime;
  nrbf::Ref<SpecialEventSave> specialEventSave;
  // Keyed by the enum itself, not by an integer as the other dictionaries are, so this one also
  // exercises enum keys.
  nrbf::Ref<OrderedMap<TouchAdType, nrbf::Ref<TouchAdSave>>> touchAdSave;
  nrbf::Ref<ParkingSave> parkingSave;
  nrbf::ListRef<nrbf::Ref<EvaluationSave>> EvaluationSaveList;
  nrbf::Ref<CustomerFlowSave> CustomerFlowLv;
  nrbf::Ref<TaskDataSave> taskSave;
  int32_t VIP_Num = 0, VIP_lv = 0;
  nrbf::Ref<OrderedMap<int32_t, nrbf::Ref<CashCheckSave>>> CashCheckSaveList;
  nrbf::Ref<OrderedMap<int32_t, nrbf::Ref<PromoteSave>>> PromoteSaveList;
  nrbf::ListRef<nrbf::Ref<SceneMonsterEvent>> monsterEventList;
};
struct FountainSave {
  RoomState roomState{};
  int32_t level = 0;
  DateTime LastFountainTime;
  int32_t capaityJewel = 0;
};
struct CardData {
  int32_t ID = 0, Exp = 0, Lv = 0, star = 0, starLv = 0, fashionValue = 0, value1 = 0, value2 = 0, value3 = 0,
          value4 = 0;
};
struct ModuleRequest {
  // An optional string can tell an absent value from an empty one, which a plain std::string could
  // not.
  std::optional<std::string> gameVersion;
  bool forceClearData = false, loadFromCloud = false;
  int32_t curChapterID = 0;
};
struct StoreDataSave {
  bool buyAdsFree = false, buyAdministrator = false, buyDirector = false;
  nrbf::ArrayRef<bool> gift, jewel_Frist;
  DateTime DoubleIncomeTime;
  int32_t DoubleIncome_Count = 0;
  float DoubleIncome_DownTime = 0;
  bool isReceive = false;
  float maxTime = 0;
};
struct RobotData {
  int32_t TowerLayer = 0;
  std::optional<std::string> name;
  int32_t value1 = 0, value2 = 0, value3 = 0, value4 = 0, avatarID = 0;
};
// The root of the object graph: the benchmarks pass this type to the serialiser, and everything
// else is reached through its members.
struct PlayerData {
  nrbf::Ref<ModuleRequest> moduleRequest;
  int32_t playerGameLanguageID = 0, curChapter = 0;
  nrbf::Ref<OrderedMap<int32_t, nrbf::Ref<ChapterData>>> chapterData;
  bool IsReview = false;
  int64_t Jewel = 0;
  nrbf::Ref<FountainSave> fountainSave;
  bool DialogueDisplay = false, GoogleEvaluate = false;
  DateTime PenQuanDataTime, DailyGiftPack;
  nrbf::Ref<OrderedMap<int32_t, bool>> gameGuideRate;
  int32_t CurGameGuide = 0;
  nrbf::ArrayRef<int32_t> playAdsNum;
  DateTime playGameDay;
  int32_t playGameTime = 0;
  nrbf::Ref<OrderedMap<int32_t, nrbf::Ref<CardData>>> CardDataDic;
  int32_t fashionFruit = 0;
  nrbf::ListRef<nrbf::Ref<RobotData>> RobotDataList;
  nrbf::Ref<StoreDataSave> storeDataSave;
};

}  // namespace save

// Specialises the schema template for one record, pairing its serialised name with a tuple of its
// fields. The alias T has to keep this name because F expands to &T::member inside the struct. As
// a specialisation of a template in engine::nrbf, it must be used at global scope, outside
// namespace save.
#define SCHEMA(Type, Name, ...)                                    \
  template <>                                                      \
  struct engine::nrbf::Schema<save::Type> {                        \
    using T = save::Type;                                          \
    static constexpr std::string_view kName = Name;                \
    static constexpr auto kMembers = std::make_tuple(__VA_ARGS__); \
  };
// Takes the field's name from the member's own spelling: F(lv) becomes Field("lv", &T::lv).
// Renaming a struct member therefore renames the serialised field too.
#define F(m) Field(#m, &T::m)
// The name is the bare identifier, so RoomState gives "RoomState" without the "Tovik." prefix that
// most record schemas spell out.
#define ENUM(Type)                                   \
  template <>                                        \
  struct engine::nrbf::EnumSchema<save::Type> {      \
    static constexpr std::string_view kName = #Type; \
  };

// These specialisations must come before any code that would instantiate the general templates for
// the same types, so they stand ahead of FullSave and the benchmarks. A member added to a struct
// is not part of its schema until it is also listed here.
ENUM(RoomState)
ENUM(EventState)
ENUM(TouchAdType)
SCHEMA(WorkerSave, "Tovik.WorkerSave", F(id), F(lv))
SCHEMA(ClassRoomSave, "Tovik.ClassRoomSave", F(id), F(roomLevel), F(worker), F(upRoomGold), F(curRoomEarning),
       F(TimeLevel), F(curTime), F(maxTimeLev), F(UpTimeGold), F(skillId), F(upTimeAddStar), F(CurSitCount),
       F(successRate), F(succNum))
SCHEMA(LiveRoomSave, "Tovik.LiveRoomSave", F(id), F(Level), F(curTime), F(curEarning), F(upTimeGold))
SCHEMA(CashCheckSave, "Tovik.CashCheckSave", F(id), F(index), F(time), F(lv), F(curRoomEarning), F(UpNeedGold))
SCHEMA(TouchAdSave, "Tovik.TouchAdSave", F(touchAdType), F(touchAdState), F(surplusConsumersCount), F(upSpeedDownTime),
       F(OverDownTime), F(StartTime), F(OverTime), F(RevenuePerMin), F(RevenuePer), F(isPause), F(AddRevenue_f),
       F(frist), F(frist_use))
SCHEMA(SceneMonsterEvent, "Tovik.SceneMonsterEvent", F(eventState), F(monsterID), F(RewardType), F(Reward),
       F(Reward_new), F(posIndex), F(cambatCapacity), F(isDeath), F(isShow), F(count), F(isFirst), F(over),
       F(startDownTime))
SCHEMA(EvaluationSave, "Tovik.EvaluationSave", F(id), F(ContentIndex), F(roleId), F(goodReview), F(roomId))
SCHEMA(TaskDataSave, "Tovik.TaskDataSave", F(id), F(taskTypeId), F(state), F(completionNum), F(taskTime))
SCHEMA(PhotoStudioSave, "Tovik.PhotoStudioSave", F(id), F(roomLevel), F(upRoomGold), F(curRoomEarning), F(TimeLevel),
       F(curTime), F(UpTimeGold), F(CurSitCount), F(successRate))
SCHEMA(ToiletSave, "Tovik.ToiletSave", F(id), F(Level), F(curTime), F(moodValue), F(curRoomEarning))
SCHEMA(TStageSave, "Tovik.TStageSave", F(id), F(roomLevel), F(curIncome), F(timeLv), F(curTime), F(VipNumLv),
       F(succRate))
SCHEMA(VendingMachineSave, "Tovik.VendingMachineSave", F(ShopIncome), F(Level), F(isUnlock), F(incomeDownTime),
       F(ShopSavedIncome))
SCHEMA(PromoteSave, "Tovik.PromoteSave", F(id), F(time), F(lv), F(timelv), F(peoplelv), F(exp), F(revenue))
SCHEMA(ParkingSave, "Tovik.ParkingSave", F(Lv1F), F(parkingSpacNum_1F), F(parkingSpacNum_2F), F(adsLv), F(ganZiCD))
SCHEMA(OfflineRevenueSave, "Tovik.OfflineRevenueSave", F(LastOfflineTime))
SCHEMA(SpecialEventSave, "Tovik.SpecialEventSave", F(eventState), F(eventType), F(eventIndex), F(DisposeDownTime),
       F(waitDisposeTime), F(startDownTime), F(RewardRand), F(frist))
SCHEMA(CustomerFlowSave, "Tovik.CustomerFlowSave", F(lv), F(curAddSpeedId), F(downTime))
SCHEMA(StoreDataSave, "Tovik.StoreDataSave", F(buyAdsFree), F(buyAdministrator), F(buyDirector), F(gift),
       F(jewel_Frist), F(DoubleIncomeTime), F(DoubleIncome_Count), F(DoubleIncome_DownTime), F(isReceive), F(maxTime))
SCHEMA(RobotData, "Tovik.RobotData", F(TowerLayer), F(name), F(value1), F(value2), F(value3), F(value4), F(avatarID))
SCHEMA(ChapterData, "Tovik.ChapterData", F(mallStar), F(eventRend_Star), F(gold), F(moodValue), F(classRoomSave),
       F(T_StageSave), F(LiveRoomSaveList), F(photoStudioSave), F(unlockBackup), F(toiletSave), F(VendingMachineSave),
       F(OfflineSave), F(LastWishTime), F(specialEventSave), F(touchAdSave), F(parkingSave), F(EvaluationSaveList),
       F(CustomerFlowLv), F(taskSave), F(VIP_Num), F(VIP_lv), F(CashCheckSaveList), F(PromoteSaveList),
       F(monsterEventList))
SCHEMA(FountainSave, "Tovik.FountainSave", F(roomState), F(level), F(LastFountainTime), F(capaityJewel))
SCHEMA(CardData, "Tovik.CardData", F(ID), F(Exp), F(Lv), F(star), F(starLv), F(fashionValue), F(value1), F(value2),
       F(value3), F(value4))
SCHEMA(ModuleRequest, "ModuleRequest", F(gameVersion), F(forceClearData), F(loadFromCloud), F(curChapterID))
SCHEMA(PlayerData, "Tovik.PlayerData", F(moduleRequest), F(playerGameLanguageID), F(curChapter), F(chapterData),
       F(IsReview), F(Jewel), F(fountainSave), F(DialogueDisplay), F(GoogleEvaluate), F(PenQuanDataTime),
       F(DailyGiftPack), F(gameGuideRate), F(CurGameGuide), F(playAdsNum), F(playGameDay), F(playGameTime),
       F(CardDataDic), F(fashionFruit), F(RobotDataList), F(storeDataSave))

namespace {

// Joins a seven-digit head to 27 fixed digits, giving a 34-digit number far beyond 64 bits. Seed 0
// gives 1000003 followed by the tail, and seed 1 gives 1000004 followed by it. The small seeds
// used here keep the length constant, so the seed varies the value and not its size. The parse
// result is dereferenced directly because the text consists of digits only.
BigInteger Gold(int seed) { return *BigInteger::Parse(std::to_string(1000003 + seed) + "123456789012345678901234567"); }

// Builds the same graph on every call, with no clock or random input, so the benchmarks work on
// equal data. Each record and array is allocated separately and no two fields share one, so the
// object count reflects the full set of records.
save::PlayerData FullSave() {
  using namespace save;
  // A fixed tick count, not the current time, keeps the data the same from run to run.
  const DateTime now(638500000000000000, engine::DateTimeKind::Local);
  PlayerData p;
  // By position: game version, the two false flags, then chapter 2, which agrees with curChapter
  // below.
  p.moduleRequest = std::make_shared<ModuleRequest>(ModuleRequest{"1.2.3", false, false, 2});
  p.curChapter = 2;
  p.Jewel = 123456789;
  p.fountainSave = std::make_shared<FountainSave>(FountainSave{RoomState::_open, 5, now, 300});
  p.PenQuanDataTime = p.DailyGiftPack = p.playGameDay = now;
  p.gameGuideRate = std::make_shared<OrderedMap<int32_t, bool>>();
  // Gives keys 100 to 139 with alternating values: 100 is true, 101 is false.
  for (int g = 0; g < 40; ++g) p.gameGuideRate->InsertOrAssign(100 + g, g % 2 == 0);
  p.playAdsNum = std::make_shared<nrbf::Array<int32_t>>(nrbf::Array<int32_t>{1, 2, 3, 4});
  p.CardDataDic = std::make_shared<OrderedMap<int32_t, nrbf::Ref<CardData>>>();
  // The key repeats the card's ID, from 1 to 30, while Exp runs from 0 to 29.
  for (int c = 0; c < 30; ++c)
    p.CardDataDic->InsertOrAssign(c + 1, std::make_shared<CardData>(CardData{c + 1, c, 3, 1, 2, 0, 10, 20, 30, 40}));
  p.RobotDataList = std::make_shared<nrbf::List<nrbf::Ref<RobotData>>>();
  // Twenty robots, "robot 0" to "robot 19". The avatar number wraps after 5, so robot 7 has avatar
  // 1.
  for (int r = 0; r < 20; ++r)
    p.RobotDataList->push_back(
        std::make_shared<RobotData>(RobotData{r, "robot " + std::to_string(r), 1, 2, 3, 4, r % 6}));
  p.storeDataSave = std::make_shared<StoreDataSave>();
  p.storeDataSave->gift = std::make_shared<nrbf::Array<bool>>(12, false);
  p.storeDataSave->jewel_Frist = std::make_shared<nrbf::Array<bool>>(5, true);
  p.storeDataSave->DoubleIncomeTime = now;
  p.chapterData = std::make_shared<OrderedMap<int32_t, nrbf::Ref<ChapterData>>>();
  // Keys are 1 and 2, matching the current chapter set above. Only the chapter's gold depends on
  // the loop variable; the rest is built alike, so the second chapter doubles the load without
  // changing its shape.
  for (int chapter = 1; chapter <= 2; ++chapter) {
    auto ch = std::make_shared<ChapterData>();
    ch->mallStar = 900;
    ch->gold = Gold(chapter);
    ch->classRoomSave = std::make_shared<nrbf::List<nrbf::Ref<ClassRoomSave>>>();
    // Room ids run from 1 to 24. The three amounts use successive seeds, so the first room gets
    // Gold(0), Gold(1) and Gold(2), and the next one starts at Gold(1).
    for (int r = 0; r < 24; ++r) {
      auto room = std::make_shared<ClassRoomSave>();
      room->id = r + 1;
      room->roomLevel = 100;
      room->worker = std::make_shared<WorkerSave>(WorkerSave{r + 1, 5});
      room->upRoomGold = Gold(r);
      room->curRoomEarning = Gold(r + 1);
      room->UpTimeGold = Gold(r + 2);
      room->skillId = std::make_shared<nrbf::Array<int32_t>>(nrbf::Array<int32_t>{1, 2, 3, -1, -1});
      room->upTimeAddStar = std::make_shared<nrbf::Array<bool>>(nrbf::Array<bool>{true, true, false, false});
      ch->classRoomSave->push_back(room);
    }
    ch->LiveRoomSaveList = std::make_shared<nrbf::List<nrbf::Ref<LiveRoomSave>>>();
    for (int r = 0; r < 8; ++r)
      ch->LiveRoomSaveList->push_back(std::make_shared<LiveRoomSave>(LiveRoomSave{
          // By position: id, ten levels, current time, then the earning and the upgrade price. The
          // last room, r = 7, has id 8 and the amounts Gold(7) and Gold(14).
          r + 1, std::make_shared<nrbf::Array<int32_t>>(nrbf::Array<int32_t>{4, 9, 1, 1, 1, 1, 1, 1, 1, 1}), 3.5f,
          Gold(r), Gold(r + 7)}));
    ch->unlockBackup = std::make_shared<nrbf::List<int32_t>>(nrbf::List<int32_t>{3, 4});
    ch->LastWishTime = now;
    ch->touchAdSave = std::make_shared<OrderedMap<TouchAdType, nrbf::Ref<TouchAdSave>>>();
    // The type is stored twice, as the dictionary key and inside the record, and the two must
    // agree.
    for (TouchAdType t : {TouchAdType::T_Reward, TouchAdType::T_AddCustomer, TouchAdType::T_Celebration}) {
      auto ad = std::make_shared<TouchAdSave>();
      ad->touchAdType = t;
      ad->StartTime = now;
      // A scoped enum does not convert to int implicitly, hence the cast; the seeds are 0, 1 and
      // 2.
      ad->RevenuePer = Gold(static_cast<int>(t));
      ch->touchAdSave->InsertOrAssign(t, ad);
    }
    ch->EvaluationSaveList = std::make_shared<nrbf::List<nrbf::Ref<EvaluationSave>>>();
    // The remainders spread the reviews over several ids, texts and rooms. For the last one, e =
    // 50, the record is id 1, content 3, role 50, a good review, room 2.
    for (int e = 0; e < 51; ++e)
      ch->EvaluationSaveList->push_back(
          std::make_shared<EvaluationSave>(EvaluationSave{e % 7, 1 + e % 3, e, true, e % 24}));
    ch->taskSave = std::make_shared<TaskDataSave>(TaskDataSave{40, 4, 0, Gold(3), 12.0f});
    ch->CashCheckSaveList = std::make_shared<OrderedMap<int32_t, nrbf::Ref<CashCheckSave>>>();
    // Here the key equals the record's index, 0 to 3, and not its id, which is 1 in all four.
    for (int c = 0; c < 4; ++c)
      ch->CashCheckSaveList->InsertOrAssign(
          c, std::make_shared<CashCheckSave>(CashCheckSave{1, c, 2.0f, 30, Gold(c), Gold(c + 1)}));
    ch->monsterEventList = std::make_shared<nrbf::List<nrbf::Ref<SceneMonsterEvent>>>();
    for (int m = 0; m < 6; ++m) {
      auto ev = std::make_shared<SceneMonsterEvent>();
      ev->monsterID = m + 1;
      ev->Reward_new = Gold(m);
      ch->monsterEventList->push_back(ev);
    }
    // Returns a new array on each call, so the toilet and the vending machine below each own their
    // levels instead of pointing at a common one.
    auto tenLevels = [] {
      return std::make_shared<nrbf::Array<int32_t>>(nrbf::Array<int32_t>{3, 2, 1, 1, 1, 1, 1, 1, 1, 1});
    };
    // By position: id 1, room level 20, income, time level 10, current time 4, VIP level 3,
    // success rate 80.
    ch->T_StageSave = std::make_shared<TStageSave>(TStageSave{1, 20, Gold(9), 10, 4.0f, 3, 80});
    ch->photoStudioSave =
        std::make_shared<PhotoStudioSave>(PhotoStudioSave{1, 30, Gold(1), Gold(2), 5, 3.0f, Gold(3), 4, 90.0f});
    ch->toiletSave = std::make_shared<ToiletSave>(ToiletSave{1, tenLevels(), 2.5f, 3, Gold(4)});
    ch->VendingMachineSave =
        std::make_shared<VendingMachineSave>(VendingMachineSave{Gold(5), tenLevels(), true, 1.0f, Gold(6)});
    ch->PromoteSaveList = std::make_shared<OrderedMap<int32_t, nrbf::Ref<PromoteSave>>>();
    for (int k = 1; k <= 2; ++k)
      ch->PromoteSaveList->InsertOrAssign(k, std::make_shared<PromoteSave>(PromoteSave{k, 2.0f, 9, 9, 3, 5, Gold(k)}));
    ch->parkingSave = std::make_shared<ParkingSave>(ParkingSave{5, 20, 30, 3, 10.0f});
    ch->OfflineSave = std::make_shared<OfflineRevenueSave>(OfflineRevenueSave{now});
    // The amount of -1 is the only negative big integer in the save, so this record covers the
    // sign. The plain zeros may initialise float members because constant integers that fit
    // exactly do not count as narrowing.
    ch->specialEventSave = std::make_shared<SpecialEventSave>(
        SpecialEventSave{EventState::ES_Over, 0, 0, 0, 0, 0, BigInteger(-1),
                         std::make_shared<nrbf::Array<bool>>(nrbf::Array<bool>{true, true})});
    ch->CustomerFlowLv = std::make_shared<CustomerFlowSave>(CustomerFlowSave{12, -1, 0});
    p.chapterData->InsertOrAssign(chapter, ch);
  }
  return p;
}

// Measures a save that starts from nothing: each iteration creates its output vector and frees it
// again, and both are in the measured time. The model is built once, before the loop, and is not.
void Serialise(benchmark::State& state) {
  save::PlayerData p = FullSave();
  size_t bytes = 0;
  for (auto _ : state) {
    std::vector<uint8_t> out = nrbf::Serialize(p);
    // Keeps the size for the counter after the loop, since the vector itself is gone by then. The
    // model does not change, so the last size stands for them all.
    bytes = out.size();
    // Marks the result as used, so that the compiler cannot drop work whose output nobody reads.
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(Serialise)->Unit(benchmark::kMicrosecond);

// The timed saves' way: one writer kept from save to save.
void SerialiseKept(benchmark::State& state) {
  save::PlayerData p = FullSave();
  nrbf::StreamWriter w;
  // One save before the measurement lets the writer's buffers grow to their working size. Without
  // it, that first growth would be charged to the measured saves.
  nrbf::SerializeInto(w, p);
  // Must be read after the warm-up save and directly before the loop; read earlier, it would
  // include building the model and growing the buffers.
  const size_t before = g_allocations.load(std::memory_order_relaxed);
  for (auto _ : state) {
    nrbf::SerializeInto(w, p);
    benchmark::DoNotOptimize(w.out.bytes().data());
  }
  // Read once after many saves yet reported as the size of one, which relies on SerializeInto
  // starting the output afresh on each call.
  state.counters["bytes"] = static_cast<double>(w.out.size());
  // An average over the loop: 3000 allocations in 1000 iterations would show as 3. The iteration
  // count is final only once the loop has ended.
  state.counters["allocs_per_save"] = static_cast<double>(g_allocations.load(std::memory_order_relaxed) - before) /
                                      static_cast<double>(state.iterations());
}
BENCHMARK(SerialiseKept)->Unit(benchmark::kMicrosecond);

// Reads the same bytes back in each iteration. The result is destroyed at the end of the loop
// body, so the time covers freeing the object graph as well as building it.
void Deserialise(benchmark::State& state) {
  const std::vector<uint8_t> bytes = nrbf::Serialize(FullSave());
  // Parsed once outside the loop, only to learn how many objects the stream holds; it is the
  // divisor for the allocation figure.
  const size_t records = nrbf::Document::Parse(bytes).objects.size();
  size_t allocations = 0;
  for (auto _ : state) {
    // The two readings enclose just the Deserialize call. Unlike SerialiseKept, which averages
    // over its loop, this keeps the count of the last iteration alone, as each pass overwrites the
    // one before.
    size_t before = g_allocations.load(std::memory_order_relaxed);
    auto r = nrbf::Deserialize<save::PlayerData>(bytes);
    allocations = g_allocations.load(std::memory_order_relaxed) - before;
    // A failed read marks the benchmark as an error with the reader's own message, so that its
    // time is not taken for a valid result.
    if (!r) state.SkipWithError(r.error.c_str());
    benchmark::DoNotOptimize(r.value.get());
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
  state.counters["records"] = static_cast<double>(records);
  // For example, 900 allocations for 600 records gives 1.5. Dividing by the records keeps the
  // figure comparable if the model grows.
  state.counters["allocs_per_record"] = static_cast<double>(allocations) / static_cast<double>(records);
}
BENCHMARK(Deserialise)->Unit(benchmark::kMicrosecond);

}  // namespace

// Defines main, so it has to stand outside the unnamed namespace. Each of the benchmark sources
// has its own, and they must be linked as separate programs.
BENCHMARK_MAIN();
