/*
 * Checks which walls, rooms and cover planes are switched on for a given progress in the game. The
 * fixture fills a wall manager with bare objects, and the tests set the shop rooms, promotion or
 * toilets before calling OnInit, which turns the objects on or off to match. Later unlocks go
 * through RoomMgrController or straight to the manager's own methods. Progress has to be set
 * before the call that reacts to it.
 */
#include <gtest/gtest.h>

#include "RoomsFixture.hpp"
#include "engine/scene/Object.hpp"
#include "mall/Rooms/RoomMgrController.hpp"
#include "mall/Rooms/UnlockRoomWallMgr.hpp"

namespace malltest {
namespace {

using Tovik::RoomType;
using Tovik::UnlockRoomWallMgr;

class UnlockRoomWallMgrTest : public RoomsFixture {
 protected:
  // The sizes cover the highest index a test reads, such as plane 14 of 15. OnInit is left to the
  // tests, so that they can first set the progress or damage the arrays.
  UnlockRoomWallMgrTest() {
    walls = engine::Object::Create("UnlockRoomWallMgr")->AddComponent<UnlockRoomWallMgr>();
    Fill(walls->calssRoom, 9);
    Fill(walls->liveRoom, 3);
    Fill(walls->caoRoom, 11);
    Fill(walls->pathRoom, 9);
    Fill(walls->livePpath, 3);
    Fill(walls->calssRoomWall, 9);
    Fill(walls->liveRoomWall, 3);
    Fill(walls->WcWall, 2);
    Fill(walls->T_StageWall, 2);
    Fill(walls->waitOpenPlane, 15);
    Fill(walls->windowArr, 2);
    walls->T_StageRoom = engine::Object::Create("T_StageRoom");
    walls->WCRoom = engine::Object::Create("WCRoom");
    walls->WCRoomPath = engine::Object::Create("WCRoomPath");
    walls->promoteRoom = engine::Object::Create("promoteRoom");
    walls->parkingLot_Down = engine::Object::Create("parkingLot_Down");
  }
  static void Fill(UnlockRoomWallMgr::Objs& arr, int n) {
    for (int i = 0; i < n; ++i) arr.emplace_back(engine::Object::Create("o" + std::to_string(i)));
  }
  // The resolved pointer is used unchecked, so ask only about entries that are set.
  static bool On(const engine::Ref<engine::Object>& obj) { return obj.Resolve()->activeSelf(); }
  bool Plane(int i) const { return On(walls->waitOpenPlane[static_cast<size_t>(i)]); }
  UnlockRoomWallMgr* walls = nullptr;
};

TEST_F(UnlockRoomWallMgrTest, AStartWithFiveShopRooms) {
  SetShopRooms(5);
  SetPromote2(false);
  walls->OnInit();
  EXPECT_TRUE(On(walls->T_StageWall[0]));
  EXPECT_FALSE(On(walls->WCRoom));
  for (int i : {4, 5, 10, 14}) EXPECT_TRUE(Plane(i)) << i;
  for (int i : {0, 1, 2, 3, 9}) EXPECT_FALSE(Plane(i)) << i;
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(On(walls->calssRoom[static_cast<size_t>(i)]));
  EXPECT_FALSE(On(walls->calssRoom[5]));
  EXPECT_TRUE(On(walls->calssRoomWall[1]));  // the first two walls stay
  EXPECT_FALSE(On(walls->calssRoomWall[2]));
  EXPECT_FALSE(On(walls->windowArr[0]));

  // A second OnInit on the same manager must also undo what the first one showed: the stage wall
  // goes from on to off.
  SetPromote2(true);
  walls->OnInit();
  EXPECT_FALSE(On(walls->T_StageWall[0]));
  EXPECT_TRUE(On(walls->T_StageRoom));
  EXPECT_TRUE(Plane(13));
}

TEST_F(UnlockRoomWallMgrTest, TheSixthShopRoomThenTheToilets) {
  SetShopRooms(5);
  walls->OnInit();
  SetShopRooms(6);
  // The room count is raised to 6 before the unlock is announced. Index 5 is the sixth room, as
  // indices start at 0.
  Tovik::RoomMgrController::Ins()->UnlockRoom(RoomType::ShopRoom, 5);
  for (const auto& wall : walls->WcWall) EXPECT_FALSE(On(wall));
  EXPECT_TRUE(On(walls->WCRoom));
  EXPECT_TRUE(On(walls->WCRoomPath));
  EXPECT_TRUE(Plane(9));
  EXPECT_FALSE(Plane(4));
  // Plane 9 is off with five shop rooms, on with six, and off again once the toilets are open.
  SetWc(true);
  Tovik::RoomMgrController::Ins()->UnlockRoom(RoomType::Wc, 0);
  EXPECT_FALSE(Plane(9));
}

TEST_F(UnlockRoomWallMgrTest, UnsetEntriesAndShortArraysAreSkipped) {
  // Three kinds of gap: a null entry inside an array, an array cut from 15 entries to 3, and a
  // null single object.
  walls->caoRoom[1] = nullptr;
  walls->waitOpenPlane.resize(3);
  walls->WCRoom = nullptr;
  SetShopRooms(9);
  walls->OnInit();
  EXPECT_TRUE(On(walls->promoteRoom));
  EXPECT_FALSE(On(walls->waitOpenPlane[2]));
  // liveRoom has 3 entries, so index 7 lies past its end and the call has to cope with that.
  walls->UnlockLiveRoom(7);
  walls->UnlockPromote(1);
  EXPECT_FALSE(On(walls->T_StageRoom));
}

TEST_F(UnlockRoomWallMgrTest, TheBasementCoverShowsWhileItHasNoSpaces) {
  walls->OnInit();
  // The expected value is read from the player data, so the test holds with or without basement
  // spaces.
  EXPECT_EQ(On(walls->parkingLot_Down), Tovik::PlayerDataMgr::Ins()->GetAllParkingSpaceNum_1F(-1) == 0);
}

}  // namespace
}  // namespace malltest
