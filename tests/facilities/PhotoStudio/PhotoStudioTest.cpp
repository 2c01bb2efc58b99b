/*
 * Builds a small photo studio by hand on the live mall and follows customers through it: check
 * point, waiting line, seat, timed photo, payment and way out. The fixture writes the studio's
 * record first, then creates the nodes and the view, and initialises the manager last. Tests
 * change the record and then call the manager, since a changed record shows up after the matching
 * update call. Walks are completed by helper calls while photos need frames to run, so a test can
 * stop between two steps and look at the state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LiveMallFixture.hpp"
#include "engine/math/Quat.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "facilities/PhotoStudio/PhotoStudio.hpp"
#include "facilities/PhotoStudio/PhotoStudioLvMgr.hpp"
#include "facilities/PhotoStudio/PhotoStudioMgr.hpp"
#include "facilities/PhotoStudio/PhotoStudioPath.hpp"
#include "facilities/PhotoStudio/PhotoStudioQueue.hpp"
#include "framework/Pool/PoolMgr.hpp"
#include "mall/Actors/AiBase_Col.hpp"
#include "mall/Rooms/RoadPathMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"

namespace malltest {
namespace {

using engine::BigInteger;
using engine::Object;
using engine::Transform;
using engine::Vec3;
using Tovik::AiDir;
using Tovik::AiState;
using Tovik::PhotoStudioLvCol;
using Tovik::PhotoStudioQueue;
using Tovik::RoomState;
using Tovik::RoomType;

// The studio stands away from the origin, so a local position mistaken for a world one shows up.
// The check points come out at (34, 0, -28), (40, 0, -28) and (37, 0, -34).
const Vec3 kAt(40, 0, -20);
const Vec3 kCheck = kAt + Vec3(-6, 0, -8);
const Vec3 kCheck2 = kAt + Vec3(0, 0, -8);
const Vec3 kCheck3 = kAt + Vec3(-3, 0, -14);
constexpr int kSeats = 4;

// The position is set after the parent is given, so "at" is a world position.
Transform* Make(const std::string& name, Transform* parent, const Vec3& at) {
  Transform* t = Object::Create(name, parent)->transform();
  t->SetPosition(at);
  return t;
}

// Child i stands at from + i steps. The queue's five places therefore run from (40, 0, -21) to
// (40, 0, -25), and a zero step puts the children on one spot.
void Points(Transform* parent, const Vec3& from, int n, const Vec3& step) {
  for (int i = 0; i < n; ++i) Make("p" + std::to_string(i), parent, from + step * static_cast<float>(i));
}

// Seat k sits at kAt + (k, 0, 4); its sit-down nodes 2, 1, 0 lead there from the door.
Vec3 SeatAt(int k) { return kAt + Vec3(static_cast<float>(k), 0, 4); }

// The studio on the builder mall: the room (five places, three check points,
// four seat nodes) under "PhotoStudioMgr", the view under "PhotoStudioLvMgr"
// with the model "photo_1" (ten decorations) and the chairs of
// "photo_chair_1". The seat table offers six seats; five shop rooms are built.
class PhotoStudioTest : public LiveMallFixture {
 protected:
  PhotoStudioTest() {
    assets->Add("WaitOpen");
    assets->Add("photo_lv1_Light");
    for (int k = 1; k <= 3; ++k) assets->Add("photo_chair_1_" + std::to_string(k));
    Object* model = assets->Add("photo_1");
    // The ten children are the decorations that the view counts; their places do not matter here,
    // hence the zero step.
    Points(model->transform(), Vec3::zero, 10, Vec3::zero);
    PutTable("PhotoStudio_1", R"([{"PhotoStudioID": 1, "abName": "photo_1", "chairAbName": "photo_chair_1"}])");
    PutTable("PhotoStudioSit_1", R"([{"iD": 1, "UnlockSeatCost": [1, 2, 3, 4, 5, 6]}])");
    PutTable("TouchAd_1", R"([{"ID": 3, "RweardNumCoe": [1, 50]}])");
    // Entry 14 is the bubble of a customer who finds the line full, entry 39 that of one who has
    // been served. Both carry probability 100, so the tests can expect them.
    PutTable("EvaluationSystem_1", R"([{"ID": 14, "Probability": 100, "Content1": [3, 1], "RelevantEmoj": 1},
                                        {"ID": 39, "Probability": 100, "Content1": [3, 2], "RelevantEmoj": 1}])");
    BuildMall({RoomType::PhotoStudio});
    SetShopRooms(5);
  }

  // The studio with this record (seats < 0: not built).
  void MakeStudio(int seats, int level = 1, float seconds = 2, int64_t earning = 100) {
    // The record comes first because Init() at the end reads it to decide the start state and the
    // number of seats.
    SetSave(seats, level, seconds, earning);
    Object* mgr = Object::Create("PhotoStudioMgr");
    Transform* room = Make("PhotoStudio", mgr->transform(), kAt);
    Transform* queue = Make("queueLine", room, kAt);
    Points(queue, kAt + Vec3(0, 0, -1), 5, Vec3(0, 0, -1));
    Make("LineCheck", queue, kCheck);
    Make("LineCheck2", queue, kCheck2);
    Make("LineCheck3", queue, kCheck3);
    Transform* path = Make("path", room, kAt);
    Transform* sits = Make("SitPoints", path, kAt);
    // Node 0 of a seat is the seat itself, and nodes 1 and 2 lie one and two units towards the
    // door. For seat 0 that is z = -16, -17 and -18.
    for (int k = 0; k < kSeats; ++k) {
      Transform* seat = Make("seat" + std::to_string(k), sits, SeatAt(k));
      Points(seat, SeatAt(k), 3, Vec3(0, 0, -1));
    }
    Points(Make("EnterSitPoints", path, kAt), kAt + Vec3(0, 0, 0.5f), kSeats, Vec3(1, 0, 0));
    Points(Make("ExitSitPoints", path, kAt), kAt + Vec3(0, 0, 0.6f), kSeats, Vec3(1, 0, 0));
    Points(Make("EnterDoorPoints", path, kAt), kAt + Vec3(0, 0, 0.2f), 1, Vec3::zero);
    Points(Make("ExitDoorPoints", path, kAt), kAt + Vec3(-1, 0, 0), 2, Vec3(-1, 0, 0));
    Make("WorkerPos", path, kAt + Vec3(0, 0, 6));
    // The components are added after their child nodes exist, from the queue and path up to the
    // room that uses them.
    queue->object()->AddComponent<PhotoStudioQueue>();
    path->object()->AddComponent<Tovik::PhotoStudioPath>();
    room->object()->AddComponent<Tovik::PhotoStudio>();
    Object* views = Object::Create("PhotoStudioLvMgr");
    Object* view = Object::Create("view", views->transform());
    Object::Create("model", view->transform());
    Object::Create("sits", view->transform());
    view->AddComponent<PhotoStudioLvCol>();
    views->AddComponent<Tovik::PhotoStudioLvMgr>();
    // Init() comes last, when the room, its path, its queue and the view are in place.
    mgr->AddComponent<Tovik::PhotoStudioMgr>()->Init();
  }

  // Puts in a new record each time instead of editing the old one, so a reference taken from
  // Save() earlier no longer belongs to the current record.
  void SetSave(int seats, int level = 1, float seconds = 2, int64_t earning = 100) {
    auto& slot = Tovik::PlayerDataMgr::Ins()->GetChapterData(-1)->photoStudioSave;
    // A null record is how the player data says the studio is not built.
    if (seats < 0) {
      slot = nullptr;
      return;
    }
    auto save = std::make_shared<Tovik::PhotoStudioSave>();
    save->id = 1;
    save->roomLevel = level;
    save->curTime = seconds;
    save->CurSitCount = seats;
    save->curRoomEarning = BigInteger(earning);
    slot = save;
  }
  // Needs a built studio: after SetSave(-1) there is no record to refer to.
  Tovik::PhotoStudioSave& Save() { return *Tovik::PlayerDataMgr::Ins()->GetPhotoStudioData(-1); }

  Tovik::PhotoStudioMgr& Mgr() { return *Tovik::PhotoStudioMgr::Ins(); }
  Tovik::PhotoStudio& Room() { return *Mgr().Room(); }
  Tovik::PhotoStudioPath& Path() { return *dynamic_cast<Tovik::PhotoStudioPath*>(Room().GetPath()); }
  Tovik::QueueLineBase& Queue() { return *Room().GetQueueLine(0); }
  PhotoStudioLvCol& View() { return *Tovik::PhotoStudioLvMgr::Ins()->View(); }
  Tovik::RoomKindMgr& Kind() { return *Tovik::RoomKinds::Get(RoomType::PhotoStudio); }

  // A customer sent to the studio (from near "LineCheck"), walked until he stands.
  Tovik::AiBase_Move* Send(const Vec3& from = kAt + Vec3(-4, 0, -10)) {
    // The default start (36, 0, -30) is about 2.8 from LineCheck, 4.5 from LineCheck2 and 4.1 from
    // LineCheck3. LineCheck is nearest, so he walks straight to it without a detour.
    Tovik::AiBase_Move* ai = NewAi(from);
    Kind().CheckQueueLine(0, ai);
    testmall::ArriveAll(*ai);
    return ai;
  }
  // Ten frames more than the time asked for, so a countdown of that length has surely ended. Tests
  // that need the exact frame call Run() instead.
  void RunSeconds(float s) { Run(static_cast<int>(s * 60) + 10); }

  // The last bubble given, as (kind, room).
  std::pair<int, int> LastBubble() {
    const auto list = Tovik::PlayerDataMgr::Ins()->GetEvaluationSaveList(-1);
    // The pair (-1, -1) stands for no bubble yet and equals none of the pairs expected in the
    // tests.
    if (!list || list->empty()) return {-1, -1};
    return {list->back()->id, list->back()->roomId};
  }
  size_t Flashes() {
    // The pool exists once a first flash has been spawned; before that the count is 0.
    const Tovik::PoolMgr::PoolItem* pool = Tovik::PoolMgr::Ins()->poolItemDic.Find("photo_lv1_Light");
    return pool ? pool->spwanedList.size() : 0;
  }
};

TEST_F(PhotoStudioTest, StartStatesFollowTheShopRoomsAndTheSave) {
  // With four shops the studio is locked even when a record exists. From five on, the record
  // decides between the sign and the open room.
  struct {
    int shops;
    bool saved;
    RoomState state;
  } const cases[] = {{4, false, RoomState::_lock},
                     {4, true, RoomState::_lock},
                     {5, false, RoomState::_waitUnlock},
                     {5, true, RoomState::_open}};
  SetShopRooms(4);
  MakeStudio(-1);
  for (const auto& c : cases) {
    SetShopRooms(c.shops);
    SetSave(c.saved ? 2 : -1);
    // The same scene is initialised again for each case, so a sign left over from the case before
    // would be noticed in the next.
    Mgr().Init();
    EXPECT_EQ(Room().roomState, c.state) << c.shops << " " << c.saved;
    const Transform* sign = Room().waitOpen.Resolve();
    ASSERT_EQ(sign != nullptr, c.state == RoomState::_waitUnlock) << c.shops;
    if (sign) {
      EXPECT_EQ(sign->position(), kAt);
    }
    // The view follows the record alone: in the second case it is shown although the room is
    // locked.
    EXPECT_EQ(View().object()->activeSelf(), c.saved);
    EXPECT_EQ(Room().id, 1);
  }
  // Built from its sign: open, the sign gone, the seats of the record.
  SetShopRooms(5);
  SetSave(-1);
  Mgr().Init();
  // The record must exist before UnlockRoom(), which opens the room without another Init() and
  // takes the two seats from it.
  SetSave(2);
  Kind().UnlockRoom(0);
  EXPECT_EQ(Room().roomState, RoomState::_open);
  EXPECT_EQ(Room().waitOpen.Resolve(), nullptr);
  EXPECT_EQ(Path().maxAiCount, 2);
  EXPECT_TRUE(View().object()->activeSelf());
}

TEST_F(PhotoStudioTest, TheViewBuildsAMarkerPerSeatNodeWithItsThreeChairs) {
  MakeStudio(9);  // more seats saved than the scene has nodes
  // The nine saved seats are cut to the four nodes, so no customer is sent to a seat that the
  // scene does not have.
  EXPECT_EQ(Path().maxAiCount, kSeats);
  // Two lists differ in one capital letter: SitList holds the marker object of a seat, sitList its
  // three chairs.
  ASSERT_EQ(View().SitList.size(), static_cast<size_t>(kSeats));
  ASSERT_EQ(View().sitList.size(), static_cast<size_t>(kSeats));
  ASSERT_EQ(View().decorationList.size(), 10u);
  const Vec3 chairAt[3] = {{-5.07f, 1.8f, -2.9f}, {0, 1.74f, 0.78f}, {0, 1.89f, 0.84f}};
  for (int k = 0; k < kSeats; ++k) {
    const Object* marker = View().SitList[static_cast<size_t>(k)].Resolve();
    EXPECT_EQ(marker->name, "sit_" + std::to_string(k));
    EXPECT_EQ(marker->transform()->position(), SeatAt(k));
    for (size_t c = 0; c < 3; ++c)
      EXPECT_EQ(View().sitList[static_cast<size_t>(k)][c].Resolve()->transform()->localPosition(), chairAt[c]);
  }
}

TEST_F(PhotoStudioTest, PoseChairAndDecorationsFollowTheLevel) {
  MakeStudio(1);
  // Decorations are level / 10 + 1 in whole numbers, so level 29 shows 3 and level 30 shows 4. The
  // chair changes at 30 and 70, the pose at 40 and 80; the cases stand on both sides of these
  // limits.
  struct {
    int level;
    AiState pose;
    int chair;
    int decorations;
  } const cases[] = {
      {0, AiState::pose1, 0, 1},  {10, AiState::pose1, 0, 2}, {29, AiState::pose1, 0, 3}, {30, AiState::pose1, 1, 4},
      {39, AiState::pose1, 1, 4}, {40, AiState::pose2, 1, 5}, {69, AiState::pose2, 1, 7}, {70, AiState::pose2, 2, 8},
      {79, AiState::pose2, 2, 8}, {80, AiState::pose3, 2, 9},
  };
  for (const auto& c : cases) {
    Save().roomLevel = c.level;
    // Changing the saved level is not enough; this call carries it over to the view and the pose.
    Kind().UpdateRoomLevel(0);
    int decorations = 0;
    for (const auto& d : View().decorationList) decorations += d.Resolve()->activeSelf() ? 1 : 0;
    EXPECT_EQ(decorations, c.decorations) << c.level;
    for (const auto& chairs : View().sitList)
      for (size_t k = 0; k < 3; ++k)
        EXPECT_EQ(chairs[k].Resolve()->activeSelf(), static_cast<int>(k) == c.chair) << c.level << " " << k;
    Tovik::AiBase_Move* ai = Send();
    EXPECT_EQ(ai->aiState, c.pose) << c.level;
    EXPECT_EQ(ai->_aiDir, AiDir::Right);
    EXPECT_EQ(ai->transform()->position(), SeatAt(0));
    // Lets the two-second photo end, which frees the single seat for the customer of the next
    // case.
    RunSeconds(2);
  }
}

TEST_F(PhotoStudioTest, FiveWaitFacingDownAndTheSixthGetsTheFullBubbleAndIsSentOn) {
  MakeStudio(0);  // no seat: everybody waits
  for (int i = 0; i < 5; ++i) {
    Tovik::AiBase_Move* ai = Send();
    EXPECT_EQ(ai->queueIndex, i);
    // Place i is at z = -21 - i, so the line grows away from the door.
    EXPECT_EQ(ai->transform()->position(), kAt + Vec3(0, 0, -1.0f - i));
    EXPECT_EQ(ai->_aiDir, AiDir::Down);
  }
  EXPECT_EQ(Queue().QueueCount_max, 5);
  Tovik::AiBase_Move* sixth = NewAi(kAt + Vec3(0, 0, -10));
  Kind().CheckQueueLine(0, sixth);
  // Finishes just the walk to the check point, so the walk he is given there can still be read.
  testmall::Arrive(*sixth);
  EXPECT_EQ(LastBubble(), std::make_pair(14, 1));
  EXPECT_EQ(Walk(sixth), std::vector<Vec3>{kCheck2});  // the studio's way out
  // The customer who was sent on must not have been counted in the line.
  EXPECT_EQ(Queue().QueueCount_cur, 5);
  // Taken out of the line by name only when he waits there.
  EXPECT_FALSE(Mgr().RemoveAi(sixth));
  // The first customer created stands at the head of the line, so removing him brings the count
  // from five to four.
  EXPECT_TRUE(Mgr().RemoveAi(customers.front().ai.Resolve()));
  EXPECT_EQ(Queue().QueueCount_cur, 4);
}

TEST_F(PhotoStudioTest, TheCheckPointFollowsTheDistancesWithTheDetourAndTheTies) {
  const Vec3 c(0, 0, 0), c2(10, 0, 0), c3(5, 0, -5);
  // Four nodes are offered, but the detour uses the first three; a fourth one in the walk would
  // fail the first case.
  const std::vector<Vec3> route = {{1, 0, 9}, {2, 0, 9}, {3, 0, 9}, {4, 0, 9}};
  // From (7, 0, -12) the distances are about 13.9, 12.4 and 7.3, so LineCheck is farthest and
  // LineCheck3 beats LineCheck2: the long way round. From (10, 0, -5) the last two are both 5, and
  // the tie goes to LineCheck2.
  struct {
    const char* what;
    Vec3 at;
    std::vector<Vec3> walk;
  } const cases[] = {
      {"farthest LineCheck, d2 > d3: round by LineCheck3", {7, 0, -12}, {c3, route[0], route[1], route[2], c}},
      {"farthest LineCheck, d2 < d3: by LineCheck2", {14, 0, 1}, {c2, c}},
      {"farthest LineCheck, d2 = d3: by LineCheck2", {10, 0, -5}, {c2, c}},
      {"LineCheck nearest", {-1, 0, 0}, {c}},
      {"a tie of LineCheck and LineCheck2 picks LineCheck2", {5, 0, 20}, {c2}},
      {"LineCheck3 nearer than both", {5, 0, -3}, {c3}},
      {"LineCheck3 as near as LineCheck wins", {0, 0, -5}, {c3}},
  };
  // The choice is a plain function of positions, so it is checked here without building a studio.
  for (const auto& k : cases) EXPECT_EQ(PhotoStudioQueue::CheckWalk(k.at, c, c2, c3, route), k.walk) << k.what;
}

TEST_F(PhotoStudioTest, FromWhereLineCheckIsFarthestHeGoesRoundAndJoinsOnlyThen) {
  MakeStudio(0);
  // From (43, 0, -40) LineCheck is 15 away, LineCheck2 about 12.4 and LineCheck3 about 8.5, which
  // is the case with the detour.
  Tovik::AiBase_Move* ai = NewAi(kAt + Vec3(3, 0, -20));
  Kind().CheckQueueLine(0, ai);
  std::vector<Vec3> expected = {kCheck3};
  const auto& route = mall->Roads().classRoom5ToDoor2_Exit;
  for (size_t i = 0; i < 3 && i < route.size(); ++i) expected.push_back(route[i].Resolve()->position());
  expected.push_back(kCheck);
  EXPECT_EQ(Walk(ai), expected);
  // A place is asked for at the check point, so he does not count in the line while still walking
  // there.
  EXPECT_EQ(Queue().QueueCount_cur, 0);
  testmall::Arrive(*ai);
  EXPECT_EQ(Queue().QueueCount_cur, 1);
  EXPECT_EQ(Walk(ai).back(), kAt + Vec3(0, 0, -1));
}

TEST_F(PhotoStudioTest, PayGoesThroughEachFactorTruncatedInTurn) {
  MakeStudio(1, 1, 1, 333);
  // The skill's ten percent reaches super tourists alone: the first case has the skill too and
  // still pays 333.
  SetSkill(Tovik::TechType::skill4, 10);
  // Each product is cut to a whole number before the next factor. A factor of 0 or less on a
  // monster counts as 1 and is written back as 1, which "kept" checks; the 3 stays as it is.
  struct {
    bool celebration, superTourist, monster;
    float addRevenue;
    int64_t paid;
    float kept;
  } const cases[] = {
      {false, false, false, 1, 333, 1}, {true, false, false, 1, 166, 1},  // 333 x 0.5
      {true, true, false, 1, 365, 1},    // 166 x 2 = 332, x 1.1 = 365.2 (366 unrounded)
      {false, true, false, 1, 732, 1},   // 666 x 1.1
      {false, false, true, 0, 333, 1},   // factor 1, kept
      {false, false, true, -2, 333, 1},  // the same for a negative one
      {true, false, true, 3, 498, 3},    // 166 x 3
  };
  for (const auto& c : cases) {
    SetCelebration(c.celebration);
    Tovik::AiBase_Move* ai = NewAi(kAt + Vec3(0, 0, -10));
    ai->superTourist = c.superTourist;
    ai->isMonster = c.monster;
    ai->addRevenue = c.addRevenue;
    const BigInteger before = Gold();
    Kind().CheckQueueLine(0, ai);
    testmall::ArriveAll(*ai);
    RunSeconds(1);
    EXPECT_EQ(Gold(), before + BigInteger(c.paid)) << c.celebration << c.superTourist << c.addRevenue;
    EXPECT_EQ(ai->addRevenue, c.kept);
    EXPECT_EQ(LastBubble(), std::make_pair(39, 1));
    // Walks him out of the studio before the next case sends its customer.
    testmall::ArriveAll(*ai);
  }
}

TEST_F(PhotoStudioTest, AShortPhotoLastsOneSecondWithTheFlashOnItsFirstFrame) {
  // The 0.8 seconds are raised to one, which is 60 frames: 1, then 58, then 1 more below.
  MakeStudio(2, 1, 0.8f);
  Send();
  Tovik::AiBase_Move* second = Send();
  ASSERT_EQ(second->queueIndex, 1);
  const BigInteger before = Gold();
  Run(1);
  // Both customers sat down before a frame ran, so both flashes come on the same first frame.
  ASSERT_EQ(Flashes(), 2u);
  const Transform* flash = Tovik::PoolMgr::Ins()->poolItemDic.Find("photo_lv1_Light")->spwanedList[1].Resolve();
  EXPECT_EQ(flash->position(), SeatAt(1) + Vec3(-0.26f, 1.94f, 0.46f));
  EXPECT_EQ(flash->rotation(), engine::Quat::Euler(0, 90, 0));
  Run(58);
  // After 59 frames nobody has paid; the 60th pays 100 for each of the two.
  EXPECT_EQ(Gold(), before);
  Run(1);
  EXPECT_EQ(Gold(), before + BigInteger(200));
}

TEST_F(PhotoStudioTest, TheCelebrationShortensAPhotoButNoFlashIsLost) {
  MakeStudio(1, 1, 8);
  SetCelebration(true);
  SetSkill(Tovik::TechType::skill9, 50);
  const BigInteger before = Gold();
  Send();
  // Exactly 60 frames without a margin, so a photo longer than one second would not have paid yet.
  Run(60);  // 8 s x 0.5 x 0.25 = 1 s
  EXPECT_EQ(Flashes(), 1u);
  // The celebration also halves the pay, from 100 to 50.
  EXPECT_EQ(Gold(), before + BigInteger(50));
}

TEST_F(PhotoStudioTest, LeavingFreesTheSeatAtOnceAndTheHeadComesIn) {
  MakeStudio(1, 1, 1);
  Tovik::AiBase_Move* first = Send();
  Tovik::AiBase_Move* second = Send();
  EXPECT_EQ(second->queueIndex, 0);
  RunSeconds(1);
  // Out past the exit point of seat 0, then through the two door nodes one and two units to the
  // left.
  std::vector<Vec3> out = {kAt + Vec3(0, 0, 0.6f), kAt + Vec3(-1, 0, 0), kAt + Vec3(-2, 0, 0)};
  EXPECT_EQ(Walk(first), out);
  // The first customer has not finished his way out here, yet the seat is already given to the
  // second.
  EXPECT_EQ(Queue().QueueCount_cur, 0);
  EXPECT_EQ(second->inRoomType, RoomType::PhotoStudio);
  testmall::Arrive(*first);
  EXPECT_EQ(Walk(first), std::vector<Vec3>{kCheck2});
  testmall::ArriveAll(*second);
  EXPECT_EQ(second->aiState, AiState::pose1);
}

TEST_F(PhotoStudioTest, ABoughtSeatAdmitsTheHeadAtOnce) {
  MakeStudio(1);
  Send();
  Tovik::AiBase_Move* head = Send();
  ASSERT_EQ(Queue().QueueCount_cur, 1);
  EXPECT_FALSE(View().SitList[1].Resolve()->activeSelf());
  // As with the level, the record is raised first and UnlockRoomSit() then applies it.
  Save().CurSitCount = 2;
  Kind().UnlockRoomSit(0);
  EXPECT_EQ(Path().maxAiCount, 2);
  EXPECT_TRUE(View().SitList[1].Resolve()->activeSelf());
  EXPECT_EQ(Queue().QueueCount_cur, 0);
  testmall::ArriveAll(*head);
  EXPECT_EQ(head->transform()->position(), SeatAt(1));
}

TEST_F(PhotoStudioTest, TheSpeedUpHalvesWhatIsLeftOfRunningPhotos) {
  MakeStudio(2, 1, 4);
  Tovik::AiBase_Move* ai = Send();
  Run(60);
  Mgr().UpSpeedPhotoStudio();
  // One of the four seconds has run, so three are left and half of that is 1.5. The tolerance
  // covers the length of a frame.
  EXPECT_NEAR(customers.back().Bubble().Cur_CDDownTime, 1.5f, 0.02f);
  EXPECT_EQ(Mgr().GetAllCustomer(0), std::vector<Tovik::AiBase_Move*>{ai});
}

TEST_F(PhotoStudioTest, AChapterReloadMidPhotoRunsNothingOfTheOldSceneOnTheReusedShell) {
  MakeStudio(2, 1, 4);
  Tovik::AiBase_Move* ai = Send();
  // Half a second into a four-second photo, so its countdown is still running when the scene goes.
  Run(30);
  const BigInteger gold = Gold();
  // Destroyed at once and not at the end of a frame, so nothing of the old studio gets another
  // turn before the shell is used again.
  engine::DestroyImmediate(Mgr().object());
  engine::DestroyImmediate(Tovik::PhotoStudioLvMgr::Ins()->object());
  // The shell serves a new customer: his own countdown runs to its end alone.
  Tovik::AiBubble& bubble = customers.back().Bubble();
  bubble.OnInit(ai);
  int ended = 0;
  // Six seconds is longer than the 3.5 left of the old photo. Had its end or its flash survived,
  // they would show up during this run as gold or a flash.
  ai->GetAiBase_Col()->SetCDTime(6);
  ai->GetAiBase_Col()->BeginRunCD([&ended](Tovik::AiBase_Move*) { ++ended; });
  RunSeconds(6);
  // Exactly one end: the new countdown finishes once, and the old one does not set it off a second
  // time.
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(Flashes(), 0u);
  EXPECT_EQ(Gold(), gold);
}

}  // namespace
}  // namespace malltest
