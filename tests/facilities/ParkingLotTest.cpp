// The surface lots: the fixed space orders, the gate's barrier time, the
// busy gate, and the manager's labels, markers, car count and customer swap.
#include <gtest/gtest.h>

#include <vector>

#include "../mall/MallFixture.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/Object.hpp"
#include "engine/ui/Text.hpp"
#include "facilities/ParkingLot/ParkingLotMgr.hpp"
#include "facilities/ParkingLot/ParkingLot_up.hpp"
#include "mall/Actors/CarAi.hpp"
#include "mall/ChapterSceneColl.hpp"

namespace facilitiestest {
namespace {

// The fixture holds both surface lots and their manager without road nodes or driving. Cars are
// put at a gate or handed to the load-time fill, and the tests read which spaces they were given.
class ParkingLots : public malltest::MallFixture {
 protected:
  ParkingLots() {
    park = Tovik::PlayerDataMgr::Ins()->GetParkingLotSave(-1).get();
    engine::Object* obj = engine::Object::Create("ParkingLot");
    left = obj->AddComponent<Tovik::ParkingLot_up_lift>();
    right = engine::Object::Create("ParkingLot_right")->AddComponent<Tovik::ParkingLot_up_right>();
    mgr = obj->AddComponent<Tovik::ParkingLotMgr>();
    mgr->parkingLot_up_right = right;
  }
  // Calling it again starts afresh: the lots come out empty and their gates free, which the tests
  // with several cases depend on. With the default ganZiCD of 0 a waiting car is admitted within
  // the two frames that Fill() runs.
  void SetSpaces(int surface, int basement = 0, float ganZiCD = 0) {
    park->parkingSpacNum_2F = surface;
    park->parkingSpacNum_1F = basement;
    park->ganZiCD = ganZiCD;
    mgr->OnInit();
  }
  Tovik::CarAi* MakeCar() {
    auto* car = engine::Object::Create("Car_1")->AddComponent<Tovik::CarAi>();
    car->OnInit(1);
    return car;
  }
  // Cars arrive one at a time, each when the gate is free again; the spaces
  // they take, in order.
  std::vector<int> Fill(Tovik::ParkingLot_up& lot, int cars) {
    std::vector<int> taken;
    for (int i = 0; i < cars; ++i) {
      Tovik::CarAi* car = MakeCar();
      EXPECT_TRUE(lot.WaitAtGate(car)) << i;
      Run(2);
      EXPECT_TRUE(lot.CheckQueueLine()) << i;
      taken.push_back(car->sitIndex);
    }
    return taken;
  }

  Tovik::ParkingSave* park = nullptr;
  Tovik::ParkingLot_up_lift* left = nullptr;
  Tovik::ParkingLot_up_right* right = nullptr;
  Tovik::ParkingLotMgr* mgr = nullptr;
};

TEST_F(ParkingLots, SpacesAreTakenInTheLotsFixedOrder) {
  // The left lot takes its odd spaces upwards and then the even ones downwards; the right lot
  // takes the even ones downwards and then the odd ones upwards. Of 16 surface spaces ten belong
  // to the left, which leaves six for the right.
  struct Case {
    int surface;
    bool rightLot;
    std::vector<int> order;
  } cases[] = {
      {10, false, {1, 3, 5, 7, 9, 8, 6, 4, 2, 0}},
      {4, false, {1, 3, 2, 0}},
      {16, true, {4, 2, 0, 1, 3, 5}},
  };
  for (const Case& c : cases) {
    SetSpaces(c.surface);
    Tovik::ParkingLot_up& lot = c.rightLot ? static_cast<Tovik::ParkingLot_up&>(*right) : *left;
    EXPECT_EQ(Fill(lot, static_cast<int>(c.order.size())), c.order) << c.surface;
    // Full: the next car waits at the gate.
    Tovik::CarAi* extra = MakeCar();
    // A full lot still accepts a car at its gate. It just does not admit it, so the gate stays
    // taken and the count stays the same.
    ASSERT_TRUE(lot.WaitAtGate(extra));
    Run(3);
    EXPECT_FALSE(lot.CheckQueueLine()) << c.surface;
    EXPECT_EQ(lot.CarCount(), static_cast<int>(c.order.size()));
  }
}

TEST_F(ParkingLots, TheGateAdmitsCarsTheBarrierTimeApartAndHoldsOneWaitingCar) {
  // The barrier time of 3 seconds separates two admissions; the first car does not have to wait
  // for it.
  SetSpaces(10, 0, 3.0f);
  Tovik::CarAi* first = MakeCar();
  ASSERT_TRUE(left->WaitAtGate(first));
  Run(1);
  ASSERT_EQ(left->CarCount(), 1);
  Tovik::CarAi* second = MakeCar();
  ASSERT_TRUE(left->WaitAtGate(second));
  EXPECT_FALSE(left->WaitAtGate(MakeCar())) << "the gate holds one car";
  float waited = 0;
  // Adds up game time until the second car is in; the limit of 10 keeps a gate that stays shut
  // from hanging the test.
  while (left->CarCount() < 2 && waited < 10) {
    Run(1);
    waited += engine::Time::deltaTime();
  }
  // The lower bound gives way by 0.05 because time passes in whole frames and the first car was
  // admitted within one.
  EXPECT_GE(waited, 3.0f - 0.05f);
  EXPECT_LT(waited, 3.5f);
  EXPECT_FALSE(second->isWait);
}

TEST_F(ParkingLots, ABusyGateTurnsTheCarAwayAndRoutingKeepsToTheLeftUpToTenSpaces) {
  SetSpaces(10);
  // The twenty cars come without a frame between them. The first takes the left gate and the other
  // nineteen find it busy, so one car is inside after two frames. With ten spaces the right lot
  // must get none.
  for (int i = 0; i < 20; ++i) mgr->GeneratorCar(MakeCar(), Tovik::carState::enter);
  Run(2);
  EXPECT_EQ(left->CarCount(), 1);
  EXPECT_EQ(right->CarCount(), 0);
  // Twenty spaces open both lots, so the choice of side can be observed.
  SetSpaces(20);
  int toRight = 0;
  for (int i = 0; i < 300; ++i) {
    Tovik::CarAi* car = MakeCar();
    mgr->GeneratorCar(car, Tovik::carState::enter);
    if (right->quqerlineCar.Is(car)) ++toRight;
    // Both gates are emptied after each car. Otherwise the first car on a side would hold its
    // gate, and later ones would be turned away instead of counted.
    right->quqerlineCar = {};
    left->quqerlineCar = {};
  }
  // The split is not fixed, so the check takes a range: of 300 cars more than a fifth and fewer
  // than half must go right.
  EXPECT_GT(toRight, 60);
  EXPECT_LT(toRight, 150);
}

TEST_F(ParkingLots, LabelsShowFreeSpacesAndMarkersStandOnUnboughtPairs) {
  struct Case {
    int free;
    const char* text;
    bool redShown;
  } cases[] = {{3, "3", false}, {0, "0", true}, {-1, "0", true}};
  // A negative number of free spaces is shown as "0" in red, like a full lot.
  for (const Case& c : cases) {
    auto* label = engine::Object::Create("label")->AddComponent<engine::Text>();
    Tovik::ParkingLotMgr::ShowFree(label, c.free, mgr->green, mgr->red);
    EXPECT_EQ(label->text, c.text);
    EXPECT_EQ(label->color.r == mgr->red.r, c.redShown) << c.free;
  }
  // Six bought spaces make three pairs, so markers 0, 1 and 2 are hidden while 3 and 4 stand on
  // pairs still to buy.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Tovik::ParkingLotMgr::MarkerShown(i, 6), i >= 3) << i;
}

TEST_F(ParkingLots, TheCarCountAndASwappedCustomerFollowTheSpaces) {
  SetSpaces(16);
  Fill(*left, 2);
  std::vector<Tovik::CarAi*> cars;
  for (int i = 0; i < 6; ++i) {
    cars.push_back(MakeCar());
    ASSERT_TRUE(right->WaitAtGate(cars.back()));
    Run(2);
  }
  EXPECT_EQ(mgr->GetCurAllCarNum(), 8);
  malltest::Customer oldC = MakeCustomer();
  malltest::Customer newC = MakeCustomer();
  // The fifth car admitted on the right stands on space 3, the fifth entry of that order.
  Tovik::CarAi* onThree = cars[4];  // right order 4, 2, 0, 1, 3, 5
  ASSERT_EQ(onThree->sitIndex, 3);
  // Both customers refer to the same car, and the space still names the old one. MergeAiData() has
  // to find the space and put the new customer there.
  oldC.Ai().carAi = onThree;
  newC.Ai().carAi = onThree;
  newC.Ai().sourceType = Tovik::SourceType::parking_up;
  right->ParkingTabList[3]->ai = oldC.ai.Resolve();
  mgr->MergeAiData(&newC.Ai(), &oldC.Ai());
  EXPECT_EQ(right->ParkingTabList[3]->ai.Resolve(), &newC.Ai());
  // Indices on the right continue after the ten spaces of the left lot, so its space 3 has index
  // 13.
  EXPECT_EQ(right->ParkingTabList[3]->index, 13);
}

TEST_F(ParkingLots, TheLoadTimeFillParksTheRightPairsThenFiveOnTheLeftAndReturnsTheRest) {
  // With 14 spaces the ten cars fill right 0 and 1, then left 0 to 4, and three find no place.
  // With 4 spaces there is no right lot, so the single car goes to left 0.
  struct Case {
    int surface;
    int cars;
    std::vector<int> rightSpaces, leftSpaces;
  } cases[] = {
      {14, 10, {0, 1}, {0, 1, 2, 3, 4}},
      {4, 1, {}, {0}},
  };
  for (const Case& c : cases) {
    SetSpaces(c.surface);
    mgr->fakeCar.clear();
    std::vector<Tovik::CarAi*> cars;
    for (int i = 0; i < c.cars; ++i) {
      cars.push_back(MakeCar());
      mgr->FakeData(cars.back());
    }
    mgr->AllotFakeData();
    // Runs on across both lots, because cars are handed out in the order given: the right lot
    // first, then the left. It ends as the number of cars parked.
    size_t next = 0;
    for (auto [lot, spaces] : {std::pair{static_cast<Tovik::ParkingLot_up*>(right), c.rightSpaces},
                               std::pair{static_cast<Tovik::ParkingLot_up*>(left), c.leftSpaces}}) {
      for (int space : spaces) {
        Tovik::CarAi* car = cars[next++];
        EXPECT_TRUE(lot->ParkingTabList[static_cast<size_t>(space)]->Car.Is(car)) << c.surface << " " << space;
        EXPECT_EQ(car->sitIndex, space);
        EXPECT_EQ(car->isLiftLot, lot == left);
        // Neighbouring spaces face opposite ways: odd ones at 180 degrees, even ones at 0.
        const float yaw = car->transform()->rotation().eulerAngles().y;
        EXPECT_NEAR(yaw, space % 2 != 0 ? 180.0f : 0.0f, 0.5f) << space;
      }
    }
    EXPECT_EQ(mgr->GetCurAllCarNum(), static_cast<int>(next));
    EXPECT_TRUE(mgr->fakeAi.empty());
  }
}

}  // namespace
}  // namespace facilitiestest
