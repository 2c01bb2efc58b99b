// Cars: the three target forms, reversing, driving on from a callback, and
// the car's bubble under the customers' cool-down.
#include <gtest/gtest.h>

#include <vector>

#include "MallFixture.hpp"
#include "engine/scene/Object.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "mall/Actors/CarAi.hpp"

namespace malltest {
namespace {

class Cars : public MallFixture {
 protected:
  Tovik::CarAi* MakeCar(const engine::Vec3& at) {
    engine::Object* obj = engine::Object::Create("Car_1");
    // The car must stand in its place before a test gives it a target, because the starting node
    // depends on where it is at that moment.
    obj->transform()->SetPosition(at);
    auto* car = obj->AddComponent<Tovik::CarAi>();
    car->OnInit(1);
    return car;
  }
  // Returns references instead of raw pointers, so a test can destroy a node and the list then
  // resolves to null there.
  std::vector<engine::Ref<engine::Transform>> Nodes(std::initializer_list<engine::Vec3> points) {
    std::vector<engine::Ref<engine::Transform>> nodes;
    for (const engine::Vec3& p : points) {
      engine::Transform* t = engine::Object::Create("node")->transform();
      t->SetPosition(p);
      nodes.push_back(t);
    }
    return nodes;
  }
};

TEST_F(Cars, AOneNodeListDrivesToItAndCallsBack) {
  for (int form = 2; form <= 3; ++form) {
    Tovik::CarAi* car = MakeCar({0, 0, 0});
    // With a single node there is no second one to start from, so the index stays 0 although the
    // other list tests may begin at 1.
    const auto nodes = Nodes({{1, 0, 0}});
    int calls = 0;
    if (form == 2)
      car->SetAiTarget([&](Tovik::CarAi*) { ++calls; }, nodes);
    else
      car->SetAiTarget([&](Tovik::CarAi*) { ++calls; }, 1, nodes);
    EXPECT_EQ(car->m_curIndex, 0);
    // One unit at 7 units a second takes about 9 frames; 60 leave ample room and would also expose
    // a second callback.
    Run(60);
    EXPECT_EQ(calls, 1) << form;
    EXPECT_FALSE(car->m_nextPoint.Resolve());
    EXPECT_LT(1.0f - car->transform()->position().x, 0.1f);  // a car stops within reach, not on the node
  }
}

TEST_F(Cars, StartingNodeByWhereTheCarStands) {
  const auto nodes = Nodes({{0, 0, 0}, {0, 0, 5}});
  // At 0.05 from node 0 the car counts as already there and heads for node 1. The car at 0.5 is
  // out of reach and must drive to node 0 first.
  Tovik::CarAi* standing = MakeCar({0.05f, 0, 0});
  standing->SetAiTarget([](Tovik::CarAi*) {}, nodes);
  EXPECT_EQ(standing->m_curIndex, 1);
  Tovik::CarAi* away = MakeCar({0.5f, 0, 0});
  away->SetAiTarget([](Tovik::CarAi*) {}, 7, nodes);
  EXPECT_EQ(away->m_curIndex, 0);
  EXPECT_EQ(away->direction, -1);
  int calls = 0;
  // The form that takes the list first skips node 0 whatever the distance: this car is 3 units
  // away and still starts at index 1.
  Tovik::CarAi* first = MakeCar({3, 0, 0});
  first->SetAiTarget(nodes, [&](Tovik::CarAi*) { ++calls; });
  EXPECT_EQ(first->m_curIndex, 1);
  EXPECT_EQ(first->m_nextPoint.Resolve(), nodes[1].Resolve());
  // A car that reversed out of a space drives on nose first.
  away->SetAiTarget([](Tovik::CarAi*) {}, nodes);
  EXPECT_EQ(away->direction, 1);
}

TEST_F(Cars, AReversingCarArrivesAlikeFacingTheOtherWay) {
  const auto nodes = Nodes({{0, 0, 0}, {20, 0, 0}});
  Tovik::CarAi* forward = MakeCar({0, 0, 0});
  Tovik::CarAi* reverse = MakeCar({0, 0, 0});
  int arrived = 0;
  forward->SetAiTarget([&](Tovik::CarAi*) { ++arrived; }, nodes);
  // The integer argument selects the reversing form. Its value is 0 here and 7 in the test above,
  // and both reverse.
  reverse->SetAiTarget([&](Tovik::CarAi*) { ++arrived; }, 0, nodes);
  // 120 frames cover 14 of the 20 units, so both cars are compared while still driving; the next
  // 120 bring them in.
  Run(120);
  EXPECT_EQ(forward->transform()->position(), reverse->transform()->position());
  EXPECT_NEAR(forward->transform()->forward().x, 1.0f, 1e-3f);
  EXPECT_NEAR(reverse->transform()->forward().x, -1.0f, 1e-3f);
  Run(120);
  EXPECT_EQ(arrived, 2);
}

TEST_F(Cars, HeadingAlongPlusZKeepsTheRotation) {
  const auto nodes = Nodes({{0, 0, 0}, {0, 0, 20}});
  Tovik::CarAi* car = MakeCar({0, 0, 0});
  // 30 degrees is neither the heading along the path nor the default, so any turn the car made
  // would show in the exact comparison.
  car->transform()->SetRotation(engine::Quat::Euler(0, 30, 0));
  car->SetAiTarget([](Tovik::CarAi*) {}, nodes);
  Run(30);
  EXPECT_EQ(car->transform()->rotation(), engine::Quat::Euler(0, 30, 0));
}

TEST_F(Cars, ACallbacksNewListIsDrivenWithoutAStandingFrame) {
  // Both nodes lie within reach of the start, so the first frame finishes this list and runs the
  // callback. The new list's node 0 is within reach too, which makes its node 1 the target in the
  // same frame.
  const auto first = Nodes({{0, 0, 0}, {0.05f, 0, 0}});
  const auto second = Nodes({{0.05f, 0, 0}, {5, 0, 0}});
  Tovik::CarAi* car = MakeCar({0, 0, 0});
  car->SetAiTarget(first, [&](Tovik::CarAi* c) { c->SetAiTarget([](Tovik::CarAi*) {}, second); });
  Run(1);
  EXPECT_EQ(car->m_nextPoint.Resolve(), second[1].Resolve());
  const float before = car->transform()->position().x;
  Run(1);
  // A full frame's travel, 7 / 60 or about 0.117 units, shows that no frame was lost between the
  // lists.
  EXPECT_NEAR(car->transform()->position().x - before, 7.0f / 60.0f, 1e-4f);
}

TEST_F(Cars, ANodeDestroyedUnderTheCarCountsAsReached) {
  auto nodes = Nodes({{0, 0, 0}, {0, 0, 50}, {1, 0, 0}});
  Tovik::CarAi* car = MakeCar({0, 0, 0});
  int calls = 0;
  car->SetAiTarget(nodes, [&](Tovik::CarAi*) { ++calls; });
  // Destroyed at once, so the car's very next step meets a null node. Driving to it would take 50
  // / 7, about 7 s, so arriving within one second proves it was skipped for the node at x = 1.
  engine::DestroyImmediate(nodes[1].Resolve()->object());
  Run(60);
  EXPECT_EQ(calls, 1);
}

TEST_F(Cars, TwoCarParkFullBubblesWithinTheCooldown) {
  // The bubble of a car is pooled: here it is made by hand, as the pool would hand it out.
  Tovik::CarAi* a = MakeCar({0, 0, 0});
  Tovik::CarAi* b = MakeCar({5, 0, 0});
  a->aiBubble = MakeBubbleObject("Bubble_car")->GetComponent<Tovik::AiBubble>();
  a->aiBubble.Resolve()->OnInit(nullptr);
  a->aiBubble.Resolve()->SetPos(a->transform());
  b->aiBubble = MakeBubbleObject("Bubble_car")->GetComponent<Tovik::AiBubble>();
  const size_t before = Reviews();
  EXPECT_TRUE(a->ShowBubble(Tovik::BubbleType::QueueFull_ParkingLot));
  EXPECT_EQ(Reviews(), before + 1);
  auto list = Tovik::PlayerDataMgr::Ins()->GetEvaluationSaveList(-1);
  // The review is written under one of the role ids 1001 to 1003 with room 0.
  EXPECT_GE(list->back()->roleId, 1001);
  EXPECT_LE(list->back()->roleId, 1003);
  EXPECT_EQ(list->back()->roomId, 0);
  // The second car is refused although it has shown nothing itself, so the cool-down is shared
  // between cars. After 30 s of frames the same request succeeds.
  EXPECT_FALSE(b->ShowBubble(Tovik::BubbleType::QueueFull_ParkingLot));
  Run(30 * 60);
  EXPECT_TRUE(b->ShowBubble(Tovik::BubbleType::QueueFull_ParkingLot));
}

}  // namespace
}  // namespace malltest
