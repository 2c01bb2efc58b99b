#pragma once

#include "mall/Rooms/RoomPathBase.hpp"

namespace Tovik {

class ClassRoom;

// The inside of a shop room: door to seat by the room's furniture, seat to
// door after the service.
class ClassRoomPath : public RoomPathBase {
 public:
  engine::Ref<ClassRoom> room;
  engine::Ref<engine::Transform> workerPos;

  void Init(int index) override;
  void GoToSit(int sitIndex, AiBase_Move* ai) override;
  void GoToSit(int sitIndex, AiBase_Move* ai, std::function<void(AiBase_Move*)> action) override;
  void ArrivedTarget_Sit(AiBase_Move* ai) override;
  void ExitDoor(AiBase_Move* ai) override {}
  void ExitDoor(AiBase_Move* ai, bool shoppingSucc);
  void SetCurMaxSitCount() override;
  void UnlockSit() override;

  // The furniture's tables by chapter, room index and seat. The entry point
  // of EnterSitPosArr, or -1 for a seat entered straight from the door.
  static int SpecialHandling_Enter(int chapter, int roomIndex, int seat);
  // The point of ExitSitPosArr on the way out, or -1 for straight to the door.
  static int SpecialHandling_Exit(int chapter, int roomIndex, int seat);
  // The customer is placed on the seat spot rather than walking the last step.
  static bool QuickSit(int chapter, int roomIndex);

 private:
  ClassRoom* Room();
  // The walk to the seat, ending in the action or, with ownArrival, in this
  // path's ArrivedTarget_Sit (a callback small enough to be copied without
  // allocating at each arrival).
  void WalkToSeat(int sitIndex, AiBase_Move* ai, std::function<void(AiBase_Move*)> action, bool ownArrival);
};
ENGINE_COMPONENT_DECL(ClassRoomPath)

}  // namespace Tovik
