/*
 * Drives the promote rooms from the save record to the customer's way out: which rooms open, who
 * is seated or waits, how the roll ends and what the views show. Rooms 0 to 2 are the lanes of
 * advancer 1, room 3 is the booth room of advancer 2. A typical test writes records, calls
 * MakeRooms, brings customers in with Send and lets the service run with RunSeconds. A record
 * changed after MakeRooms shows once Init, SetQueuePos, UpdateRoomLevel or an unlock call has
 * looked at it again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PromoteFixture.hpp"
#include "engine/math/Quat.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/Pool/PoolMgr.hpp"
#include "mall/Actors/AiBase_Col.hpp"
#include "mall/Actors/AiStudent_Move.hpp"
#include "mall/Actors/CarAi.hpp"
#include "mall/Rooms/RoadPathMgr.hpp"
#include "mall/Rooms/RoomMgrController.hpp"
#include "mall/Scene/AIGenerator.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "tables/gen/Advancer.hpp"

namespace malltest {
namespace {

using engine::Transform;
using engine::Vec3;
using Tovik::AiDir;
using Tovik::AiState;
using Tovik::RoomState;
using Tovik::RoomType;

class PromoteTest : public PromoteFixture {
 protected:
  // A customer sent to the promote rooms as the dispatcher sends him, walked until he stands.
  Tovik::AiBase_Move* Send(int index, const Vec3& from = kRoom3 + Vec3(-2, 0, -9)) {
    // The index is a request, not the final place: with Send(0) the manager picks among the open
    // lanes, so the customer may stand in lane 1. Index 3 means room 3.
    Tovik::AiBase_Move* ai = NewAi(from);
    // The full-queue test reads this 8 back to see that a refusal leaves it alone.
    ai->SetClassRoomIndex(8);
    Mgr().CheckQueueLine(index, ai);
    testmall::ArriveAll(*ai);
    return ai;
  }
  bool Listed(Tovik::QueueLineBase& q, const Tovik::AiBase_Move* ai) {
    for (Tovik::AiBase_Move* a : q.GetInQueueLineAiList())
      if (a == ai) return true;
    return false;
  }
};

// ---------------------------------------------------------------- states

TEST_F(PromoteTest, StartStatesFollowTheRecordsAndTheNinthShopRoom) {
  // Lane i is open when the people level is above i, so level 2 leaves lane 2 locked. Room 3 goes
  // by advancer 2's record first: with it the room is open, without it nine shop rooms make it
  // wait and eight keep it locked.
  struct {
    int lanesPeople;
    bool advancer2;
    int shops;
    RoomState lane0, lane2, room3;
  } const cases[] = {
      {0, false, 8, RoomState::_lock, RoomState::_lock, RoomState::_lock},
      {3, false, 8, RoomState::_open, RoomState::_open, RoomState::_lock},
      {0, false, 9, RoomState::_lock, RoomState::_lock, RoomState::_waitUnlock},
      {2, true, 9, RoomState::_open, RoomState::_lock, RoomState::_open},
  };
  SetShopRooms(8);
  MakeRooms();
  for (const auto& c : cases) {
    SetShopRooms(c.shops);
    SetAdvancer(1, c.lanesPeople);
    SetAdvancer(2, c.advancer2 ? 1 : 0);
    // Init runs again on the same rooms, so each case also checks that the previous one is undone:
    // the lanes opened by the second case lock again in the third, and the building sign of the
    // third is gone in the fourth.
    Mgr().Init();
    EXPECT_EQ(Room(0).roomState, c.lane0) << c.lanesPeople;
    EXPECT_EQ(Room(2).roomState, c.lane2) << c.lanesPeople;
    EXPECT_EQ(Room(3).roomState, c.room3) << c.shops;
    EXPECT_EQ(Room(3).waitOpen.Resolve() != nullptr, c.room3 == RoomState::_waitUnlock);
    // The lanes are never offered for building.
    EXPECT_EQ(Room(0).waitOpen.Resolve(), nullptr);
    EXPECT_EQ(View(1).object()->activeSelf(), c.advancer2);
  }
}

TEST_F(PromoteTest, BuildingRoom3CreatesItsRecordAndMakesTheRunwayWait) {
  MakeRooms();
  ASSERT_EQ(Room(3).roomState, RoomState::_waitUnlock);
  ASSERT_EQ(Stage().roomState, RoomState::_lock);
  // Index 0 builds room 3, not lane 0, since the lanes are not offered for building.
  Tovik::RoomMgrController::Ins()->UnlockRoom(RoomType::Promote, 0);
  EXPECT_EQ(Room(3).roomState, RoomState::_open);
  EXPECT_EQ(Room(3).waitOpen.Resolve(), nullptr);
  ASSERT_NE(Room(3).promoteSave, nullptr);
  // Compared with the new record rather than a number, so the test holds whatever people level a
  // fresh record starts with.
  EXPECT_EQ(Path(3).maxAiCount, Room(3).promoteSave->peoplelv);
  EXPECT_TRUE(View(1).object()->activeSelf());
  EXPECT_EQ(Stage().roomState, RoomState::_waitUnlock);
  EXPECT_NE(Stage().waitOpen.Resolve(), nullptr);
}

TEST_F(PromoteTest, AnyBoothIdUnlocksASeatOfRoom3AndLetsItsHeadIn) {
  // With one booth and five seconds of service, the first customer takes the booth and the second
  // has to wait.
  SetAdvancer(2, 1, 5);
  MakeRooms();
  Send(3);
  Tovik::AiBase_Move* waiting = Send(3);
  ASSERT_TRUE(Listed(Queue(3), waiting));
  SetAdvancer(2, 2, 5);
  // 17 is far past the seven booths. The number of open booths still becomes 2, because it comes
  // from the record written just before and not from this id.
  Tovik::RoomKinds::Get(RoomType::Promote)->UnlockRoomSit(17);
  EXPECT_EQ(Path(3).maxAiCount, 2);
  EXPECT_FALSE(Listed(Queue(3), waiting));
  EXPECT_EQ(waiting->inRoomType, RoomType::Promote);
}

// ---------------------------------------------------------------- lanes

TEST_F(PromoteTest, ALaneIsChosenByStrictlySmallerLoad) {
  // People level 2 opens lanes 0 and 1, and 50 seconds of service keeps both seated customers in
  // place while the loads are compared.
  SetAdvancer(1, 2, 50);
  MakeRooms();
  Tovik::AiBase_Move* first = Send(0);
  EXPECT_EQ(first->roomIndex, 0);  // equal loads: the lower lane
  Tovik::AiBase_Move* second = Send(0);
  EXPECT_EQ(second->roomIndex, 1);
  Tovik::AiBase_Move* third = Send(0);
  EXPECT_TRUE(Listed(Queue(0), third));  // 1 and 1 again: lane 0, where he waits
  EXPECT_EQ(third->queueIndex, 0);
  EXPECT_EQ(third->_aiDir, AiDir::Up);
  // Lane 2 is below no people level: never a candidate.
  EXPECT_EQ(Path(2).GetAllCustomer().size(), 0u);
}

TEST_F(PromoteTest, WithNoOpenLaneHeLeavesAtOnce) {
  // Only advancer 2 has a record, so the three lanes are locked and PickLane has no candidate.
  SetAdvancer(2, 1);
  MakeRooms();
  EXPECT_EQ(Mgr().PickLane(), -1);
  Tovik::AiBase_Move* ai = NewAi(kRoom3);
  ai->SetClassRoomIndex(2);
  Mgr().CheckQueueLine(1, ai);
  // His walk equals the whole way out of the shop room, so he takes no step towards a lane.
  EXPECT_EQ(Walk(ai), *mall->Roads().out_ShopRoom_Path);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Queue(i).QueueCount_cur, 0);
}

TEST_F(PromoteTest, ALaneRollSucceedsAt100AndNeverAt0) {
  // One row per outcome: bubble 35 and the record's 7 points for a success, bubble 36 and no
  // points for a failure.
  struct {
    float prob;
    bool succ;
    int bubble;
    const char* effect;
    int exp;
  } const cases[] = {{100, true, 35, "jinjieqi-up-1", 7}, {0, false, 36, "jinjieqi-shibai-1", 0}};
  SetAdvancer(1, 1, 3, 1, 7);
  MakeRooms();
  for (const auto& c : cases) {
    prob = c.prob;
    // A fresh card in each round, otherwise the failing round would still find the 7 points of the
    // round before.
    MakeCard(2102);  // advancer 1's last model takes the experience
    // Drops what earlier steps wrote, so the list taken at the end holds this service's review
    // alone.
    TakeReviews();
    mall->Kind(RoomType::PhotoStudio).act = false;
    Tovik::AiBase_Move* ai = Send(0);
    ASSERT_EQ(ai->sitIndex, 0);
    EXPECT_EQ(ai->_aiDir, AiDir::Down);
    EXPECT_TRUE(View(0).promoteEff.Resolve()->eff1.Resolve()->isPlaying());
    // 1.6 s runs 97 frames of the 180 in a three-second service, just past the roll at frame 90.
    // The next call adds 91 and so passes the end, at 188.
    RunSeconds(1.6f);  // the roll comes 1.5 s before the end
    const int score = std::stoi(View(0).ScoreText(0)->text);
    // The score bands do not overlap: 70 to 99 is a success and 40 to 69 a failure, so the text
    // gives the outcome away before the service ends.
    EXPECT_TRUE(c.succ ? score >= 70 && score <= 99 : score >= 40 && score <= 69) << score;
    EXPECT_EQ(Room(0).succRate, c.succ);
    RunSeconds(1.5f);
    EXPECT_EQ(ai->promoteSucc, c.succ);
    EXPECT_EQ(CardExp(2102), c.exp);
    EXPECT_EQ(View(0).ScoreText(0)->text, "");
    EXPECT_FALSE(View(0).promoteEff.Resolve()->eff1.Resolve()->isPlaying());
    EXPECT_EQ(TakeReviews(), std::vector<int>{c.bubble});
    EXPECT_EQ(Path(0).GetAllCustomer().size(), 0u);
    // The roll's effect came from its pool.
    bool found = false;
    for (const auto& [name, item] : Tovik::PoolMgr::Ins()->poolItemDic)
      if (name == c.effect) found = true;
    EXPECT_TRUE(found) << c.effect;
    testmall::ArriveAll(*ai);
  }
}

TEST_F(PromoteTest, AHalfSecondServiceLastsASecondAndRollsOnItsFirstFrame) {
  // Half a second is shorter than the 1.5 s that the roll comes before the end, so the roll is due
  // at once.
  SetAdvancer(1, 1, 0.5f);
  MakeRooms();
  Tovik::AiBase_Move* ai = Send(0);
  ASSERT_EQ(View(0).ScoreText(0)->text, "");
  Run(1);
  EXPECT_NE(View(0).ScoreText(0)->text, "");
  // One frame plus 55 makes 56, still short of the 60 in a second. The 7 frames of the next call
  // bring it to 63, and he is gone.
  RunSeconds(0.9f);
  EXPECT_EQ(Path(0).GetAllCustomer().size(), 1u);
  RunSeconds(0.1f);
  EXPECT_EQ(Path(0).GetAllCustomer().size(), 0u);
  EXPECT_TRUE(ai->promoteSucc);
}

TEST_F(PromoteTest, TheLaneLayoutFollowsThePeopleLevel) {
  // One row per people level, with lane 0's place, seat, score text and colour. The layout depends
  // on how many lanes are open, so even lane 0 moves when another opens.
  struct {
    int people;
    Vec3 room0, seat0, score0;
    engine::Color colour;
  } const cases[] = {
      {1, {-1.19f, 0.44f, -67.32f}, {-1.19f, 1.84f, -0.87f}, {-2.1f, -44.1f, -13.3f}, {0.9568f, 0.9568f, 0.8274f, 1}},
      {2, {-3.08f, 0.44f, -67.32f}, {-0.93f, 1.84f, -0.9f}, {112.8f, -21.4f, -27.6f}, {0.5372f, 0.698f, 0.7607f, 1}},
      {3, {-1.19f, 0.44f, -67.32f}, {-1.21f, 1.97f, -0.94f}, {-26.5f, -41.3f, 1}, {0.2901f, 0.2901f, 0.6117f, 1}},
  };
  SetAdvancer(1, 1);
  MakeRooms();
  for (const auto& c : cases) {
    SetAdvancer(1, c.people);
    Mgr().SetQueuePos();
    EXPECT_EQ(Room(0).transform()->localPosition(), c.room0) << c.people;
    EXPECT_EQ(Path(0).sitPosArr[0].Resolve()->localPosition(), c.seat0) << c.people;
    EXPECT_EQ(View(0).ScoreText(0)->rectTransform()->anchoredPosition3D(), c.score0) << c.people;
    EXPECT_EQ(View(0).ScoreText(0)->color, c.colour) << c.people;
  }
  // The three-lane layout places every lane's seat and text.
  EXPECT_EQ(Path(2).sitPosArr[0].Resolve()->localPosition(), Vec3(-2.17f, 1.85f, -1.57f));
  EXPECT_EQ(View(0).ScoreText(2)->rectTransform()->anchoredPosition3D(), Vec3(172.1f, -40.2f, 38.7f));
  // A people level past the table changes nothing.
  SetAdvancer(1, 4);
  // Moved to zero first, so that a layout applied by mistake would show as a changed position.
  Room(0).transform()->SetLocalPosition(Vec3::zero);
  Mgr().SetQueuePos();
  EXPECT_EQ(Room(0).transform()->localPosition(), Vec3::zero);
}

TEST_F(PromoteTest, ASecondLaneMovesTheSeatedCustomerAndRestartsHisEffect) {
  // One lane and four seconds: the first customer is seated and the second waits, so the change of
  // layout has to move both.
  SetAdvancer(1, 1, 4);
  MakeRooms();
  Tovik::AiBase_Move* seated = Send(0);
  Tovik::AiBase_Move* waiting = Send(0);
  ASSERT_TRUE(Listed(Queue(0), waiting));
  RunSeconds(1);
  // Taken after one second has run, to prove below that the move does not reset the countdown.
  const float left = seated->GetAiBase_Col()->GetBubble()->Cur_CDDownTime;
  Mgr().UpdateRoomLevel_people(1);
  EXPECT_EQ(Room(1).roomState, RoomState::_open);
  EXPECT_EQ(seated->transform()->position(), Path(0).sitPosArr[0].Resolve()->position());
  EXPECT_TRUE(View(0).promoteEff.Resolve()->eff2[0].Resolve()->isPlaying());
  EXPECT_TRUE(View(0).sitArr[1].Resolve()->activeSelf());
  EXPECT_FALSE(View(0).sitArr[0].Resolve()->activeSelf());
  testmall::ArriveAll(*waiting);
  EXPECT_EQ(waiting->transform()->position(), Queue(0).QueueTransArray[0].Resolve()->position());
  EXPECT_EQ(waiting->_aiDir, AiDir::Up);
  // His countdown runs on from where it was.
  EXPECT_FLOAT_EQ(seated->GetAiBase_Col()->GetBubble()->Cur_CDDownTime, left);
  // 61 frames before and 187 now make 248, past the 240 of four seconds. Had the countdown started
  // over, 187 frames would leave him seated.
  RunSeconds(3.1f);
  // Looks for this customer instead of an empty room, because the one who waited may have taken a
  // seat by now.
  for (const Tovik::AiBase_Move* a : Path(0).GetAllCustomer()) EXPECT_NE(a, seated);
  EXPECT_TRUE(seated->promoteSucc);
}

// ---------------------------------------------------------------- room 3

TEST_F(PromoteTest, Room3SeatsTheNewcomerOnTheLowestFreeWaitingSeat) {
  // One booth is open, so a single customer inside is enough to keep the later ones on the waiting
  // seats.
  SetAdvancer(2, 1, 5);
  MakeRooms();
  // Seats 0 and 2 free: seat 0 tries the door at once.
  Queue(3).canQueueArr[1] = false;
  Tovik::AiBase_Move* in = Send(3);
  EXPECT_EQ(in->inRoomType, RoomType::Promote);
  EXPECT_EQ(Path(3).GetAllCustomer().size(), 1u);
  EXPECT_TRUE(Queue(3).canQueueArr[0]);  // given back as he went in
  // Marks seat 0 as taken by hand. With seat 1 taken as well, the next customer must get seat 2.
  Queue(3).canQueueArr[0] = false;
  Tovik::AiBase_Move* onTwo = Send(3);
  EXPECT_EQ(onTwo->queueIndex, 2);
  EXPECT_TRUE(Listed(Queue(3), onTwo));
  EXPECT_EQ(onTwo->transform()->position(), Queue(3).QueueTransArray[2].Resolve()->position());
  EXPECT_EQ(onTwo->aiState, AiState::sit);
  EXPECT_EQ(onTwo->_aiDir, AiDir::Up);
  // A later arrival on seat 0 waits behind him: the head is the earliest.
  Queue(3).canQueueArr[0] = true;
  Tovik::AiBase_Move* onZero = Send(3);
  EXPECT_EQ(onZero->queueIndex, 0);
  EXPECT_TRUE(Listed(Queue(3), onZero));
  // A failing roll lets the first customer leave as himself, as a success in room 3 would put a
  // runway model in his place.
  prob = 0;
  // 307 frames pass the five-second service once. One booth becomes free and one customer goes in:
  // the man on seat 2, who came first, although seat 0 has the lower number.
  RunSeconds(5.1f);
  EXPECT_FALSE(Listed(Queue(3), onTwo));
  EXPECT_EQ(onTwo->inRoomType, RoomType::Promote);
  EXPECT_TRUE(Queue(3).canQueueArr[2]);
  EXPECT_TRUE(Listed(Queue(3), onZero));
  EXPECT_EQ(onZero->queueIndex, 0);
}

TEST_F(PromoteTest, ACheckPointIsChosenOnlyWhenStrictlyNearer) {
  SetAdvancer(2, 1);
  MakeRooms();
  // The first start is a tie: x offset 3.5 is 4.5 from both -1 and 8, so the first check point
  // wins. From offset 7 the distances are 8 and 1, and the second is taken.
  struct {
    Vec3 from, check;
  } const cases[] = {{kRoom3 + Vec3(3.5f, 0, -10), kRoom3 + Vec3(-1, 0, -6)},
                     {kRoom3 + Vec3(7, 0, -10), kRoom3 + Vec3(8, 0, -6)}};
  for (const auto& c : cases) {
    Tovik::AiBase_Move* ai = NewAi(c.from);
    Mgr().CheckQueueLine(3, ai);
    EXPECT_EQ(Walk(ai).back(), c.check);
  }
}

TEST_F(PromoteTest, AFullRoom3QueueSendsHimOnWithBubble10) {
  // The first customer holds the one open booth for 50 seconds and six more fill the waiting
  // seats, which leaves no place for the eighth.
  SetAdvancer(2, 1, 50);
  MakeRooms();
  Send(3);
  for (int i = 0; i < 6; ++i) Send(3);
  TakeReviews();
  Tovik::AiBase_Move* late = Send(3);
  EXPECT_FALSE(Listed(Queue(3), late));
  EXPECT_EQ(late->classRoomIndex, 8);
  EXPECT_EQ(TakeReviews(), std::vector<int>{10});
}

TEST_F(PromoteTest, ABoothWalkClosesTheDoorsAndItsEndOpensThem) {
  // Level 4 shows booth model 1 and people level 2 opens two booths. The first customer has booth
  // 0, so the second one's doors are at animatorArr[1][1] and his effect at wcEff[1].
  SetAdvancer(2, 2, 2, 4);
  MakeRooms();
  Send(3);
  Tovik::AiBase_Move* ai = Send(3);
  ASSERT_EQ(ai->queueIndex, 1);
  EXPECT_EQ(ai->transform()->position(), Path(3).sitDownArr[1][0].Resolve()->position());
  EXPECT_EQ(ai->m_modelTrans.Resolve()->localRotation(), engine::Quat::Euler(0, -45, 0));
  EXPECT_TRUE(View(1).wcEff[1].Resolve()->activeSelf());
  EXPECT_FALSE(View(1).animatorArr[1][1].Resolve()->GetBool("open"));  // the shown model
  EXPECT_EQ(ai->_aiDir, AiDir::Up);
  prob = 0;
  // 121 frames, one more than the two-second service needs, so the door and the effect are back in
  // their resting state.
  RunSeconds(2);
  EXPECT_FALSE(View(1).wcEff[1].Resolve()->activeSelf());
  EXPECT_TRUE(View(1).animatorArr[1][1].Resolve()->GetBool("open"));
  EXPECT_FALSE(View(1).animatorArr[0][1].Resolve()->GetBool("open"));  // hidden models are left alone
}

TEST_F(PromoteTest, AFailureLeavesByTheSecondExitWithBubble36) {
  SetAdvancer(2, 1, 1);
  MakeRooms();
  prob = 0;
  Tovik::AiBase_Move* ai = Send(3);
  // Empties the list after he is seated, so that bubble 36 can come from the failed service alone.
  TakeReviews();
  mall->Kind(RoomType::PhotoStudio).act = false;
  RunSeconds(1);
  EXPECT_FALSE(ai->promoteSucc);
  EXPECT_EQ(TakeReviews(), std::vector<int>{36});
  const std::vector<Vec3> walk = Walk(ai);
  // Exactly two points: the one outside booth 0, then the single point of the second exit, which
  // lies on the opposite side of the room from the first.
  ASSERT_EQ(walk.size(), 2u);
  EXPECT_EQ(walk[0], Path(3).ExitSitPosArr[0]);
  EXPECT_EQ(walk[1], (*Path(3).ExitDoorPosArr2)[0]);
  EXPECT_EQ(Path(3).GetAllCustomer().size(), 0u);
}

TEST_F(PromoteTest, ASuccessSwapsTheCustomerForARunwayModel) {
  SetAdvancer(2, 1, 1, 1, 9);
  // The runway must be open, since the last check expects the dispatcher to send the model there.
  SetStage(true, 100);
  MakeRooms();
  MakeCard(2204);
  Tovik::AiBase_Move* ai = Send(3);
  auto* student = dynamic_cast<Tovik::AiStudent_Move*>(ai);
  // Skin index 3 picks the fourth id of advancer 2's list, 2204, which is why that card was made
  // above.
  student->skinColor_index = 3;
  // The car, source type and two flags are set to values that can be recognised, to show that the
  // model takes them over from the customer.
  Tovik::CarAi* car = engine::Object::Create("car")->AddComponent<Tovik::CarAi>();
  ai->carAi = car;
  ai->sourceType = Tovik::SourceType::parking_up;
  ai->VisitedAllStores = true;
  ai->superTourist = true;
  Tovik::AIGenerator& gen = *Tovik::AIGenerator::Ins();
  // Registers the customer by hand, because the swap takes him off this list and logs an error if
  // he is not on it. The log is cleared below for the same check.
  gen.allAi.emplace_back(ai);
  const Vec3 at = ai->transform()->position();
  TakeReviews();
  log.Clear();
  RunSeconds(1);
  ASSERT_EQ(Path(3).GetAllCustomer().size(), 0u);  // out of the room at once
  ASSERT_FALSE(gen.allAi.empty());
  // The model is the newest entry, so it is found at the back of the list.
  Tovik::AiBase_Move* model = gen.allAi.back().Resolve();
  ASSERT_NE(model, nullptr);
  EXPECT_NE(model, ai);
  EXPECT_EQ(model->m_RoleID, 2204);
  EXPECT_EQ(model->carAi.Resolve(), car);
  EXPECT_EQ(model->sourceType, Tovik::SourceType::parking_up);
  EXPECT_TRUE(model->VisitedAllStores);
  EXPECT_TRUE(model->superTourist);
  EXPECT_TRUE(model->promoteSucc);
  EXPECT_EQ(model->inRoomType, RoomType::Promote);
  EXPECT_EQ(Walk(model).front(), Path(3).ExitSitPosArr[0]);
  EXPECT_NE(Walk(model).front(), at);
  EXPECT_EQ(CardExp(2204), 9);
  // Unlike a lane success, which writes bubble 35, a success in room 3 leaves no review here.
  EXPECT_TRUE(TakeReviews().empty());
  for (const auto& r : gen.allAi) EXPECT_NE(r.Resolve(), ai);
  EXPECT_FALSE(log.Contains(engine::LogType::Error, "尽然没有这个人"));  // the old customer was registered and went
  // The dispatcher sends the model, not the old customer, to the runway.
  testmall::Arrive(*model);
  EXPECT_EQ(Walk(model).back(), StageQueue().GetLineCheckPoint());
}

TEST_F(PromoteTest, ASkinPastTheModelListTakesItsFirstEntry) {
  PutTable("Advancer_1", R"([{"ID": 1}, {"ID": 2, "CanAdvancerMagcian": [2201, 2202]}])");
  log.Clear();
  // Index 1 is inside the two-entry list and gives 2202. Index 4 is past its end and falls back to
  // 2201 with an error, so a count of one also proves that the valid index logged nothing.
  EXPECT_EQ(Tovik::Promote::MagicianId(&Tovik::Advancer_DataGetter::GetDataByID(2), 1), 2202);
  EXPECT_EQ(Tovik::Promote::MagicianId(&Tovik::Advancer_DataGetter::GetDataByID(2), 4), 2201);
  EXPECT_EQ(log.Count(engine::LogType::Error), 1u);
}

// ---------------------------------------------------------------- views

TEST_F(PromoteTest, TheBackWallAndBoothModelsFollowTheLevels) {
  SetAdvancer(2, 1);
  MakeRooms();
  // The back wall is hidden at people level 1 and again at 7, and moves further along negative z
  // in between. The z of a hidden row is not compared.
  struct {
    int people;
    bool shown;
    float z;
  } const walls[] = {{1, false, 0}, {7, false, 0}, {3, true, -29.23f}, {5, true, -42.32f}, {6, true, -55.4f}};
  for (const auto& c : walls) {
    SetAdvancer(2, c.people);
    Room(3).UpdateRoomLevel();
    engine::Object* wall = View(1).Wall2.Resolve();
    EXPECT_EQ(wall->activeSelf(), c.shown) << c.people;
    if (c.shown) {
      EXPECT_EQ(wall->transform()->localPosition(), Vec3(17.95f, -13, c.z)) << c.people;
    }
    // Booth k is on when k is below the people level. The model itself is hidden at level 1, but
    // activeSelf reads the booth's own flag, so the check still works.
    for (int k = 0; k < 7; ++k)
      EXPECT_EQ(View(1).sitArr[0].Resolve()->transform()->GetChild(static_cast<size_t>(k))->object()->activeSelf(),
                k < c.people);
  }
  // sitChangeLv [2, 4, 8]: below 2 none, at 4 model 1 only, at 8 model 2.
  struct {
    // shown is the index of the one active model, or -1 for none. Level 7 stays with model 1,
    // because the next threshold is 8.
    int lv, shown;
  } const models[] = {{1, -1}, {2, 0}, {4, 1}, {7, 1}, {8, 2}};
  for (const auto& c : models) {
    SetAdvancer(2, 3, 2, c.lv);
    Room(3).UpdateRoomLevel();
    for (int m = 0; m < 3; ++m)
      EXPECT_EQ(View(1).sitArr[static_cast<size_t>(m)].Resolve()->activeSelf(), m == c.shown) << c.lv;
  }
}

TEST_F(PromoteTest, RaisingAdvancer1sLevelChangesNothingVisible) {
  SetAdvancer(1, 2);
  MakeRooms();
  // Collects the flags of the three layouts and of the view itself, so one comparison before and
  // after covers them together.
  const auto shown = [this] {
    std::vector<bool> out;
    for (const auto& s : View(0).sitArr) out.push_back(s.Resolve()->activeSelf());
    out.push_back(View(0).object()->activeSelf());
    return out;
  };
  const std::vector<bool> before = shown();
  Mgr().UpdateRoomLevel_lv(1);
  // The save shows that the level did go up from 1 to 2, so the unchanged view is not the result
  // of a call that did nothing.
  EXPECT_EQ(Tovik::PlayerDataMgr::Ins()->GetPromoteSave(1, -1)->lv, 2);
  EXPECT_EQ(shown(), before);
  EXPECT_EQ(View(0).model.Resolve()->transform()->parent(), View(0).transform()->GetChild(0));
}

TEST_F(PromoteTest, Advancer2sModelIsTheChaptersBoothRoomPlacedAndScaled) {
  SetAdvancer(2, 1);
  MakeRooms();
  const Transform* m = View(1).model.Resolve()->transform();
  EXPECT_EQ(m->localPosition(), Vec3(3.88f, -1.72f, 24.87f));
  EXPECT_EQ(m->localScale(), Vec3(0.4f, 0.4f, 0.4f));
  // The effects start hidden. One comes on when a customer has walked to its booth and goes off
  // when his service ends.
  for (const auto& e : View(1).wcEff) EXPECT_FALSE(e.Resolve()->activeSelf());
  EXPECT_EQ(View(1).SitList.size(), 7u);
}

}  // namespace
}  // namespace malltest
