// The surface lots on a small layout: the drive in (a turn before reversing
// into the spaces of the wrong parity), the drive out (the turn for the
// others) and the exit barrier held while any car is between its nodes.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "../mall/MallFixture.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/Object.hpp"
#include "facilities/ParkingLot/ParkingLotMgr.hpp"
#include "facilities/ParkingLot/ParkingLot_up.hpp"
#include "mall/Actors/CarAi.hpp"
#include "mall/Rooms/RoadPathMgr.hpp"

namespace facilitiestest {
namespace {

using Tovik::Nodes;

// The parent is set before the position, so "at" is a world position whatever the parent's own
// place. The coordinates passed for child nodes below can be read directly as places in the scene.
engine::Transform* Node(engine::Transform* parent, const engine::Vec3& at) {
  engine::Transform* t = engine::Object::Create("node")->transform();
  if (parent) t->SetParent(parent);
  t->SetPosition(at);
  return t;
}

// The constructor builds the nodes by hand and initialises the lot last, so a test starts with an
// empty left lot of four spaces. The tests then move cars through it frame by frame and read the
// spaces, the gate and the exit count.
class ParkingDrives : public malltest::MallFixture {
 protected:
  ParkingDrives() {
    // Four spaces are taken in the order 1, 3, 2, 0, so the three cars of the first test cover
    // both parities.
    Tovik::PlayerDataMgr::Ins()->GetParkingLotSave(-1)->parkingSpacNum_2F = 4;
    Tovik::RoadPathMgr& roads = *Tovik::RoadPathMgr::Ins();
    // The approach: two nodes, then the gate with the node behind its barrier.
    roads.parking_Entr = {Node(nullptr, {0, 0, -10}), Node(nullptr, {0, 0, -8})};
    engine::Transform* gate = Node(nullptr, {0, 0, -6});
    Node(gate, {0, 0, -5});
    roads.parking_Entr.emplace_back(gate);
    engine::Transform* lotObj = engine::Object::Create("ParkingLot")->transform();
    engine::Transform* spaces = Node(lotObj, {0, 0, 0});
    engine::Transform* group = Node(nullptr, {0, 0, 2});
    // Cleared first so that the entry at index i is the pair built for space i below.
    roads.sitdownCar.clear();
    // Space i gets five path nodes at x = 2i, z = 0 to 4, and a way-out pair at x = 2i + 1, z = 2
    // then 1. For space 3 that is x = 6 going in and x = 7 going out.
    for (int i = 0; i < 20; ++i) {
      engine::Transform* path = Node(spaces, {0, 0, 0});
      for (int n = 0; n < 5; ++n) Node(path, {2.0f * static_cast<float>(i), 0, static_cast<float>(n)});
      engine::Transform* out = Node(group, {2.0f * static_cast<float>(i) + 1, 0, 2});
      roads.sitdownCar.emplace_back(out, Node(out, {2.0f * static_cast<float>(i) + 1, 0, 1}));
    }
    lot = lotObj->object()->AddComponent<Tovik::ParkingLot_up_lift>();
    lot->Enter_Path = {Node(nullptr, {0, 0, -5}), Node(nullptr, {0, 0, -3})};
    lot->ChangeDir_Path = {Node(nullptr, {-3, 0, -3}), Node(nullptr, {-3, 0, -1})};
    // Held as resolved pointers because OnChangeDir() compares nodes by identity, not by position.
    changeDir = {lot->ChangeDir_Path[0].Resolve(), lot->ChangeDir_Path[1].Resolve()};
    lot->Exit_Path = {Node(nullptr, {30, 0, -2}), Node(nullptr, {30, 0, -40})};
    lot->Exit2_Path = {Node(nullptr, {40, 0, -40})};
    lot->OnInit();
  }
  Tovik::CarAi* MakeCar() {
    auto* car = engine::Object::Create("Car_1")->AddComponent<Tovik::CarAi>();
    car->OnInit(1);
    return car;
  }
  bool OnChangeDir(const Tovik::CarAi* car) const { return changeDir.count(car->m_nextPoint.Resolve()) > 0; }
  // Runs until done() (at most `seconds`), noting which cars drove the turning loop.
  template <class Done>
  void RunUntil(const std::vector<Tovik::CarAi*>& cars, std::vector<bool>& turned, Done done, float seconds = 40) {
    // Sized to match the cars, so turned[i] belongs to cars[i] and nothing stays from an earlier
    // call.
    turned.assign(cars.size(), false);
    // The condition is asked before a frame is run, so one that already holds runs none. Running
    // out of time is not reported here; the checks after the call have to catch it.
    for (float t = 0; t < seconds && !done(); t += engine::Time::deltaTime()) {
      Run(1);
      // The flag stays set once seen, since a turning node is the car's next point for just part
      // of the drive.
      for (size_t i = 0; i < cars.size(); ++i) turned[i] = turned[i] || OnChangeDir(cars[i]);
    }
  }

  Tovik::ParkingLot_up_lift* lot = nullptr;
  std::set<const engine::Transform*> changeDir;
};

TEST_F(ParkingDrives, EvenSpacesTurnGoingInOddSpacesGoingOutAndTheExitBarrierWaitsForTheLastCar) {
  std::vector<Tovik::CarAi*> cars;
  std::vector<bool> turned;
  for (int i = 0; i < 3; ++i) {
    cars.push_back(MakeCar());
    lot->GeneratorCar(cars.back());
    std::vector<bool> one;
    // Both a free gate and a car without a next point are needed, so the next car starts after
    // this one has stopped.
    RunUntil({cars.back()}, one, [&] { return lot->CheckQueueLine() && cars.back()->m_nextPoint.IsNull(); });
    turned.push_back(one[0]);
  }
  ASSERT_EQ(cars[1]->sitIndex, 3);
  ASSERT_EQ(cars[2]->sitIndex, 2);
  EXPECT_FALSE(turned[1]) << "space 3 is reversed into at once";
  EXPECT_TRUE(turned[2]) << "space 2 turns first";
  for (Tovik::CarAi* car : cars) {
    const engine::Vec3 parked =
        lot->ParkingTabList[static_cast<size_t>(car->sitIndex)]->parking_arr.back().Resolve()->position();
    EXPECT_LT(engine::Vec3::Distance(car->transform()->position(), parked), 0.2f) << car->sitIndex;
  }
  EXPECT_EQ(lot->CarCount(), 3);

  // Spaces 3 and 2 leave together.
  std::vector<malltest::Customer> back;
  // These cars stand on spaces 3 and 2, and no frame runs between the two calls, so they set off
  // together.
  for (Tovik::CarAi* car : {cars[1], cars[2]}) {
    back.push_back(MakeCustomer());
    back.back().Ai().carAi = car;
    lot->GoOutParkingLot(&back.back().Ai());
  }
  int most = 0;
  std::vector<bool> outTurned;
  RunUntil(
      {cars[1], cars[2]}, outTurned,
      [&] {
        // Sampled inside the condition because that runs before each frame, which catches the peak
        // of the exit count.
        most = std::max(most, lot->curCount_goOut);
        // A zero count alone would not tell cars yet to reach the exit from cars already gone, so
        // both spaces must be free as well.
        return lot->ParkingTabList[3]->IsFree() && lot->ParkingTabList[2]->IsFree() && lot->curCount_goOut == 0;
      },
      60);
  EXPECT_TRUE(outTurned[0]) << "space 3 turns on the way out";
  EXPECT_FALSE(outTurned[1]) << "space 2 drives straight out";
  EXPECT_EQ(most, 2) << "the barrier stays open for the second car";
  EXPECT_EQ(lot->curCount_goOut, 0);
  EXPECT_EQ(lot->CarCount(), 1);
  EXPECT_FALSE(lot->ParkingTabList[1]->IsFree());
}

TEST_F(ParkingDrives, ACarFindingTheLeftGateHeldIsTurnedAway) {
  Tovik::CarAi* first = MakeCar();
  // Written directly instead of through WaitAtGate(), so the first car keeps the gate without
  // being admitted by a later frame.
  lot->quqerlineCar = Tovik::ListedCar::Of(first);  // holds the gate
  Tovik::CarAi* second = MakeCar();
  lot->GeneratorCar(second);
  Run(120);
  EXPECT_TRUE(lot->quqerlineCar.Is(first));
  EXPECT_FALSE(second->isWait);
  EXPECT_EQ(lot->CarCount(), 0);
}

}  // namespace
}  // namespace facilitiestest
