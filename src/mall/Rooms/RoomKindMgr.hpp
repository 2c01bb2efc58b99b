#pragma once

#include <functional>

#include "mall/RoomType.hpp"

namespace Tovik {

class AiBase_Move;
class CarAi;
class RoomBase;
enum class carState : int32_t;

// What the dispatcher needs of one room kind's manager. The facilities build
// on the mall, so each kind's library registers its manager here when it
// loads; the mall's own kinds register the same way.
class RoomKindMgr {
 public:
  virtual ~RoomKindMgr() = default;

  virtual void Init() = 0;
  // True when he was admitted.
  virtual bool MoveTo_Room(int index, AiBase_Move* ai) = 0;
  virtual void CheckQueueLine(int index, AiBase_Move* ai) = 0;
  virtual void Prepare_OutRoom(int index) = 0;
  virtual void UnlockRoom(int index) = 0;
  virtual void UpdateRoomLevel(int index) = 0;
  virtual void UnlockRoomSit(int index) = 0;
  // The room that waits for its construction sign next.
  virtual void SetWaitOpen(int index) = 0;
  // Null when index names no room; its queue lines and path are what the
  // routes read.
  virtual RoomBase* GetRoom(int index) = 0;
};

// The car park's operations the routes, the spawner and the chapter start-up
// call. The car park overrides them all; the empty bodies only keep spies small.
class CarParkOps {
 public:
  virtual ~CarParkOps() = default;
  virtual void GoOutParkingLot(AiBase_Move* ai) = 0;
  // The basement: he waits for the lift down to his car.
  virtual void Elevator_Enter(AiBase_Move* ai) = 0;
  // Chapter start: the three lots.
  virtual void OnInit() {}
  // A new car, routed by state (an arriving one to a surface lot, a departing
  // basement one out).
  virtual void GeneratorCar(CarAi* /*car*/, carState /*state*/) {}
  // The free-space labels, every frame while the spawner runs.
  virtual void CheckParkingLot() {}
  // Load-time fill: one customer (made through the spawner) with his car or none.
  virtual void FakeData(CarAi* /*car*/) {}
  // Places the fill's cars and customers, after every FakeData.
  virtual void AllotFakeData() {}
  // The tutorial's pre-parked car; its customer becomes the tutorial customer.
  virtual void FakeData_Guide(CarAi* /*car*/) {}
};

// The managers by kind, each found through a getter (a manager is a scene
// singleton, so it is looked up at each call, never kept).
namespace RoomKinds {

using Getter = std::function<RoomKindMgr*()>;
void Register(RoomType type, Getter getter);
// The getter registered now (empty for none), so a stand-in can put it back.
Getter Registered(RoomType type);
// Null when the kind has no registered manager (or the getter has none now).
RoomKindMgr* Get(RoomType type);

void RegisterCarPark(std::function<CarParkOps*()> getter);
std::function<CarParkOps*()> RegisteredCarPark();
CarParkOps* CarPark();

}  // namespace RoomKinds

}  // namespace Tovik
