/*
 * Checks when a customer who reaches the check position of a shop room's line joins it and when he
 * is sent on. Make builds a room with a three-place line, ToCheckPos starts the walk and Arrive
 * completes it, which triggers the decision. The outcome is read from the queue count, the
 * customer's VisitedAllStores flag and the calls noted by the shop kind's spy.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RoomsFixture.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "mall/ShopRooms/ClassRoom.hpp"
#include "mall/ShopRooms/ClassRoomQueue.hpp"

namespace malltest {
namespace {

using Tovik::RoomType;

// The builder's roads and a spy for the shop kind that admits nobody; one
// shop room of the given index with a 3-place line.
class ClassRoomQueueTest : public RoomsFixture {
 protected:
  ClassRoomQueueTest() : mall(testmall::Layout{{{RoomType::ShopRoom, 1}}}) {
    mall.Kind(RoomType::ShopRoom).act = false;
  }
  Tovik::ClassRoomQueue* Make(int index) {
    SetShopRooms(index + 1);
    engine::Object* r = engine::Object::Create("ShopRoom");
    engine::Object* q = engine::Object::Create("queueLine", r->transform());
    queue = q->AddComponent<Tovik::ClassRoomQueue>();
    // The places are created before SetMaxQueueCount is called, and lie one unit apart along z.
    for (int i = 0; i < 3; ++i)
      engine::Object::Create(std::to_string(i), q->transform())
          ->transform()
          ->SetPosition(engine::Vec3(0, 0, static_cast<float>(i)));
    auto* room = r->AddComponent<Tovik::ClassRoom>();
    room->Init(Tovik::RoomState::_open, index);
    queue->room = room;
    queue->SetMaxQueueCount(3);
    return queue;
  }
  bool Asked(const std::string& call) {
    // Take hands over the noted calls and empties the list, so a second question would not find
    // the same call again.
    const std::vector<std::string> calls = mall.Kind(RoomType::ShopRoom).Take();
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  }
  testmall::MallBuilder mall;
  Tovik::ClassRoomQueue* queue = nullptr;
};

TEST_F(ClassRoomQueueTest, TheFirstShopKeepsNoLineOutsideTheOpeningTutorial) {
  Make(0);
  Tovik::AiBase_Move* ai = NewAi();
  // Set beforehand so that the false expected at the end proves a reset.
  ai->VisitedAllStores = true;
  queue->ToCheckPos(ai);
  testmall::Arrive(*ai);
  EXPECT_TRUE(Asked("MoveTo_Room 0"));
  EXPECT_EQ(queue->GetQueueCount(), 0);
  EXPECT_FALSE(ai->VisitedAllStores);
}

TEST_F(ClassRoomQueueTest, InTutorialStepsOneAndTenTheFirstShopQueues) {
  for (Tovik::GuideStep step : {Tovik::GuideStep::FirstSigninGame, Tovik::GuideStep::FirstSigninGame_2}) {
    SetGuide(step);
    // Each step gets a new room and line, which is why the count is 1 both times.
    Make(0);
    Tovik::AiBase_Move* ai = NewAi();
    queue->ToCheckPos(ai);
    testmall::Arrive(*ai);
    EXPECT_EQ(queue->GetQueueCount(), 1) << static_cast<int>(step);
  }
}

TEST_F(ClassRoomQueueTest, AFullLineSendsHimOn) {
  Make(2);
  // A limit of 0 makes the line full without any customers in it, and index 2 keeps the first
  // shop's special rule out of the test.
  queue->SetMaxQueueCount(0);
  Tovik::AiBase_Move* ai = NewAi();
  ai->VisitedAllStores = true;
  queue->ToCheckPos(ai);
  testmall::Arrive(*ai);
  EXPECT_EQ(queue->GetQueueCount(), 0);
  EXPECT_FALSE(ai->VisitedAllStores);
}

}  // namespace
}  // namespace malltest
