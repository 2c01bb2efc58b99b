/*
 * Plays visits to the VIP room on a live test mall and checks who wins, what is paid and which way
 * customers walk. The fixture swaps in player data services that record task calls, builds the
 * mall and opens the room itself. SendIn then brings a customer past the check point, and Visit
 * takes him to the place and through the countdown. The tests compare his next walk with the
 * path's points, and the gold, VIP count and recorded tasks with values read before the visit.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "LiveMallFixture.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "facilities/Facing.hpp"
#include "facilities/VIPRoom/VIPPath.hpp"
#include "facilities/VIPRoom/VIPQueue.hpp"
#include "facilities/VIPRoom/VIPRoom.hpp"
#include "facilities/VIPRoom/VIPRoomMgr.hpp"
#include "framework/Records/TaskType.hpp"
#include "mall/Rooms/RoadPathMgr.hpp"
#include "mall/Rooms/RoomKindMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "playerdata/PlayerDataServices.hpp"
#include "tables/gen/vipRoom.hpp"

namespace malltest {
namespace {

using engine::BigInteger;
using engine::Vec3;
using Tovik::RoomState;
using Tovik::RoomType;
using Tovik::VIPRoom;

const Vec3 kVipAt(-40, 0, 30);

// The VIP room on the builder mall, started directly (nothing routes
// customers there in the chapters); level 1 wins every draw, a visit takes 2 s.
class VIPRoomTest : public LiveMallFixture {
 protected:
  // The services are copied before the recorder goes in, because its lambda captures this fixture;
  // the destructor puts the copy back so no call reaches a dead object.
  VIPRoomTest() : savedData_(Tovik::PlayerDataMgr::Services()) {
    PutTable("AppConst", R"({"bubbleCD": 30, "queueAngerEmo": 100, "vipCD": 2, "vipReveneCoe": 2})");
    PutTable("vipRoom", R"([{"lv": 1, "probability": 100}, {"lv": 2, "probability": 40}])");
    Chapter()->VIP_lv = 1;
    Tovik::PlayerDataServices parts = Tovik::PlayerDataMgr::Services();
    // Only the VIP count's calls (the gold paid tells the task slot too).
    parts.TaskManager_AddCompletionNum = [this](Tovik::TaskType type, const BigInteger& value) {
      if (type == Tovik::TaskType::VIPNum) tasks.push_back(value);
    };
    Tovik::PlayerDataMgr::SetServices(parts);
    BuildMall({RoomType::VIPRoom});
    engine::Object* mgr = engine::Object::Create("VIPRoomMgr");
    const testmall::RoomObjects objs = testmall::MakeRoomObjects("VIPRoom", mgr->transform(), kVipAt, 1);
    objs.queue->object()->AddComponent<Tovik::VIPQueue>();
    objs.path->object()->AddComponent<Tovik::VIPPath>();
    room_ = objs.room->object()->AddComponent<VIPRoom>();
    mgr->AddComponent<Tovik::VIPRoomMgr>()->room = room_;
    Mgr().Init();  // does nothing
    EXPECT_EQ(Room().roomState, RoomState::_lock);
    // The manager's Init leaves the room locked, so the fixture has to open it before any customer
    // is sent.
    Room().Init(RoomState::_open, 0);
  }
  ~VIPRoomTest() override { Tovik::PlayerDataMgr::SetServices(savedData_); }

  Tovik::SaveRef<Tovik::ChapterData> Chapter() { return Tovik::PlayerDataMgr::Ins()->GetChapterData(-1); }
  Tovik::VIPRoomMgr& Mgr() { return *Tovik::VIPRoomMgr::Ins(); }
  VIPRoom& Room() { return *room_.Resolve(); }
  Tovik::RoomPathBase& Path() { return *Room().GetPath(); }
  Vec3 Place() { return Path().sitPosArr[0].Resolve()->position(); }
  // Sent in as the dispatcher sends a customer to a room kind.
  Tovik::AiBase_Move* SendIn() {
    // He is made at the check point itself, so the first Arrive only ends that short walk. His
    // next target depends on the room: the place if it is free, else a queue position.
    Tovik::AiBase_Move* ai = NewAi(Room().GetQueueLine(0)->GetLineCheckPoint());
    Tovik::RoomKinds::Get(RoomType::VIPRoom)->CheckQueueLine(0, ai);
    EXPECT_TRUE(testmall::Arrive(*ai));  // the check point
    return ai;
  }
  // The whole visit: the walk to the place and the countdown.
  void Visit(Tovik::AiBase_Move* ai) {
    // ASSERT macros return from the function they stand in, so they need a void one like this;
    // SendIn returns a pointer and has to use EXPECT.
    ASSERT_EQ(Walk(ai), std::vector<Vec3>{Place()});
    ASSERT_TRUE(testmall::Arrive(*ai));
    EXPECT_TRUE(FacesUp(*ai));
    // Run counts frames at 60 a second: 120 frames cover the 2 s of vipCD, and 5 more let the exit
    // walk start.
    Run(2 * 60 + 5);
  }

  std::vector<BigInteger> tasks;
  engine::Ref<VIPRoom> room_;

 private:
  Tovik::PlayerDataServices savedData_;
};

TEST_F(VIPRoomTest, OnlyACustomerWhoVisitedEveryStoreWinsWithinTheLevelsChancePlusTheBonus) {
  for (int r = 0; r < 100; ++r) {
    EXPECT_FALSE(VIPRoom::BecomesVip(false, 100, 100, r)) << r;
    // The roll wins up to and including the sum: 5 + 30 = 35, so 35 wins and 36 loses. With a sum
    // of 0 a roll of 0 still wins.
    EXPECT_EQ(VIPRoom::BecomesVip(true, 5, 30, r), r <= 35) << r;
    EXPECT_EQ(VIPRoom::BecomesVip(true, 0, 0, r), r == 0) << r;
  }
}

TEST_F(VIPRoomTest, AVipPaysAShareOfTheMallsIncomeASuperTouristTwiceWithHisBonus) {
  struct {
    bool super;
    float skill4;
    // Worked from 1000 * 2 = 2000: a super tourist doubles it to 4000, and a skill4 of 10 adds 10
    // percent, giving 4400. The same 10 adds nothing for an ordinary customer.
    int64_t paid;
  } const cases[] = {{true, 10, 4400}, {false, 10, 2000}, {true, 0, 4000}};
  for (const auto& c : cases)
    EXPECT_EQ(VIPRoom::Payout(BigInteger(1000), 2.0f, c.super, c.skill4), BigInteger(c.paid)) << c.super;
}

TEST_F(VIPRoomTest, AVipIsPaidCountedAndToldToTheTaskThenEveryoneLeavesByTheExitPoints) {
  for (bool visitedAll : {true, false}) {
    tasks.clear();
    const BigInteger gold = Gold();
    const int vips = Tovik::PlayerDataMgr::Ins()->GetVIPNum(-1);
    // Worked out before the visit, with the coefficient 2 of the AppConst table, for an ordinary
    // customer without a bonus. The level 1 row has probability 100, so VisitedAllStores alone
    // decides between the two rounds.
    const BigInteger pay = VIPRoom::Payout(Tovik::PlayerDataMgr::Ins()->GetShoppingMallRevenue(-1), 2, false, 0);
    Tovik::AiBase_Move* ai = SendIn();
    ai->VisitedAllStores = visitedAll;
    Visit(ai);
    EXPECT_EQ(Walk(ai), *Path().ExitDoorPosArr) << visitedAll;
    // The place is free as soon as the exit walk begins, before he has reached its end.
    EXPECT_EQ(Path().CurAiCount, 0);
    if (visitedAll) {
      EXPECT_EQ(Gold(), gold + pay);
      EXPECT_EQ(Tovik::PlayerDataMgr::Ins()->GetVIPNum(-1), vips + 1);
      ASSERT_EQ(tasks.size(), 1u);
      // The task is told the room's id, not the number of VIPs.
      EXPECT_EQ(tasks[0], BigInteger(Room().id));
    } else {
      EXPECT_EQ(Gold(), gold);
      EXPECT_EQ(Tovik::PlayerDataMgr::Ins()->GetVIPNum(-1), vips);
      EXPECT_TRUE(tasks.empty());
    }
    ASSERT_TRUE(testmall::Arrive(*ai));
    EXPECT_EQ(ai->inRoomType, RoomType::VIPRoom);
  }
}

TEST_F(VIPRoomTest, TheSecondCustomerWaitsAndEntersAsTheFirstStartsHisExitWalk) {
  Tovik::AiBase_Move* first = SendIn();
  Tovik::AiBase_Move* second = SendIn();
  EXPECT_EQ(Walk(second), std::vector<Vec3>{Room().GetQueueLine(0)->GetQueuePos(0)});
  EXPECT_EQ(Room().GetQueueLine(0)->GetQueueCount(), 1);
  Visit(first);
  EXPECT_EQ(Walk(first), *Path().ExitDoorPosArr);
  EXPECT_EQ(Walk(second), std::vector<Vec3>{Place()});
  EXPECT_EQ(Room().GetQueueLine(0)->GetQueueCount(), 0);
  // Still one: the first customer gave up the place and the second took it in the same step.
  EXPECT_EQ(Path().CurAiCount, 1);
}

TEST_F(VIPRoomTest, AFullLineSendsTheNewcomerOutOfTheMall) {
  // With no queue position allowed, the newcomer cannot wait and is turned away at the check
  // point.
  Room().GetQueueLine(0)->SetMaxQueueCount(0);
  Customer& who = customers.emplace_back(MakeCustomer(Room().GetQueueLine(0)->GetLineCheckPoint()));
  Room().CheckQueueLine(&who.Ai());
  ASSERT_TRUE(testmall::Arrive(who.Ai()));
  EXPECT_EQ(Walk(&who.Ai()), *mall->Roads().out_ShopRoom_Path);
  EXPECT_TRUE(who.Ai().VisitedAllStores);
  EXPECT_EQ(Path().CurAiCount, 0);
}

TEST_F(VIPRoomTest, ThePanelsUpgradeRaisesTheLevelAndReadsItsRowEvenBeforeTheRoomStarts) {
  engine::Object* bare = engine::Object::Create("bare");
  VIPRoom* fresh = bare->AddComponent<VIPRoom>();
  // This room never had Init called, so the level must come from the chapter's save: VIP_lv goes
  // from 1 to 2 and the row with probability 40 is read.
  fresh->UpdateRoomLevel();
  EXPECT_EQ(Chapter()->VIP_lv, 2);
  ASSERT_NE(fresh->vipRoom_proper, nullptr);
  EXPECT_EQ(fresh->vipRoom_proper->probability, 40);
  // Past the table: the getter's fallback row.
  Tovik::RoomKinds::Get(RoomType::VIPRoom)->UpdateRoomLevel(0);
  EXPECT_EQ(Chapter()->VIP_lv, 3);
  // Level 3 reads index 2, past the two rows at 0 and 1. Comparing addresses shows the room holds
  // the getter's own row and not a copy.
  EXPECT_EQ(Room().vipRoom_proper, &Tovik::vipRoom_DataGetter::GetDataByIndex(2));
}

}  // namespace
}  // namespace malltest
