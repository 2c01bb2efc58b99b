// The load-time fill past the surface: the basement's count, the customers
// dealt to the built shop rooms in passes, and those no room seats riding up
// the lift.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../mall/ShopRoomsFixture.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/Object.hpp"
#include "facilities/ParkingLot/ParkingLotMgr.hpp"
#include "facilities/ParkingLot/ParkingLot_down.hpp"
#include "facilities/ParkingLot/ParkingLot_up.hpp"
#include "mall/Actors/CarAi.hpp"
#include "mall/Rooms/RoadPathMgr.hpp"
#include "mall/Scene/AIGenerator.hpp"

namespace facilitiestest {
namespace {

// The fixture puts both surface lots, the basement and the manager in place but leaves them
// uninitialised. A test calls Build() for the shop rooms, SetSpaces() for the spaces, Offer() for
// the customers, and then AllotFakeData() for the fill under test.
class ParkingFill : public malltest::ShopRoomsFixture {
 protected:
  ParkingFill() {
    PutTable("AppConst", R"({"bubbleCD": 30, "queueAngerEmo": 100, "getOnCarCD": 3, "getOffCarCD": 3})");
    // A plain pointer into the player data, so SetSpaces() changes the very record held there.
    park = Tovik::PlayerDataMgr::Ins()->GetParkingLotSave(-1).get();
    engine::Object* obj = engine::Object::Create("ParkingLot");
    left = obj->AddComponent<Tovik::ParkingLot_up_lift>();
    down = obj->AddComponent<Tovik::ParkingLot_down>();
    right = engine::Object::Create("ParkingLot_right")->AddComponent<Tovik::ParkingLot_up_right>();
    mgr = obj->AddComponent<Tovik::ParkingLotMgr>();
    mgr->parkingLot_up_right = right;
  }
  // The counts go into the record before mgr->OnInit(), so the lots are set up with the numbers of
  // this test.
  void SetSpaces(int surface, int basement) {
    park->parkingSpacNum_2F = surface;
    park->parkingSpacNum_1F = basement;
    mgr->OnInit();
  }
  // n fill customers, each with a car when withCars.
  std::vector<Tovik::AiBase_Move*> Offer(int n, bool withCars) {
    // Returns the customers in the order offered, which lets the tests compare whole lists and
    // tell by index who was dealt where.
    std::vector<Tovik::AiBase_Move*> out;
    for (int i = 0; i < n; ++i) {
      customers.push_back(MakeCustomer());
      Tovik::AiBase_Move* ai = &customers.back().Ai();
      Tovik::AIGenerator::Ins()->allAi.emplace_back(ai);
      Tovik::CarAi* car = nullptr;
      if (withCars) {
        car = engine::Object::Create("Car_1")->AddComponent<Tovik::CarAi>();
        car->OnInit(1);
        ai->carAi = car;
      }
      // A null entry is added for a customer without a car, so fakeCar and fakeAi stay the same
      // length and index i means the same customer in both.
      mgr->fakeCar.emplace_back(car);
      mgr->fakeAi.emplace_back(ai);
      out.push_back(ai);
    }
    return out;
  }
  // Keeps the order of the lift's list, so a comparison with the offered customers checks the
  // order as well as the members.
  std::vector<Tovik::AiBase_Move*> Below() const {
    std::vector<Tovik::AiBase_Move*> out;
    for (const Tovik::ListedAi& e : down->elevator_out) out.push_back(e.Get());
    return out;
  }

  Tovik::ParkingSave* park = nullptr;
  Tovik::ParkingLot_up_lift* left = nullptr;
  Tovik::ParkingLot_down* down = nullptr;
  Tovik::ParkingLot_up_right* right = nullptr;
  Tovik::ParkingLotMgr* mgr = nullptr;
  std::vector<malltest::Customer> customers;
};

TEST_F(ParkingFill, TheBasementCountsItsCarsAndTheSurfaceCarsStandInTheirSpaces) {
  Build(0);
  // Of 14 surface spaces the fill uses two on the right and five on the left, so seven of the ten
  // cars stay above ground and three are left for the four basement spaces.
  SetSpaces(14, 4);
  const std::vector<Tovik::AiBase_Move*> ai = Offer(10, true);
  mgr->AllotFakeData();
  EXPECT_EQ(down->carCount, 3) << "m = min(10 - 7, 4)";
  EXPECT_EQ(right->CarCount(), 2);
  EXPECT_EQ(left->CarCount(), 5);
  EXPECT_EQ(mgr->GetCurAllCarNum(), 10);
  // The first seven customers keep their cars on the surface. The last three are marked as coming
  // from below and lose their car object, since the basement keeps a count instead.
  for (size_t i = 0; i < ai.size(); ++i) {
    EXPECT_EQ(ai[i]->sourceType, i < 7 ? Tovik::SourceType::parking_up : Tovik::SourceType::parking_down) << i;
    EXPECT_EQ(ai[i]->carAi.Resolve() == nullptr, i >= 7) << i;
  }
  // No shop room is built: every fill customer rides up from below, in order.
  EXPECT_EQ(Below(), ai);
  for (Tovik::AiBase_Move* a : ai) {
    EXPECT_FLOAT_EQ(a->creatTime, -100.0f);
    EXPECT_FLOAT_EQ(a->transform()->position().y, -100.0f);
  }
  // Stops on the frame in which the first customer leaves the list. If nobody leaves within 120
  // frames, the size check below fails.
  for (int frame = 0; frame < 120 && Below().size() == 10; ++frame) Run(1);
  EXPECT_TRUE(down->elevatorOpen) << "released on the first pass";
  // One customer is let out per pass, so ten become nine and not fewer.
  EXPECT_EQ(Below().size(), 9u);
}

TEST_F(ParkingFill, CustomersAreDealtToTheRoomsInPassesAndTheRestRideUp) {
  Build(2, 2, 1, 1);
  // With no spaces and no cars, the test sees the dealing of customers alone.
  SetSpaces(0, 0);
  const std::vector<Tovik::AiBase_Move*> ai = Offer(5, false);
  mgr->AllotFakeData();
  for (int room = 0; room < 2; ++room) {
    // The first pass gives one customer to each of the two rooms, so customer 0 sits in room 0 and
    // customer 1 in room 1. The other three find no place and go to the lift in their old order.
    Tovik::AiBase_Move* seated = ai[static_cast<size_t>(room)];
    Tovik::ClassRoomPath& path = Path(room);
    EXPECT_EQ(seated->roomIndex, room);
    EXPECT_EQ(seated->classRoomIndex, room);
    EXPECT_EQ(seated->inRoomType, Tovik::RoomType::ShopRoom);
    EXPECT_EQ(seated->queueIndex, 0);
    // Seating has to update the seat flag, the room's count and its customer list together; a
    // later arrival could otherwise be given the same seat.
    EXPECT_FALSE(path.isCanComeIn[0]);
    EXPECT_EQ(path.CurAiCount, 1);
    EXPECT_TRUE(Tovik::IsListed(path.StudyingList, seated)) << "counted among the room's customers";
    const engine::Vec3 sitAt = path.sitPosArr[0].Resolve()->GetChild(0)->position();
    EXPECT_LT(engine::Vec3::Distance(seated->transform()->position(), sitAt), 0.01f);
  }
  EXPECT_EQ(Below(), (std::vector<Tovik::AiBase_Move*>{ai[2], ai[3], ai[4]}));
  EXPECT_TRUE(mgr->fakeAi.empty());
}

TEST_F(ParkingFill, ARoomReportingAPlaceWithoutAFreeSeatSendsTheCustomerUp) {
  Build(1, 1, 2, 2);
  SetSpaces(0, 0);
  Tovik::ClassRoomPath& path = Path(0);
  // The precondition of the case: the room still reports a place, so the customer is not refused
  // for that reason.
  ASSERT_GE(path.GetVacancyCount(), 1);
  // Marks the seats as taken without touching the count, which makes the two disagree. The fill
  // must then send the customer up and leave no trace of him in the room's count or list.
  path.isCanComeIn.assign(path.isCanComeIn.size(), false);
  const std::vector<Tovik::AiBase_Move*> ai = Offer(1, false);
  mgr->AllotFakeData();
  EXPECT_EQ(Below(), ai);
  EXPECT_EQ(path.CurAiCount, 0);
  EXPECT_FALSE(Tovik::IsListed(path.StudyingList, ai[0]));
}

TEST_F(ParkingFill, TheFillPoseFollowsTheRoomAndChapter) {
  // Nine rooms are built because the cases reach room index 8.
  Build(9, 9, 1, 1);
  // Room 8 of chapter 2 appears twice to show that the level matters too: sit at level 1, Lie at
  // level 60.
  struct Case {
    int chapter, room, level;
    Tovik::AiState pose;
  } cases[] = {
      {1, 0, 1, Tovik::AiState::coffee}, {1, 2, 1, Tovik::AiState::Cap},      {1, 8, 1, Tovik::AiState::jewelrystore},
      {2, 6, 1, Tovik::AiState::stop},   {2, 7, 1, Tovik::AiState::Manicure}, {2, 8, 1, Tovik::AiState::sit},
      {2, 8, 60, Tovik::AiState::Lie},   {3, 0, 1, Tovik::AiState::stop},
  };
  PutRoomTables("[30, 60]");
  for (const Case& c : cases) {
    Save(c.room).roomLevel = c.level;
    // The chapter is passed as an argument, so poses of three chapters are checked on one built
    // mall.
    EXPECT_EQ(Tovik::ParkingLotMgr::FakePose(c.chapter, c.room, Room(c.room)), c.pose)
        << c.chapter << " " << c.room << " " << c.level;
  }
}

}  // namespace
}  // namespace facilitiestest
