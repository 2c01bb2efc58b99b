// What a shop room shows beside its customers: the pooled construction sign
// while it waits, the waiter or the hired worker, and the props of the
// service (coffee by level, the ninth shop's seat lamps, the dance model).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ShopRoomsFixture.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/Pool/PoolMgr.hpp"
#include "mall/Actors/AiStudent_Move.hpp"
#include "mall/Actors/WorkerBase_Col.hpp"
#include "mall/Actors/YogaCol.hpp"

namespace malltest {
namespace {

using engine::Vec3;

// The tolerance is on the length of the difference over all three components together. Angles are
// not wrapped, so 315 and -45 count as far apart although they are the same turn, and a caller
// must allow for both forms.
bool NearTo(const Vec3& a, const Vec3& b) { return Vec3::Distance(a, b) < 1e-3f; }

// The spawned objects of a pool that are out now.
size_t Out(const char* pool) {
  // A name the pool manager has no entry for counts as zero. An expected count of zero therefore
  // also holds when nothing was spawned under that name at all.
  const Tovik::PoolMgr::PoolItem* item = Tovik::PoolMgr::Ins()->poolItemDic.Find(pool);
  size_t n = 0;
  // A spawned entry may have been destroyed or switched off, so it counts only if its reference
  // still resolves and the object itself is active.
  if (item)
    for (const auto& t : item->spwanedList) n += t.Resolve() && t.Resolve()->object()->activeSelf() ? 1 : 0;
  return n;
}

class ShopRoomStaff : public ShopRoomsFixture {};

// With one room built, index 1 is the next to open and holds the sign, while rooms 2 to 8 hold
// none. Opening room 1 moves that same sign on by one room. The pointer taken at the start is
// compared again at the end, which tells a reused sign from a second copy.
TEST_F(ShopRoomStaff, TheRoomAfterTheBuiltOnesWaitsBehindAPooledSign) {
  Build(1);
  engine::Transform* sign = Room(1).waitOpen.Resolve();
  ASSERT_NE(sign, nullptr);
  EXPECT_EQ(sign->object()->name, "WaitOpen");
  EXPECT_TRUE(sign->object()->activeInHierarchy());
  EXPECT_EQ(sign->position(), Vec3(10, 0, 0));
  for (int i = 2; i < 9; ++i) EXPECT_EQ(Room(i).waitOpen.Resolve(), nullptr) << i;
  Tovik::PlayerDataMgr::Ins()->UnlockClassRoomSave(1, -1);
  mgr->UnlockRoom(1);
  EXPECT_EQ(Room(1).waitOpen.Resolve(), nullptr);
  // the sign went back to its pool and now stands at the next room
  EXPECT_EQ(Room(2).waitOpen.Resolve(), sign);
  // Rooms stand 10 apart along x, so index 2 puts the sign at x = 20.
  EXPECT_EQ(sign->position(), Vec3(20, 0, 0));
}

// Room index 2 uses models numbered one higher: "waiter03" before the hire and "worker_3" after
// it.
TEST_F(ShopRoomStaff, AnUnhiredRoomShowsItsWaiterAndAHireSwapsInTheWorkersModel) {
  Build(3);
  Tovik::WorkerBase_Col* waiter = Room(2).GetWorker();
  ASSERT_NE(waiter, nullptr);
  // Child 3 of a level view is its "worker" holder, the last of the four children the fixture
  // creates.
  EXPECT_EQ(waiter->transform()->parent(), View(2).transform()->GetChild(3));
  engine::Transform* model = waiter->m_modelTrans.Resolve();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->object()->name, "waiter03");
  EXPECT_EQ(model->parent(), waiter->transform());
  EXPECT_EQ(model->localScale(), Vec3(1, 1.2f, 1));
  // 315 and -45 degrees are one rotation, and either may come back from the stored rotation, so
  // both are accepted.
  EXPECT_TRUE(NearTo(model->localEulerAngles(), Vec3(0, 315, 0)) || NearTo(model->localEulerAngles(), Vec3(0, -45, 0)));
  EXPECT_EQ(waiter->transform()->position(), Vec3(20, 0, 21));  // "WorkerPos"
  EXPECT_EQ(waiter->aiState, Tovik::AiState::stop);
  ASSERT_TRUE(waiter->targetLineList);
  // One target for each of the six points the fixture puts under "waiterWalkPos".
  EXPECT_EQ(waiter->targetLineList->size(), 6u);

  // The lookup is not checked for null, so the lambda may be called only once a bubble has been
  // spawned, which the three built rooms see to.
  auto bubbles = [] { return Tovik::PoolMgr::Ins()->poolItemDic.Find("Bubble")->spwanedList.size(); };
  EXPECT_EQ(bubbles(), 3u);  // one per figure
  // The swap destroys this figure. A Ref then resolves to null, while the raw pointer in waiter
  // would dangle and must not be used after the hire.
  const engine::Ref<Tovik::WorkerBase_Col> old(waiter);
  // Hiring takes two calls in this order: the view's call leaves the worker record in the save, as
  // the next checks show, and the room's call then replaces the figure standing there.
  View(2).UnlockWorker();
  ASSERT_TRUE(Save(2).worker);
  EXPECT_EQ(Save(2).worker->lv, 1);
  Room(2).UnlockWorker();
  Run(1);
  EXPECT_FALSE(old.Resolve());  // the old figure is gone
  Tovik::WorkerBase_Col* hired = Room(2).GetWorker();
  ASSERT_NE(hired, nullptr);
  EXPECT_EQ(hired->m_modelTrans.Resolve()->object()->name, "worker_3");
  EXPECT_EQ(hired->transform()->position(), Vec3(20, 0, 21));
  EXPECT_EQ(bubbles(), 3u);  // the old figure's went back
  const Tovik::PoolMgr::PoolItem* eff = Tovik::PoolMgr::Ins()->poolItemDic.Find("upEff");
  ASSERT_TRUE(eff && eff->spwanedList.size() == 1);
  EXPECT_EQ(eff->spwanedList[0].Resolve()->position(), Vec3(20, 1.5f, 21));
  // The effect's template despawns after 1 s. At 60 frames a second, 70 frames are about 1.17 s,
  // enough for it to go back.
  Run(70);
  EXPECT_EQ(Out("upEff"), 0u);  // back in its pool
  Room(2).UpWorker();
  EXPECT_EQ(Save(2).worker->lv, 2);
}

TEST_F(ShopRoomStaff, AChapterStartShowsTheHiredWorkerOfAHiredRoom) {
  Build(1);
  // The record is added after Build, so room 0 already has its unhired waiter when Init runs for
  // the second time.
  Save(0).worker = std::make_shared<Tovik::WorkerSave>(1);
  Save(0).worker->lv = 3;
  Room(0).Init(Tovik::RoomState::_open, 0);  // as the next chapter start does
  Run(1);
  EXPECT_EQ(Room(0).GetWorker()->m_modelTrans.Resolve()->object()->name, "worker_1");
  // A count of one shows that the waiter was replaced and not left standing beside the worker.
  EXPECT_EQ(View(0).transform()->GetChild(3)->childCount(), 1u);
}

// A serving may hand out any prop up to the level's tenth: level 25 gives lv1 and lv2, and level
// 95 gives lv1 to lv9. Levels below 10 still give lv1, and level 100 stays at nine, so the
// template's lv10 is not handed out.
TEST_F(ShopRoomStaff, TheCoffeeShopHandsOutAPropOfItsLevel) {
  struct {
    int level;
    std::set<std::string> props;
  } const cases[] = {
      {1, {"lv1"}},
      {9, {"lv1"}},
      {25, {"lv1", "lv2"}},
      {95, {"lv1", "lv2", "lv3", "lv4", "lv5", "lv6", "lv7", "lv8", "lv9"}},
      {100, {"lv1", "lv2", "lv3", "lv4", "lv5", "lv6", "lv7", "lv8", "lv9"}},
  };
  Build(1);
  // The room is built once and only the saved level changes between cases, so BeginCd has to go by
  // the level at the time of serving.
  for (const auto& c : cases) {
    Save(0).roomLevel = c.level;
    std::set<std::string> seen;
    // The set is compared exactly, so there must be enough servings for all nine props to turn up.
    // Sixty servings also go round the six seats ten times.
    for (int n = 0; n < 60; ++n) {
      Tovik::AiBase_Move* ai = NewAi();
      ai->queueIndex = n % 6;
      Room(0).BeginCd(ai);
      engine::Transform* prop = ai->cafe.Resolve();
      ASSERT_NE(prop, nullptr) << c.level;
      EXPECT_TRUE(prop->object()->activeSelf());
      // The prop's parent is the "cafe" holder, which has been moved from the chair piece to the
      // seat, so the seat is two steps up.
      EXPECT_EQ(prop->parent()->parent(), Seat(0, n % 6));
      seen.insert(prop->object()->name);
      // Each serving is ended before the next begins, which hides the prop and clears the
      // customer's reference to it.
      Room(0).EndofCD_shop(ai);
      EXPECT_FALSE(prop->object()->activeSelf());
      EXPECT_EQ(ai->cafe.Resolve(), nullptr);
    }
    EXPECT_EQ(seen, c.props) << c.level;
  }
}

TEST_F(ShopRoomStaff, TheNinthShopsLampIsOnWhileItsSeatIsServed) {
  Build(9);
  // Shown looks at the whole chain of parents, so room 8 must be built and its first chair piece
  // visible for a lit lamp to count.
  auto lamp = [&](int seat) { return Shown(Seat(8, seat), "chair_1/deng"); };
  Tovik::AiBase_Move* ai = NewAi();
  ai->queueIndex = 3;
  Room(8).BeginCd(ai);
  std::string lit;
  // Reading the six lamps into one string checks the dark ones as well: "000100" is seat 3 alone.
  for (int s = 0; s < 6; ++s) lit += lamp(s) ? '1' : '0';
  EXPECT_EQ(lit, "000100");
  // his model turns to the seat
  EXPECT_TRUE(NearTo(ai->m_modelTrans.Resolve()->localRotation().eulerAngles(),
                     engine::Quat::Euler(-6.187f, -41.188f, -3.358f).eulerAngles()));
  Room(8).EndofCD_shop(ai);
  EXPECT_FALSE(lamp(3));
}

TEST_F(ShopRoomStaff, TheSecondChaptersLastShopTurnsHimOnItsChangedSeatsOnly) {
  PlayChapter2();
  Build(9);
  // The tables change the furniture at level 30, so level 1 is before the change and level 30 is
  // the first level after it.
  for (int level : {1, 30}) {
    Save(8).roomLevel = level;
    Tovik::AiBase_Move* ai = NewAi();
    ai->queueIndex = 0;
    Room(8).BeginCd(ai);
    const engine::Quat turned = engine::Quat::Euler(6.39f, -16.92f, 0.0f);
    // Comparing the two truth values covers both cases in one line: turned at level 30, and not
    // turned at level 1.
    EXPECT_EQ(NearTo(ai->transform()->localRotation().eulerAngles(), turned.eulerAngles()), level == 30) << level;
    EXPECT_FALSE(ai->uiPos.Resolve()->object()->activeSelf());
    Room(8).EndofCD_shop(ai);
    EXPECT_TRUE(NearTo(ai->transform()->localRotation().eulerAngles(), Vec3::zero)) << level;
    EXPECT_TRUE(ai->uiPos.Resolve()->object()->activeSelf());
  }
}

TEST_F(ShopRoomStaff, TheDanceShopDressesHimInTheModelOfItsStageAndGivesItBack) {
  PlayChapter2();
  struct {
    int level;
    const char* model;
  } const cases[] = {{1, "wudao-1"}, {29, "wudao-1"}, {30, "wudao-2"}, {60, "wudao-3"}};
  Build(7);
  // Build saves a service time of 1000. A time of 1 lets the service run out within the frames
  // below, so this test ends it by time and not by calling EndofCD_shop.
  Save(6).curTime = 1;
  // The model changes with the furniture levels: 29 still gives "wudao-1", 30 gives "wudao-2" and
  // 60 gives "wudao-3".
  for (const auto& c : cases) {
    Save(6).roomLevel = c.level;
    Customer cu = MakeCustomer();
    Tovik::AiStudent_Move& ai = cu.Ai();
    ai.queueIndex = 0;
    ai.skinColor_index = 2;
    Room(6).BeginCd(&ai);
    engine::Transform* dance = ai.model2_room8.Resolve();
    ASSERT_NE(dance, nullptr) << c.level;
    EXPECT_EQ(dance->object()->name, c.model);
    EXPECT_EQ(dance->parent(), ai.transform());
    EXPECT_EQ(dance->localPosition(), Vec3(0, 0.04f, 0));
    EXPECT_EQ(dance->localScale(), Vec3(1.6f, 1.6f, 1.6f));
    EXPECT_FALSE(cu.model.Resolve()->object()->activeSelf());
    // an unchanged upper half: the hair of his skin colour
    const auto& hair = dance->GetComponent<Tovik::YogaCol>()->hair;
    std::string shown;
    for (const auto& h : hair) shown += h.Resolve()->activeSelf() ? '1' : '0';
    EXPECT_EQ(shown, "0000000100");
    EXPECT_EQ(Out("roomupgrade_eff_N"), 1u);
    // 75 frames are 1.25 s, past both the service time and the 1 s life of the effect.
    Run(75);
    EXPECT_EQ(ai.model2_room8.Resolve(), nullptr);
    EXPECT_FALSE(dance->object()->activeSelf());  // back in its pool
    EXPECT_TRUE(cu.model.Resolve()->object()->activeSelf());
    // The next case expects exactly one effect to be out. These frames outlast the 1 s life of one
    // shown at the end of the service, so it cannot be counted there.
    Run(70);
  }
}

}  // namespace
}  // namespace malltest
