#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RoomFixture.hpp"

using engine::BigInteger;
using Tovik::ClassRoomSave;
using Tovik::LiveRoomSave;
using Tovik::PlayerDataMgr;

namespace {

class ShopRooms : public pdtest::RoomFixture {
 protected:
  ClassRoomSave RoomAt(int id, int level) {
    ClassRoomSave room(id);
    room.roomLevel = level;
    PlayerDataMgr::ComputUpRoomGold(room);
    return room;
  }
  ClassRoomSave TimeAt(int id, int timeLevel) {
    ClassRoomSave room(id);
    room.TimeLevel = timeLevel;
    PlayerDataMgr::CheckCurTime(room);
    return room;
  }
};

// Room 1's stages: earning step s+1, promotion bonus 100(s+1), price step 10(s+1),
// promotion price 1000(s+1), sale chance 50+s.
TEST_F(ShopRooms, LevelValuesFollowTheStages) {
  struct Case {
    int level;
    int earning, price;
    float rate;
  };
  const Case cases[] = {
      {1, 10, 100, 50},                             // a new room: BasicTuition, BasicCost, stage 0's chance
      {9, 18, 2000, 50},                            // the step out of stage 0 is priced at stage 1's promotion
      {10, 119, 200, 51},                           // stage 0's bonus earned; plain price: 100 + 8 x 10 + 20
      {19, 137, 3000, 51},                          // stage 2's promotion price
      {89, 4050, 10000, 58}, {99, 5049, 5580, 59},  // the last step has the plain price
      {100, 6059, 5680, 59},                        // stage 9's chance, bonus of all ten stages
      {120, 6059, 5680, 59},                        // a level past 100 counts as 100
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    const ClassRoomSave room = RoomAt(1, c.level);
    EXPECT_EQ(room.curRoomEarning, BigInteger(c.earning));
    EXPECT_EQ(room.upRoomGold, BigInteger(c.price));
    EXPECT_EQ(room.successRate, c.rate);
  }
}

// S = 10, R = 2, Lim = 5: 10, 8, 6, then the limit, so four time levels.
TEST_F(ShopRooms, TimeLevelsStopAtTheLimit) {
  struct Case {
    int timeLevel;
    float time;
    int price;  // (50 + 10 n) x (1 + 0.5 n)
  };
  const Case cases[] = {{1, 10, 50}, {2, 8, 90}, {3, 6, 140}, {4, 5, 200}};
  for (const Case& c : cases) {
    SCOPED_TRACE("time level " + std::to_string(c.timeLevel));
    const ClassRoomSave room = TimeAt(1, c.timeLevel);
    EXPECT_EQ(room.maxTimeLev, 4);
    EXPECT_EQ(room.curTime, c.time);
    EXPECT_EQ(room.UpTimeGold, BigInteger(c.price));
  }
  EXPECT_EQ(TimeAt(2, 1).maxTimeLev, 10);
  EXPECT_EQ(TimeAt(3, 1).maxTimeLev, 2);  // the first cut is already under the limit
}

TEST_F(ShopRooms, UnlockAddsTheNextRoomWithItsStarsOnTheCurrentChapter) {
  const int stars = Chapter().mallStar;
  Mgr().UnlockClassRoomSave(1, -1);
  ASSERT_EQ(Chapter().classRoomSave->size(), 2u);
  EXPECT_EQ(Shop(1).id, 2);
  EXPECT_EQ(Shop(1).curRoomEarning, BigInteger(30));
  EXPECT_EQ(Chapter().mallStar, stars + 4 + 3);

  // Stars go to the current chapter even when another chapter is named.
  Mgr().data->AddChapter(2);
  const int stars2 = Chapter(2).mallStar;
  Mgr().UnlockClassRoomSave(1, 2);
  EXPECT_EQ(Chapter(2).classRoomSave->size(), 2u);
  EXPECT_EQ(Chapter(2).mallStar, stars2);
  EXPECT_EQ(Chapter().mallStar, stars + 14);
}

TEST_F(ShopRooms, RefusedUnlocksLogAndChangeNothing) {
  struct Case {
    const char* what;
    int views, index;
    std::string message;
  };
  const Case cases[] = {
      {"an existing room", 3, 0, "E 当前下标的商店已存在"},
      {"past the scene's rooms", 3, 3, "E 当前解锁的建筑越界，下标为3"},
      {"no scene", 0, 1, "E 当前解锁的建筑越界，下标为1"},
      {"a gap before it", 3, 2, "E 当前解锁的商店不是下一间，下标为2"},
      {"a negative index", 3, -1, "E 当前解锁的建筑越界，下标为-1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log.Clear();
    classRoomViews = c.views;
    const int stars = Chapter().mallStar;
    Mgr().UnlockClassRoomSave(c.index, -1);
    EXPECT_EQ(Chapter().classRoomSave->size(), 1u);
    EXPECT_EQ(Chapter().mallStar, stars);
    EXPECT_EQ(Errors(), std::vector<std::string>{c.message});
  }
}

TEST_F(ShopRooms, UpgradesChangeTheRecordUpToTheirCaps) {
  PlayerDataMgr& mgr = Mgr();
  for (int i = 0; i < 8; ++i) mgr.UpClassRoomLevel(0, -1);
  EXPECT_EQ(Shop(0).roomLevel, 9);
  EXPECT_EQ(Shop(0).upRoomGold, BigInteger(2000));

  for (int i = 0; i < 5; ++i) mgr.UnlockClassRoomSit(0, -1);
  EXPECT_EQ(Shop(0).CurSitCount, 3);  // MaxSitCount

  for (int i = 0; i < 5; ++i) mgr.UpClassRoomTime(0, -1);
  EXPECT_EQ(Shop(0).TimeLevel, 4);  // maxTimeLev
  EXPECT_EQ(Shop(0).curTime, 5.0f);
  // The caps are silent; no upgrade adds stars or touches the time-star flags.
  EXPECT_TRUE(Errors().empty());
  EXPECT_EQ(*Shop(0).upTimeAddStar, std::vector<bool>(4, false));
}

TEST_F(ShopRooms, UpgradesOfAMissingRoomLog) {
  Mgr().UpClassRoomLevel(1, -1);
  Mgr().UnlockClassRoomSit(-2, -1);
  Mgr().UpClassRoomTime(5, -1);
  EXPECT_EQ(Errors(), (std::vector<std::string>{"E 当前升级的商店不存在1", "E 当前升级的商店不存在-2",
                                                "E 当前升级的商店不存在5"}));
  EXPECT_EQ(Mgr().GetClassRoomData_toIndex(1, -1), nullptr);
}

// Per minute: earning x seats x (60 / time, cut to thousandths), summed, then x MallIncomeCoe (0.5).
TEST_F(ShopRooms, MallIncomePerMinute) {
  EXPECT_EQ(Mgr().GetShoppingMallRevenue(-1), BigInteger(30));  // 10 x 1 x 6 x 0.5

  Mgr().UnlockClassRoomSave(1, -1);
  Shop(1).CurSitCount = 2;
  Shop(1).curTime = 7;
  // 60 / 7 is 8.571 after the cut: 30 x 2 x 8.571 = 514 (not 520).
  EXPECT_EQ(Mgr().GetShoppingMallRevenue(-1), BigInteger((60 + 514) / 2));

  PlayerDataMgr::SetShopRoomRevenue([](int id) { return BigInteger(id * 100); });
  // Room 2 with its bonus earning 200: 200 x 2 x 8.571 = 3428.
  EXPECT_EQ(Mgr().GetShoppingMallRevenue2(-1), BigInteger((600 + 3428) / 2));
  EXPECT_EQ(Mgr().CalculatingTuitionBenefits(-1), BigInteger((600 + 3428) / 2));
}

TEST_F(ShopRooms, MallIncomeWithoutEarningsHasAFloor) {
  Chapter().classRoomSave->clear();
  EXPECT_EQ(Mgr().GetShoppingMallRevenue(-1), BigInteger(1000));
  EXPECT_EQ(Mgr().GetShoppingMallRevenue2(-1), BigInteger(1000));
  EXPECT_EQ(Mgr().CalculatingTuitionBenefits(-1), BigInteger(5000));
  EXPECT_EQ(Mgr().GetShoppingMallRevenue(7), BigInteger(1000));  // no such chapter
}

TEST_F(ShopRooms, BuildQueueIsTheCurrentChaptersList) {
  EXPECT_FALSE(Mgr().CheckBackupUnlockID(3));
  ASSERT_TRUE(Chapter().unlockBackup);  // made on first use, empty
  EXPECT_TRUE(Chapter().unlockBackup->empty());

  Mgr().AddBackupUnlockID(3);
  Mgr().AddBackupUnlockID(3);
  EXPECT_EQ(*Mgr().GetBackupUnlockID(), (std::vector<int32_t>{3, 3}));
  EXPECT_TRUE(Mgr().CheckBackupUnlockID(3));
  EXPECT_FALSE(Mgr().CheckBackupUnlockID(4));
}

class LiveRooms : public pdtest::RoomFixture {
 protected:
  LiveRoomSave& Live(int index, int chapter = 1) {
    return *(*Chapter(chapter).LiveRoomSaveList)[static_cast<size_t>(index)];
  }
};

TEST_F(LiveRooms, UnlockAndItsRefusals) {
  const int stars = Chapter().mallStar;
  Mgr().UnlockLiveRoomSave(0, -1);
  ASSERT_EQ(Chapter().LiveRoomSaveList->size(), 1u);
  EXPECT_EQ(Live(0).id, 1);
  EXPECT_EQ(Live(0).curTime, 12.0f);
  EXPECT_EQ(Live(0).upTimeGold, BigInteger(40));
  EXPECT_EQ(Chapter().mallStar, stars + 5 + 2);

  log.Clear();
  Mgr().UnlockLiveRoomSave(0, -1);
  Mgr().UnlockLiveRoomSave(2, -1);
  EXPECT_EQ(Errors(), (std::vector<std::string>{"E 当前下标的宿舍已存在", "E 当前解锁的建筑越界，下标为2"}));
  EXPECT_EQ(Chapter().mallStar, stars + 7);
}

TEST_F(LiveRooms, SlotUpgrades) {
  Mgr().UnlockLiveRoomSave(0, -1);
  Mgr().UpLiveRoomLevel(0, 0, -1);  // places only
  EXPECT_EQ(Live(0).Level->at(0), 2);
  EXPECT_EQ(Live(0).curEarning, BigInteger(20));

  // Decorations: slot 2 is item 101 (5, 7, 9 by level), slot 3 item 102 (11, 13).
  Mgr().UpLiveRoomLevel(0, 2, -1);
  EXPECT_EQ(Live(0).curEarning, BigInteger(25));
  Mgr().UpLiveRoomLevel(0, 2, -1);
  Mgr().UpLiveRoomLevel(0, 3, -1);
  EXPECT_EQ(Live(0).curEarning, BigInteger(20 + 7 + 11));
  // A level past the item's rows earns its last row's amount.
  (*Live(0).Level)[2] = 8;
  PlayerDataMgr::ComputUpLiveRoomGold(Live(0));
  EXPECT_EQ(Live(0).curEarning, BigInteger(20 + 9 + 11));

  // Time: 12 - 1.5 n s, (40 + 8 n) x (1 + 0.25 n); MaxSleepTime 3.
  Mgr().UpLiveRoomLevel(0, 1, -1);
  EXPECT_EQ(Live(0).curTime, 10.5f);
  EXPECT_EQ(Live(0).upTimeGold, BigInteger(60));
  Mgr().UpLiveRoomTime(0, -1);
  Mgr().UpLiveRoomTime(0, -1);
  EXPECT_EQ(Live(0).Level->at(1), 3);
  EXPECT_EQ(Live(0).curTime, 9.0f);
  EXPECT_EQ(Live(0).upTimeGold, BigInteger(84));

  Mgr().UpLiveRoomLevel(1, 2, -1);
  Mgr().UpLiveRoomTime(1, -1);
  Mgr().UpLiveRoomLevel(0, 10, -1);
  EXPECT_EQ(Errors(),
            (std::vector<std::string>{"E 当前升级的商店不存在1", "E 当前升级的商店不存在1", "E 宿舍升级项不存在10"}));
}

TEST_F(LiveRooms, TimeUpgradeGoesToTheCurrentChapter) {
  Mgr().data->AddChapter(2);
  Chapter(1).LiveRoomSaveList->push_back(std::make_shared<LiveRoomSave>(1));
  Chapter(2).LiveRoomSaveList->push_back(std::make_shared<LiveRoomSave>(1));
  Mgr().UpLiveRoomLevel(0, 1, 2);
  EXPECT_EQ(Live(0, 1).Level->at(1), 2);
  EXPECT_EQ(Live(0, 2).Level->at(1), 1);
}

}  // namespace
