/*
 * Checks how a room finds its queue line and path in the scene, starts them, stores its state and
 * reports a freed place, and how a level view collects its seats and decorations. Most tests use a
 * room from the built mall and call Init again or change its lists; the level view gets a small
 * scene of its own.
 */
#include <gtest/gtest.h>

#include "RoomsFixture.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"

namespace malltest {

// A level view that shows nothing.
class TestLevel : public Tovik::RoomLevelBase {
 public:
  void UpdateRoom() override {}
  void UnlockSit() override {}
};
ENGINE_COMPONENT(TestLevel, Tovik::RoomLevelBase, "malltest")

namespace {

using Tovik::RoomState;
using Tovik::RoomType;

class RoomBaseTest : public RoomsFixture {
 protected:
  testmall::MallBuilder mall;
};

TEST_F(RoomBaseTest, InitFindsTheQueueLineChildAndThePathOnChildOne) {
  testmall::TestRoom& room = mall.Room(RoomType::ShopRoom, 2);
  ASSERT_EQ(room.queueLineArr.size(), 1u);
  EXPECT_EQ(room.GetQueueLine(0)->object()->name, "queueLine");
  EXPECT_EQ(room.GetPath(), room.transform()->GetChild(1)->object()->GetComponent<Tovik::RoomPathBase>());
  EXPECT_EQ(room.GetPath()->roomIndex, 2);
  EXPECT_EQ(room.GetQueueLine(0)->room.Resolve(), &room);
}

TEST_F(RoomBaseTest, ListedLinesAreAllStartedAndUnsetOnesSkipped) {
  testmall::TestRoom& room = mall.Room(RoomType::CashCheck, 0);
  testmall::TestRoom& other = mall.Room(RoomType::CashCheck, 1);
  Tovik::QueueLineBase* second = other.GetQueueLine(0);
  // A mark that starting the line wipes out: 9 going back to 3 shows that Init reached the line
  // after the unset entry, even though it belongs to another room.
  second->SetMaxQueueCount(9);
  room.queueLineArr = {room.queueLineArr[0], nullptr, engine::Ref<Tovik::QueueLineBase>(second)};
  room.Init(RoomState::_open, 0);
  EXPECT_EQ(room.queueLineArr.size(), 3u);
  EXPECT_EQ(second->QueueCount_max, 3);  // started again from the scene
}

TEST_F(RoomBaseTest, SetStateRunsWithLockStoredFirst) {
  testmall::TestRoom& room = mall.Room(RoomType::liveRoom, 1);
  for (RoomState state : {RoomState::_waitUnlock, RoomState::_lock, RoomState::_open}) {
    room.states.clear();
    room.Init(state, 1);
    ASSERT_EQ(room.states.size(), 1u);
    EXPECT_EQ(room.states[0].first, state);
    // The second value is the state stored while SetState ran. It is _lock even on the second
    // pass, where the room had been left at _waitUnlock, and the target is stored afterwards.
    EXPECT_EQ(room.states[0].second, RoomState::_lock);
    EXPECT_EQ(room.roomState, state);
  }
}

TEST_F(RoomBaseTest, ThePlaceFreedAsksTheDispatcherForThatRoomsQueueHead) {
  // Drops the calls noted so far, so that the comparison sees only the one made by leaving.
  mall.Kind(RoomType::ShopRoom).Take();
  mall.Room(RoomType::ShopRoom, 3).Prepare_OutRoom();
  EXPECT_EQ(mall.Kind(RoomType::ShopRoom).Take(), std::vector<std::string>{"Prepare_OutRoom 3"});
}

TEST_F(RoomBaseTest, ALevelViewRebuildsItsListsFromTheScene) {
  engine::Transform* view = engine::Object::Create("view")->transform();
  engine::Transform* decorRoot = engine::Object::Create("looks", view)->transform();
  engine::Transform* decor = engine::Object::Create("decor", decorRoot)->transform();
  engine::Object::Create("d0", decor);
  engine::Transform* seats = engine::Object::Create("seats", view)->transform();
  engine::Object::Create("s0", seats);
  TestLevel* level = view->object()->AddComponent<TestLevel>();
  level->OnInit(4);
  EXPECT_EQ(level->_index, 4);
  EXPECT_EQ(level->GetSitTrans().size(), 1u);
  EXPECT_EQ(level->decorationList.size(), 1u);
  engine::Object::Create("s1", seats);
  // The lists are rebuilt, not added to: appending would give 3 seats and 2 decorations instead of
  // 2 and 1.
  level->UnlockRoom();
  EXPECT_EQ(level->SitList.size(), 2u);
  EXPECT_EQ(level->decorationList.size(), 1u);
  EXPECT_EQ(level->_index, 4);
}

}  // namespace
}  // namespace malltest
