/*
 * Checks the routes customers walk between the mall's entrances, rooms and exits. The network is
 * read from the scene by child index, and each route is followed leg by leg: Walk gives the points
 * of the present leg, and Arrive ends it and starts whatever comes next. The customer's source,
 * shop index and car decide which leg that is. Expected calls to the car park and the room
 * managers are read from their recorded call lists.
 */
#include <gtest/gtest.h>

#include "RoomsFixture.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "mall/Actors/CarAi.hpp"
#include "mall/Rooms/RoadPathMgr.hpp"
#include "mall/Rooms/RoomMgrController.hpp"

namespace malltest {

// Counts the visits that end.
class CountingRoads : public Tovik::RoadPathMgr {
 public:
  int destroyed = 0;
  // Only counts and leaves the customer in place, so a visit that ended twice would show as 2.
  void DestroyAi(Tovik::AiBase_Move*) override { ++destroyed; }
};
ENGINE_COMPONENT(CountingRoads, Tovik::RoadPathMgr, "malltest")

namespace {

using Tovik::AiBase_Move;
using Tovik::RoomType;

// Turns a route kept as scene objects into points that can be compared with Walk, in the same
// order. Every node must resolve, as none is checked for null.
std::vector<engine::Vec3> PositionsOf(const Tovik::RoadPathMgr::Nodes& nodes) {
  std::vector<engine::Vec3> out;
  for (const auto& n : nodes) out.push_back(n.Resolve()->position());
  return out;
}

class RoadPathMgrTest : public RoomsFixture {
 protected:
  RoadPathMgrTest() { SetShopRooms(6); }
  testmall::MallBuilder mall;
  Tovik::RoadPathMgr& Roads() { return mall.Roads(); }
  // The car's sitIndex is the parking space, and whether it is odd or even picks the way back to
  // it.
  AiBase_Move* WithCar(int space) {
    AiBase_Move* ai = NewAi();
    ai->sourceType = Tovik::SourceType::parking_up;
    Tovik::CarAi* car = engine::Object::Create("car")->AddComponent<Tovik::CarAi>();
    car->sitIndex = space;
    ai->carAi = car;
    return ai;
  }
};

TEST_F(RoadPathMgrTest, TheNetworkIsReadByChildIndex) {
  EXPECT_EQ(Roads().in_otherPosTODoor_Path->front(), testmall::MallBuilder::LegStart(9));
  EXPECT_EQ(Roads().out_ShopRoom_Path->front(), testmall::MallBuilder::LegStart(3));
  EXPECT_EQ(Roads().in_BusToDoor->size(), 2u);
  EXPECT_EQ(PositionsOf(Roads().classRoom5ToDoor_Exit).front(), testmall::MallBuilder::LegStart(26));
  ASSERT_EQ(Roads().Elevator_wait.size(), 2u);
  EXPECT_EQ(Roads().Elevator_wait[0].second.ai.Get(), nullptr);
  EXPECT_FALSE(Roads().Elevator_wait[0].second.pos);
  ASSERT_EQ(Roads().sitdownCar.size(), 6u);
  EXPECT_EQ(Roads().sitdownCar[2].second.Resolve(), Roads().sitdownCar[2].first.Resolve()->GetChild(0));
}

TEST_F(RoadPathMgrTest, AWalkerFromTheSpawnerReachesShopRoomZerosQueue) {
  // With no free place the walker stays in the line, where the loop below can find him.
  mall.Path(RoomType::ShopRoom, 0).maxAiCount = 0;
  AiBase_Move* ai = NewAi({50, 0, 50});
  Roads().WalkToSchoolDoor(ai);
  EXPECT_EQ(ai->sourceType, Tovik::SourceType::walk);
  EXPECT_EQ(ai->transform()->position(), Roads().in_otherPosTODoor_Path->front());
  testmall::TestQueue& line = mall.Queue(RoomType::ShopRoom, 0);
  // Stops at the first frame with someone queued. The cap of 1200 frames turns a walker who never
  // gets there into a failed assertion instead of an endless loop.
  for (int frame = 0; frame < 1200 && line.GetQueueCount() == 0; ++frame) Run(1);
  ASSERT_EQ(line.GetQueueCount(), 1);
  EXPECT_EQ(line.GetFirstQueueAi(), ai);
}

TEST_F(RoadPathMgrTest, LeavingFromShopRoomFiveWalksItsExitObjectsFirst) {
  AiBase_Move* ai = NewAi();
  ai->sourceType = Tovik::SourceType::walk;
  ai->SetClassRoomIndex(5);
  Roads().ShopRoom_To_Door(ai);
  EXPECT_EQ(Walk(ai), PositionsOf(Roads().classRoom5ToDoor_Exit));
  // Each arrival starts the next leg: exit objects, then the shop exit path, then the removal path
  // because he came on foot. From shop 4 the first leg is skipped.
  testmall::Arrive(*ai);
  EXPECT_EQ(Walk(ai), *Roads().out_ShopRoom_Path);
  testmall::Arrive(*ai);
  EXPECT_EQ(Walk(ai), *Roads().parking_Remove_Path);

  AiBase_Move* early = NewAi();
  early->SetClassRoomIndex(4);
  Roads().ShopRoom_To_Door(early);
  EXPECT_EQ(Walk(early), *Roads().out_ShopRoom_Path);
}

TEST_F(RoadPathMgrTest, AnOddParkingSpaceDetoursOverTheSpaceGroup) {
  const engine::Vec3 group = Roads().sitdownCar[0].first.Resolve()->parent()->position();
  AiBase_Move* odd = WithCar(3);
  // Space 3 is odd, so after the door path comes one more point, the parent of the parking spaces,
  // and the car park is called only after that. Space 4 calls it straight after the door path.
  Roads().AiGoOut(odd);
  EXPECT_EQ(Walk(odd), *Roads().out_fountDoor_Path);
  testmall::Arrive(*odd);
  EXPECT_TRUE(mall.carPark.calls.empty());
  EXPECT_EQ(Walk(odd), std::vector<engine::Vec3>{group});
  testmall::Arrive(*odd);
  EXPECT_EQ(mall.carPark.calls, std::vector<std::string>{"GoOutParkingLot"});

  mall.carPark.calls.clear();
  AiBase_Move* even = WithCar(4);
  Roads().AiGoOut(even);
  testmall::Arrive(*even);
  EXPECT_EQ(mall.carPark.calls, std::vector<std::string>{"GoOutParkingLot"});
}

TEST_F(RoadPathMgrTest, TheWayOutFollowsTheSource) {
  AiBase_Move* basement = NewAi();
  basement->sourceType = Tovik::SourceType::parking_down;
  Roads().AiGoOut(basement);
  EXPECT_EQ(Walk(basement), *Roads().out_parkingDoor_Path);
  testmall::Arrive(*basement);
  EXPECT_EQ(mall.carPark.calls, std::vector<std::string>{"Elevator_Enter"});

  // Without a car from the far exit: logged unless a super tourist, and gone either way.
  for (bool super : {false, true}) {
    // Cleared on each pass, or the error from the first customer would still be found for the
    // super tourist.
    log.Clear();
    AiBase_Move* carless = NewAi();
    carless->sourceType = Tovik::SourceType::parking_up;
    carless->superTourist = super;
    Roads().AiGoOut(carless);
    testmall::Arrive(*carless);
    EXPECT_EQ(log.Contains(engine::LogType::Error, "不是超级顾客"), !super);
    EXPECT_EQ(Walk(carless), std::vector<engine::Vec3>{Roads().parking_Remove_Path->back()});
  }
}

TEST_F(RoadPathMgrTest, CashCheckTwoSendsToTheToiletsFromTheSixthShopRoom) {
  mall.Kind(RoomType::Wc).act = false;
  AiBase_Move* ai = NewAi();
  // With the six shops set by the fixture the toilets are the next stop.
  Roads().CashCheck2_To_Door(ai);
  EXPECT_EQ(mall.Kind(RoomType::Wc).Take(), std::vector<std::string>{"CheckQueueLine 0"});
}

class ShortNetworkTest : public RoomsFixture {};

TEST_F(ShortNetworkTest, MissingChildrenAreLoggedAndTheirRoutesArriveAtOnce) {
  engine::Transform* root = engine::Object::Create("AiPath_1")->transform();
  for (int i = 0; i < 5; ++i) engine::Object::Create("child", root);
  CountingRoads* roads = root->object()->AddComponent<CountingRoads>();
  roads->OnInit();
  // The root has children 0 to 4, so 5 to 28 are missing. Each of those is logged by number except
  // 6, which is absent without an error.
  for (int i = 5; i < 29; ++i)
    EXPECT_EQ(log.Contains(engine::LogType::Error, "AiPath_1 has no child " + std::to_string(i)), i != 6) << i;
  SetShopRooms(0);
  AiBase_Move* ai = NewAi();
  ai->sourceType = Tovik::SourceType::walk;
  // No points anywhere: in at the door, no shop room built, out and gone in one call.
  roads->Door_To_ShopRoom1(ai);
  // Exactly one: the chain of empty routes runs to its end inside the call and ends the visit
  // once.
  EXPECT_EQ(roads->destroyed, 1);
}

}  // namespace
}  // namespace malltest
