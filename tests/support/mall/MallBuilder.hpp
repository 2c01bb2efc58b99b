#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/math/Vector.hpp"
#include "engine/scene/Ref.hpp"
#include "mall/Rooms/QueueLineBase.hpp"
#include "mall/Rooms/RoomBase.hpp"
#include "mall/Rooms/RoomKindMgr.hpp"
#include "mall/Rooms/RoomPathBase.hpp"

namespace Tovik {
class RoadPathMgr;
}

namespace testmall {

// A room of any kind: its queue takes whoever the dispatcher sends.
class TestRoom : public Tovik::RoomBase {
 public:
  // Each SetState, with the state the room held when it came.
  std::vector<std::pair<Tovik::RoomState, Tovik::RoomState>> states;
  void SetState(Tovik::RoomState state) override { states.emplace_back(state, roomState); }
  void CheckQueueLine(Tovik::AiBase_Move* ai) override;
};
ENGINE_COMPONENT_DECL(TestRoom)

// A queue that notes its timeout bubbles instead of rolling them.
class TestQueue : public Tovik::QueueLineBase {
 public:
  std::vector<engine::Ref<Tovik::AiBase_Move>> timeouts;

 protected:
  void ShowTimeoutBubble(Tovik::AiBase_Move* last) override { timeouts.emplace_back(last); }
};
ENGINE_COMPONENT_DECL(TestQueue)

// A path whose open seats are set by the test; a seated customer waits for
// the test to send him out (ExitDoor: the kinds' contract).
class TestPath : public Tovik::RoomPathBase {
 public:
  int openSeats = -1;  // -1: every seat spot
  std::vector<engine::Ref<Tovik::AiBase_Move>> seated;
  void SetCurMaxSitCount() override;
  void ArrivedTarget_Sit(Tovik::AiBase_Move* ai) override { seated.emplace_back(ai); }
  void ExitDoor(Tovik::AiBase_Move* ai) override;
};
ENGINE_COMPONENT_DECL(TestPath)

// One kind's manager over the builder's rooms. Every call is noted
// ("MoveTo_Room 2"); with act off it only notes (a spy for the dispatcher).
class TestKindMgr : public Tovik::RoomKindMgr {
 public:
  Tovik::RoomType type = Tovik::RoomType::path;
  std::vector<engine::Ref<TestRoom>> rooms;
  std::vector<std::string> calls;
  bool act = true;

  void Init() override;
  bool MoveTo_Room(int index, Tovik::AiBase_Move* ai) override;
  void CheckQueueLine(int index, Tovik::AiBase_Move* ai) override;
  void Prepare_OutRoom(int index) override;
  void UnlockRoom(int index) override { Note("UnlockRoom", index); }
  void UpdateRoomLevel(int index) override { Note("UpdateRoomLevel", index); }
  void UnlockRoomSit(int index) override { Note("UnlockRoomSit", index); }
  void SetWaitOpen(int index) override { Note("SetWaitOpen", index); }
  Tovik::RoomBase* GetRoom(int index) override;

  TestRoom* Room(int index) const;
  // The calls noted so far, then forgotten.
  std::vector<std::string> Take();

 private:
  void Note(const char* what, int index) { calls.push_back(std::string(what) + " " + std::to_string(index)); }
};

// Every kind's registered manager, put back when it goes: a test that
// registers stand-ins leaves the real kinds to the next test.
class KeptKinds {
 public:
  KeptKinds();
  ~KeptKinds();
  KeptKinds(const KeptKinds&) = delete;
  KeptKinds& operator=(const KeptKinds&) = delete;

 private:
  std::map<Tovik::RoomType, Tovik::RoomKinds::Getter> kept_;
};

// The car park's calls, noted (also in journal when one is set, beside the
// calls of other spies); the cars it is handed are kept in order. The labels'
// refresh, called every frame, is only counted.
class TestCarPark : public Tovik::CarParkOps {
 public:
  std::vector<std::string> calls;
  std::vector<std::string>* journal = nullptr;
  std::vector<engine::Ref<Tovik::CarAi>> cars;
  int labelChecks = 0;
  void GoOutParkingLot(Tovik::AiBase_Move*) override { Note("GoOutParkingLot"); }
  void Elevator_Enter(Tovik::AiBase_Move*) override { Note("Elevator_Enter"); }
  void OnInit() override { Note("OnInit"); }
  void GeneratorCar(Tovik::CarAi* car, Tovik::carState state) override;
  void CheckParkingLot() override { ++labelChecks; }
  void FakeData(Tovik::CarAi* car) override;
  void AllotFakeData() override { Note("AllotFakeData"); }
  void FakeData_Guide(Tovik::CarAi* car) override;

 private:
  void Note(std::string what);
};

// The objects of one room in the builder's layout: the room object, its
// 3-slot "queueLine" (both check points) on child 0 and its path on child 1
// with `seats` seats of three children; no components.
struct RoomObjects {
  engine::Transform* room = nullptr;
  engine::Transform* queue = nullptr;
  engine::Transform* path = nullptr;
};
RoomObjects MakeRoomObjects(const std::string& name, engine::Transform* parent, const engine::Vec3& at, int seats);

// Room counts per kind; every other kind gets a manager without rooms, but
// for the kinds left to their own (real) managers.
struct Layout {
  std::map<Tovik::RoomType, int> rooms = {{Tovik::RoomType::ShopRoom, 6},
                                          {Tovik::RoomType::CashCheck, 4},
                                          {Tovik::RoomType::liveRoom, 2},
                                          {Tovik::RoomType::PhotoStudio, 1},
                                          {Tovik::RoomType::vending, 1}};
  std::set<Tovik::RoomType> real = {};
};

// A mall made in code in the scene's layout: "AiPath_{chapter}" with its 29
// children of two points each (short legs), and rooms of each kind, each
// with a 3-slot "queueLine" (both check points) on child 0 and its path on
// child 1 (3 to 8 seats of three children). Registers its managers and car
// park while it lives, then puts back what was registered before.
class MallBuilder {
 public:
  explicit MallBuilder(Layout layout = {}, int chapter = 1);
  ~MallBuilder();
  MallBuilder(const MallBuilder&) = delete;
  MallBuilder& operator=(const MallBuilder&) = delete;

  Tovik::RoadPathMgr& Roads() const;
  TestKindMgr& Kind(Tovik::RoomType type) { return *kinds_.at(type); }
  TestRoom& Room(Tovik::RoomType type, int index) { return *Kind(type).Room(index); }
  TestQueue& Queue(Tovik::RoomType type, int index);
  TestPath& Path(Tovik::RoomType type, int index);
  TestCarPark carPark;

  // Where child i of the path object has its first point.
  static engine::Vec3 LegStart(size_t child);

 private:
  engine::Ref<Tovik::RoadPathMgr> roads_;
  std::map<Tovik::RoomType, std::unique_ptr<TestKindMgr>> kinds_;
  std::map<Tovik::RoomType, Tovik::RoomKinds::Getter> previous_;
  std::function<Tovik::CarParkOps*()> previousCarPark_;
};

// Ends the customer's present walk at once: he stands on its last point and
// its arrival action runs. False when he is not walking.
bool Arrive(Tovik::AiBase_Move& ai);
// Arrives walk after walk until he stands (at most `walks` walks).
int ArriveAll(Tovik::AiBase_Move& ai, int walks = 20);

}  // namespace testmall
