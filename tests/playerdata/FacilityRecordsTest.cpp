/*
 * Drives the player-data manager's facility calls (unlock, upgrade, read) and checks the chapter
 * records they leave behind. In the usual path an unlock creates a record, a getter hands it out,
 * and the test keeps a reference through which later upgrades are seen, because they change the
 * record in place. Passing -1 as the chapter reaches the same chapter that Chapter() returns.
 * Logged errors are compared as a complete ordered list, so an unexpected message fails a test
 * just as a missing one does. Car parks and the first cash counter differ from the rest: reading
 * them is enough to create them and grant their stars.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RoomFixture.hpp"

using engine::BigInteger;
using Tovik::CashCheckSave;
using Tovik::PlayerDataMgr;

namespace {

class Facilities : public pdtest::RoomFixture {};

// Stages of the studio: earning step 2(s+1), bonus 200(s+1), price step 20(s+1),
// promotion price 2000(s+1), chance 50+s; 9 s down by 2 s to a 4 s limit.
TEST_F(Facilities, PhotoStudioLevelsAndTimes) {
  Mgr().UnlockPhotoStudioSave(-1);
  Tovik::PhotoStudioSave& studio = *Mgr().GetPhotoStudioData(-1);
  EXPECT_EQ(studio.curRoomEarning, BigInteger(15));
  EXPECT_EQ(studio.upRoomGold, BigInteger(150));
  EXPECT_EQ(studio.successRate, 50.0f);
  EXPECT_EQ(studio.curTime, 9.0f);
  EXPECT_EQ(studio.UpTimeGold, BigInteger(30));

  // Eight upgrades take the studio from level 1 to 9, the last level before a promotion, so the
  // next price is a promotion price and not one more step of 20.
  for (int i = 0; i < 8; ++i) Mgr().UpPhotoStudioLevel(-1);
  EXPECT_EQ(studio.roomLevel, 9);
  EXPECT_EQ(studio.upRoomGold, BigInteger(4000));  // stage 1's promotion price
  Mgr().UpPhotoStudioLevel(-1);
  // Level 10: the shop rooms' plain price, 150 + 8 x 20 + 40, and stage 0's bonus.
  EXPECT_EQ(studio.upRoomGold, BigInteger(350));
  // Nine upgrades at 2 each give 18, and reaching level 10 adds the bonus of 200: 15 + 18 + 200 =
  // 233.
  EXPECT_EQ(studio.curRoomEarning, BigInteger(15 + 9 * 2 + 200));

  // Only three of the five calls take effect: 9 s goes to 7, to 5, then to 3, which is raised to
  // 4. At the limit the level stops rising too, so TimeLevel ends at 4 and not 6.
  for (int i = 0; i < 5; ++i) Mgr().UpPhotoStudioTime(-1);
  EXPECT_EQ(studio.TimeLevel, 4);
  EXPECT_EQ(studio.curTime, 4.0f);                // 3 s raised to the limit
  EXPECT_EQ(studio.UpTimeGold, BigInteger(120));  // (30 + 18) x 2.5

  Mgr().UpPhotoStudioSit(-1);
  EXPECT_EQ(studio.CurSitCount, 2);
  // A second unlock must leave the existing studio alone; a fresh record would put the level back
  // to 1.
  Mgr().UnlockPhotoStudioSave(-1);
  EXPECT_EQ(studio.roomLevel, 10);
  // The single entry also shows that the two time upgrades past the limit were ignored without an
  // error.
  EXPECT_EQ(Errors(), std::vector<std::string>{"E 当前已有照相馆"});
}

TEST_F(Facilities, OperationsOnAMissingFacilityLogAndChangeNothing) {
  const struct {
    std::function<void(PlayerDataMgr&)> op;
    const char* message;
  } cases[] = {
      {[](PlayerDataMgr& m) { m.UpPhotoStudioLevel(-1); }, "E 当前照相馆不存在"},
      {[](PlayerDataMgr& m) { m.UpPhotoStudioSit(-1); }, "E 当前照相馆不存在"},
      {[](PlayerDataMgr& m) { m.UpPhotoStudioTime(-1); }, "E 当前升级的照相馆不存在"},
      {[](PlayerDataMgr& m) { m.UpWcLevel(0, -1); }, "E 没有这个厕所"},
      {[](PlayerDataMgr& m) { m.UpTSttageLevel(-1); }, "E 没有T台"},
      {[](PlayerDataMgr& m) { m.UpTSttageLevel_Time(-1); }, "E 没有T台"},
      {[](PlayerDataMgr& m) { m.UpTSttageLevel_VIPNum(-1); }, "E 没有T台"},
      {[](PlayerDataMgr& m) { m.VendingPropUpAndUnlock(0, -1); }, "E 贩卖机不存在"},
      {[](PlayerDataMgr& m) { m.UpPromoteSave_lv(1, -1); }, "E 升级进阶器错误"},
      {[](PlayerDataMgr& m) { m.UpPromoteSave_time(1, -1); }, "E 升级进阶器错误"},
      {[](PlayerDataMgr& m) { m.UpPromoteSave_people(1, -1); }, "E 升级进阶器错误"},
      {[](PlayerDataMgr& m) { m.UpCashCheckSave(0, -1); }, "E 升级报名处错误"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // Without clearing, messages of earlier cases would pile up and the exact comparison below
    // would fail from the second case on.
    log.Clear();
    c.op(Mgr());
    EXPECT_EQ(Errors(), std::vector<std::string>{c.message});
  }
  // The fields are read directly and not through the manager, since a getter such as
  // GetAllCashCheck would itself create the first counter and spoil the check.
  const Tovik::ChapterData& chapter = Chapter();
  EXPECT_FALSE(chapter.photoStudioSave || chapter.toiletSave || chapter.T_StageSave || chapter.VendingMachineSave);
  EXPECT_TRUE(chapter.PromoteSaveList->empty());
  EXPECT_TRUE(chapter.CashCheckSaveList->empty());
}

TEST_F(Facilities, ToiletsGrantTheirStarsOnceAndRecomputeFromAllItems) {
  const int stars = Chapter().mallStar;
  Mgr().UnlockWcSave(-1);
  Mgr().UnlockWcSave(-1);
  // The stars are counted once although the unlock was called twice; the refused call adds none.
  EXPECT_EQ(Chapter().mallStar, stars + 2 + 6);
  EXPECT_EQ(Errors(), std::vector<std::string>{"E 当前下标的厕所已存在"});
  Tovik::ToiletSave& wc = *Mgr().GetWcData(-1);

  Mgr().UpWcLevel(0, -1);  // a stall, nothing else
  EXPECT_EQ(*wc.Level, (std::vector<int32_t>{2, 1, 1, 0, 0, 0, 0, 0, 0, 0}));
  // Item 2 is already at level 1, yet its 4 is not part of this sum. It first appears when an
  // upgrade of item 3 or item 2 recomputes the earnings.
  EXPECT_EQ(wc.curRoomEarning, BigInteger(50));

  Mgr().UpWcLevel(1, -1);
  EXPECT_EQ(wc.curTime, 17.5f);

  // Item 3 (ToiletsUp id 4) at level 1, and item 2 (id 3) already at level 1.
  Mgr().UpWcLevel(3, -1);
  // The recompute covers both items, not just the upgraded one: 4 from item 2 at level 1 and 7
  // from item 3. Raising item 2 below changes its share from 4 to 5.
  EXPECT_EQ(wc.curRoomEarning, BigInteger(50 + 4 + 7));
  EXPECT_EQ(wc.moodValue, 3 + 1 + 3);
  Mgr().UpWcLevel(2, -1);
  EXPECT_EQ(wc.curRoomEarning, BigInteger(50 + 5 + 7));
  EXPECT_EQ(wc.moodValue, 3 + 2 + 3);
}

TEST_F(Facilities, RunwayShowSteps) {
  Mgr().UnlockTStageSave(-1);
  Mgr().UnlockTStageSave(-1);
  // A repeated runway unlock is silent, unlike a repeated studio, toilet or vending machine
  // unlock, which logs an error.
  EXPECT_TRUE(Errors().empty());
  Tovik::TStageSave& stage = *Mgr().GetTStageData(-1);
  Mgr().UpTSttageLevel(-1);
  Mgr().UpTSttageLevel_Time(-1);
  Mgr().UpTSttageLevel_VIPNum(-1);
  EXPECT_EQ(stage.roomLevel, 2);
  EXPECT_EQ(stage.curIncome, BigInteger(125));
  EXPECT_EQ(stage.timeLv, 2);
  EXPECT_EQ(stage.curTime, 27.5f);
  EXPECT_EQ(stage.VipNumLv, 2);
  EXPECT_EQ(stage.succRate, 45);
}

// Product 1 earns 3 then 6, product 2 10 then 20; product 3 has no rows.
TEST_F(Facilities, VendingIncomeFollowsTheProducts) {
  Mgr().UnlocVendingMachineSave(-1);
  Tovik::VendingMachineSave& machines = *Mgr().GetVendingMachineData(-1);
  EXPECT_EQ(machines.ShopIncome, BigInteger(3));
  Mgr().VendingPropUpAndUnlock(1, -1);
  EXPECT_EQ(machines.ShopIncome, BigInteger(13));
  // Product 1 goes to level 2, so the sum becomes 6 + 10 = 16. The call after it raises product 3,
  // which has no rows and therefore adds nothing.
  Mgr().VendingPropUpAndUnlock(0, -1);
  Mgr().VendingPropUpAndUnlock(2, -1);
  EXPECT_EQ(machines.ShopIncome, BigInteger(16));
  (*machines.Level)[1] = 7;  // past the table: the last row's income
  // Level was written directly, so the income stays stale until it is recomputed here: 6 for
  // product 1 plus 20, the last row of product 2.
  machines.ComputeShopIncome();
  EXPECT_EQ(machines.ShopIncome, BigInteger(26));

  Mgr().VendingPropUpAndUnlock(10, -1);
  Mgr().UnlocVendingMachineSave(-1);
  EXPECT_EQ(Errors(), (std::vector<std::string>{"E 贩卖机商品不存在10", "E 当前下标的贩卖机已存在"}));
  EXPECT_EQ(Mgr().GetVendingMachineData(5), nullptr);
}

// Counter 0: 3.25 - 0.5 m s (m = level - 1), at least 1.15 s, then one decimal
// half to even in double precision; price 100 + 20 m x (1 + 0.5 m).
TEST_F(Facilities, CashCheckCountersByLevel) {
  struct Case {
    int lv;
    float time;
    int price;
  };
  const Case cases[] = {
      {1, 3.2f, 100},  // 3.25 -> 3.2
      {2, 2.8f, 130},  // 2.75 -> 2.8
      {3, 2.2f, 180},  // 2.25 -> 2.2
      {4, 1.8f, 250},  // 1.75 -> 1.8
      {5, 1.2f, 340},  // 1.25 -> 1.2
      // Raised to the 1.15 s limit, which as a float lies just under 1.15, so 1.1
      // (a single-precision x 10 would round up to 1.2).
      {6, 1.1f, 450},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("lv " + std::to_string(c.lv));
    CashCheckSave counter(1, 0);
    counter.lv = c.lv;
    // Time and price are derived from lv alone, so a level can be set without upgrading step by
    // step. Level 3 gives m = 2: 3.25 - 1.0 = 2.25, rounded to 2.2, and 100 + 40 x 2 = 180.
    counter.CheckUpInfo();
    EXPECT_EQ(counter.curRoomEarning, BigInteger(8));
    EXPECT_EQ(counter.time, c.time);
    EXPECT_EQ(counter.UpNeedGold, BigInteger(c.price));
  }
}

TEST_F(Facilities, FirstCounterComesWithItsStarOnceThroughEitherGetter) {
  const std::function<void(PlayerDataMgr&, int)> getters[] = {
      [](PlayerDataMgr& m, int chapter) { m.GetAllCashCheck(chapter); },
      [](PlayerDataMgr& m, int chapter) { EXPECT_TRUE(m.GetCashCheckSave(0, chapter)); },
  };
  // Each getter needs a chapter whose first counter does not exist yet, so the second one runs on
  // chapter 2.
  Mgr().data->AddChapter(2);
  int chapter = 1;
  for (const auto& get : getters) {
    SCOPED_TRACE("chapter " + std::to_string(chapter));
    const int stars = Chapter(chapter).mallStar;
    get(Mgr(), chapter);
    get(Mgr(), chapter);
    EXPECT_EQ(Chapter(chapter).mallStar, stars + 3);
    ASSERT_EQ(Chapter(chapter).CashCheckSaveList->size(), 1u);
    const CashCheckSave& first = **Chapter(chapter).CashCheckSaveList->Find(0);
    EXPECT_EQ(first.id, 1);
    EXPECT_EQ(first.lv, 1);
    EXPECT_EQ(first.time, 3.2f);
    ++chapter;
  }
}

TEST_F(Facilities, CounterUnlockAndUpgrade) {
  // Creates the first counter now, so that its stars are already in the count taken next and
  // cannot be mistaken for stars from the second counter.
  Mgr().GetAllCashCheck(-1);
  const int stars = Chapter().mallStar;
  Mgr().UnlockCashCheckSave(2, 1, -1);
  CashCheckSave& second = *Mgr().GetCashCheckSave(1, -1);
  EXPECT_EQ(second.time, 5.0f);
  EXPECT_EQ(second.UpNeedGold, BigInteger(200));
  EXPECT_EQ(Chapter().mallStar, stars);  // no stars

  Mgr().UpCashCheckSave(1, -1);
  EXPECT_EQ(second.lv, 2);
  EXPECT_EQ(second.time, 4.0f);
  // A second build of the same counter is refused and keeps its level.
  Mgr().UnlockCashCheckSave(2, 1, -1);
  // Fetched again instead of using the old reference, so a replaced record would show up as level
  // 1.
  EXPECT_EQ(Mgr().GetCashCheckSave(1, -1)->lv, 2);
  Mgr().UpCashCheckSave(2, -1);  // index = number of counters
  EXPECT_EQ(Errors(), (std::vector<std::string>{"E 当前下标的报名处已存在1", "E 升级报名处错误"}));
}

TEST_F(Facilities, PromoteLanes) {
  Mgr().UnlockPromote(1, -1);
  Tovik::PromoteSave& lane = *Mgr().GetPromoteSave(1, -1);
  EXPECT_EQ(lane.time, 8.0f);
  EXPECT_EQ(lane.exp, 5);
  EXPECT_EQ(lane.revenue, BigInteger(40));

  // The three upgrades are independent: this one changes exp and revenue, the next only shortens
  // the time, and the last raises the people level.
  Mgr().UpPromoteSave_lv(1, -1);
  EXPECT_EQ(lane.exp, 7);
  EXPECT_EQ(lane.revenue, BigInteger(55));
  Mgr().UpPromoteSave_time(1, -1);
  EXPECT_EQ(lane.time, 7.5f);
  Mgr().UpPromoteSave_people(1, -1);
  EXPECT_EQ(lane.peoplelv, 2);

  Mgr().UnlockPromote(1, -1);  // present: silent, kept
  EXPECT_EQ(Mgr().GetPromoteSave(1, -1)->lv, 2);
  // Asking for a lane that was never unlocked neither creates it nor logs an error.
  EXPECT_EQ(Mgr().GetPromoteSave(2, -1), nullptr);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(Facilities, CarParkIsMadeOnFirstUseWithItsStars) {
  std::vector<int> tasks;
  Tovik::PlayerDataServices services;
  services.TaskManager_AddCompletionNum = [&](Tovik::TaskType type, const BigInteger& value) {
    EXPECT_EQ(value, BigInteger(0));
    tasks.push_back(static_cast<int>(type));
  };
  PlayerDataMgr::SetServices(services);

  // Must be read before the first parking getter, because that call creates the car park and adds
  // the stars.
  const int stars = Chapter().mallStar;
  EXPECT_EQ(Mgr().GetAllParkingSpaceNum(-1), 4);
  EXPECT_EQ(Chapter().mallStar, stars + 2 + 1);
  EXPECT_EQ(Mgr().GetAllParkingSpaceNum_1F(-1), 4);
  EXPECT_EQ(Chapter().mallStar, stars + 3);

  Mgr().UpParkingSpace_1F(-1);
  EXPECT_EQ(Mgr().GetAllParkingSpaceNum_1F(-1), 6);
  EXPECT_EQ(Mgr().GetAllParkingSpaceNum_2F(-1), 2);
  // The reads and the first-floor upgrade together have reported the parking task exactly once.
  EXPECT_EQ(tasks, std::vector<int>{static_cast<int>(Tovik::TaskType::parkingLot)});
  Mgr().UpParkingSpace_2F(-1);
  EXPECT_EQ(Mgr().GetParkingLotSave(-1)->ganZiCD, 10.0f);

  // Past the table's rows the last row's spaces hold, not row 0's.
  Mgr().UpParkingSpace_1F(-1);
  Mgr().UpParkingSpace_1F(-1);
  // The level keeps counting past the table's rows, while the first floor's spaces stay at the
  // last row's 8.
  EXPECT_EQ(Mgr().GetParkingLotSave(-1)->Lv1F, 4);
  EXPECT_EQ(Mgr().GetAllParkingSpaceNum(-1), 8 + 4);
}

TEST_F(Facilities, VipCountsAcrossChapters) {
  Mgr().data->AddChapter(2);
  // Despite its name the call takes no number: each call adds one VIP to the given chapter, so one
  // call here and two for chapter 2 make 3 in total.
  Mgr().SetVIPNum(-1);
  Mgr().SetVIPNum(2);
  Mgr().SetVIPNum(2);
  Mgr().UpVip(-1);
  EXPECT_EQ(Mgr().GetVIPNum(-1), 1);
  EXPECT_EQ(Mgr().GetVIPNum(2), 2);
  EXPECT_EQ(Mgr().GetAllVIPNum(), 3);
  EXPECT_EQ(Mgr().GetVipLv(-1), 2);
  EXPECT_EQ(Mgr().GetVipLv(2), 1);
}

}  // namespace
