#pragma once

#include <functional>

#include "mall/RoomType.hpp"

namespace Tovik {

class AiBase_Move;
class RoomBase;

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

// The car park's operations the routes call.
class CarParkOps {
 public:
  virtual ~CarParkOps() = default;
  virtual void GoOutParkingLot(AiBase_Move* ai) = 0;
  // The basement: he waits for the lift down to his car.
  virtual void Elevator_Enter(AiBase_Move* ai) = 0;
};

// The managers by kind, each found through a getter (a manager is a scene
// singleton, so it is looked up at each call, never kept).
namespace RoomKinds {

using Getter = std::function<RoomKindMgr*()>;
void Register(RoomType type, Getter getter);
// Null when the kind has no registered manager (or the getter has none now).
RoomKindMgr* Get(RoomType type);
// The getter registered now (empty when none), so a stand-in can put it back.
Getter Registered(RoomType type);

void RegisterCarPark(std::function<CarParkOps*()> getter);
CarParkOps* CarPark();

}  // namespace RoomKinds

}  // namespace Tovik
