/*
 * Keeps the saved records of a chapter's photo studio, toilets, runway, vending machines,
 * counters, promote lanes, car park and VIP figures, and works out the values that depend on their
 * levels. Calls for one chapter look it up and work on shared references, so a change made through
 * a returned record lands in the saved data. Upgrades raise a stored level first and refresh the
 * dependent fields afterwards, because the formulas read the level back from the record. The photo
 * studio, toilets, runway and vending machines must be unlocked before they can be upgraded, while
 * the car park and counter 0 appear on first access. The upgrade methods neither check nor take
 * gold themselves.
 */
#include <algorithm>
#include <memory>
#include <string>

#include "engine/base/Log.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "playerdata/PlayerDataMgrDetail.hpp"
#include "playerdata/RoomRules.hpp"
#include "tables/gen/CashCheckBasic.hpp"
#include "tables/gen/ParkingLot1F.hpp"
#include "tables/gen/ParkingLot2F.hpp"
#include "tables/gen/PhotoStudio.hpp"
#include "tables/gen/PhotoStudioStage.hpp"
#include "tables/gen/PhotoStudioTime.hpp"
#include "tables/gen/TStageUp.hpp"
#include "tables/gen/ToiletsBasic.hpp"
#include "tables/gen/ToiletsUp.hpp"

namespace Tovik {

namespace {

using engine::BigInteger;

// Takes the field by reference so that a dictionary created here is stored in the chapter. The
// returned pointer shares that same map, so inserting through it changes the save.
template <class K, class V>
SaveDict<K, V> DictOf(SaveDict<K, V>& field) {
  if (!field) field = std::make_shared<engine::OrderedMap<K, V>>();
  return field;
}

}  // namespace

// ---------------------------------------------------------------- photo studio

SaveRef<PhotoStudioSave> PlayerDataMgr::GetPhotoStudioData(int chapter) {
  SaveRef<ChapterData> c = GetChapterData(chapter);
  return c ? c->photoStudioSave : nullptr;
}

// Building twice is refused with a log entry, because a new record would replace the levels
// already reached.
void PlayerDataMgr::UnlockPhotoStudioSave(int chapter) {
  SaveRef<ChapterData> c = GetChapterData(chapter);
  if (!c) return;
  if (c->photoStudioSave) {
    engine::Log::Error("当前已有照相馆");
    return;
  }
  c->photoStudioSave = std::make_shared<PhotoStudioSave>(1);
}

void PlayerDataMgr::UpPhotoStudioLevel(int chapter) {
  SaveRef<PhotoStudioSave> studio = GetPhotoStudioData(chapter);
  if (!studio) {
    engine::Log::Error("当前照相馆不存在");
    return;
  }
  // The level has to rise before the recalculation, since ComputPhotoStudio derives the earning,
  // success rate and next price from the stored level.
  rooms::Raise(studio->roomLevel);
  ComputPhotoStudio(*studio);
}

// The shop rooms' rule throughout, the level price included, so the price
// shown after a level-up is the one the chapter-load repair gives as well.
void PlayerDataMgr::ComputPhotoStudio(PhotoStudioSave& roomSave) {
  // The results are rebuilt from the table and the level and never added to the old values, so
  // running this twice on one record gives the same figures.
  const int L = rooms::LoopLevel(roomSave.roomLevel);
  const PhotoStudio_PropertyBase& basic = PhotoStudio_DataGetter::GetDataByID(1);
  auto stage = [](int s) -> const PhotoStudioStage_PropertyBase& {
    return PhotoStudioStage_DataGetter::GetDataBySameID(1, s);
  };

  BigInteger earning = basic.BasicTuition;
  // Ten levels share one stage row, and level 1 earns just the basic tuition. At L = 12, levels 2
  // to 10 add stage 0's increase nine times, and levels 11 and 12 add stage 1's increase twice.
  for (int i = 2; i <= L; ++i) earning += stage((i - 1) / 10).IncreaseTuition;
  // A completed block of ten levels adds a one-off bonus from its own stage. L = 9 adds none, L =
  // 12 adds stage 0's, and L = 20 adds those of stages 0 and 1.
  for (int k = 1; k <= L / 10; ++k) earning += stage(k - 1).PromoteTuition;
  roomSave.curRoomEarning = earning;

  roomSave.successRate = static_cast<float>(stage(rooms::StageOf(L)).StudySucRate);

  // The step onto a multiple of ten has its own price, which replaces the running sum. At L = 9 it
  // is ProteShopCost of stage 1, and at L = 19 that of stage 2. The bound of 98 keeps L = 99 out
  // of this branch, so it is priced by the sum below.
  if (L >= 2 && L <= 98 && (L + 1) % 10 == 0) {
    roomSave.upRoomGold = stage((L + 1) / 10).ProteShopCost;
  } else {
    BigInteger price = basic.BasicCost;
    for (int j = 2; j <= L; ++j) price += stage(rooms::StageOf(j)).IncreaseCost;
    roomSave.upRoomGold = price;
  }
}

void PlayerDataMgr::UpPhotoStudioSit(int chapter) {
  SaveRef<PhotoStudioSave> studio = GetPhotoStudioData(chapter);
  if (!studio) {
    engine::Log::Error("当前照相馆不存在");
    return;
  }
  rooms::Raise(studio->CurSitCount);
}

void PlayerDataMgr::UpPhotoStudioTime(int chapter) {
  SaveRef<PhotoStudioSave> studio = GetPhotoStudioData(chapter);
  if (!studio) {
    engine::Log::Error("当前升级的照相馆不存在");
    return;
  }
  // At the table's highest time level the call ends without a log entry, leaving the time and its
  // price as they were.
  if (studio->TimeLevel >= PhotoStudioTime_DataGetter::GetDataByIndex(0).maxTimeLev) return;
  rooms::Raise(studio->TimeLevel);
  PhotoStudioTime(*studio);
}

// Derives the time and the price of the next time upgrade from TimeLevel, so it has to run after
// that level changes.
void PlayerDataMgr::PhotoStudioTime(PhotoStudioSave& roomSave) {
  const PhotoStudioTime_PropertyBase& tm = PhotoStudioTime_DataGetter::GetDataByID(1);
  const float n = rooms::StepsAbove1(roomSave.TimeLevel);
  float t = tm.StudyTime - tm.ReduceTime * n;
  // The limit is a floor for the time. With a StudyTime of 10, a ReduceTime of 2 and a LimitTime
  // of 5, three steps would give 4, and 5 is stored.
  if (t < tm.LimitTime) t = tm.LimitTime;
  roomSave.curTime = t;
  // The price grows in two ways at once: a flat increase per step, then a factor on the total.
  // With a basic cost of 100, an increase of 20 and a rate of 0.5, two steps give (100 + 40) * 2 =
  // 280.
  roomSave.UpTimeGold = GlobalFunction::Multiplication(
      tm.BasicStudyCost + GlobalFunction::Multiplication(tm.Increase, n), tm.IncreaseRate * n + 1.0f);
}

// ---------------------------------------------------------------- toilets

SaveRef<ToiletSave> PlayerDataMgr::GetWcData(int chapter) {
  SaveRef<ChapterData> c = GetChapterData(chapter);
  return c ? c->toiletSave : nullptr;
}

// The stall and build stars are granted here, once per build; the
// construction sign adds only the toilets' other star amounts.
void PlayerDataMgr::UnlockWcSave(int chapter) {
  SaveRef<ChapterData> c = GetChapterData(chapter);
  if (!c) return;
  if (c->toiletSave) {
    engine::Log::Error("当前下标的厕所已存在");
    return;
  }
  c->toiletSave = std::make_shared<ToiletSave>(1);
  const ToiletsBasic_PropertyBase& row = ToiletsBasic_DataGetter::GetDataByIndex(0);
  SetMallStar(row.UnlockSitAddStart, -1);
  SetMallStar(row.UnlockRoomAddStart, -1);
}

// The slot decides what is recalculated: slot 1 drives the time, slots from 2 up drive earning and
// mood, and slot 0 just has its level raised.
void PlayerDataMgr::UpWcLevel(int sitIndex, int chapter) {
  SaveRef<ToiletSave> wc = GetWcData(chapter);
  if (!wc) {
    engine::Log::Error("没有这个厕所");
    return;
  }
  int32_t* slot = rooms::At(wc->Level, sitIndex);
  if (!slot) {
    engine::Log::Error("厕所升级项不存在" + std::to_string(sitIndex));
    return;
  }
  rooms::Raise(*slot);
  const ToiletsBasic_PropertyBase& basic = ToiletsBasic_DataGetter::GetDataByID(1);
  if (sitIndex == 1) {
    // Computed from the base time and the total number of steps, not from the previous curTime, so
    // rounding does not build up over upgrades.
    wc->curTime = basic.baseTime - basic.upLessenTime * rooms::StepsAbove1(*slot);
    return;
  }
  if (sitIndex < 2) return;

  const std::vector<ToiletsUp_PropertyBase>& rows = ToiletsUp_DataGetter::GetArray();
  // Both sums restart from the basic row and go over the item slots again, so raising one item
  // cannot count another one twice.
  BigInteger earning = basic.earning;
  int32_t mood = basic.moodValue;
  for (int k = 2; k <= 9; ++k) {
    const int32_t* level = rooms::At(wc->Level, k);
    // A slot that is absent from the saved list, or still at level 0, adds nothing to either sum.
    if (!level || *level <= 0) continue;
    // A saved level past the item's rows counts as its last row.
    const int count = rooms::SameIdCount(rows, &ToiletsUp_PropertyBase::id, k + 1);
    // Without this test an item that has no rows would ask for row -1 below.
    if (count == 0) continue;
    // Slot k reads the rows with id k + 1, and level 1 is row 0. With five rows, level 3 reads row
    // 2 and level 7 reads row 4, the last one.
    const ToiletsUp_PropertyBase& u = ToiletsUp_DataGetter::GetDataBySameID(k + 1, std::min(*level, count) - 1);
    earning += u.price;
    mood = detail::SaturatingAdd(mood, u.moodvalue);
  }
  wc->curRoomEarning = earning;
  wc->moodValue = mood;
}

// ---------------------------------------------------------------- runway show

SaveRef<TStageSave> PlayerDataMgr::GetTStageData(int chapter) {
  SaveRef<ChapterData> c = GetChapterData(chapter);
  return c ? c->T_StageSave : nullptr;
}

void PlayerDataMgr::UnlockTStageSave(int chapter) {
  SaveRef<ChapterData> c = GetChapterData(chapter);
  // An existing runway is kept silently, so repeating the unlock does not lose its levels.
  if (c && !c->T_StageSave) c->T_StageSave = std::make_shared<TStageSave>(0);
}

void PlayerDataMgr::UpTSttageLevel(int chapter) {
  SaveRef<TStageSave> stage = GetTStageData(chapter);
  if (!stage) {
    engine::Log::Error("没有T台");
    return;
  }
  rooms::Raise(stage->roomLevel);
  // Income is a running total: one upgrade adds one table step to the stored value. The level and
  // the value must therefore change together, since nothing here rebuilds the value from the
  // level.
  stage->curIncome += TStageUp_DataGetter::GetDataByIndex(0).incomeUp;
}

void PlayerDataMgr::UpTSttageLevel_Time(int chapter) {
  SaveRef<TStageSave> stage = GetTStageData(chapter);
  if (!stage) {
    engine::Log::Error("没有T台");
    return;
  }
  rooms::Raise(stage->timeLv);
  // As with the income, one step is applied to the stored time, so this line must run exactly once
  // per raised level.
  stage->curTime -= TStageUp_DataGetter::GetDataByIndex(0).timeUp;
}

void PlayerDataMgr::UpTSttageLevel_VIPNum(int chapter) {
  SaveRef<TStageSave> stage = GetTStageData(chapter);
  if (!stage) {
    engine::Log::Error("没有T台");
    return;
  }
  rooms::Raise(stage->VipNumLv);
  stage->succRate = detail::SaturatingAdd(stage->succRate, TStageUp_DataGetter::GetDataByIndex(0).upSuccessRate);
}

// ---------------------------------------------------------------- vending machines

SaveRef<::Tovik::VendingMachineSave> PlayerDataMgr::GetVendingMachineData(int chapterID) {
  SaveRef<ChapterData> c = GetChapterData(chapterID);
  return c ? c->VendingMachineSave : nullptr;
}

void PlayerDataMgr::UnlocVendingMachineSave(int chapter) {
  SaveRef<ChapterData> c = GetChapterData(chapter);
  if (!c) return;
  if (c->VendingMachineSave) {
    engine::Log::Error("当前下标的贩卖机已存在");
    return;
  }
  c->VendingMachineSave = std::make_shared<::Tovik::VendingMachineSave>(kNewRecord);
}

// Unlocking and upgrading a product are the same operation, a raise of the level in its slot. The
// machine's income is computed afterwards so that it takes in the new level.
void PlayerDataMgr::VendingPropUpAndUnlock(int index, int chapterID) {
  SaveRef<ChapterData> c = GetChapterData(chapterID);
  if (!c) return;
  SaveRef<::Tovik::VendingMachineSave> machines = c->VendingMachineSave;
  if (!machines) {
    engine::Log::Error("贩卖机不存在");
    return;
  }
  int32_t* level = rooms::At(machines->Level, index);
  if (!level) {
    engine::Log::Error("贩卖机商品不存在" + std::to_string(index));
    return;
  }
  rooms::Raise(*level);
  machines->ComputeShopIncome();
}

// ---------------------------------------------------------------- cash-check counters

namespace {

// Counter 0 comes with the chapter's first access, and with it its build star,
// set directly (no sound, no header refresh).
SaveDict<int32_t, SaveRef<CashCheckSave>> SeededCounters(ChapterData& chapter) {
  SaveDict<int32_t, SaveRef<CashCheckSave>> counters = DictOf(chapter.CashCheckSaveList);
  // Emptiness is the test for a first access. Once an entry is in, the dictionary is no longer
  // empty, so neither the counter nor its star can be added again by a later read.
  if (counters->empty()) {
    counters->InsertOrAssign(0, std::make_shared<CashCheckSave>(1, 0));
    chapter.mallStar = detail::SaturatingAdd(chapter.mallStar, CashCheckBasic_DataGetter::GetDataByID(1).unlockStar);
  }
  return counters;
}

}  // namespace

// This getter can change the save, as a first call for a chapter adds counter 0 and raises the
// chapter's stars.
SaveDict<int32_t, SaveRef<CashCheckSave>> PlayerDataMgr::GetAllCashCheck(int _chapterID) {
  SaveRef<ChapterData> c = GetChapterData(_chapterID);
  return c ? SeededCounters(*c) : nullptr;
}

SaveRef<CashCheckSave> PlayerDataMgr::GetCashCheckSave(int index, int _chapterID) {
  SaveDict<int32_t, SaveRef<CashCheckSave>> counters = GetAllCashCheck(_chapterID);
  if (!counters) return nullptr;
  const SaveRef<CashCheckSave>* found = counters->Find(index);
  return found ? *found : nullptr;
}

void PlayerDataMgr::UpCashCheckSave(int index, int _chapterID) {
  SaveRef<ChapterData> c = GetChapterData(_chapterID);
  // Looks in the stored dictionary directly, so an upgrade does not seed counter 0. A missing
  // chapter, dictionary or entry ends in the same error.
  const SaveRef<CashCheckSave>* found = c && c->CashCheckSaveList ? c->CashCheckSaveList->Find(index) : nullptr;
  if (!found || !*found) {
    engine::Log::Error("升级报名处错误");
    return;
  }
  rooms::Raise((*found)->lv);
  (*found)->CheckUpInfo();
}

void PlayerDataMgr::UnlockCashCheckSave(int id, int index, int _chapterID) {
  SaveRef<ChapterData> c = GetChapterData(_chapterID);
  if (!c) return;
  SaveDict<int32_t, SaveRef<CashCheckSave>> counters = DictOf(c->CashCheckSaveList);
  // A second build of one counter would reset its level.
  if (const SaveRef<CashCheckSave>* found = counters->Find(index); found && *found) {
    engine::Log::Error("当前下标的报名处已存在" + std::to_string(index));
    return;
  }
  counters->InsertOrAssign(index, std::make_shared<CashCheckSave>(id, index));
}

// ---------------------------------------------------------------- promote lanes

SaveDict<int32_t, SaveRef<PromoteSave>> PlayerDataMgr::GetAllPromoteSave(int _chapterID) {
  // An empty dictionary is stored when the chapter has none, and no lane is added to it.
  SaveRef<ChapterData> c = GetChapterData(_chapterID);
  return c ? DictOf(c->PromoteSaveList) : nullptr;
}

SaveRef<PromoteSave> PlayerDataMgr::GetPromoteSave(int id, int _chapterID) {
  SaveDict<int32_t, SaveRef<PromoteSave>> all = GetAllPromoteSave(_chapterID);
  const SaveRef<PromoteSave>* found = all ? all->Find(id) : nullptr;
  return found ? *found : nullptr;
}

void PlayerDataMgr::UnlockPromote(int id, int _chapterID) {
  SaveDict<int32_t, SaveRef<PromoteSave>> all = GetAllPromoteSave(_chapterID);
  if (!all) return;
  // An id whose entry is null counts as not unlocked and gets a fresh record, while an existing
  // lane is left alone.
  if (const SaveRef<PromoteSave>* found = all->Find(id); found && *found) return;
  all->InsertOrAssign(id, std::make_shared<PromoteSave>(id));
}

void PlayerDataMgr::UpPromoteSave_lv(int id, int _chapterID) {
  SaveRef<PromoteSave> save = GetPromoteSave(id, _chapterID);
  if (!save) {
    engine::Log::Error("升级进阶器错误");
    return;
  }
  rooms::Raise(save->lv);
  save->CheckUpInfo();
}

void PlayerDataMgr::UpPromoteSave_time(int id, int _chapterID) {
  SaveRef<PromoteSave> save = GetPromoteSave(id, _chapterID);
  if (!save) {
    engine::Log::Error("升级进阶器错误");
    return;
  }
  rooms::Raise(save->timelv);
  save->CheckUpInfo();
}

void PlayerDataMgr::UpPromoteSave_people(int id, int _chapterID) {
  SaveRef<PromoteSave> save = GetPromoteSave(id, _chapterID);
  if (!save) {
    engine::Log::Error("升级进阶器错误");
    return;
  }
  // Just the level changes here, whereas the other two lane upgrades also run CheckUpInfo.
  rooms::Raise(save->peoplelv);
}

// ---------------------------------------------------------------- car park

SaveRef<ParkingSave> PlayerDataMgr::GetParkingLotSave(int _chapterID) {
  SaveRef<ChapterData> c = GetChapterData(_chapterID);
  if (!c) return nullptr;
  // The car park needs no unlock call. The first access creates it, so even the space counts below
  // can add a record to the save.
  if (!c->parkingSave) c->parkingSave = std::make_shared<ParkingSave>(1);
  return c->parkingSave;
}

int PlayerDataMgr::GetAllParkingSpaceNum_1F(int _chapterID) {
  SaveRef<ParkingSave> park = GetParkingLotSave(_chapterID);
  return park ? park->parkingSpacNum_1F : 0;
}

int PlayerDataMgr::GetAllParkingSpaceNum_2F(int _chapterID) {
  SaveRef<ParkingSave> park = GetParkingLotSave(_chapterID);
  return park ? park->parkingSpacNum_2F : 0;
}

int PlayerDataMgr::GetAllParkingSpaceNum(int _chapterID) {
  SaveRef<ParkingSave> park = GetParkingLotSave(_chapterID);
  // The sum stops at the integer limit instead of overflowing, whatever counts a save holds.
  return park ? detail::SaturatingAdd(park->parkingSpacNum_1F, park->parkingSpacNum_2F) : 0;
}

// Row level - 1 holds the space counts of both floors, so this one upgrade sets the 2F count as
// well. With ten rows, level 3 reads row 2 and level 12 reads row 9. The task notice goes out
// after both counts are stored.
void PlayerDataMgr::UpParkingSpace_1F(int _chapterID) {
  SaveRef<ParkingSave> park = GetParkingLotSave(_chapterID);
  if (!park) return;
  rooms::Raise(park->Lv1F);
  // A level past the table keeps the last row's spaces rather than falling back to row 0's.
  const int rows = ParkingLot1F_DataGetter::GetArrayLenth();
  const ParkingLot1F_PropertyBase& row = ParkingLot1F_DataGetter::GetDataByIndex(rooms::Clamp(park->Lv1F, 1, rows) - 1);
  park->parkingSpacNum_1F = row.num1;
  park->parkingSpacNum_2F = row.num2;
  detail::Notify(&PlayerDataServices::TaskManager_AddCompletionNum, TaskType::parkingLot, BigInteger(0));
}

// Raises adsLv and takes ganZiCD from the matching row. The number of spaces on either floor is
// not touched.
void PlayerDataMgr::UpParkingSpace_2F(int _chapterID) {
  SaveRef<ParkingSave> park = GetParkingLotSave(_chapterID);
  if (!park) return;
  rooms::Raise(park->adsLv);
  const int rows = ParkingLot2F_DataGetter::GetArrayLenth();
  park->ganZiCD = ParkingLot2F_DataGetter::GetDataByIndex(rooms::Clamp(park->adsLv, 1, rows) - 1).CD;
}

// ---------------------------------------------------------------- VIP room

int PlayerDataMgr::GetVipLv(int chapter) {
  SaveRef<ChapterData> c = GetChapterData(chapter);
  return c ? c->VIP_lv : 0;
}

void PlayerDataMgr::UpVip(int chapter) {
  if (SaveRef<ChapterData> c = GetChapterData(chapter)) rooms::Raise(c->VIP_lv);
}

int PlayerDataMgr::GetVIPNum(int chapter) {
  SaveRef<ChapterData> c = GetChapterData(chapter);
  return c ? c->VIP_Num : 0;
}

// Takes no amount: the stored count is raised through the same helper as the levels.
void PlayerDataMgr::SetVIPNum(int chapter) {
  if (SaveRef<ChapterData> c = GetChapterData(chapter)) rooms::Raise(c->VIP_Num);
}

// Goes through the saved chapters directly, skipping null entries, and gives 0 when no player data
// is loaded.
int PlayerDataMgr::GetAllVIPNum() {
  int32_t sum = 0;
  if (!data || !data->chapterData) return 0;
  for (const auto& [id, chapter] : *data->chapterData)
    if (chapter) sum = detail::SaturatingAdd(sum, chapter->VIP_Num);
  return sum;
}

}  // namespace Tovik
