/*
 * Feeds one task condition at a time to the check for its kind, against a save built by hand, and
 * compares three results: the returned answer, the progress text left in the task record and the
 * error lines logged. The checks read the chapter save held by the player-data manager and write
 * progress back into it, so the save and the starting progress must be in place before Run and the
 * assertions must follow it. One table covers well-formed conditions, the other broken ones.
 */
#include "systems/Task/TaskDecideCheck.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/Records/TaskType.hpp"
#include "systems/Task/TaskFixture.hpp"

namespace {

using Tovik::TaskDecideCheck;
using Tovik::TaskProper;
using Tovik::TaskType;

class TaskChecks : public tasktest::TaskFixture {
 protected:
  // The check of that kind, found as the manager finds it: at TypeID - 1.
  bool Run(TaskType type, std::vector<int32_t> id, std::vector<int32_t> n) {
    // The first list becomes the condition's ids and the second its numbers; both are vectors of
    // the same type, so swapping them would still compile.
    TaskProper proper{std::move(id), std::move(n)};
    TaskDecideCheck check;
    // kChecks holds member function pointers, hence the call through an instance. Kind 1 sits at
    // index 0; a type of 0 would wrap to a huge index instead of selecting an entry.
    return (check.*TaskDecideCheck::kChecks.at(static_cast<size_t>(type) - 1))(proper);
  }
  // The index is zero-based and serves as both key and field, while a condition names counters
  // from 1: id 2 reads index 1. Assigning to an existing index replaces that counter, which is how
  // a row gives the first one another level.
  void AddCounter(int index, int lv) {
    auto counter = std::make_shared<Tovik::CashCheckSave>();
    counter->index = index;
    counter->lv = lv;
    chapter().CashCheckSaveList->InsertOrAssign(index, counter);
  }
  // Lanes are keyed by the same number the condition uses, with no shift. Each level has its own
  // task kind: promote_lv1 reads lv, promote_lv2 reads timelv and promote_lv3 reads peoplelv.
  void AddLane(int id, int lv, int timelv, int peoplelv) {
    auto lane = std::make_shared<Tovik::PromoteSave>();
    lane->id = id;
    lane->lv = lv;
    lane->timelv = timelv;
    lane->peoplelv = peoplelv;
    chapter().PromoteSaveList->InsertOrAssign(id, lane);
  }
  // A live room is addressed by its place in the list, so the first call makes room 1 and the
  // second room 2. Element 0 of the levels is the seat count; decorations start at element 2.
  void AddLiveRoom(std::initializer_list<int32_t> levels) {
    auto room = std::make_shared<Tovik::LiveRoomSave>();
    room->Level = Levels(levels);
    chapter().LiveRoomSaveList->push_back(room);
  }
  // There is a single toilet record, replaced on each call. Element 0 is the number of stalls and
  // the items start at element 3.
  void AddToilets(std::initializer_list<int32_t> levels) {
    chapter().toiletSave = std::make_shared<Tovik::ToiletSave>();
    chapter().toiletSave->Level = Levels(levels);
  }
  void AddStage(int roomLevel, int timeLv, int vipNumLv) {
    auto stage = std::make_shared<Tovik::TStageSave>();
    stage->roomLevel = roomLevel;
    stage->timeLv = timeLv;
    stage->VipNumLv = vipNumLv;
    chapter().T_StageSave = stage;
  }
  // The two car park kinds read different fields: parkingLot takes lv1F and parkingLot_Rota takes
  // adsLv. With (3, 0) the rotation row must therefore show 0, not 3.
  void SetParking(int lv1F, int adsLv) {
    chapter().parkingSave = std::make_shared<Tovik::ParkingSave>();
    chapter().parkingSave->Lv1F = lv1F;
    chapter().parkingSave->adsLv = adsLv;
  }
};

// Each row: a fresh new game (six mall stars, customer flow level 1, no
// shop rooms), what the row adds, the progress found before the check; the
// progress written and the answer. Progress 7 before the check shows where
// a check leaves it unchanged.
TEST_F(TaskChecks, EachKindWritesItsProgressAndAnswersFromTheSave) {
  struct Case {
    const char* name;
    TaskType type;
    int id;
    int n;
    // Deferred as a function because the loop replaces the whole save for each row; anything added
    // while the table is being built would be lost.
    std::function<void()> setup;
    int64_t before;
    const char* progress;
    bool done;
  };
  auto shops = [this](int count, int level = 1, int sits = 1, int time = 1, int worker = 0) {
    // Captured by value, since the returned function runs long after these parameters are gone.
    // The order is level, seats, time level, worker level, so shops(1, 1, 1, 2) is one room with
    // time level 2.
    return [this, count, level, sits, time, worker] {
      for (int i = 0; i < count; ++i) AddShop(level, sits, time, worker);
    };
  };
  auto none = [] {};
  // Counters by index with their levels (a save always has the first).
  auto counters = [this](std::vector<int> levels) {
    return [this, levels] {
      for (size_t i = 0; i < levels.size(); ++i) AddCounter(static_cast<int>(i), levels[i]);
    };
  };
  // A missing target fails even when the number alone would pass: an unbuilt room leaves 7 in
  // place against a required 5, and a missing lane shows 0 against a required 0. Shop room kinds
  // and wcNum leave the old progress; counters, lanes, live rooms and the runway write 0. Building
  // and hiring show 0 or 1, not a count, so worker level 2 gives 1 even with a required 9. For
  // VIPNum the id is the number of rooms needed and the wins are the progress already stored.
  const std::vector<Case> cases = {
      {"build: two rooms of three", TaskType::buildShopRoom, 3, 1, shops(2), 7, "0", false},
      {"build: three rooms", TaskType::buildShopRoom, 3, 1, shops(3), 7, "1", true},
      {"build: four rooms", TaskType::buildShopRoom, 3, 1, shops(4), 7, "1", true},
      {"room level reached", TaskType::UpShoopRoom, 2, 5, shops(2, 5), 7, "5", true},
      {"room level short", TaskType::UpShoopRoom, 2, 5, shops(2, 4), 7, "4", false},
      {"room level: room not built", TaskType::UpShoopRoom, 2, 5, shops(1, 9), 7, "7", false},
      {"seats reached", TaskType::UnlockSit, 1, 3, shops(1, 1, 3), 7, "3", true},
      {"seats: room not built", TaskType::UnlockSit, 1, 3, none, 7, "7", false},
      {"time level short", TaskType::upRoomTime, 1, 4, shops(1, 1, 1, 2), 7, "2", false},
      {"time level: room not built", TaskType::upRoomTime, 1, 1, none, 7, "7", false},
      {"customer flow level", TaskType::UpCustomerFlow, 1, 1, none, 7, "1", true},
      {"worker not hired", TaskType::unlockWorker, 1, 1, shops(1), 7, "0", false},
      {"worker hired", TaskType::unlockWorker, 1, 9, shops(1, 1, 1, 1, 2), 7, "1", true},
      {"worker: room not built", TaskType::unlockWorker, 2, 1, shops(1, 1, 1, 1, 2), 7, "7", false},
      {"worker level reached", TaskType::upWorker, 1, 3, shops(1, 1, 1, 1, 3), 7, "3", true},
      {"worker level short", TaskType::upWorker, 1, 3, shops(1, 1, 1, 1, 1), 7, "1", false},
      {"worker level: room not built", TaskType::upWorker, 1, 3, none, 7, "7", false},
      {"mall stars reached", TaskType::mallStar, 1, 6, none, 7, "6", true},
      {"mall stars short", TaskType::mallStar, 1, 7, none, 0, "6", false},
      {"gold counted enough", TaskType::gold, 1, 100, none, 100, "100", true},
      {"gold counted short", TaskType::gold, 1, 100, none, 99, "99", false},
      {"car park level", TaskType::parkingLot, 1, 2, [this] { SetParking(2, 0); }, 7, "2", true},
      {"VIP wins with the rooms", TaskType::VIPNum, 2, 3, shops(2), 5, "5", true},
      {"VIP wins, too few rooms", TaskType::VIPNum, 2, 3, shops(1), 5, "5", false},
      {"VIP wins short", TaskType::VIPNum, 1, 3, shops(1), 2, "2", false},
      {"car park rotation", TaskType::parkingLot_Rota, 1, 1, [this] { SetParking(3, 0); }, 7, "0", false},
      {"promotions counted", TaskType::AdvancedStudent, 1007, 2, none, 2, "2", true},
      {"second counter open", TaskType::unlockCashCheck, 2, 1, counters({1, 1}), 7, "1", true},
      {"only the first counter", TaskType::unlockCashCheck, 2, 1, counters({9}), 7, "0", false},
      {"counter level", TaskType::CashCheck_lv, 2, 5, counters({1, 5}), 7, "5", true},
      {"counter level: counter missing", TaskType::CashCheck_lv, 2, 5, counters({9}), 7, "0", false},
      {"lane people level", TaskType::promote_lv3, 2, 2, [this] { AddLane(2, 1, 1, 2); }, 7, "2", true},
      {"lane people: lane missing", TaskType::promote_lv3, 2, 0, [this] { AddLane(1, 5, 5, 5); }, 7, "0", false},
      {"lane time level", TaskType::promote_lv2, 1, 3, [this] { AddLane(1, 9, 1, 9); }, 7, "1", false},
      {"lane level", TaskType::promote_lv1, 1, 4, [this] { AddLane(1, 4, 1, 1); }, 7, "4", true},
      {"live room 2 missing", TaskType::unlockLive, 2, 1,
       [this] {
         AddLiveRoom({1, 1});
       },
       7, "0", false},
      {"live room 2 open", TaskType::unlockLive, 2, 1,
       [this] {
         AddLiveRoom({1, 1});
         AddLiveRoom({1, 1});
       },
       7, "1", true},
      {"live decorations up to the first gap", TaskType::unlockLive_prob, 1, 1,
       [this] {
         // Counting starts at element 2 and stops at the first zero: the 2 counts, the 0 at
         // element 3 ends it, and the 3 after it is left out, giving 1.
         AddLiveRoom({1, 1, 2, 0, 3});
       },
       7, "1", true},
      {"live decorations: later ones not counted", TaskType::unlockLive_prob, 1, 2,
       [this] {
         AddLiveRoom({1, 1, 2, 0, 3});
       },
       7, "1", false},
      {"live decorations: room missing", TaskType::unlockLive_prob, 1, 0, none, 7, "0", false},
      {"live seats", TaskType::unlockLive_sit, 1, 3,
       [this] {
         AddLiveRoom({3, 1});
       },
       7, "3", true},
      {"live seats: room missing", TaskType::unlockLive_sit, 2, 1,
       [this] {
         AddLiveRoom({3, 1});
       },
       7, "0", false},
      {"toilets missing", TaskType::unlockWC, 1, 1, none, 7, "0", false},
      {"toilets built", TaskType::unlockWC, 1, 1,
       [this] {
         AddToilets({1, 1});
       },
       7, "1", true},
      {"toilet items from index 3", TaskType::wc_prob, 1, 2,
       [this] {
         // Elements 3 and 4 count, the zero at element 5 stops the count, and the 5 at element 6
         // is not reached, giving 2.
         AddToilets({1, 1, 0, 1, 1, 0, 5});
       },
       7, "2", true},
      {"toilet item 2 ignored", TaskType::wc_prob, 1, 1,
       [this] {
         // The 5 sits at element 2, before the items begin, and element 3 is already zero, so the
         // count is 0 although later elements are filled.
         AddToilets({1, 1, 5, 0, 1});
       },
       7, "0", false},
      {"toilet items: toilets missing", TaskType::wc_prob, 1, 0, none, 7, "0", false},
      {"toilet stalls", TaskType::wcNum, 1, 2,
       [this] {
         AddToilets({2, 1});
       },
       7, "2", true},
      {"toilet stalls: toilets missing", TaskType::wcNum, 1, 0, none, 7, "7", false},
      {"runway missing", TaskType::unlockTstage, 1, 1, none, 7, "0", false},
      {"runway built", TaskType::unlockTstage, 1, 1, [this] { AddStage(1, 1, 1); }, 7, "1", true},
      {"runway level", TaskType::Tstage_lv1, 1, 3, [this] { AddStage(3, 1, 1); }, 7, "3", true},
      {"runway level: missing", TaskType::Tstage_lv1, 1, 0, none, 7, "0", false},
      {"runway time level", TaskType::Tstage_lv2, 1, 2, [this] { AddStage(9, 1, 9); }, 7, "1", false},
      {"runway VIP level", TaskType::Tstage_lv3, 1, 4, [this] { AddStage(1, 1, 4); }, 7, "4", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new save per row keeps rooms, toilets or a runway from an earlier row out of this one.
    // Clearing the shop rooms next makes AddShop number from 1 again.
    Mgr().data = NewGame();
    Mgr().GetAllClassRoomData(-1)->clear();
    c.setup();
    // Set after the save is replaced, because the task record belongs to the save; set earlier, it
    // would be thrown away.
    task().completionNum = engine::BigInteger(c.before);
    log.Clear();
    EXPECT_EQ(Run(c.type, {c.id}, {c.n}), c.done);
    EXPECT_EQ(Progress(), c.progress);
    // A target not built yet is an ordinary state of play, so even the rows with missing rooms
    // must log no error.
    EXPECT_EQ(Errors(), std::vector<std::string>{});
  }
}

// A row whose id addresses nothing, or whose arrays are empty, is a table
// error: no task of any kind turns done on it, progress shows 0 and the row
// is logged, and no element before the list is read.
TEST_F(TaskChecks, ABrokenConditionIsNeverFulfilledAndIsLogged) {
  struct Case {
    const char* name;
    std::vector<int32_t> id;
    std::vector<int32_t> n;
  };
  // Id 0 would turn into position -1. The row with id -1 asks for 0, a number that any level of
  // zero or more would meet, so the bad id itself has to cause the refusal.
  const std::vector<Case> cases = {
      {"id 0", {0}, {1}}, {"id -1", {-1}, {0}}, {"no ConditionId", {}, {1}}, {"no ConditionNum", {1}, {}}};
  // Levels of 9 throughout exceed the numbers asked for, so a check that slipped past the bad id
  // and read some record would probably report done and be caught.
  AddShop(9, 9, 9, 9);
  AddLiveRoom({9, 9, 9});
  AddToilets({9, 9, 9, 9});
  AddStage(9, 9, 9);
  for (const Case& c : cases) {
    // Kinds count from 1 up to and including kCheckCount, since Run subtracts 1 to get the index.
    for (size_t kind = 1; kind <= TaskDecideCheck::kCheckCount; ++kind) {
      SCOPED_TRACE(std::string(c.name) + ", kind " + std::to_string(kind));
      // 1000 is above each required number, so the kinds that judge stored progress, such as gold,
      // would pass if they skipped the id test. It also proves that the 0 expected below was
      // written.
      task().completionNum = engine::BigInteger(1000);
      log.Clear();
      EXPECT_FALSE(Run(static_cast<TaskType>(kind), c.id, c.n));
      EXPECT_EQ(Progress(), "0");
      EXPECT_EQ(Errors().size(), 1u);
    }
  }
}

}  // namespace
