#pragma once

#include "mall/Rooms/RoomPathBase.hpp"
#include "mall/Rooms/RouteCache.hpp"

namespace Tovik {

class PhotoStudio;

// The inside of the studio: seat nodes (children: the sit-down nodes 0-2,
// walked 2, 1, 0), the exit points, and "WorkerPos" (kept for the panels).
class PhotoStudioPath : public RoomPathBase {
 public:
  engine::Ref<PhotoStudio> room;
  engine::Ref<engine::Transform> workerPos;

  void Init(int index) override;
  using RoomPathBase::GoToSit;
  void GoToSit(int sitIndex, AiBase_Move* ai, std::function<void(AiBase_Move*)> action) override;
  void ArrivedTarget_Sit(AiBase_Move* ai) override;
  // The studio's leaving is ExitDoor(ai, shoppingSucc).
  void ExitDoor(AiBase_Move*) override {}
  void ExitDoor(AiBase_Move* ai, bool shoppingSucc);
  void SetCurMaxSitCount() override;
  void UnlockSit() override;

 private:
  PhotoStudio* Room();
  int SeatCap() const;
  // The ways out, kept per seat while their points stay the same.
  RouteCache exitWalks_;
};
ENGINE_COMPONENT_DECL(PhotoStudioPath)

}  // namespace Tovik
