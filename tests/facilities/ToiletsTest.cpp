/*
 * Runs customers through the toilets: check point, queue place or stall, a timed visit, an
 * optional wash, then the next shop room. The save drives it all, since its first level is the
 * number of stalls and its seconds time both the visit and the wash. The fixture builds the scene
 * tree by hand and writes the save before the manager is initialised. Walks end when a test calls
 * for an arrival, countdowns when it runs frames, and many tests rely on the order of the two.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LiveMallFixture.hpp"
#include "engine/media/Animation.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "facilities/Toilets/Toilets.hpp"
#include "facilities/Toilets/ToiletsLevelMgr.hpp"
#include "facilities/Toilets/ToiletsMgr.hpp"
#include "facilities/Toilets/ToiletsPath.hpp"
#include "facilities/Toilets/ToiletsQueue.hpp"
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
using Tovik::RoomState;
using Tovik::RoomType;
using Tovik::ToiletsLevelCol;

// A base away from the origin, so that a position taken relative to the wrong parent shows up as a
// wrong place.
const Vec3 kToiletsAt(-40, 0, 20);

// The position is in world space. Callers add kToiletsAt at every depth of the tree, even when the
// parent already stands there.
Transform* ToiletNode(const std::string& name, Transform* parent, const Vec3& at) {
  Transform* t = Object::Create(name, parent)->transform();
  t->SetPosition(at);
  return t;
}

// Places n children in a row at from, from + step and so on: five points from z -1 with a step of
// -1 stand at -1 to -5. A zero step stacks them, which is enough where just their order counts.
void ToiletPoints(Transform* parent, const Vec3& from, int n, const Vec3& step) {
  for (int i = 0; i < n; ++i) ToiletNode("p" + std::to_string(i), parent, from + step * static_cast<float>(i));
}

// The toilets on the builder mall: the room (five queue places, both check
// points, eight stalls, six basins) under "ToiletsMgr", the level view under
// "ToiletsLevelMgr" with the chapter's model "toilets1" (eight stalls of ten
// slots of three variants, a door animator on slot 0; items 2 and 4; eight
// effects). Six shop rooms are built.
class ToiletsTest : public LiveMallFixture {
 protected:
  // Six shop rooms are the least that put unbuilt toilets into the waiting state; with five they
  // stay locked. Tests that need the locked state lower the number themselves.
  ToiletsTest() {
    assets->Add("WaitOpen");
    PutTable("ToiletsBasic_1", R"([{"ID": 1, "abName": "toilets", "changeSitTimelv": [0, 3, 6]}])");
    // The full bubble is refused: the anger emoticon shows instead.
    PutTable("EvaluationSystem_1", R"([{"ID": 8, "Probability": 0, "Content1": [3, 4], "RelevantEmoj": 1}])");
    MakeModel();
    BuildMall({RoomType::Wc});
    SetShopRooms(6);
  }

  // Positions are all zero because the tests look at which nodes are active, not at where they
  // stand. The animator on slot 0 is the stall's door, read back through doorAnim.
  void MakeModel() {
    Object* m = assets->Add("toilets1");
    for (int s = 0; s < 8; ++s) {
      Transform* stall = ToiletNode("stall" + std::to_string(s), m->transform(), Vec3::zero);
      for (int k = 0; k < 10; ++k) {
        Transform* slot = ToiletNode("slot" + std::to_string(k), stall, Vec3::zero);
        if (k == 0) slot->object()->AddComponent<engine::Animator>();
        ToiletPoints(slot, Vec3::zero, 3, Vec3::zero);
      }
    }
    ToiletPoints(ToiletNode("prob3", m->transform(), Vec3::zero), Vec3::zero, 3, Vec3::zero);
    ToiletPoints(ToiletNode("prob5", m->transform(), Vec3::zero), Vec3::zero, 3, Vec3::zero);
    ToiletNode("other", m->transform(), Vec3::zero);
    ToiletPoints(ToiletNode("effects", m->transform(), Vec3::zero), Vec3::zero, 8, Vec3::zero);
  }

  // The toilets, saved with these levels (none: not built).
  void MakeToilets(std::vector<int32_t> levels, float seconds = 2, int mood = 3, int64_t earning = 100) {
    // Written before any component exists, because the manager's Init below takes the start state
    // and the stall count from the save.
    SetSave(std::move(levels), seconds, mood, earning);
    Object* mgr = Object::Create("ToiletsMgr");
    Transform* room = ToiletNode("Toilets", mgr->transform(), kToiletsAt);
    Transform* queue = ToiletNode("queueLine", room, kToiletsAt);
    ToiletPoints(queue, kToiletsAt + Vec3(0, 0, -1), 5, Vec3(0, 0, -1));
    // The two check points mirror each other about the queue's x, so a customer coming straight up
    // the middle is equally far from both.
    ToiletNode("LineCheck", queue, kToiletsAt + Vec3(-1, 0, -8));
    ToiletNode("LineCheck2", queue, kToiletsAt + Vec3(1, 0, -8));
    Transform* path = ToiletNode("path", room, kToiletsAt);
    Transform* sits = ToiletNode("SitPoints", path, kToiletsAt);
    for (int s = 0; s < 8; ++s) {
      Transform* stall = ToiletNode("stall" + std::to_string(s), sits, kToiletsAt + Vec3(s, 0, 3));
      // For stall s the three points stand at z +1, +2 and +3 from the base, so a seated customer
      // is expected at (s, 0, 3).
      ToiletPoints(stall, kToiletsAt + Vec3(s, 0, 1), 3, Vec3(0, 0, 1));  // approach, door, seat
    }
    ToiletPoints(ToiletNode("EnterSitPoints", path, kToiletsAt), kToiletsAt + Vec3(0, 0, 0.5f), 8, Vec3(1, 0, 0));
    ToiletPoints(ToiletNode("ExitSitPoints", path, kToiletsAt), kToiletsAt + Vec3(0, 0, 0.6f), 8, Vec3(1, 0, 0));
    ToiletPoints(ToiletNode("EnterDoorPoints", path, kToiletsAt), kToiletsAt + Vec3(0, 0, 0.2f), 1, Vec3::zero);
    ToiletPoints(ToiletNode("ExitDoorPoints", path, kToiletsAt), kToiletsAt + Vec3(-1, 0, 0), 2, Vec3(-1, 0, 0));
    Transform* basins = ToiletNode("washbasinPos", path, kToiletsAt);
    for (int b = 0; b < 6; ++b) {
      Transform* basin = ToiletNode("basin" + std::to_string(b), basins, kToiletsAt + Vec3(-3, 0, b));
      ToiletNode("approach", basin, kToiletsAt + Vec3(-2, 0, b));
    }
    ToiletPoints(ToiletNode("ExitDoorPoints2", path, kToiletsAt), kToiletsAt + Vec3(-4, 0, 0), 1, Vec3::zero);
    // Components are added once their child points exist, and Init runs last. It sets the path's
    // capacity and switches the view on or off, so the room, the path and the view must all be in
    // place by then.
    queue->object()->AddComponent<Tovik::ToiletsQueue>();
    path->object()->AddComponent<Tovik::ToiletsPath>();
    room->object()->AddComponent<Tovik::Toilets>();
    Object* views = Object::Create("ToiletsLevelMgr");
    Object* view = Object::Create("view", views->transform());
    Object::Create("model", view->transform());
    view->AddComponent<ToiletsLevelCol>();
    views->AddComponent<Tovik::ToiletsLevelMgr>();
    mgr->AddComponent<Tovik::ToiletsMgr>()->Init();
  }

  void SetSave(std::vector<int32_t> levels, float seconds = 2, int mood = 3, int64_t earning = 100) {
    auto& slot = Tovik::PlayerDataMgr::Ins()->GetChapterData(-1)->toiletSave;
    // An empty list means not built and clears the chapter's save. That differs from {0}, which is
    // a built room without a stall where everybody waits.
    if (levels.empty()) {
      slot = nullptr;
      return;
    }
    // Shorter lists are padded with zeros to the ten items, so {8, 0, 1} means eight stalls, item
    // 2 at level 1 and the rest at 0. Items are counted from 0. A new save object is made on each
    // call, so a room that holds the old one does not see the change by itself.
    levels.resize(10, 0);
    auto save = std::make_shared<Tovik::ToiletSave>();
    save->id = 1;
    save->Level = std::make_shared<engine::nrbf::Array<int32_t>>(10, 0);
    for (size_t k = 0; k < 10; ++k) (*save->Level)[k] = levels[k];
    save->curTime = seconds;
    save->moodValue = mood;
    save->curRoomEarning = BigInteger(earning);
    slot = save;
  }

  // These accessors dereference without a check, so they may be used after MakeToilets and not
  // once the managers are destroyed.
  Tovik::ToiletsMgr& Mgr() { return *Tovik::ToiletsMgr::Ins(); }
  Tovik::Toilets& Room() { return *Mgr().Room(); }
  Tovik::ToiletsPath& Path() { return *dynamic_cast<Tovik::ToiletsPath*>(Room().GetPath()); }
  Tovik::QueueLineBase& Queue() { return *Room().GetQueueLine(0); }
  ToiletsLevelCol& View() { return *Tovik::ToiletsLevelMgr::Ins()->View(); }
  int Mood() { return Tovik::PlayerDataMgr::Ins()->GetMood(-1); }

  // A customer sent to the toilets from shop room 2, walked until he stands.
  Tovik::AiBase_Move* Send(const Vec3& from = kToiletsAt + Vec3(0, 0, -10)) {
    Tovik::AiBase_Move* ai = NewAi(from);
    // The room index he carries decides where he goes afterwards: 2 here, hence the
    // "CheckQueueLine 3" that the tests expect when he leaves.
    ai->SetClassRoomIndex(2);
    Mgr().CheckQueueLine(0, ai);
    testmall::ArriveAll(*ai);
    return ai;
  }
  // Runs the frames of a countdown of this many seconds, and a little more.
  void RunSeconds(float s) { Run(static_cast<int>(s * 60) + 10); }
};

// The last case shows that a save outweighs the shop count: five shops would lock the toilets, yet
// they are open.
TEST_F(ToiletsTest, StartStatesFollowTheSaveAndTheShopRooms) {
  struct {
    bool saved;
    int shops;
    RoomState state;
  } const cases[] = {{false, 5, RoomState::_lock}, {false, 6, RoomState::_waitUnlock}, {true, 5, RoomState::_open}};
  SetShopRooms(5);
  MakeToilets({});
  for (const auto& c : cases) {
    SetShopRooms(c.shops);
    SetSave(c.saved ? std::vector<int32_t>{4} : std::vector<int32_t>{});
    // The same room is initialised again in each round, so the save it kept from the round before
    // is dropped first.
    Room().toiletSave = nullptr;
    Mgr().Init();
    EXPECT_EQ(Room().roomState, c.state) << c.saved << " " << c.shops;
    const Transform* sign = Room().waitOpen.Resolve();
    // The sign belongs to the waiting state alone. The third case follows the second on the same
    // room, so it also checks that the sign is taken away again.
    ASSERT_EQ(sign != nullptr, c.state == RoomState::_waitUnlock) << c.shops;
    if (sign) {
      EXPECT_EQ(sign->position(), kToiletsAt);
    }
    EXPECT_EQ(View().object()->activeSelf(), c.saved);
    EXPECT_EQ(Path().maxAiCount, c.saved ? 4 : 0);
  }
}

// The save is written before UnlockRoom, since opening takes the two stalls from it.
TEST_F(ToiletsTest, BuildingOpensTheWaitingToiletsAndDropsTheSign) {
  MakeToilets({});
  ASSERT_EQ(Room().roomState, RoomState::_waitUnlock);
  SetSave({2});
  Tovik::RoomKinds::Get(RoomType::Wc)->UnlockRoom(0);
  EXPECT_EQ(Room().roomState, RoomState::_open);
  EXPECT_EQ(Room().waitOpen.Resolve(), nullptr);
  EXPECT_EQ(Path().maxAiCount, 2);
  EXPECT_TRUE(View().object()->activeSelf());
}

TEST_F(ToiletsTest, ClosedToiletsSendHimToTheNextShopRoom) {
  MakeToilets({});
  testmall::TestKindMgr& shops = mall->Kind(RoomType::ShopRoom);
  shops.act = false;
  Send();
  EXPECT_EQ(shops.Take(), std::vector<std::string>{"CheckQueueLine 3"});
  EXPECT_EQ(Queue().QueueCount_cur, 0);
}

TEST_F(ToiletsTest, FiveWaitFacingDownAndTheSixthIsSentOnWithTheEmoticon) {
  MakeToilets({0});  // no stall: everybody waits
  for (int i = 0; i < 5; ++i) {
    Tovik::AiBase_Move* ai = Send();
    EXPECT_EQ(ai->queueIndex, i);
    EXPECT_EQ(ai->transform()->position(), kToiletsAt + Vec3(0, 0, -1.0f - i));
    EXPECT_EQ(ai->_aiDir, AiDir::Down);
  }
  EXPECT_EQ(Queue().QueueCount_max, 5);
  Tovik::AiBase_Move* sixth = NewAi(kToiletsAt + Vec3(0, 0, -10));
  Mgr().CheckQueueLine(0, sixth);
  testmall::Arrive(*sixth);
  // One arrival brings him to the check point, where he finds the five places taken and is given
  // the way out. The sprite check below holds because the table's probability of 0 rules out the
  // full bubble.
  EXPECT_EQ(Walk(sixth), *mall->Roads().out_cashCheck2_path);
  const Customer& who = customers.back();
  EXPECT_EQ(who.Bubble().Emoticons_Img.Resolve()->sprite, who.Bubble().Emoticons_arr[2]);
  EXPECT_EQ(Queue().QueueCount_cur, 5);
}

// From (0, 0, -12) the points at (-1, 0, -8) and (1, 0, -8) are both the root of 17 away, about
// 4.12. A distance comparison that let the later point win a tie would send him to LineCheck2.
TEST_F(ToiletsTest, ACheckPointTieKeepsLineCheck) {
  MakeToilets({0});
  Tovik::AiBase_Move* ai = NewAi(kToiletsAt + Vec3(0, 0, -12));  // as far from both
  Mgr().CheckQueueLine(0, ai);
  EXPECT_EQ(Walk(ai).back(), kToiletsAt + Vec3(-1, 0, -8));
}

// Eight customers at 100 gold and 3 mood each give 800 and 24. Both are paid when the countdown
// ends, before anyone walks out, and the mood is compared again after the walk to catch a second
// payment.
TEST_F(ToiletsTest, AVisitSeatsByStallFacingAndPaysAndAddsMoodOnceAtTheStallExit) {
  MakeToilets({8}, 2, 3, 100);
  const BigInteger gold = Gold();
  const int mood = Mood();
  std::vector<Tovik::AiBase_Move*> in;
  for (int i = 0; i < 8; ++i) in.push_back(Send());
  for (int i = 0; i < 8; ++i) {
    Tovik::AiBase_Move* ai = in[static_cast<size_t>(i)];
    EXPECT_EQ(ai->sitIndex, i);
    EXPECT_EQ(ai->aiState, AiState::sit) << i;
    // Stalls 0 to 3 seat him facing right and 4 to 7 facing left.
    EXPECT_EQ(ai->_aiDir, i < 4 ? AiDir::Right : AiDir::Left) << i;
    EXPECT_EQ(ai->transform()->position(), kToiletsAt + Vec3(i, 0, 3));
    EXPECT_TRUE(View().wcEff[static_cast<size_t>(i)].Resolve()->activeSelf());
    EXPECT_FALSE(View().doorAnim[static_cast<size_t>(i)].Resolve()->GetBool("open"));
  }
  EXPECT_EQ(Path().GetVacancyCount(), 0);
  RunSeconds(2);
  EXPECT_EQ(Gold(), gold + BigInteger(800));
  EXPECT_EQ(Mood(), mood + 8 * 3);
  EXPECT_EQ(Path().GetVacancyCount(), 8);  // free at once, before the walk out
  for (int i = 0; i < 8; ++i) {
    EXPECT_FALSE(View().wcEff[static_cast<size_t>(i)].Resolve()->activeSelf());
    EXPECT_TRUE(View().doorAnim[static_cast<size_t>(i)].Resolve()->GetBool("open"));
  }
  // Nobody washes without item 2: on to the shop room after his last.
  testmall::TestKindMgr& shops = mall->Kind(RoomType::ShopRoom);
  shops.act = false;
  for (Tovik::AiBase_Move* ai : in) testmall::ArriveAll(*ai);
  EXPECT_EQ(shops.Take(), std::vector<std::string>(8, "CheckQueueLine 3"));
  EXPECT_EQ(Mood(), mood + 8 * 3);
}

// The stall is free as soon as the countdown ends, so the head is let in during the same run of
// frames, before the first customer has walked out.
TEST_F(ToiletsTest, AFreedStallLetsTheQueueHeadIn) {
  MakeToilets({1});
  Send();
  Tovik::AiBase_Move* second = Send();
  EXPECT_EQ(second->queueIndex, 0);
  EXPECT_EQ(Queue().QueueCount_cur, 1);
  RunSeconds(2);
  EXPECT_EQ(Queue().QueueCount_cur, 0);
  EXPECT_EQ(second->inRoomType, RoomType::Wc);
  testmall::ArriveAll(*second);
  EXPECT_EQ(second->aiState, AiState::sit);
}

// The level is written into the save first because UnlockRoomSit reads the new capacity from it.
// No frame runs in between, so the head must be admitted by that call itself.
TEST_F(ToiletsTest, ABoughtStallAdmitsTheHeadAtOnce) {
  MakeToilets({0});
  Tovik::AiBase_Move* ai = Send();
  ASSERT_EQ(Queue().QueueCount_cur, 1);
  (*Tovik::PlayerDataMgr::Ins()->GetWcData(-1)->Level)[0] = 1;
  Tovik::RoomKinds::Get(RoomType::Wc)->UnlockRoomSit(0);
  EXPECT_EQ(Path().maxAiCount, 1);
  EXPECT_EQ(Queue().QueueCount_cur, 0);
  testmall::ArriveAll(*ai);
  EXPECT_EQ(ai->aiState, AiState::sit);
  EXPECT_TRUE(View().SitList[0].Resolve()->activeSelf());
}

// Level 1 of item 2 makes washing possible. The seven finish their visits together but are walked
// one at a time, so each takes his basin before the next one chooses: customer i gets basin i and
// the seventh finds none.
TEST_F(ToiletsTest, SixWashAtOnceAndTheSeventhLeavesDirectly) {
  MakeToilets({8, 0, 1}, 2);
  std::vector<Tovik::AiBase_Move*> in;
  for (int i = 0; i < 7; ++i) in.push_back(Send());
  RunSeconds(2);
  const int mood = Mood();
  testmall::TestKindMgr& shops = mall->Kind(RoomType::ShopRoom);
  shops.act = false;
  for (int i = 0; i < 7; ++i) {
    testmall::ArriveAll(*in[static_cast<size_t>(i)]);
    if (i < 6) {
      EXPECT_EQ(in[static_cast<size_t>(i)]->aiState, AiState::wash) << i;
      EXPECT_EQ(in[static_cast<size_t>(i)]->_aiDir, AiDir::Left);
      EXPECT_EQ(in[static_cast<size_t>(i)]->transform()->position(), kToiletsAt + Vec3(-3, 0, i));
    }
  }
  EXPECT_EQ(Path().FreeBasin(), -1);
  EXPECT_EQ(shops.Take(), std::vector<std::string>{"CheckQueueLine 3"});  // the seventh
  // The wash lasts the save's 2 s as well. Afterwards basin 0 is reported free again, and the six
  // need one more walk before they reach the shop room.
  RunSeconds(2);
  EXPECT_EQ(Path().FreeBasin(), 0);
  for (int i = 0; i < 6; ++i) testmall::ArriveAll(*in[static_cast<size_t>(i)]);
  EXPECT_EQ(shops.Take(), std::vector<std::string>(6, "CheckQueueLine 3"));
  EXPECT_EQ(Mood(), mood);  // washing adds none
}

// A basin is chosen on leaving the stall but taken on reaching it, so two customers can head for
// the same one. The loser does not look for another, although five are still free, and goes
// straight to the shop room.
TEST_F(ToiletsTest, ABasinTakenWhileHeWalkedSendsHimOutDirectly) {
  MakeToilets({2, 0, 1}, 2);
  Tovik::AiBase_Move* a = Send();
  Tovik::AiBase_Move* b = Send();
  RunSeconds(2);
  // Both chose basin 0 when they left their stalls; a gets there first.
  testmall::Arrive(*a);
  testmall::Arrive(*b);
  testmall::Arrive(*a);
  testmall::TestKindMgr& shops = mall->Kind(RoomType::ShopRoom);
  shops.act = false;
  testmall::ArriveAll(*b);
  EXPECT_EQ(shops.Take(), std::vector<std::string>{"CheckQueueLine 3"});
  EXPECT_NE(b->aiState, AiState::wash);
  testmall::ArriveAll(*a);
  EXPECT_EQ(a->aiState, AiState::wash);
}

// The celebration alone leaves 100 at 100, while the super tourist is paid 200 during it. A
// monster's factor of -1 or 0 becomes 1 and is written back to him, so he pays 100; a factor of 3
// is kept and pays 300.
TEST_F(ToiletsTest, PayIgnoresTheCelebrationAndKeepsAMonstersFactorPositive) {
  MakeToilets({1}, 1, 0, 100);
  struct {
    bool celebration, superTourist, monster;
    float addRevenue;
    int64_t paid;
    float kept;
  } const cases[] = {
      {false, false, false, 1, 100, 1}, {true, false, false, 1, 100, 1}, {true, true, false, 1, 200, 1},
      {false, false, true, -1, 100, 1}, {false, false, true, 0, 100, 1}, {false, false, true, 3, 300, 3},
  };
  for (const auto& c : cases) {
    SetCelebration(c.celebration);
    Tovik::AiBase_Move* ai = NewAi(kToiletsAt + Vec3(0, 0, -10));
    ai->superTourist = c.superTourist;
    ai->isMonster = c.monster;
    ai->addRevenue = c.addRevenue;
    const BigInteger before = Gold();
    Mgr().CheckQueueLine(0, ai);
    testmall::ArriveAll(*ai);
    // The countdown's end also frees the single stall, so the next round's customer is seated
    // instead of queued.
    RunSeconds(1);
    EXPECT_EQ(Gold(), before + BigInteger(c.paid)) << c.celebration << c.superTourist << c.addRevenue;
    EXPECT_EQ(ai->addRevenue, c.kept);
  }
}

TEST_F(ToiletsTest, LooksFollowTheLevels) {
  MakeToilets({});
  // Turns the variants into a string of their active flags: "010" means that just the second one
  // shows, "000" that none does.
  auto shown = [](const ToiletsLevelCol::Objs& variants) {
    std::string out;
    for (const auto& v : variants) out += v.Resolve()->activeSelf() ? '1' : '0';
    return out;
  };
  struct {
    std::vector<int32_t> levels;
    const char *slot0, *slot1, *slot3;
    int stalls;
  } const cases[] = {
      {{3, 0, 0, 2}, "100", "100", "010", 3},
      {{4, 3, 0, 0}, "010", "010", "000", 4},
      {{7, 6, 0, 3}, "001", "001", "001", 7},
      {{8, 2, 0, 1}, "001", "100", "100", 8},
  };
  for (const auto& c : cases) {
    SetSave(c.levels);
    View().UnlockRoom();
    for (size_t s = 0; s < 8; ++s) {
      EXPECT_EQ(shown(View().sitProbArr[s][0]), c.slot0) << c.levels[0];
      EXPECT_EQ(shown(View().sitProbArr[s][1]), c.slot1) << c.levels[1];
      EXPECT_EQ(shown(View().sitProbArr[s][3]), c.slot3) << c.levels[3];
      EXPECT_EQ(View().SitList[s].Resolve()->activeSelf(), static_cast<int>(s) < c.stalls) << s;
    }
  }
  // Item 2 refreshes its own look only.
  SetSave({8, 2, 2, 2});
  Tovik::RoomKinds::Get(RoomType::Wc)->UpdateRoomLevel(2);
  std::string prob3;
  for (const auto& v : View().prob3) prob3 += v.Resolve()->activeSelf() ? '1' : '0';
  EXPECT_EQ(prob3, "010");
  EXPECT_EQ(shown(View().sitProbArr[0][3]), "100");  // still level 1's look
}

TEST_F(ToiletsTest, AVisitNeverFiresAMidMomentLeftOnTheShell) {
  MakeToilets({1}, 2, 0, 100);
  Tovik::AiBase_Move* ai = NewAi(kToiletsAt);
  Tovik::AiBase_Col* col = ai->GetAiBase_Col();
  bool midFired = false;
  // A countdown with a mid-moment, left unfinished (the shell goes on to the toilets).
  col->SetCDTime(5);
  col->BeginRunCD([](Tovik::AiBase_Move*) {}, 1.0f, [&midFired] { midFired = true; });
  // The visit is started directly, without queue or walk, so the stall he occupies has to be set
  // by hand.
  ai->SetSitIndex(0);
  const BigInteger before = Gold();
  Room().BeginCd(ai);
  RunSeconds(2);
  EXPECT_EQ(Gold(), before + BigInteger(100));
  // More than 6 s have now passed since the first countdown began, beyond its full 5 s. Its
  // mid-moment would have fired by now if the visit's countdown had kept it.
  RunSeconds(4);
  EXPECT_FALSE(midFired);
}

TEST_F(ToiletsTest, AChapterReloadMidVisitRunsNoCallbackOfTheOldScene) {
  MakeToilets({8, 0, 1}, 2);
  std::vector<Tovik::AiBase_Move*> in;
  for (int i = 0; i < 3; ++i) in.push_back(Send());
  const BigInteger gold = Gold();
  const int mood = Mood();
  // Fetched before anything is destroyed. Both managers then go at once, while three visits of 2 s
  // are still running.
  engine::Object* mgr = Mgr().object();
  engine::DestroyImmediate(mgr);
  engine::DestroyImmediate(Tovik::ToiletsLevelMgr::Ins()->object());
  // One shell serves a new customer: only his own countdown ends.
  customers.front().Bubble().OnInit(in[0]);
  int ended = 0;
  in[0]->GetAiBase_Col()->SetCDTime(3);
  in[0]->GetAiBase_Col()->BeginRunCD([&ended](Tovik::AiBase_Move*) { ++ended; });
  // The 3 s outlast the two countdowns left from the old scene. They may neither pay nor add mood,
  // and the reused customer must run his new callback once and not his old one.
  RunSeconds(3);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(Gold(), gold);
  EXPECT_EQ(Mood(), mood);
}

}  // namespace
}  // namespace malltest
