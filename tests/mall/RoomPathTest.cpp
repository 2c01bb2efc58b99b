/*
 * Drives single room paths and the room manager through the life of a customer: in at the door,
 * onto a seat, out again, or sent on when there is no place. EnterDoor counts a customer in, but
 * his seat is chosen only when his walk through the door ends, so the tests call Arrive between
 * steps to finish a walk. Seat flags, the customer count and the queue are checked together,
 * because an exit has to change them in step. The last tests raise a list entry's spawn number by
 * hand to imitate a pooled shell that was reused.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "RoomsFixture.hpp"
#include "engine/scene/Transform.hpp"
#include "mall/Rooms/RoadPathMgr.hpp"
#include "mall/Rooms/RoomMgrController.hpp"
#include "mall/Rooms/ServiceTally.hpp"

namespace malltest {
namespace {

using Tovik::AiBase_Move;
using Tovik::RoomType;

class RoomPathTest : public RoomsFixture {
 protected:
  // Members are built before this body runs, so the mall already stands when the six saves, for
  // shop rooms 0 to 5, are put in.
  RoomPathTest() { SetShopRooms(6); }

  testmall::MallBuilder mall;
  // A true flag in isCanComeIn means the seat is free.
  static int FreeSeats(const Tovik::RoomPathBase& path) {
    return static_cast<int>(std::count(path.isCanComeIn.begin(), path.isCanComeIn.end(), true));
  }
  static bool Inside(const Tovik::RoomPathBase& path, const AiBase_Move* ai) {
    const std::vector<AiBase_Move*> all = path.GetAllCustomer();
    return std::find(all.begin(), all.end(), ai) != all.end();
  }
};

TEST_F(RoomPathTest, TheLowestFreeSeatIsTakenThroughItsBandsApproachPoint) {
  // Shop room 5 has 8 seats.
  testmall::TestPath& path = mall.Path(RoomType::ShopRoom, 5);
  ASSERT_EQ(path.sitPosArr.size(), 8u);
  // The cases sit on the edges of the bands. Three seats share an approach point, so seat 2 still
  // goes by point 0, seat 3 is the first to use point 1 (3 / 3 = 1) and seat 6 the first to use
  // point 2.
  struct Case {
    int taken;  // seats 0 .. taken-1 are in use
    int seat;
    size_t approach;
  } cases[] = {{0, 0, 0}, {2, 2, 0}, {3, 3, 1}, {5, 5, 1}, {6, 6, 2}, {7, 7, 2}};
  for (const Case& c : cases) {
    path.Init(5);
    // One path serves all rounds, so the list is emptied by hand; otherwise the size check at the
    // end of the loop would also count earlier customers.
    path.seated.clear();
    for (int i = 0; i < c.taken; ++i) path.isCanComeIn[static_cast<size_t>(i)] = false;
    AiBase_Move* ai = NewAi();
    path.EnterDoor(ai);
    // No seat is held yet at the door; -1 stands until the first walk ends.
    EXPECT_EQ(ai->queueIndex, -1);
    testmall::Arrive(*ai);  // through the door
    EXPECT_EQ(ai->queueIndex, c.seat) << c.taken;
    const std::vector<engine::Vec3> walk = Walk(ai);
    ASSERT_EQ(walk.size(), 2u);
    EXPECT_EQ(walk[0], path.EnterSitPosArr[c.approach]) << c.seat;
    EXPECT_EQ(walk[1], path.sitPosArr[static_cast<size_t>(c.seat)].Resolve()->position());
    testmall::Arrive(*ai);
    ASSERT_EQ(path.seated.size(), 1u);
    EXPECT_EQ(path.seated[0].Resolve(), ai);
  }
}

TEST_F(RoomPathTest, TwoOpenSeatsOfFourAdmitAThirdOnlyAfterAnExit) {
  // Shop room 1 has 4 seat spots; two are open at its level.
  testmall::TestPath& path = mall.Path(RoomType::ShopRoom, 1);
  // The limit is set before Init so that Init runs with it. It bounds how many are let in, not how
  // many seat spots exist, which stay at 4.
  path.openSeats = 2;
  path.Init(1);
  ASSERT_EQ(path.sitPosArr.size(), 4u);
  Tovik::ServiceTally::Reset();
  Tovik::RoomMgrController* rooms = Tovik::RoomMgrController::Ins();
  AiBase_Move* ai[3];
  for (AiBase_Move*& a : ai) {
    a = NewAi();
    // The manager picks path or queue: the first two customers fill the open places and the third
    // has to line up.
    rooms->CheckQueueLine(RoomType::ShopRoom, 1, a);
    testmall::ArriveAll(*a);
  }
  EXPECT_EQ(path.CurAiCount, 2);
  EXPECT_EQ(path.seated.size(), 2u);
  EXPECT_EQ(mall.Queue(RoomType::ShopRoom, 1).GetQueueCount(), 1);
  // Empties the record of calls, so that the next Take holds only what the exit caused.
  mall.Kind(RoomType::ShopRoom).Take();

  path.ExitDoor(ai[0]);
  std::vector<std::string> calls = mall.Kind(RoomType::ShopRoom).Take();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Prepare_OutRoom 1"), 1);
  EXPECT_EQ(mall.Queue(RoomType::ShopRoom, 1).GetQueueCount(), 0);
  EXPECT_TRUE(Inside(path, ai[2]));
  // One out and one in from the queue: 2 - 1 + 1.
  EXPECT_EQ(path.CurAiCount, 2);
  testmall::ArriveAll(*ai[2]);
  EXPECT_EQ(ai[2]->queueIndex, 0);  // the seat given back

  // A second exit leaves two places free: nobody is waiting to be asked for.
  path.ExitDoor(ai[1]);
  calls = mall.Kind(RoomType::ShopRoom).Take();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Prepare_OutRoom 1"), 1);
  // The call came on the exits that left a full room, 2 down to 1. This one goes from 1 to 0, the
  // room was not full before it, and no call is made.
  path.ExitDoor(ai[2]);
  calls = mall.Kind(RoomType::ShopRoom).Take();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Prepare_OutRoom 1"), 0);
  EXPECT_EQ(path.CurAiCount, 0);
  EXPECT_EQ(FreeSeats(path), 4);
  // Each one inside left once: three services of room 1; a second exit of the same customer is none.
  path.ExitDoor(ai[2]);
  EXPECT_EQ(Tovik::ServiceTally::Total(), 3);
  // The list is indexed by room, so room 0 has an entry of 0 in front of the three services of
  // room 1.
  EXPECT_EQ(Tovik::ServiceTally::ByRoom().at(RoomType::ShopRoom), (std::vector<int64_t>{0, 3}));
}

TEST_F(RoomPathTest, APathWithoutWaiterSpotsHasNone) {
  EXPECT_FALSE(mall.Path(RoomType::ShopRoom, 0).hasWaiterWalkPos);
  EXPECT_TRUE(mall.Path(RoomType::ShopRoom, 0).waiterWalkPosArr.empty());
}

// Each stranded customer ends off every list, with counts equal to lists
// and seats free, and walks on.
TEST_F(RoomPathTest, ACustomerWithoutAPlaceIsSentOn) {
  testmall::TestPath& path = mall.Path(RoomType::ShopRoom, 0);
  path.openSeats = 1;
  path.Init(0);
  AiBase_Move* first = NewAi();
  AiBase_Move* second = NewAi();
  path.EnterDoor(first);
  path.EnterDoor(second);  // past the check a manager makes
  // Two are counted in against a limit of 1, so the first to arrive is refused. That brings the
  // count down to 1, and the second, arriving later, is seated.
  testmall::Arrive(*first);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "没有空位"));
  EXPECT_FALSE(Inside(path, first));
  testmall::Arrive(*second);
  EXPECT_EQ(path.CurAiCount, 1);
  EXPECT_EQ(path.GetAllCustomer().size(), 1u);
  EXPECT_EQ(FreeSeats(path), 2);
  // Turned away as from a full shop room 0: on to shop room 1.
  EXPECT_EQ(first->classRoomIndex, 0);
  EXPECT_EQ(Walk(first).back(), mall.Queue(RoomType::ShopRoom, 1).lineCheckPoint);
}

TEST_F(RoomPathTest, ACustomerFindingNoFreeSeatIsSentOn) {
  testmall::TestPath& path = mall.Path(RoomType::ShopRoom, 0);
  // Here the count has room but every seat flag reads taken, so he passes the count check and
  // fails in the seat search, which logs a different message.
  std::fill(path.isCanComeIn.begin(), path.isCanComeIn.end(), false);
  AiBase_Move* ai = NewAi();
  path.EnterDoor(ai);
  testmall::Arrive(*ai);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "没找到空位"));
  EXPECT_EQ(path.CurAiCount, 0);
  EXPECT_TRUE(path.GetAllCustomer().empty());
  EXPECT_EQ(Walk(ai).back(), mall.Queue(RoomType::ShopRoom, 1).lineCheckPoint);
}

TEST_F(RoomPathTest, KindsWithoutATurnAwayAndKindsWithoutAManagerSendHimOut) {
  Tovik::RoomMgrController* rooms = Tovik::RoomMgrController::Ins();
  const std::vector<engine::Vec3> out = *mall.Roads().out_ShopRoom_Path;
  AiBase_Move* vip = NewAi();
  // All three cases must end on the same way out: a full VIP room, an exit of a customer whose
  // type is path, and a kind registered with a null manager.
  rooms->QuqueIsFull(RoomType::VIPRoom, 0, vip);
  EXPECT_EQ(Walk(vip), out);
  AiBase_Move* walker = NewAi();
  walker->SetRoomType(RoomType::path);
  rooms->ExitDoorOverEvent(walker, true);
  EXPECT_EQ(Walk(walker), out);
  Tovik::RoomKinds::Register(RoomType::Wc, nullptr);
  AiBase_Move* wc = NewAi();
  rooms->CheckQueueLine(RoomType::Wc, 0, wc);
  EXPECT_EQ(Walk(wc), out);
}

TEST_F(RoomPathTest, AShellSpawnedAgainWhileListedReadsAsGone) {
  testmall::TestQueue& line = mall.Queue(RoomType::ShopRoom, 0);
  // With a maximum of 0 the room is full from the start, which forces the customer into the line.
  mall.Path(RoomType::ShopRoom, 0).maxAiCount = 0;
  AiBase_Move* ai = NewAi();
  Tovik::RoomMgrController::Ins()->CheckQueueLine(RoomType::ShopRoom, 0, ai);
  testmall::Arrive(*ai);
  ASSERT_EQ(line.GetQueueCount(), 1);
  // As if the pool had handed the shell out again.
  line._inQueueAiList[0].spawn += 1;
  EXPECT_TRUE(line.GetInQueueLineAiList().empty());
  EXPECT_EQ(line.GetFirstQueueAi(), nullptr);
  Run(1);
  EXPECT_EQ(line.GetQueueCount(), 0);
}

TEST_F(RoomPathTest, AShellGoneInsideGivesBackItsPlaceAndSeat) {
  testmall::TestPath& path = mall.Path(RoomType::ShopRoom, 0);
  AiBase_Move* gone = NewAi();
  path.EnterDoor(gone);
  testmall::Arrive(*gone);
  ASSERT_EQ(gone->queueIndex, 0);
  path.StudyingList[0].spawn += 1;  // as if the pool had handed the shell out again
  AiBase_Move* next = NewAi();
  // The next entry clears out the stale one, so the count reads 1 and not 2, and seat 0 is free to
  // be given again.
  path.EnterDoor(next);
  EXPECT_EQ(path.CurAiCount, 1);
  EXPECT_EQ(path.GetAllCustomer(), std::vector<AiBase_Move*>{next});
  testmall::Arrive(*next);
  EXPECT_EQ(next->queueIndex, 0);
}

}  // namespace
}  // namespace malltest
