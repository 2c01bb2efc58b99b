/*
 * Checks the repair of a saved game: out-of-range levels are brought back into the tables' ranges,
 * and incomes, prices and times are worked out again from them. The tests damage records of
 * chapter 1, run either one part of CheckPlayerDataMgr or the whole CheckPlayerData, then compare
 * the fields. The fixture gives the chapter a car park first, because the whole repair leaves a
 * chapter without one alone. The last two tests fill saves from a seeded generator and compare
 * balances and serialized bytes instead of single fields, which covers combinations the
 * hand-written cases miss.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "RoomFixture.hpp"
#include "engine/nrbf/Nrbf.hpp"
#include "playerdata/CheckPlayerDataMgr.hpp"
#include "playerdata/SaveSchema.hpp"
#include "tables/gen/CashCheckBasic.hpp"

using engine::BigInteger;
using Tovik::CheckPlayerDataMgr;
using Tovik::ClassRoomSave;
using Tovik::SaveRef;

namespace {

// Saved arrays are held through shared pointers, so the values are copied into a newly allocated
// array that a test can hang on a record in place of the old one.
template <class E>
Tovik::SaveArray<E> Array(std::vector<E> values) {
  return std::make_shared<engine::nrbf::Array<E>>(values.begin(), values.end());
}

// Comparing the serialized form covers the saved fields of the whole graph, so a change to a
// record the test does not name still shows up.
std::vector<uint8_t> Bytes(const Tovik::PlayerData& graph) { return engine::nrbf::Serialize(graph); }

class Repair : public pdtest::RoomFixture {
 protected:
  Repair() {
    // Chapter 1 has been started before: it has a car park (made here
    // without its stars). Shop rooms 2 and 3 are built.
    Chapter().parkingSave = std::make_shared<Tovik::ParkingSave>();
    // These go in behind the room the new game already has, so Shop(0), Shop(1) and Shop(2) are
    // rooms 1, 2 and 3. The table rows the tests expect depend on that order.
    Chapter().classRoomSave->push_back(std::make_shared<ClassRoomSave>(2));
    Chapter().classRoomSave->push_back(std::make_shared<ClassRoomSave>(3));
  }
};

TEST_F(Repair, ChapterStartedForTheFirstTimeIsLeftAsItIs) {
  // A null car park marks a chapter that has not been started. Level 120 and time level 0 would
  // become 100 and 1 in a started chapter; here they have to survive byte for byte.
  Chapter().parkingSave = nullptr;
  Shop(0).roomLevel = 120;
  Shop(0).TimeLevel = 0;
  const std::vector<uint8_t> before = Bytes(*Mgr().data);
  CheckPlayerDataMgr::CheckPlayerData();
  EXPECT_EQ(Bytes(*Mgr().data), before);
}

TEST_F(Repair, WithoutChaptersANewGameIsMade) {
  for (bool emptyMap : {false, true}) {
    SCOPED_TRACE(emptyMap ? "empty chapter map" : "no graph");
    // Two ways to have no chapters: no graph at all, and a graph whose map exists but is empty.
    // Both must end with a new game that holds just chapter 1.
    Mgr().data = emptyMap ? std::make_shared<Tovik::PlayerData>() : nullptr;
    if (emptyMap)
      Mgr().data->chapterData = std::make_shared<engine::OrderedMap<int32_t, SaveRef<Tovik::ChapterData>>>();
    CheckPlayerDataMgr::CheckPlayerData();
    // ASSERT rather than EXPECT, since the next lines dereference both pointers.
    ASSERT_TRUE(Mgr().data && Mgr().data->chapterData);
    EXPECT_EQ(Mgr().data->chapterData->Keys(), std::vector<int32_t>{1});
    EXPECT_EQ(Chapter().parkingSave, nullptr);  // a new game is not repaired
  }
}

TEST_F(Repair, ShopRoomLevelsAndSeatsAreClampedAndRecomputed) {
  struct Case {
    int level, seats;
    int wantLevel, wantSeats, earning, price;
    float rate;
  };
  // Level and seats are clamped separately: 120 drops to 100 and INT_MIN rises to 1, while 0 or -4
  // seats become 1 and 9 seats become 3. Earning, price and rate are those of the clamped level.
  const Case cases[] = {
      {120, 0, 100, 1, 6059, 5680, 59},
      {INT_MIN, 9, 1, 3, 10, 100, 50},
      {9, -4, 9, 1, 18, 2000, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    ClassRoomSave& room = Shop(0);
    room.roomLevel = c.level;
    room.CurSitCount = c.seats;
    room.successRate = 100;  // what a level-1 room of an old save may hold
    // No case expects -1, so a match below proves the earning was written again and not just left
    // as saved.
    room.curRoomEarning = BigInteger(-1);
    CheckPlayerDataMgr::CheckClassRoom();
    EXPECT_EQ(room.roomLevel, c.wantLevel);
    EXPECT_EQ(room.CurSitCount, c.wantSeats);
    EXPECT_EQ(room.curRoomEarning, BigInteger(c.earning));
    EXPECT_EQ(room.upRoomGold, BigInteger(c.price));
    EXPECT_EQ(room.successRate, c.rate);
  }
}

// Room 2 has ten time levels; a flag is set when the level is above its
// quarter (strictly), and the last when the level is the top one.
TEST_F(Repair, TimeStarFlagsAreRebuiltFromTheTimeLevel) {
  struct Case {
    int timeLevel;
    std::vector<bool> flags;
  };
  // With ten levels the halfway mark is 5: level 5 is not above it and keeps one flag, level 6
  // gets the second. Level 1 clears flags that were saved as set.
  const Case cases[] = {
      {3, {true, false, false, false}}, {5, {true, false, false, false}}, {6, {true, true, false, false}},
      {8, {true, true, true, false}},   {10, {true, true, true, true}},   {1, {false, false, false, false}},
  };
  // Rebuilding the flags must neither pay out nor take back stars, so the count is compared once
  // after all cases, including those that clear flags.
  const int stars = Chapter().mallStar;
  for (const Case& c : cases) {
    SCOPED_TRACE("time level " + std::to_string(c.timeLevel));
    ClassRoomSave& room = Shop(1);
    room.TimeLevel = c.timeLevel;
    // Five set flags are saved but four are expected, so the array has to be replaced, not just
    // patched in place.
    room.upTimeAddStar = Array<bool>({true, true, true, true, true});
    CheckPlayerDataMgr::CheckClassRoom();
    EXPECT_EQ(room.maxTimeLev, 10);
    EXPECT_EQ(*room.upTimeAddStar, c.flags);
  }
  EXPECT_EQ(Chapter().mallStar, stars);
}

TEST_F(Repair, TimeLevelAboveTheTablesTopDropsToIt) {
  ClassRoomSave& room = Shop(0);  // four time levels
  for (int saved : {9, 0}) {
    SCOPED_TRACE("time level " + std::to_string(saved));
    room.TimeLevel = saved;
    // A stale maximum above the table's four. If the repair trusted it, saved level 9 would be cut
    // to 12 or left alone instead of dropping to 4.
    room.maxTimeLev = 12;
    room.curTime = 1;
    CheckPlayerDataMgr::CheckClassRoom();
    // Saved level 9 ends at the top level, 4, with the short time and the last star flag; saved
    // level 0 ends at 1 with neither.
    const bool top = saved > 4;
    EXPECT_EQ(room.TimeLevel, top ? 4 : 1);
    EXPECT_EQ(room.maxTimeLev, 4);
    EXPECT_EQ(room.curTime, top ? 5.0f : 10.0f);
    EXPECT_EQ(room.UpTimeGold, BigInteger(top ? 200 : 50));
    EXPECT_EQ(room.upTimeAddStar->at(3), top);
  }
}

// Skill ids come from the room's row, one per worker level from 2 on, at most
// five, never past either array; the worker's level is capped by its row and 5.
TEST_F(Repair, WorkersAndTheirSkills) {
  struct Case {
    const char* what;
    int index, roomLevel, workerLevel;
    std::vector<int32_t> savedSkills;
    int wantWorker;
    std::vector<int32_t> wantSkills;
  };
  // Five slots of -1, the value of a slot that holds no skill.
  const std::vector<int32_t> none(5, -1);
  // Worker level 3 earns a skill for level 2 and one for level 3, hence 11 and 12. Level 9 is
  // first cut to 5, which gives four skills and leaves the fifth slot at -1. A row without skills
  // leaves the saved 7s as they were.
  const Case cases[] = {
      {"level 3", 0, 5, 3, none, 3, {11, 12, -1, -1, -1}},
      {"above the cap of 5", 0, 5, 9, none, 5, {11, 12, 13, 14, -1}},
      {"a row with two skills", 1, 5, 5, none, 5, {21, 22, -1, -1, -1}},
      {"a row capped at 3, without skills", 2, 5, 4, {7, 7, 7, 7, 7}, 3, {7, 7, 7, 7, 7}},
      {"a level-1 room copies nothing", 0, 1, 3, none, 3, none},
      {"a short saved array", 0, 5, 5, {-1, -1}, 5, {11, 12}},
      {"a negative level", 0, 5, -3, none, 0, none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClassRoomSave& room = Shop(c.index);
    room.roomLevel = c.roomLevel;
    room.worker->lv = c.workerLevel;
    room.skillId = Array<int32_t>(c.savedSkills);
    CheckPlayerDataMgr::CheckClassRoom();
    EXPECT_EQ(room.worker->lv, c.wantWorker);
    EXPECT_EQ(*room.skillId, c.wantSkills);
  }

  // The cases above need a worker to set its level on, so missing records are tried last. The new
  // worker takes the room's id, 3, and starts at level 0; the missing skill array must not stop
  // the repair.
  Shop(2).worker = nullptr;
  Shop(2).skillId = nullptr;
  CheckPlayerDataMgr::CheckClassRoom();
  ASSERT_TRUE(Shop(2).worker);
  EXPECT_EQ(Shop(2).worker->id, 3);
  EXPECT_EQ(Shop(2).worker->lv, 0);
}

TEST_F(Repair, LiveRooms) {
  auto& list = *Chapter().LiveRoomSaveList;
  list.push_back(std::make_shared<Tovik::LiveRoomSave>(1));
  list.push_back(std::make_shared<Tovik::LiveRoomSave>(2));
  // An empty entry in the list has to be passed over without upsetting the two rooms before it.
  list.push_back(nullptr);
  list[0]->Level = Array<int32_t>({9, 0, 2, 1, 0, 0, 0, 0, 0, 0});
  list[1]->Level = Array<int32_t>({0, 5, 1});  // a short array: only what it holds
  CheckPlayerDataMgr::CheckLiveRoom();

  // The first two entries have a minimum of 1, so the 0 in second place becomes 1. The zeros
  // further back are valid and stay.
  EXPECT_EQ(*list[0]->Level, (std::vector<int32_t>{4, 1, 2, 1, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(list[0]->curEarning, BigInteger(20 + 7 + 11));
  EXPECT_EQ(list[0]->curTime, 12.0f);
  EXPECT_EQ(list[0]->upTimeGold, BigInteger(40));

  EXPECT_EQ(*list[1]->Level, (std::vector<int32_t>{1, 5, 1}));
  EXPECT_EQ(list[1]->curEarning, BigInteger(60 + 11));
  // 0.1 s taken off four times one after another, not 0.4 s at once (29.6).
  EXPECT_EQ(list[1]->curTime, 29.5999985f);
  EXPECT_EQ(list[1]->upTimeGold, BigInteger((90 + 36) * 3));
}

TEST_F(Repair, PhotoStudioKeepsItsChanceAndGetsTheLimitTime) {
  // Makes the studio record that the next line dereferences; -1 stands for the current chapter.
  Mgr().UnlockPhotoStudioSave(-1);
  Tovik::PhotoStudioSave& studio = *Chapter().photoStudioSave;
  studio.roomLevel = 150;
  studio.CurSitCount = 5;
  studio.TimeLevel = 9;
  // Unlike a shop room's rate, which is recomputed, the studio's chance is kept, so an arbitrary
  // 77 must come through while level, seats and time level are clamped.
  studio.successRate = 77;
  CheckPlayerDataMgr::CheckPhotoStudio();
  EXPECT_EQ(studio.roomLevel, 100);
  EXPECT_EQ(studio.CurSitCount, 2);  // one per UnlockSeatCost entry
  EXPECT_EQ(studio.successRate, 77.0f);
  EXPECT_EQ(studio.curRoomEarning, BigInteger(15 + 2 * 549 + 2 * 5500));
  EXPECT_EQ(studio.upRoomGold, BigInteger(150 + 2 * 5580));
  EXPECT_EQ(studio.TimeLevel, 4);
  EXPECT_EQ(studio.curTime, 4.0f);
}

TEST_F(Repair, RunwayShow) {
  struct Case {
    int level, timeLv, vipLv;
    int wantLevel, wantTimeLv, wantVipLv;
    float time;
    int succRate;
  };
  // The expected times fit 2.5 s less per time level: 30 at level 1, 25 at level 3, 22.5 at level
  // 4. The rates fit 5 more per VIP level: 40 at level 1 and 40 + 6 x 5 = 70 at level 7.
  const Case cases[] = {
      {1, 3, 0, 1, 3, 1, 25, 40},
      {9, 0, 7, 5, 1, 7, 30, 70},       // the panel's last step: maxSuccRate + 1
      {1, 9, 500, 1, 4, 7, 22.5f, 70},  // nothing above that
  };
  Mgr().UnlockTStageSave(-1);
  Tovik::TStageSave& stage = *Chapter().T_StageSave;
  for (const Case& c : cases) {
    SCOPED_TRACE("vip level " + std::to_string(c.vipLv));
    stage.roomLevel = c.level;
    stage.timeLv = c.timeLv;
    stage.VipNumLv = c.vipLv;
    // Income already collected is a balance and not a value derived from levels, so the repair
    // must not touch it.
    stage.curIncome = BigInteger(123);
    CheckPlayerDataMgr::CheckTstageData();
    EXPECT_EQ(stage.roomLevel, c.wantLevel);
    EXPECT_EQ(stage.timeLv, c.wantTimeLv);
    EXPECT_EQ(stage.VipNumLv, c.wantVipLv);
    EXPECT_EQ(stage.curTime, c.time);
    EXPECT_EQ(stage.succRate, c.succRate);
    EXPECT_EQ(stage.curIncome, BigInteger(123));
  }
}

TEST_F(Repair, PromoteLanesUpToTheFirstEmptyEntry) {
  Mgr().UnlockPromote(1, -1);
  auto& lanes = *Chapter().PromoteSaveList;
  // Refers to the lane object itself and not to its slot in the map, so it stays valid through the
  // insertions below.
  Tovik::PromoteSave& first = **lanes.Find(1);
  first.lv = 9;
  first.timelv = 0;
  first.peoplelv = 7;
  // The map keeps insertion order, so the walk meets keys 1, 5, 2 and ends at the null under 5.
  // Inserting lane 2 before it would get that lane repaired, and its level 50 would not survive.
  lanes.InsertOrAssign(5, nullptr);
  auto later = std::make_shared<Tovik::PromoteSave>(2);
  later->lv = 50;
  lanes.InsertOrAssign(2, later);
  CheckPlayerDataMgr::CheckPromoteData();
  EXPECT_EQ(first.lv, 5);
  EXPECT_EQ(first.timelv, 1);
  EXPECT_EQ(first.peoplelv, 3);
  EXPECT_EQ(first.exp, 13);
  EXPECT_EQ(first.revenue, BigInteger(100));
  EXPECT_EQ(first.time, 8.0f);
  EXPECT_EQ(later->lv, 50);
}

TEST_F(Repair, CarParkLevelsFollowTheTables) {
  Tovik::ParkingSave& park = *Chapter().parkingSave;
  park.Lv1F = 10;
  park.adsLv = 0;
  // A leftover countdown, which the repair resets to 0. The space counts further down follow from
  // the clamped level 3, not the saved 10.
  park.ganZiCD = 99;
  CheckPlayerDataMgr::CheckParkingLotData();
  EXPECT_EQ(park.Lv1F, 3);
  EXPECT_EQ(park.parkingSpacNum_1F, 8);
  EXPECT_EQ(park.parkingSpacNum_2F, 4);
  EXPECT_EQ(park.adsLv, 1);
  EXPECT_EQ(park.ganZiCD, 0.0f);
}

// The repair takes the counters through their getter: a chapter without
// counter 0 gets it with its unlock star, once; the counters held are recomputed.
TEST_F(Repair, CounterZeroIsMadeWithItsStarAndTheCountersHeldAreRecomputed) {
  const int stars = Chapter().mallStar;
  CheckPlayerDataMgr::CheckCashCheckData();
  ASSERT_EQ(Chapter().CashCheckSaveList->Keys(), (std::vector<int32_t>{0}));
  EXPECT_EQ(Chapter().mallStar, stars + Tovik::CashCheckBasic_DataGetter::GetDataByID(1).unlockStar);
  // The second run finds counter 0 in place, so the star total must stay the same.
  CheckPlayerDataMgr::CheckCashCheckData();
  EXPECT_EQ(Chapter().mallStar, stars + Tovik::CashCheckBasic_DataGetter::GetDataByID(1).unlockStar);

  auto& counters = *Chapter().CashCheckSaveList;
  counters.Clear();
  // Keys 0 and 2 give ids 1 and 2 with indexes 0 and 1. Key and index differ for the second
  // counter, so mixing them up would pick the wrong row. Having key 0 present also keeps the
  // getter from making a new counter.
  for (int key : {0, 2}) {
    auto counter = std::make_shared<Tovik::CashCheckSave>();
    counter->id = key / 2 + 1;
    counter->index = key / 2;
    counter->lv = 3;
    counter->time = 99;
    counters.InsertOrAssign(key, counter);
  }
  CheckPlayerDataMgr::CheckCashCheckData();
  EXPECT_EQ((*counters.Find(0))->time, 2.2f);
  EXPECT_EQ((*counters.Find(2))->time, 3.0f);  // the second row: 5 - 2 x 1 s
}

TEST_F(Repair, AvatarsOfOwnedCardsAndHiredWorkers) {
  std::vector<int> tips;
  Tovik::PlayerDataServices services;
  // Collects the announced avatar ids, so the test sees the order of the tips and whether one is
  // repeated.
  services.TipsMgr_UnlockAvatar = [&](int id) { tips.push_back(id); };
  Tovik::PlayerDataMgr::SetServices(services);
  Mgr().data->CardDataDic->InsertOrAssign(7, std::make_shared<Tovik::CardData>());
  Shop(1).worker->lv = 1;  // ChooseAvatar 3 is chapter 1's room 2
  Shop(2).worker->lv = 0;  // avatar 4 stays locked

  CheckPlayerDataMgr::CheckAvatar();
  // The second run must add no avatar and show no tip again: the card's avatar 2 and the worker's
  // avatar 3 are each expected once.
  CheckPlayerDataMgr::CheckAvatar();
  EXPECT_EQ(tips, (std::vector<int>{2, 3}));
  EXPECT_EQ(*Mgr().GetUnlockAvatarID(), (std::vector<int32_t>{2, 3}));
}

// ---------------------------------------------------------------- generated saves

// Saves with every room kind filled at random, within and far beyond the
// tables: nulls, short and long arrays, extreme levels, stray ids and keys.
class RandomSave {
 public:
  // One seed gives the same save on every run, so the seed in a failure's trace is enough to
  // reproduce it with the same standard library. Adding or reordering draws changes what the
  // existing seeds produce.
  explicit RandomSave(uint32_t seed) : rng_(seed) {}

  // Needs chapter 1 with its lists and maps in place, as they are dereferenced without a check; a
  // graph from NewGame has them.
  void Fill(Tovik::PlayerData& d) {
    Tovik::ChapterData& c = **d.chapterData->Find(1);
    // The product goes well past 32 bits, up to 2 to the 62nd, and may be negative or zero.
    c.gold = BigInteger(Int()) * BigInteger(Int());
    c.mallStar = Int();
    d.Jewel = Int();
    c.classRoomSave->clear();
    for (int n = Pick(5); n > 0; --n) c.classRoomSave->push_back(Chance(10) ? nullptr : Shop());
    c.LiveRoomSaveList->clear();
    for (int n = Pick(4); n > 0; --n) c.LiveRoomSaveList->push_back(Chance(10) ? nullptr : Live());
    if (Chance(70)) {
      c.photoStudioSave = std::make_shared<Tovik::PhotoStudioSave>();
      c.photoStudioSave->roomLevel = Level();
      c.photoStudioSave->CurSitCount = Level();
      c.photoStudioSave->TimeLevel = Level();
      c.photoStudioSave->successRate = static_cast<float>(Level());
    }
    if (Chance(70)) {
      c.T_StageSave = std::make_shared<Tovik::TStageSave>();
      c.T_StageSave->roomLevel = Level();
      c.T_StageSave->timeLv = Level();
      c.T_StageSave->VipNumLv = Level();
    }
    for (int n = Pick(4); n > 0; --n) {
      auto lane = Chance(15) ? nullptr : std::make_shared<Tovik::PromoteSave>();
      if (lane) {
        lane->id = Pick(4) - 1;
        lane->lv = Level();
        lane->timelv = Level();
        lane->peoplelv = Level();
      }
      // Keys run from -2 to 4 and are drawn apart from the lane's id, -1 to 3, so the two often
      // disagree. A key drawn twice replaces the earlier lane.
      c.PromoteSaveList->InsertOrAssign(Pick(6) - 2, lane);
    }
    for (int n = Pick(4); n > 0; --n) {
      auto counter = Chance(15) ? nullptr : std::make_shared<Tovik::CashCheckSave>();
      if (counter) {
        counter->id = Pick(4) - 1;
        counter->index = Pick(5) - 2;
        counter->lv = Level();
      }
      c.CashCheckSaveList->InsertOrAssign(Pick(6) - 2, counter);
    }
    // Set without a chance draw, because a missing car park would make the whole repair skip the
    // chapter. The first-start test removes it again after filling.
    c.parkingSave = std::make_shared<Tovik::ParkingSave>();
    c.parkingSave->Lv1F = Level();
    c.parkingSave->adsLv = Level();
    for (int n = Pick(3); n > 0; --n)
      d.CardDataDic->InsertOrAssign(Pick(9) + 1, Chance(20) ? nullptr : std::make_shared<Tovik::CardData>());
  }

 private:
  SaveRef<ClassRoomSave> Shop() {
    auto room = std::make_shared<ClassRoomSave>();
    room->id = Pick(6) - 1;
    room->roomLevel = Level();
    room->CurSitCount = Level();
    room->TimeLevel = Level();
    room->maxTimeLev = Level();
    room->successRate = static_cast<float>(Level());
    if (!Chance(15)) {
      room->worker = std::make_shared<Tovik::WorkerSave>(room->id);
      room->worker->lv = Level();
    }
    // Lengths from 0 to 8 lie on both sides of the usual five slots; in the remaining 15 percent
    // the field keeps what the constructor gave it.
    if (!Chance(15)) room->skillId = std::make_shared<engine::nrbf::Array<int32_t>>(Pick(8), -1);
    if (!Chance(15)) room->upTimeAddStar = std::make_shared<engine::nrbf::Array<bool>>(Pick(6), true);
    return room;
  }

  SaveRef<Tovik::LiveRoomSave> Live() {
    auto room = std::make_shared<Tovik::LiveRoomSave>();
    room->id = Pick(4) - 1;
    if (!Chance(15)) {
      room->Level = std::make_shared<engine::nrbf::Array<int32_t>>();
      for (int n = Pick(13); n > 0; --n) room->Level->push_back(Level());
    }
    return room;
  }

  // Both ends are included: Pick(5) can return 5, which is why Chance draws from 0 to 99 and index
  // draws pass the size minus one.
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n)(rng_); }
  bool Chance(int percent) { return Pick(99) < percent; }
  int Int() { return std::uniform_int_distribution<int>(INT_MIN, INT_MAX)(rng_); }
  // Mostly near the tables' ranges, sometimes at the type's ends.
  int Level() {
    static const int extremes[] = {INT_MIN, -1, 0, 1, 2, 5, 9, 10, 99, 100, 101, 1000, INT_MAX - 1, INT_MAX};
    if (Chance(40)) return extremes[Pick(static_cast<int>(std::size(extremes)) - 1)];
    // Gives -10 to 120, which overshoots the highest room level of 100 on purpose at both ends.
    return Pick(130) - 10;
  }

  std::mt19937 rng_;
};

// What the player owns and a repair must not alter: gold and stars by chapter in map order, then
// jewels and fruit.
struct SavedBalances {
  std::vector<std::pair<BigInteger, int32_t>> chapters;
  int64_t jewel;
  int32_t fruit;
  bool operator==(const SavedBalances&) const = default;
};

SavedBalances BalancesOf(const Tovik::PlayerData& d) {
  SavedBalances b{{}, d.Jewel, d.fashionFruit};
  for (const auto& [id, chapter] : *d.chapterData) b.chapters.emplace_back(chapter->gold, chapter->mallStar);
  return b;
}

TEST_F(Repair, GeneratedSavesKeepTheirBalancesAndRepairOnce) {
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Mgr().data = NewGame();
    // Chapter 2 is not filled at random, but its gold and stars are part of the comparison too.
    Mgr().data->AddChapter(2);
    RandomSave(seed).Fill(*Mgr().data);
    SavedBalances before = BalancesOf(*Mgr().data);
    // Only the first counter's unlock star may be added, by the getter that makes it.
    if (Chapter().CashCheckSaveList->empty())
      before.chapters[0].second += Tovik::CashCheckBasic_DataGetter::GetDataByID(1).unlockStar;

    CheckPlayerDataMgr::CheckPlayerData();
    EXPECT_TRUE(BalancesOf(*Mgr().data) == before);
    const std::vector<uint8_t> once = Bytes(*Mgr().data);
    CheckPlayerDataMgr::CheckPlayerData();
    // A repaired save must already satisfy every rule, so a second pass may not change a byte.
    // ASSERT ends the test at the first failing seed.
    ASSERT_EQ(Bytes(*Mgr().data), once);
    log.Clear();
  }
}

TEST_F(Repair, GeneratedSavesOfAFirstStartAreUntouched) {
  // These seeds do not overlap with 1 to 300 above, so the untouched saves are different ones.
  for (uint32_t seed = 1000; seed < 1100; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Mgr().data = NewGame();
    RandomSave(seed).Fill(*Mgr().data);
    // Has to come after Fill, which puts a car park in. Without one, even nulls and extreme levels
    // must be left exactly as generated.
    Chapter().parkingSave = nullptr;
    const std::vector<uint8_t> before = Bytes(*Mgr().data);
    CheckPlayerDataMgr::CheckPlayerData();
    ASSERT_EQ(Bytes(*Mgr().data), before);
  }
}

}  // namespace
