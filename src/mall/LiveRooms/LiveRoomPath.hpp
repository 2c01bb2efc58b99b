#pragma once

#include "mall/Rooms/RoomPathBase.hpp"

namespace Tovik {

class LiveRoom;

// The inside of a live room: beds 0-5, each a seat point with its lying
// spot, bedside and approach (children 0, 1, 2). As many beds are in use as
// the save has bought.
class LiveRoomPath : public RoomPathBase {
 public:
  static constexpr int kBeds = 6;
  // SpecialHandling_Exit's answers besides an exit point.
  static constexpr int kNoExit = -2;
  static constexpr int kDirect = -1;

  engine::Ref<LiveRoom> room;

  void Init(int index) override;
  void EnterDoorEvent(AiBase_Move* ai) override;
  void GoToSit(int sitIndex, AiBase_Move* ai) override;
  void GoToSit(int sitIndex, AiBase_Move* ai, std::function<void(AiBase_Move*)> action) override;
  void ArrivedTarget_Sit(AiBase_Move* ai) override;
  void ExitDoor(AiBase_Move* ai) override;
  void SetCurMaxSitCount() override;
  void UnlockSit() override { SetCurMaxSitCount(); }

  // Listed and counted without the walk in.
  void AssignAiComeToRoom(AiBase_Move* ai);
  // The other exit walk by room and bed; false (no walk) for a pair it lacks.
  bool SpecialHandling_Exit(AiBase_Move* ai, bool shoppingSucc);

  // The point of EnterSitPosArr (or ExitSitPosArr) a bed is reached (left)
  // by, or -1 for none; kBeds and past have no walk.
  static int BedVia(int bed);
  // SpecialHandling_Exit's table: kNoExit, kDirect, or the exit point.
  static int SpecialExitVia(int roomIndex, int bed);

 private:
  // Bedside then approach of his bed (he is placed at the bedside first).
  Points LeaveBed(AiBase_Move* ai) const;
  void LeaveBed(AiBase_Move* ai, Points& walk) const;
  // The walk to the bed, ending in the action or, with ownArrival, in this
  // path's ArrivedTarget_Sit (a callback small enough to be copied without
  // allocating at each arrival).
  void WalkToBed(int bed, AiBase_Move* ai, std::function<void(AiBase_Move*)> action, bool ownArrival);
  void WalkOut(AiBase_Move* ai, Points walk, bool shoppingSucc);
};
ENGINE_COMPONENT_DECL(LiveRoomPath)

}  // namespace Tovik
