/*
 * Manages a chapter's shop rooms and live rooms, the income the mall earns from the shops, and the
 * queue of builds waiting to be unlocked. Rooms sit in lists where the position is the id minus
 * one, so unlocking appends strictly in order. Upgrades fetch a room by position, raise a level
 * and then recompute the earning, time or price stored in the record. Income is summed from those
 * stored values, or from a revenue callback that takes bonuses into account. The room counts and
 * that callback are installed from outside and shared by the whole process, so the counts must be
 * set before a room can be unlocked.
 */
#include <memory>
#include <string>
#include <utility>

#include "engine/base/Log.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "playerdata/RoomRules.hpp"
#include "tables/gen/AppConst_Property.hpp"
#include "tables/gen/ClassRoomBasic.hpp"
#include "tables/gen/ClassRoomSit.hpp"
#include "tables/gen/ClassRoomStage.hpp"
#include "tables/gen/ClassRoomTime.hpp"
#include "tables/gen/LiveRoomBase.hpp"
#include "tables/gen/LiveRoomServerTime.hpp"
#include "tables/gen/LiveRoom_DressItem.hpp"

namespace Tovik {

namespace {

using engine::BigInteger;
using rooms::LoopLevel;
using rooms::StageOf;

// Callbacks supplied from outside: views gives the number of rooms that exist, and shopRoomRevenue
// gives a shop's earning by its id.
struct RoomHooks {
  RoomLevelViews views;
  std::function<BigInteger(int)> shopRoomRevenue;
};

RoomHooks& Hooks() {
  static RoomHooks hooks;
  return hooks;
}

// A part of the hooks, copied before it runs so it may replace the hooks.
int Count(std::function<int()> RoomLevelViews::*part) {
  // The member pointer lets one helper serve both room counts. With no callback installed the
  // count is 0, which makes the unlock methods refuse any index.
  std::function<int()> fn = Hooks().views.*part;
  return fn ? fn() : 0;
}

// Null means either an index outside the list or an empty entry in it, so callers need one test
// for both.
template <class E>
SaveRef<E> AtIndex(const SaveList<SaveRef<E>>& list, int index) {
  if (!list || index < 0 || static_cast<size_t>(index) >= list->size()) return nullptr;
  return (*list)[static_cast<size_t>(index)];
}

void LogMissingShop(int index) { engine::Log::Error("当前升级的商店不存在" + std::to_string(index)); }

}  // namespace

void PlayerDataMgr::SetRoomLevelViews(RoomLevelViews views) { Hooks().views = std::move(views); }
// Returns a copy. To change one callback, take the copy, alter it and pass it back to
// SetRoomLevelViews.
RoomLevelViews PlayerDataMgr::GetRoomLevelViews() { return Hooks().views; }

void PlayerDataMgr::SetShopRoomRevenue(std::function<BigInteger(int classRoomID)> revenue) {
  Hooks().shopRoomRevenue = std::move(revenue);
}

// ---------------------------------------------------------------- shop rooms

void PlayerDataMgr::ComputUpRoomGold(ClassRoomSave& shopSave, int chapterID) {
  // Follows the same steps as the photo studio's calculation, but reads the stage rows of this
  // room's id. The fields are rebuilt from roomLevel, so it can be repeated without adding
  // anything twice.
  const int id = shopSave.id;
  const int L = LoopLevel(shopSave.roomLevel);
  const ClassRoomBasic_PropertyBase& basic = ClassRoomBasic_DataGetter::GetDataByID(id, chapterID);
  auto stage = [&](int s) -> const ClassRoomStage_PropertyBase& {
    return ClassRoomStage_DataGetter::GetDataBySameID(id, s, chapterID);
  };

  BigInteger earning = basic.BasicTuition;
  // At L = 21, levels 2 to 10 use stage 0, levels 11 to 20 use stage 1 and level 21 uses stage 2.
  // The next line then adds the bonuses of stages 0 and 1.
  for (int i = 2; i <= L; ++i) earning += stage((i - 1) / 10).IncreaseTuition;
  for (int k = 1; k <= L / 10; ++k) earning += stage(k - 1).PromoteTuition;
  shopSave.curRoomEarning = earning;

  shopSave.successRate = static_cast<float>(stage(StageOf(L)).StudySucRate);

  // True for L = 9, 19 and so on up to 89, where the next level completes a block of ten and has a
  // price of its own.
  if (L >= 2 && L <= 98 && (L + 1) % 10 == 0) {
    shopSave.upRoomGold = stage((L + 1) / 10).ProteShopCost;
  } else {
    BigInteger price = basic.BasicCost;
    for (int j = 2; j <= L; ++j) price += stage(StageOf(j)).IncreaseCost;
    shopSave.upRoomGold = price;
  }
}

// Sets three things from the time table: the highest useful time level, the current time and the
// price of the next step.
void PlayerDataMgr::CheckCurTime(ClassRoomSave& shopSave, int chapterID) {
  const ClassRoomTime_PropertyBase& tm = ClassRoomTime_DataGetter::GetDataByID(shopSave.id, chapterID);
  const float S = tm.StudyTime;
  const float R = tm.ReduceTime;
  const float Lim = tm.LimitTime;

  float v = S;
  int k = 0;
  // Counts the reductions up to the first one that passes the limit. With a time of 10, a step of
  // 2 and a limit of 5, the values run 8, 6, 4, so k ends at 3 and the highest level is 4. The
  // bound of 99 ends the loop when the step is 0 or too small to reach the limit.
  while (k < 99) {
    v -= R;
    ++k;
    if (v < Lim) break;
  }
  shopSave.maxTimeLev = k + 1;

  const int T = shopSave.TimeLevel;
  if (T <= 1) {
    shopSave.curTime = S;
  } else {
    float t = S;
    const int steps = LoopLevel(T) - 1;
    // Subtracts step by step, as the loop above does, so both meet the same float rounding and
    // agree on where the limit is passed. In the example above, level 4 would reach 4 and is held
    // at 5.
    for (int i = 0; i < steps; ++i) {
      t -= R;
      if (t < Lim) {
        t = Lim;
        break;
      }
    }
    shopSave.curTime = t;
  }

  const float n = rooms::StepsAbove1(T);
  // The flat increases are added to the basic cost first, and the growth factor is applied to that
  // sum, as for the photo studio.
  shopSave.UpTimeGold = GlobalFunction::Multiplication(
      tm.BasicStudyCost + GlobalFunction::Multiplication(tm.Increase, n), tm.IncreaseRate * n + 1.0f);
}

// A chapter without a list gets an empty one stored on first access, so callers can append to the
// result directly.
SaveList<SaveRef<ClassRoomSave>> PlayerDataMgr::GetAllClassRoomData(int chapter) {
  SaveRef<ChapterData> c = GetChapterData(chapter);
  if (!c) return nullptr;
  if (!c->classRoomSave) c->classRoomSave = std::make_shared<engine::nrbf::List<SaveRef<ClassRoomSave>>>();
  return c->classRoomSave;
}

SaveRef<ClassRoomSave> PlayerDataMgr::GetClassRoomData_toIndex(int index, int chapter) {
  return AtIndex(GetAllClassRoomData(chapter), index);
}

void PlayerDataMgr::UnlockClassRoomSave(int index, int chapter) {
  SaveList<SaveRef<ClassRoomSave>> list = GetAllClassRoomData(chapter);
  if (!list) return;
  if (index < 0 || index >= Count(&RoomLevelViews::ClassRoomLvMgr_allRoomLength)) {
    engine::Log::Error("当前解锁的建筑越界，下标为" + std::to_string(index));
    return;
  }
  // Together with the next test this leaves the list size as the one accepted index. With two
  // rooms present, index 1 already exists, index 3 would leave a gap, and index 2 is appended with
  // id 3.
  if (static_cast<size_t>(index) < list->size()) {
    engine::Log::Error("当前下标的商店已存在");
    return;
  }
  // A room past the next position would sit at the wrong index (index = id - 1).
  if (static_cast<size_t>(index) > list->size()) {
    engine::Log::Error("当前解锁的商店不是下一间，下标为" + std::to_string(index));
    return;
  }
  list->push_back(std::make_shared<ClassRoomSave>(index + 1));
  const ClassRoomBasic_PropertyBase& b = ClassRoomBasic_DataGetter::GetDataByID(index + 1);
  // The two star amounts are granted separately, so the star sound and the header update run once
  // for each.
  SetMallStar(b.UnlockRoomAddStart, -1);
  SetMallStar(b.UnlockSitAddStart, -1);
}

void PlayerDataMgr::UpClassRoomLevel(int index, int chapter) {
  SaveRef<ClassRoomSave> room = GetClassRoomData_toIndex(index, chapter);
  if (!room) return LogMissingShop(index);
  rooms::Raise(room->roomLevel);
  ComputUpRoomGold(*room);
}

void PlayerDataMgr::UnlockClassRoomSit(int index, int chapter) {
  SaveRef<ClassRoomSave> room = GetClassRoomData_toIndex(index, chapter);
  if (!room) return LogMissingShop(index);
  // The table's seat limit ends the call quietly, without a log entry.
  if (room->CurSitCount >= ClassRoomSit_DataGetter::GetDataByID(index + 1).MaxSitCount) return;
  rooms::Raise(room->CurSitCount);
}

void PlayerDataMgr::UpClassRoomTime(int index, int chapter) {
  SaveRef<ClassRoomSave> room = GetClassRoomData_toIndex(index, chapter);
  if (!room) return LogMissingShop(index);
  // The cap is the one CheckCurTime stored in the record, so changing how it counts steps also
  // changes how far a room can be upgraded.
  if (room->TimeLevel >= room->maxTimeLev) return;
  rooms::Raise(room->TimeLevel);
  CheckCurTime(*room);
}

// ---------------------------------------------------------------- mall income

namespace {

// Selects which earning enters the sum: the one saved in the room, or the one the revenue callback
// returns.
enum class Earning { Stored, WithBonuses };

BigInteger MallIncome(const SaveRef<ChapterData>& chapter, Earning kind, int fallback) {
  BigInteger sum(0);
  if (chapter && chapter->classRoomSave) {
    // Copied once before the loop, so a callback that replaces the hooks does not destroy the
    // function while it runs.
    std::function<BigInteger(int)> revenue = Hooks().shopRoomRevenue;
    for (const SaveRef<ClassRoomSave>& room : *chapter->classRoomSave) {
      if (!room) continue;
      // With no callback installed, the bonus variants fall back to the stored earning.
      const BigInteger e = kind == Earning::WithBonuses && revenue ? revenue(room->id) : room->curRoomEarning;
      // Turns one round of earning into income per minute. An earning of 100 with 4 seats and a
      // time of 30 seconds gives 400 * 2 = 800.
      sum += GlobalFunction::Multiplication(e * BigInteger(room->CurSitCount), 60.0f / room->curTime);
    }
  }
  const BigInteger result = GlobalFunction::Multiplication(sum, Const_DataGetter::Data().MallIncomeCoe);
  // A chapter that is missing, has no rooms or earns nothing yields the caller's fallback, so the
  // result is above zero for the fallbacks used below.
  return result <= BigInteger(0) ? BigInteger(fallback) : result;
}

}  // namespace

BigInteger PlayerDataMgr::GetShoppingMallRevenue(int chapterId) {
  return MallIncome(GetChapterData(chapterId), Earning::Stored, 1000);
}

BigInteger PlayerDataMgr::GetShoppingMallRevenue2(int chapterId) {
  return MallIncome(GetChapterData(chapterId), Earning::WithBonuses, 1000);
}

// Same sum as GetShoppingMallRevenue2; the two differ just in the fallback, 5000 here against 1000
// there.
BigInteger PlayerDataMgr::CalculatingTuitionBenefits(int chapterId) {
  return MallIncome(GetChapterData(chapterId), Earning::WithBonuses, 5000);
}

// ---------------------------------------------------------------- build queue

SaveList<int32_t> PlayerDataMgr::GetBackupUnlockID() {
  SaveRef<ChapterData> c = GetChapterData(-1);
  if (!c) return nullptr;
  if (!c->unlockBackup) c->unlockBackup = std::make_shared<engine::nrbf::List<int32_t>>();
  return c->unlockBackup;
}

// Ids are appended in order of arrival without a test for duplicates. CheckBackupUnlockID can be
// asked first.
void PlayerDataMgr::AddBackupUnlockID(int id) {
  if (SaveList<int32_t> list = GetBackupUnlockID()) list->push_back(id);
}

bool PlayerDataMgr::CheckBackupUnlockID(int id) {
  SaveList<int32_t> list = GetBackupUnlockID();
  if (!list || list->empty()) return false;
  for (int32_t queued : *list)
    if (queued == id) return true;
  return false;
}

// ---------------------------------------------------------------- live rooms

SaveList<SaveRef<LiveRoomSave>> PlayerDataMgr::GetAllLiveRoomData(int chapter) {
  SaveRef<ChapterData> c = GetChapterData(chapter);
  if (!c) return nullptr;
  if (!c->LiveRoomSaveList) c->LiveRoomSaveList = std::make_shared<engine::nrbf::List<SaveRef<LiveRoomSave>>>();
  return c->LiveRoomSaveList;
}

SaveRef<LiveRoomSave> PlayerDataMgr::GetLiveRoomData_toIndex(int index, int chapter) {
  return AtIndex(GetAllLiveRoomData(chapter), index);
}

// Applies the shop rooms' rules to live rooms: the index must lie below the installed room count
// and be the next free position.
void PlayerDataMgr::UnlockLiveRoomSave(int index, int chapter) {
  SaveList<SaveRef<LiveRoomSave>> list = GetAllLiveRoomData(chapter);
  if (!list) return;
  if (index < 0 || index >= Count(&RoomLevelViews::LiveRoomLvMgr_allRoomLength)) {
    engine::Log::Error("当前解锁的建筑越界，下标为" + std::to_string(index));
    return;
  }
  if (static_cast<size_t>(index) < list->size()) {
    engine::Log::Error("当前下标的宿舍已存在");
    return;
  }
  // A room past the next position would sit at the wrong index (index = id - 1).
  if (static_cast<size_t>(index) > list->size()) {
    engine::Log::Error("当前解锁的宿舍不是下一间，下标为" + std::to_string(index));
    return;
  }
  list->push_back(std::make_shared<LiveRoomSave>(index + 1));
  const LiveRoomBase_PropertyBase& b = LiveRoomBase_DataGetter::GetDataByID(index + 1);
  SetMallStar(b.UnlockAddStar, -1);
  SetMallStar(b.UnlockSitAddStar, -1);
}

void PlayerDataMgr::UpLiveRoomLevel(int roomIndex, int iconIndex, int chapter) {
  SaveRef<LiveRoomSave> room = GetLiveRoomData_toIndex(roomIndex, chapter);
  if (!room) return LogMissingShop(roomIndex);
  // Slot 1 is the time level, which has a cap and a price of its own, so it is handed over before
  // the general raise below.
  if (iconIndex == 1) return UpLiveRoomTime(roomIndex, -1);
  int32_t* slot = rooms::At(room->Level, iconIndex);
  if (!slot) {
    engine::Log::Error("宿舍升级项不存在" + std::to_string(iconIndex));
    return;
  }
  rooms::Raise(*slot);
  // Slots from 2 up hold the dress items that earn gold; slot 0 has no part in the earning, so
  // nothing is recomputed for it.
  if (iconIndex >= 2) ComputUpLiveRoomGold(*room);
}

void PlayerDataMgr::UpLiveRoomTime(int index, int chapter) {
  SaveRef<LiveRoomSave> room = GetLiveRoomData_toIndex(index, chapter);
  if (!room) return LogMissingShop(index);
  int32_t* level = rooms::At(room->Level, 1);
  if (!level) {
    engine::Log::Error("宿舍升级项不存在1");
    return;
  }
  // Both rows by position, as the live-room panel reads them.
  if (*level >= LiveRoomBase_DataGetter::GetDataByIndex(index).MaxSleepTime) return;
  // The level must rise first, since the time and the price below are computed from its new value.
  rooms::Raise(*level);
  const LiveRoomServerTime_PropertyBase& t = LiveRoomServerTime_DataGetter::GetDataByIndex(index);
  const float n = rooms::StepsAbove1(*level);
  // Counted from the base time on each call: with 20 seconds and a reduction of 2, three steps
  // give 14.
  room->curTime = t.ServerTime1 - t.ReduceTime1 * n;
  room->upTimeGold = GlobalFunction::Multiplication(t.BasicCost + GlobalFunction::Multiplication(t.Increase, n),
                                                    t.IncreaseRate * n + 1.0f);
}

// Rebuilds the room's earning from the basic tuition plus one table row for each dress item owned.
void PlayerDataMgr::ComputUpLiveRoomGold(LiveRoomSave& shopSave) {
  const LiveRoomBase_PropertyBase& base = LiveRoomBase_DataGetter::GetDataByID(shopSave.id);
  const std::vector<LiveRoom_DressItem_PropertyBase>& items = LiveRoom_DressItem_DataGetter::GetArray();
  BigInteger earning = base.BasicTuition;
  for (int k = 2; k <= 9; ++k) {
    const int32_t* level = rooms::At(shopSave.Level, k);
    // PropsId translates a slot into the item's id, and the item's rows share that id, one per
    // level. A slot missing from either list, or at level 0, earns nothing.
    const int32_t* prop = rooms::At(base.PropsId, k);
    if (!level || *level <= 0 || !prop) continue;
    // A saved level past the item's rows earns what its last row does.
    const int count = rooms::SameIdCount(items, &LiveRoom_DressItem_PropertyBase::LiveRoomDressItemID, *prop);
    // An item without rows is skipped, as the lookup below would otherwise ask for row -1. With
    // four rows, level 2 reads row 1 and level 6 reads row 3.
    if (count == 0) continue;
    earning += LiveRoom_DressItem_DataGetter::GetDataBySameID(*prop, std::min(*level, count) - 1).GoldIncome;
  }
  shopSave.curEarning = earning;
}

}  // namespace Tovik
