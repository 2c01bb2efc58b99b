/*
 * Decides whether the current task is fulfilled and keeps its displayed progress up to date. A
 * check first validates its row through Read, then looks up the saved object the row addresses,
 * and usually passes its level or count to Reached, which stores it as progress and compares it
 * with n. Checks for something being opened store 1 or 0 instead. GoldTask, VIPNum and
 * AdvancedStudent work the other way round: they take the progress already in the task record and
 * only compare it. The checks share that one record, so what happens to it when an object is
 * missing differs by check and matters.
 */
#include "systems/Task/TaskDecideCheck.hpp"

#include <optional>
#include <string>

#include "engine/base/BigInteger.hpp"
#include "engine/base/Log.hpp"
#include "playerdata/PlayerDataMgr.hpp"

namespace Tovik {

namespace {

// Dereferenced without a test: the player data manager must exist before any check runs.
PlayerDataMgr& Data() { return *PlayerDataMgr::Ins(); }

// id and n of the row's arrays.
struct Condition {
  int32_t id = 0;
  int32_t n = 0;
};

// The row's condition, or none for a broken row (empty arrays, or an id that
// addresses nothing): such a task is not fulfilled, shows 0 and is logged.
std::optional<Condition> Read(const TaskProper& proper, const char* check) {
  // The empty tests must come before the element reads. Ids count from 1, and callers rely on that
  // when they subtract 1 for a position. The id is demanded even by checks that never use it, such
  // as MallStar, so a row with id 0 fails there too. ConditionNum[0] is not range-checked: with n
  // = 0, a value of 0 already fulfils the task.
  if (!proper.ConditionId.empty() && !proper.ConditionNum.empty() && proper.ConditionId[0] > 0)
    return Condition{proper.ConditionId[0], proper.ConditionNum[0]};
  // The id is printed whenever there is one, even if the missing number is the reason: id 3 with
  // an empty ConditionNum logs both facts.
  engine::Log::Error(
      std::string("任务条件错误:") + check +
      (proper.ConditionId.empty() ? " ConditionId 为空" : " id=" + std::to_string(proper.ConditionId[0])) +
      (proper.ConditionNum.empty() ? " ConditionNum 为空" : ""));
  // This also wipes progress that the counting checks would otherwise have kept.
  if (SaveRef<TaskDataSave> task = Data().GetTaskData(-1)) task->completionNum = engine::BigInteger(0);
  return std::nullopt;
}

// Shop room id (list position id - 1), or null when the list is shorter
// than id: the room gate, which leaves the progress as it is.
SaveRef<ClassRoomSave> ShopRoom(int32_t id) {
  SaveList<SaveRef<ClassRoomSave>> rooms = Data().GetAllClassRoomData(-1);
  // Widened to a signed 64-bit value so that the size and the id compare without a sign
  // conversion. With 3 rooms, id 3 gives position 2 and id 4 gives null. An id below 1 would index
  // out of range, which Read rules out beforehand.
  if (!rooms || static_cast<int64_t>(rooms->size()) < id) return nullptr;
  return (*rooms)[static_cast<size_t>(id - 1)];
}

int64_t ShopRoomCount() {
  SaveList<SaveRef<ClassRoomSave>> rooms = Data().GetAllClassRoomData(-1);
  return rooms ? static_cast<int64_t>(rooms->size()) : 0;
}

// A room without a worker counts as level 0, the same as a worker whose level is 0.
int32_t WorkerLv(const ClassRoomSave& room) { return room.worker ? room.worker->lv : 0; }

// Entry index of a saved level array, 0 when the array is shorter.
int32_t LevelAt(const SaveArray<int32_t>& levels, size_t index) {
  // Covers both a missing array and a short one, so callers need no test of their own.
  return levels && index < levels->size() ? (*levels)[index] : 0;
}

// Entries from first on while each is at least 1; the first below 1 ends the count.
int64_t LeadingNonZero(const SaveArray<int32_t>& levels, size_t first) {
  int64_t count = 0;
  if (!levels) return count;
  // A gap ends the count even if later entries are filled: for levels {2, 1, 3, 1, 0, 4} and first
  // = 2, the entries 3 and 1 count, the 0 stops the loop and the answer is 2.
  for (size_t i = first; i < levels->size() && (*levels)[i] >= 1; ++i) ++count;
  return count;
}

// The progress as it stands in the task record. The checks that use it do not write it back, so
// the count has to be raised outside them.
engine::BigInteger Counted() {
  SaveRef<TaskDataSave> task = Data().GetTaskData(-1);
  return task ? task->completionNum : engine::BigInteger(0);
}

}  // namespace

// The position is the contract: kind 1 finds BuildShopRoom at position 0 and kind 9 finds GoldTask
// at position 8. Note that the promote checks run lv3, lv2, lv1. A list shorter than kCheckCount
// would still compile and leave null pointers at the end.
const std::array<TaskDecideCheck::Check, TaskDecideCheck::kCheckCount> TaskDecideCheck::kChecks = {
    &TaskDecideCheck::BuildShopRoom,
    &TaskDecideCheck::UpgradeShopRoom,
    &TaskDecideCheck::UpgradeShopRoomSit,
    &TaskDecideCheck::UpShopRoomTime,
    &TaskDecideCheck::UpgradeAdmisEfficiency,
    &TaskDecideCheck::UnlockShopRoomWoreker,
    &TaskDecideCheck::UnlockShopRoomWorekerLv,
    &TaskDecideCheck::MallStar,
    &TaskDecideCheck::GoldTask,
    &TaskDecideCheck::ParkingLotLv,
    &TaskDecideCheck::VIPNum,
    &TaskDecideCheck::ParkingLot_Rota,
    &TaskDecideCheck::AdvancedStudent,
    &TaskDecideCheck::unlockCashCheck,
    &TaskDecideCheck::CashCheck_lv,
    &TaskDecideCheck::promote_lv3,
    &TaskDecideCheck::promote_lv2,
    &TaskDecideCheck::promote_lv1,
    &TaskDecideCheck::unlockLive,
    &TaskDecideCheck::unlockLive_prob,
    &TaskDecideCheck::unlockLive_sit,
    &TaskDecideCheck::unlockWC,
    &TaskDecideCheck::wc_prob,
    &TaskDecideCheck::WCNum,
    &TaskDecideCheck::unlockTstage,
    &TaskDecideCheck::Tstage_lv1,
    &TaskDecideCheck::Tstage_lv2,
    &TaskDecideCheck::Tstage_lv3,
};

// Without a task record the value is dropped; the check's answer does not depend on the write.
void TaskDecideCheck::SetCompletion(const engine::BigInteger& value) {
  if (SaveRef<TaskDataSave> task = Data().GetTaskData(-1)) task->completionNum = value;
}

// Plain int arguments such as 1 or 0 land here too, because an integer conversion ranks above
// building a BigInteger.
void TaskDecideCheck::SetCompletion(int64_t value) { SetCompletion(engine::BigInteger(value)); }

// The progress is written whether or not the goal is met, and it is not capped: value 7 against n
// = 5 stores 7 and answers true.
bool TaskDecideCheck::Reached(int64_t value, int32_t n) {
  SetCompletion(value);
  return value >= n;
}

// ---- shop rooms

bool TaskDecideCheck::BuildShopRoom(const TaskProper& proper) {
  std::optional<Condition> c = Read(proper, "BuildShopRoom");
  if (!c) return false;
  // Only the number of rooms is tested, so id 4 is fulfilled once the list holds four. The goal n
  // plays no part, although Read still requires it to be present.
  const bool built = ShopRoomCount() >= c->id;
  SetCompletion(built ? 1 : 0);
  return built;
}

bool TaskDecideCheck::UpgradeShopRoom(const TaskProper& proper) {
  std::optional<Condition> c = Read(proper, "UpgradeShopRoom");
  if (!c) return false;
  SaveRef<ClassRoomSave> room = ShopRoom(c->id);
  // The room test comes first on purpose: when the room is not there, Reached is not called and
  // the old progress stays. With room level 12 and n = 10, 12 is stored and the task is fulfilled.
  return room && Reached(room->roomLevel, c->n);
}

bool TaskDecideCheck::UpgradeShopRoomSit(const TaskProper& proper) {
  std::optional<Condition> c = Read(proper, "UpgradeShopRoomSit");
  if (!c) return false;
  SaveRef<ClassRoomSave> room = ShopRoom(c->id);
  // Compares the room's current seat count, not a level, with n.
  return room && Reached(room->CurSitCount, c->n);
}

bool TaskDecideCheck::UpShopRoomTime(const TaskProper& proper) {
  std::optional<Condition> c = Read(proper, "UpShopRoomTime");
  if (!c) return false;
  SaveRef<ClassRoomSave> room = ShopRoom(c->id);
  return room && Reached(room->TimeLevel, c->n);
}

bool TaskDecideCheck::UpgradeAdmisEfficiency(const TaskProper& proper) {
  std::optional<Condition> c = Read(proper, "UpgradeAdmisEfficiency");
  if (!c) return false;
  SaveRef<CustomerFlowSave> flow = Data().GetCustomerFlowSave(-1);
  // A missing record counts as level 0 and is written as such, unlike a missing shop room, which
  // leaves the progress alone.
  return Reached(flow ? flow->lv : 0, c->n);
}

bool TaskDecideCheck::UnlockShopRoomWoreker(const TaskProper& proper) {
  std::optional<Condition> c = Read(proper, "UnlockShopRoomWoreker");
  if (!c) return false;
  SaveRef<ClassRoomSave> room = ShopRoom(c->id);
  // No room leaves the progress untouched, whereas a room without a hired worker sets it to 0
  // below.
  if (!room) return false;
  const bool hired = WorkerLv(*room) > 0;
  SetCompletion(hired ? 1 : 0);
  return hired;
}

bool TaskDecideCheck::UnlockShopRoomWorekerLv(const TaskProper& proper) {
  std::optional<Condition> c = Read(proper, "UnlockShopRoomWorekerLv");
  if (!c) return false;
  SaveRef<ClassRoomSave> room = ShopRoom(c->id);
  // A room with no worker stores 0, so the progress starts from 0 before hiring.
  return room && Reached(WorkerLv(*room), c->n);
}

// ---- stars, gold, car park, VIP wins, promotions

bool TaskDecideCheck::MallStar(const TaskProper& proper) {
  std::optional<Condition> c = Read(proper, "MallStar");
  return c && Reached(Data().GetMallStar(-1), c->n);
}

bool TaskDecideCheck::GoldTask(const TaskProper& proper) {
  std::optional<Condition> c = Read(proper, "GoldTask");
  // Compares in BigInteger, so a large count is not narrowed to fit n. Nothing is written: with
  // 1500 counted and n = 1000 the task is fulfilled and the record keeps 1500.
  return c && Counted() >= engine::BigInteger(c->n);
}

bool TaskDecideCheck::ParkingLotLv(const TaskProper& proper) {
  std::optional<Condition> c = Read(proper, "ParkingLotLv");
  if (!c) return false;
  SaveRef<ParkingSave> park = Data().GetParkingLotSave(-1);
  // Without a car-park record the level is taken as 0 and stored.
  return Reached(park ? park->Lv1F : 0, c->n);
}

bool TaskDecideCheck::VIPNum(const TaskProper& proper) {
  std::optional<Condition> c = Read(proper, "VIPNum");
  // The missing condition must be tested before c->id is read. Until room id exists the task stays
  // open however high the count is, and the count itself is kept.
  if (!c || ShopRoomCount() < c->id) return false;
  return Counted() >= engine::BigInteger(c->n);
}

bool TaskDecideCheck::ParkingLot_Rota(const TaskProper& proper) {
  std::optional<Condition> c = Read(proper, "ParkingLot_Rota");
  if (!c) return false;
  SaveRef<ParkingSave> park = Data().GetParkingLotSave(-1);
  // Same handling as ParkingLotLv, but on the adsLv field of the same record.
  return Reached(park ? park->adsLv : 0, c->n);
}

bool TaskDecideCheck::AdvancedStudent(const TaskProper& proper) {
  std::optional<Condition> c = Read(proper, "AdvancedStudent");
  return c && Counted() >= engine::BigInteger(c->n);
}

// ---- cash-check counters and promote lanes

bool TaskDecideCheck::unlockCashCheck(const TaskProper& proper) {
  std::optional<Condition> c = Read(proper, "unlockCashCheck");
  if (!c) return false;
  SaveDict<int32_t, SaveRef<CashCheckSave>> counters = Data().GetAllCashCheck(-1);
  // The number of counters decides, not their keys: id 3 needs at least three entries.
  const bool open = counters && static_cast<int64_t>(counters->size()) >= c->id;
  SetCompletion(open ? 1 : 0);
  return open;
}

bool TaskDecideCheck::CashCheck_lv(const TaskProper& proper) {
  std::optional<Condition> c = Read(proper, "CashCheck_lv");
  if (!c) return false;
  // The lookup takes a 0-based number, so id 1 asks for counter 0.
  SaveRef<CashCheckSave> counter = Data().GetCashCheckSave(c->id - 1, -1);
  if (!counter) {
    SetCompletion(0);
    return false;
  }
  return Reached(counter->lv, c->n);
}

namespace {

// A promote lane's level, by its lane id; none when the lane is not built.
template <class Level>
std::optional<int32_t> LaneLevel(int32_t id, Level level) {
  // The lane id is passed on unchanged, without the subtraction used for counters and live rooms.
  // The level argument is a pointer to a PromoteSave member, which lets the three promote checks
  // share this lookup.
  SaveRef<PromoteSave> lane = PlayerDataMgr::Ins()->GetPromoteSave(id, -1);
  if (!lane) return std::nullopt;
  return (*lane).*level;
}

}  // namespace

bool TaskDecideCheck::promote_lv3(const TaskProper& proper) {
  std::optional<Condition> c = Read(proper, "promote_lv3");
  if (!c) return false;
  std::optional<int32_t> lv = LaneLevel(c->id, &PromoteSave::peoplelv);
  // The order matters: Reached runs first so that an unbuilt lane still sets the progress to 0.
  // The test of lv afterwards keeps such a lane from fulfilling a row whose n is 0 or less.
  return Reached(lv.value_or(0), c->n) && lv;
}

bool TaskDecideCheck::promote_lv2(const TaskProper& proper) {
  std::optional<Condition> c = Read(proper, "promote_lv2");
  if (!c) return false;
  std::optional<int32_t> lv = LaneLevel(c->id, &PromoteSave::timelv);
  return Reached(lv.value_or(0), c->n) && lv;
}

bool TaskDecideCheck::promote_lv1(const TaskProper& proper) {
  std::optional<Condition> c = Read(proper, "promote_lv1");
  if (!c) return false;
  std::optional<int32_t> lv = LaneLevel(c->id, &PromoteSave::lv);
  return Reached(lv.value_or(0), c->n) && lv;
}

// ---- live rooms

bool TaskDecideCheck::unlockLive(const TaskProper& proper) {
  std::optional<Condition> c = Read(proper, "unlockLive");
  if (!c) return false;
  // The room's existence is the whole test; its levels are not looked at.
  const bool open = Data().GetLiveRoomData_toIndex(c->id - 1, -1) != nullptr;
  SetCompletion(open ? 1 : 0);
  return open;
}

// Counts decorations in sequence, not their levels: saved levels {3, 2, 1, 1, 0} give 2, which
// fulfils n = 2. A missing room sets the progress to 0 and is never fulfilled.
bool TaskDecideCheck::unlockLive_prob(const TaskProper& proper) {
  std::optional<Condition> c = Read(proper, "unlockLive_prob");
  if (!c) return false;
  SaveRef<LiveRoomSave> room = Data().GetLiveRoomData_toIndex(c->id - 1, -1);
  // Index 0 is the seats, 1 the service time: the decorations start at 2.
  return Reached(room ? LeadingNonZero(room->Level, 2) : 0, c->n) && room;
}

bool TaskDecideCheck::unlockLive_sit(const TaskProper& proper) {
  std::optional<Condition> c = Read(proper, "unlockLive_sit");
  if (!c) return false;
  SaveRef<LiveRoomSave> room = Data().GetLiveRoomData_toIndex(c->id - 1, -1);
  // Entry 0 holds the seats. The room is tested after Reached so that its absence is still
  // recorded as 0.
  return Reached(room ? LevelAt(room->Level, 0) : 0, c->n) && room;
}

// ---- toilets and runway show

bool TaskDecideCheck::unlockWC(const TaskProper& proper) {
  std::optional<Condition> c = Read(proper, "unlockWC");
  if (!c) return false;
  const bool open = Data().GetWcData(-1) != nullptr;
  SetCompletion(open ? 1 : 0);
  return open;
}

// Works like unlockLive_prob, one entry later: levels {1, 1, 1, 2, 1, 0} count the 2 and the 1,
// giving 2.
bool TaskDecideCheck::wc_prob(const TaskProper& proper) {
  std::optional<Condition> c = Read(proper, "wc_prob");
  if (!c) return false;
  SaveRef<ToiletSave> wc = Data().GetWcData(-1);
  // The items counted start at 3, not 2.
  return Reached(wc ? LeadingNonZero(wc->Level, 3) : 0, c->n) && wc;
}

bool TaskDecideCheck::WCNum(const TaskProper& proper) {
  std::optional<Condition> c = Read(proper, "WCNum");
  if (!c) return false;
  SaveRef<ToiletSave> wc = Data().GetWcData(-1);
  // Here the record is tested first, so without toilets the previous progress stays, unlike in
  // wc_prob, which writes 0.
  return wc && Reached(LevelAt(wc->Level, 0), c->n);
}

bool TaskDecideCheck::unlockTstage(const TaskProper& proper) {
  std::optional<Condition> c = Read(proper, "unlockTstage");
  if (!c) return false;
  // Progress is 1 once the stage record exists and 0 before that.
  const bool open = Data().GetTStageData(-1) != nullptr;
  SetCompletion(open ? 1 : 0);
  return open;
}

bool TaskDecideCheck::Tstage_lv1(const TaskProper& proper) {
  std::optional<Condition> c = Read(proper, "Tstage_lv1");
  if (!c) return false;
  SaveRef<TStageSave> stage = Data().GetTStageData(-1);
  // Without a stage the progress becomes 0 and the final test refuses the task even for n = 0; the
  // two checks below follow the same order with their own level fields.
  return Reached(stage ? stage->roomLevel : 0, c->n) && stage;
}

bool TaskDecideCheck::Tstage_lv2(const TaskProper& proper) {
  std::optional<Condition> c = Read(proper, "Tstage_lv2");
  if (!c) return false;
  SaveRef<TStageSave> stage = Data().GetTStageData(-1);
  return Reached(stage ? stage->timeLv : 0, c->n) && stage;
}

bool TaskDecideCheck::Tstage_lv3(const TaskProper& proper) {
  std::optional<Condition> c = Read(proper, "Tstage_lv3");
  if (!c) return false;
  SaveRef<TStageSave> stage = Data().GetTStageData(-1);
  return Reached(stage ? stage->VipNumLv : 0, c->n) && stage;
}

}  // namespace Tovik
