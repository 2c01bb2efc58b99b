/*
 * Drives the T_Stage room from its start state through admission, verdict and exit, with the test
 * moving time and walks by hand. A customer is sent to the line, the clock lets the head on, his
 * walk to the runway's end starts a countdown, and the verdict decides bubble 37 with a VIP or
 * bubble 38 without one. Arrivals and frames are separate steps: the helpers finish walks at once,
 * while the clock and countdowns move on when frames are run. So each test has to place its
 * customers before it lets time pass.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PromoteFixture.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Text.hpp"
#include "mall/Actors/AiBase_Col.hpp"
#include "mall/Actors/AiStudent_Move.hpp"
#include "mall/Actors/CarAi.hpp"
#include "mall/Rooms/RoadPathMgr.hpp"
#include "mall/Rooms/RoomMgrController.hpp"
#include "mall/Scene/AIGenerator.hpp"
#include "playerdata/PlayerDataMgr.hpp"

namespace malltest {
namespace {

using engine::Vec3;
using Tovik::AiDir;
using Tovik::RoomState;
using Tovik::RoomType;

class TStageTest : public PromoteFixture {
 protected:
  TStageTest() {
    SetAdvancer(2, 1);
    SetPhotoStudio(false);
    SetVending(false);
  }
  // A runway model sent to the line, standing at his place.
  Tovik::AiBase_Move* Send() {
    Tovik::AiBase_Move* ai = NewAi(kStage + Vec3(0, 0, -8));
    Tovik::RoomMgrController::Ins()->CheckQueueLine(RoomType::T_Stage, 0, ai);
    testmall::ArriveAll(*ai);
    return ai;
  }
  // Walks everyone on the runway to its end.
  void WalkOn() {
    // Customers whose m_CDing is set are passed over, so a second call moves the newcomer and
    // leaves the countdown of the one before him alone.
    for (Tovik::AiBase_Move* a : Stage().GetPath()->GetAllCustomer())
      if (!a->GetAiBase_Col()->GetBubble()->m_CDing) testmall::ArriveAll(*a, 1);
  }
  // Frames until the line's head is let on (at most 3 s); false when he is not.
  bool Admit() {
    // The count is tested before each frame, so an already empty line returns true without running
    // one. The limit is 180 frames, 3 s at 60 a second. It waits for the whole line to empty,
    // which means the head's admission just when one customer waits.
    for (int i = 0; i < 180 && StageQueue().QueueCount_cur > 0; ++i) Run(1);
    return StageQueue().QueueCount_cur == 0;
  }
  // Frames until the clock's stamp moves (at most 6 s); the time it moved.
  float NextTry() {
    // Any change of the stamp ends the wait, even one to a time before now. On a timeout the
    // current time is returned too, so callers notice it through their range checks.
    const float before = StageMgr().lastAiComeInTime;
    for (int i = 0; i < 360 && StageMgr().lastAiComeInTime == before; ++i) Run(1);
    return engine::Time::time();
  }
  int Vips() { return Tovik::PlayerDataMgr::Ins()->GetVIPNum(-1); }
  int Played(const engine::Ref<engine::ParticleSystem>& p) { return p.Resolve()->playCount(); }
};

// The pure function is tried first, then the same states on a real room. Unlocking has to open the
// room, drop the sign, create the save and show the view, but leave the show effect off until
// somebody walks.
TEST_F(TStageTest, StartStatesFollowAdvancer2AndTheRecord) {
  struct {
    bool advancer2, built;
    RoomState state;
  } const cases[] = {
      {false, false, RoomState::_lock}, {true, false, RoomState::_waitUnlock}, {true, true, RoomState::_open}};
  for (const auto& c : cases) EXPECT_EQ(Tovik::TStageMgr::StartState(c.advancer2, c.built), c.state);
  SetStage(false);
  MakeRooms();
  EXPECT_EQ(Stage().roomState, RoomState::_waitUnlock);
  EXPECT_NE(Stage().waitOpen.Resolve(), nullptr);
  EXPECT_FALSE(StageView().object()->activeSelf());
  Tovik::RoomMgrController::Ins()->UnlockRoom(RoomType::T_Stage, 0);
  EXPECT_EQ(Stage().roomState, RoomState::_open);
  EXPECT_EQ(Stage().waitOpen.Resolve(), nullptr);
  EXPECT_NE(StageMgr().T_StageSave, nullptr);
  EXPECT_TRUE(StageView().object()->activeSelf());
  EXPECT_FALSE(StageView().eff.Resolve()->activeSelf());
}

// With 5 s between admissions and an 8 s walk, the first steps on at about 5 s and ends near 13 s,
// while the second steps on at about 10 s and ends near 18 s. Both are therefore on the runway
// between 10 s and 13 s.
TEST_F(TStageTest, PlaceZeroWaitsForTheClockAndTheNextComesOnWhileTheFirstIsJudged) {
  SetStage(true, 5, 100);
  SetStageCD(8);
  MakeRooms();
  Tovik::AiBase_Move* first = Send();
  Tovik::AiBase_Move* second = Send();
  EXPECT_EQ(first->queueIndex, 0);
  EXPECT_EQ(first->_aiDir, AiDir::Up);
  RunSeconds(4.8f);
  EXPECT_EQ(StageQueue().QueueCount_cur, 2);  // place 0 never goes in by itself
  RunSeconds(0.3f);
  EXPECT_EQ(StageQueue().QueueCount_cur, 1);
  EXPECT_EQ(first->inRoomType, RoomType::T_Stage);
  EXPECT_NEAR(StageMgr().lastAiComeInTime, engine::Time::time(), 0.3f);
  WalkOn();
  EXPECT_EQ(first->_aiDir, AiDir::Down);
  EXPECT_TRUE(StageView().eff.Resolve()->activeSelf());
  RunSeconds(5);
  // Five seconds on, the second steps on while the first is still judged.
  EXPECT_EQ(StageQueue().QueueCount_cur, 0);
  EXPECT_EQ(Stage().GetPath()->GetAllCustomer().size(), 2u);
  WalkOn();
  // Drops the bubbles gathered so far, so that the next check sees the first customer's verdict
  // alone.
  TakeReviews();
  const int vips = Vips();
  RunSeconds(3.1f);  // the first's walk ends: a success
  EXPECT_EQ(TakeReviews(), std::vector<int>{37});
  EXPECT_EQ(Vips(), vips + 1);
  // The second has been on the runway for about 3 s when the rate falls to 0, and he still fails:
  // the rate is read at his verdict, not when he is admitted.
  Tovik::PlayerDataMgr::Ins()->GetTStageData(-1)->succRate = 0;
  RunSeconds(5);  // the second's, under the lowered rate
  EXPECT_EQ(TakeReviews(), std::vector<int>{38});
  EXPECT_EQ(Vips(), vips + 1);
  EXPECT_EQ(Stage().GetPath()->GetAllCustomer().size(), 0u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(StageView().scoreText[static_cast<size_t>(i)].Resolve()->text, "");
  (void)second;
}

// The verdict comes about 0.5 s into the 1.5 s walk, so b's failure is known before a's walk ends.
// Each ending must use its own customer's verdict: read from one shared last result, both would
// give 38 instead of 37 and 38.
TEST_F(TStageTest, OverlappingVerdictsEachEndTheirOwnWalk) {
  SetStage(true, 0.5f, 100);
  SetStageCD(1.5f);
  MakeRooms();
  Tovik::AiBase_Move* a = Send();
  Tovik::AiBase_Move* b = Send();
  RunSeconds(0.6f);
  WalkOn();
  RunSeconds(0.55f);  // a is judged (a success) and b steps on
  WalkOn();
  Tovik::PlayerDataMgr::Ins()->GetTStageData(-1)->succRate = 0;
  TakeReviews();
  RunSeconds(0.5f);  // b is judged a failure before a's walk ends
  RunSeconds(1.5f);
  EXPECT_EQ(TakeReviews(), (std::vector<int>{37, 38}));
  (void)a;
  (void)b;
}

// A failed try sets the stamp back to 4 s before now rather than to now. With a 5 s interval, a
// try at 5 s leaves the stamp at 1, so the next falls at 6 s, and so on each second.
TEST_F(TStageTest, AnEmptyLineIsTriedAgainOnlyASecondLater) {
  SetStage(true, 5);
  MakeRooms();
  const float start = engine::Time::time();
  const float first = NextTry();
  EXPECT_NEAR(first - start, 5.0f, 0.05f);
  EXPECT_NEAR(StageMgr().lastAiComeInTime, first - 4.0f, 0.001f);
  for (int k = 0; k < 3; ++k) {
    const float at = engine::Time::time();
    EXPECT_NEAR(NextTry() - at, 1.0f, 0.05f) << k;
  }
}

// At rate 100 two judges show the O and one the X; at rate 0 it is the other way round. The rates
// alternate so that a result left over from the round before would show.
TEST_F(TStageTest, TheRateDecidesAndExactlyOneJudgeDisagrees) {
  struct {
    int rate;
    int bubble;
  } const cases[] = {{100, 37}, {0, 38}, {100, 37}, {0, 38}};
  SetStage(true, 0.1f);
  SetStageCD(1.5f);
  MakeRooms();
  for (const auto& c : cases) {
    Tovik::PlayerDataMgr::Ins()->GetTStageData(-1)->succRate = c.rate;
    Tovik::TStageLvCol& v = StageView();
    // Play counts add up over the rounds, so the old totals are taken off first. After a success
    // the three O effects total 2; the next round starts yes at -2, reaches 3 in total after a
    // failure, and leaves 1.
    int yes = 0, no = 0;
    for (int j = 0; j < 3; ++j) {
      yes -= Played(v.succEff_O[static_cast<size_t>(j)]);
      no -= Played(v.failEff_X[static_cast<size_t>(j)]);
    }
    const int bigYes = Played(v.succEff), bigNo = Played(v.failEff);
    Send();
    ASSERT_TRUE(Admit());
    WalkOn();
    TakeReviews();
    RunSeconds(1.6f);
    for (int j = 0; j < 3; ++j) {
      yes += Played(v.succEff_O[static_cast<size_t>(j)]);
      no += Played(v.failEff_X[static_cast<size_t>(j)]);
    }
    const bool succ = c.rate == 100;
    EXPECT_EQ(yes, succ ? 2 : 1) << c.rate;
    EXPECT_EQ(no, succ ? 1 : 2) << c.rate;
    EXPECT_EQ(Played(v.succEff) - bigYes, succ ? 1 : 0);
    EXPECT_EQ(Played(v.failEff) - bigNo, succ ? 0 : 1);
    EXPECT_EQ(Stage().succRate, succ);
    EXPECT_EQ(TakeReviews(), std::vector<int>{c.bubble});
  }
}

// An interval of 100 s keeps the clock from emptying the three places during the test. The fourth
// is turned away on reaching the check point: he counts as a T_Stage customer but takes no place,
// and his new walk ends at the photo studio's check point.
TEST_F(TStageTest, AFullLineSendsHimOffTheRunwayWithBubble12) {
  SetStage(true, 100);
  MakeRooms();
  for (int i = 0; i < 3; ++i) Send();
  TakeReviews();
  Tovik::AiBase_Move* late = NewAi(kStage + Vec3(0, 0, -8));
  Tovik::RoomMgrController::Ins()->CheckQueueLine(RoomType::T_Stage, 0, late);
  testmall::Arrive(*late);
  EXPECT_EQ(TakeReviews(), std::vector<int>{12});
  EXPECT_EQ(late->inRoomType, RoomType::T_Stage);
  EXPECT_EQ(Walk(late).back(), mall->Queue(RoomType::PhotoStudio, 0).GetLineCheckPoint());
  EXPECT_EQ(StageQueue().QueueCount_cur, 3);
}

// The 0.2 s run just lets him on. No frame passes between WalkOn and the checks, so a countdown of
// 0 has to give the verdict, the VIP and the exit within the arrival itself.
TEST_F(TStageTest, AShowOfNoLengthStillGivesAVerdict) {
  SetStage(true, 0.1f, 100);
  SetStageCD(0);
  MakeRooms();
  const int vips = Vips();
  Send();
  RunSeconds(0.2f);
  TakeReviews();
  WalkOn();
  EXPECT_EQ(TakeReviews(), std::vector<int>{37});
  EXPECT_EQ(Vips(), vips + 1);
  EXPECT_EQ(Stage().GetPath()->GetAllCustomer().size(), 0u);
}

// A customer by car, from the ninth shop room through room 3 and the runway, off in his car.
TEST_F(TStageTest, ACustomerByCarBecomesAModelCountsAVipAndDrivesOff) {
  SetAdvancer(2, 1, 1);
  SetStage(true, 0.5f, 100);
  SetStageCD(1.5f);
  MakeRooms();
  Tovik::AiBase_Move* ai = NewAi(kRoom3 + Vec3(-2, 0, -9));
  Tovik::CarAi* car = engine::Object::Create("car")->AddComponent<Tovik::CarAi>();
  ai->carAi = car;
  ai->sourceType = Tovik::SourceType::parking_up;
  ai->SetRoomType(RoomType::ShopRoom);
  ai->SetClassRoomIndex(8);
  // Registered by hand, so that the model created later is the list's new last entry. Had none
  // been created, back() would still be this customer and the ASSERT_NE below would stop the test.
  Tovik::AIGenerator::Ins()->allAi.emplace_back(ai);
  const int vips = Vips();
  Tovik::RoomMgrController::Ins()->ExitDoorOverEvent(ai, true);
  testmall::ArriveAll(*ai);
  ASSERT_EQ(ai->inRoomType, RoomType::Promote);
  RunSeconds(1.1f);
  Tovik::AiBase_Move* model = Tovik::AIGenerator::Ins()->allAi.back().Resolve();
  ASSERT_NE(model, ai);
  testmall::ArriveAll(*model);
  RunSeconds(1.1f);  // admitted by the clock
  ASSERT_EQ(model->inRoomType, RoomType::T_Stage);
  testmall::ArriveAll(*model, 1);
  RunSeconds(1.6f);
  EXPECT_EQ(Vips(), vips + 1);
  EXPECT_EQ(Walk(model).back(), Stage().GetPath()->ExitDoorPosArr->back());
  testmall::Arrive(*model);
  EXPECT_EQ(Walk(model).back(), mall->Queue(RoomType::PhotoStudio, 0).GetLineCheckPoint());
  // Earlier parking calls are dropped, so the check proves that the last leg asks for the way out
  // exactly once.
  mall->carPark.calls.clear();
  testmall::ArriveAll(*model);
  EXPECT_EQ(mall->carPark.calls, std::vector<std::string>{"GoOutParkingLot"});
  EXPECT_EQ(model->carAi.Resolve(), car);
}

}  // namespace
}  // namespace malltest
