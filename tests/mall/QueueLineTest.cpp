/*
 * Checks how a shop room's waiting line gives out slots, moves customers up, turns them away and
 * raises its timeout bubble. A customer joins by being sent through the dispatcher and then made
 * to arrive at the check point. The room's maxAiCount decides what follows, so tests that need a
 * standing line set it to zero first and raise it before asking the head to enter. The timeout
 * tests write the list directly and then advance frames.
 */
#include <gtest/gtest.h>

#include "RoomsFixture.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/Transform.hpp"
#include "mall/Rooms/RoadPathMgr.hpp"
#include "mall/Rooms/RoomMgrController.hpp"

namespace malltest {
namespace {

using Tovik::AiBase_Move;
using Tovik::RoomType;

class QueueLineTest : public RoomsFixture {
 protected:
  QueueLineTest() { SetShopRooms(1); }

  testmall::MallBuilder mall;
  testmall::TestQueue& Line() { return mall.Queue(RoomType::ShopRoom, 0); }
  testmall::TestPath& Path() { return mall.Path(RoomType::ShopRoom, 0); }
  // No free place: queued customers stay queued.
  void CloseRoom() { Path().maxAiCount = 0; }
  // Returns once the arrival has been handled, so the customer may be queued, on his way in, or
  // turned away. Call CloseRoom first if he has to stay in line.
  AiBase_Move* Join(const engine::Vec3& at = engine::Vec3::zero) {
    AiBase_Move* ai = NewAi(at);
    Tovik::RoomMgrController::Ins()->CheckQueueLine(RoomType::ShopRoom, 0, ai);
    testmall::Arrive(*ai);  // at the check point
    return ai;
  }
  bool InLine(const AiBase_Move* ai) {
    for (AiBase_Move* a : Line().GetInQueueLineAiList())
      if (a == ai) return true;
    return false;
  }
};

TEST_F(QueueLineTest, ThreeSlotChildrenAndBothCheckPointsMakeThreeSlots) {
  EXPECT_EQ(Line().QueueCount_max, 3);
  ASSERT_EQ(Line().QueueTransArray.size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Line().QueueTransArray[i].Resolve(), Line().transform()->GetChild(i));
  EXPECT_TRUE(Line().hasLineCheck2);
  // Clamped to the slots.
  EXPECT_EQ(Line().GetQueuePos(-4), Line().QueuePosArray[0]);
  EXPECT_EQ(Line().GetQueuePos(9), Line().QueuePosArray[2]);
}

TEST_F(QueueLineTest, ThePrimaryCheckPointWinsATieAndTheNearerOneOtherwise) {
  // Room 0's check points stand at x = -1 and x = +1.
  struct Case {
    float x;
    bool second;
  } cases[] = {{0.0f, false}, {-3.0f, false}, {3.0f, true}};
  // At x = 0 both points are 1 away and the primary is taken. At -3 the distances are 2 and 4, at
  // 3 they are 4 and 2.
  for (const Case& c : cases) {
    AiBase_Move* ai = NewAi({c.x, 0, 0});
    Line().ToCheckPos(ai);
    EXPECT_EQ(Walk(ai).back(), c.second ? Line().lineCheck2Point : Line().lineCheckPoint) << c.x;
  }
}

TEST_F(QueueLineTest, ThreeJoinersTakeSlotsZeroToTwoAndAFourthIsTurnedAway) {
  CloseRoom();
  AiBase_Move* q[3] = {Join(), Join(), Join()};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(q[i]->queueIndex, i);
    EXPECT_EQ(Walk(q[i]).back(), Line().QueuePosArray[static_cast<size_t>(i)]);
  }
  AiBase_Move* fourth = Join();
  EXPECT_FALSE(InLine(fourth));
  EXPECT_EQ(Line().GetQueueCount(), 3);
  // Turned away as if he had shopped in room 0 of one: out of the mall.
  EXPECT_EQ(fourth->inRoomType, RoomType::ShopRoom);
  EXPECT_EQ(Walk(fourth), *mall.Roads().out_ShopRoom_Path);
  EXPECT_FALSE(fourth->VisitedAllStores);
}

TEST_F(QueueLineTest, SlotZeroWithAFreeSeatGoesInWithoutWalkingToTheSlot) {
  // The room is left open, so one arrival both lists him and sends him in: the count is back at
  // zero and his route is the door path.
  AiBase_Move* ai = Join();
  EXPECT_EQ(Line().GetQueueCount(), 0);
  EXPECT_FALSE(ai->GetIsArrivedCheckPos());
  EXPECT_EQ(Path().CurAiCount, 1);
  EXPECT_EQ(Walk(ai), *Path().EnterDoorPosArr);
}

TEST_F(QueueLineTest, ACustomerStillWalkingToTheCheckPointIsNotMovedUp) {
  CloseRoom();
  AiBase_Move* a = Join();
  AiBase_Move* b = Join();
  AiBase_Move* walking = NewAi();
  Line().ToCheckPos(walking);
  // The seat opens after both have queued; opened earlier, a would have gone in straight from
  // Join.
  Path().maxAiCount = 1;
  Line().FristAiQueueGoToRoom(0);
  EXPECT_EQ(Path().CurAiCount, 1);
  EXPECT_FALSE(InLine(a));
  EXPECT_EQ(b->queueIndex, 0);
  EXPECT_EQ(Walk(b).back(), Line().QueuePosArray[0]);
  EXPECT_EQ(Walk(walking).back(), Line().lineCheckPoint);
  EXPECT_FALSE(InLine(walking));
  testmall::Arrive(*walking);
  EXPECT_EQ(walking->queueIndex, 1);
}

TEST_F(QueueLineTest, ThreeQueuedAndThreeSeatsFreedAtOnceEnterInOneCall) {
  CloseRoom();
  AiBase_Move* q[3] = {Join(), Join(), Join()};
  Path().maxAiCount = 3;
  // One call has to empty the line: as the head goes in, the next customer becomes head and still
  // finds a seat, until seats and customers run out together.
  Line().FristAiQueueGoToRoom(0);
  EXPECT_EQ(Line().GetQueueCount(), 0);
  EXPECT_TRUE(Line()._inQueueAiList.empty());
  EXPECT_EQ(Path().CurAiCount, 3);
  for (AiBase_Move* ai : q) EXPECT_EQ(Walk(ai), *Path().EnterDoorPosArr);
}

TEST_F(QueueLineTest, AJoinerPastTheLastSlotLeavesTheLineAndGoesOn) {
  CloseRoom();
  // Puts the limit above the three slots, so a count of 3 no longer refuses the fourth; he is
  // turned away because index 3 has no slot.
  Line().SetMaxQueueCount(4);
  for (int i = 0; i < 3; ++i) Join();
  AiBase_Move* extra = Join();
  EXPECT_FALSE(InLine(extra));
  EXPECT_FALSE(extra->GetIsArrivedCheckPos());
  EXPECT_EQ(Line().GetQueueCount(), 3);
  EXPECT_EQ(Walk(extra), *mall.Roads().out_ShopRoom_Path);
}

TEST_F(QueueLineTest, ReslottingStopsAtANegativeIndex) {
  CloseRoom();
  AiBase_Move* a = Join();
  AiBase_Move* b = Join();
  b->SetQueueIndex(0);  // two heads: b ends at -1 when a goes in
  Path().maxAiCount = 1;
  // Moving up takes one off b's index, and 0 - 1 = -1 is no slot. The line logs an error and b
  // still reads 0.
  Line().FristAiQueueGoToRoom(0);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "排队出错"));
  EXPECT_EQ(b->queueIndex, 0);
  EXPECT_FALSE(InLine(a));
}

// A customer destroyed while queued leaves the count at the line's next
// frame, and a newcomer is listed after those still there.
TEST_F(QueueLineTest, ACustomerDestroyedWhileQueuedLeavesTheCountTheNextFrame) {
  CloseRoom();
  AiBase_Move* a = Join();
  AiBase_Move* b = Join();
  Run(1);
  ASSERT_EQ(Line().GetQueueCount(), 2);
  // The test tells the line nothing, so the count is read only after the next frame.
  engine::DestroyImmediate(a->object());
  Run(1);
  EXPECT_EQ(Line().GetQueueCount(), 1);
  EXPECT_TRUE(InLine(b));
  AiBase_Move* c = Join();
  Run(1);
  EXPECT_EQ(Line().GetQueueCount(), 2);
  EXPECT_TRUE(InLine(c));
}

TEST_F(QueueLineTest, RemovingAnUnlistedCustomerIsRefused) {
  CloseRoom();
  AiBase_Move* a = Join();
  EXPECT_FALSE(Line().RemoveAi(NewAi()));
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "排队没有检测到这个人"));
  EXPECT_TRUE(Line().RemoveAi(a));
  EXPECT_FALSE(a->GetIsArrivedCheckPos());
  EXPECT_EQ(Line().GetQueueCount(), 0);
}

// The timeout clock needs more waiting customers than three slots hold, so
// they are listed directly.
class QueueTimeoutTest : public QueueLineTest {
 protected:
  // Sets the arrival flag, the list entry and the count together, since a customer normally gets
  // them by joining. Repeated calls add up: four, then one, makes five.
  void List(int n) {
    for (int i = 0; i < n; ++i) {
      AiBase_Move* ai = NewAi();
      ai->SetIsArrivedCheckPos(true);
      Line()._inQueueAiList.push_back(Tovik::ListedAi::Of(ai));
    }
    Line().QueueCount_cur = static_cast<int>(Line()._inQueueAiList.size());
  }
  // Frames after the clock (re)starts until the bubble is due.
  static int FramesToTimeout() {
    // Adds frame steps in float instead of dividing, so rounding is part of the count. A step of
    // 0.2 would give 0.2, 0.4, 0.6: 3 frames.
    float t = 0.0f;
    int n = 0;
    while (t < 0.5f) {
      t += engine::Time::kUnscaledDelta;
      ++n;
    }
    return n;
  }
};

TEST_F(QueueTimeoutTest, FourWaitingShowTheBubbleEveryPeriodAndAFifthRestartsIt) {
  List(4);
  const int n = FramesToTimeout();
  Run(1);  // the clock starts on the present last customer
  Run(n - 1);
  EXPECT_TRUE(Line().timeouts.empty());
  Run(1);
  ASSERT_EQ(Line().timeouts.size(), 1u);
  EXPECT_EQ(Line().timeouts[0].Resolve(), Line().GetInQueueLineAiList().back());
  // The next period runs on from the bubble itself, so this time no extra starting frame is
  // needed.
  Run(n);
  EXPECT_EQ(Line().timeouts.size(), 2u);

  // Stops partway into the third period. Without a restart the bubble would fall due within the n
  // frames run next, so a count still at 2 proves the restart.
  Run(n / 2);
  List(1);
  Run(1);  // restarts for the fifth
  Run(n - 1);
  EXPECT_EQ(Line().timeouts.size(), 2u);
  Run(1);
  ASSERT_EQ(Line().timeouts.size(), 3u);
  EXPECT_EQ(Line().timeouts[2].Resolve(), Line().GetInQueueLineAiList().back());
}

TEST_F(QueueTimeoutTest, ThreeWaitingNeverShowIt) {
  List(3);
  Run(FramesToTimeout() * 4);
  EXPECT_TRUE(Line().timeouts.empty());
}

}  // namespace
}  // namespace malltest
