#pragma once

#include "mall/Rooms/RoomPathBase.hpp"

namespace Tovik {

class VIPRoom;

// The VIP room's one place: he walks straight to it and out by the exit points.
class VIPPath : public RoomPathBase {
 public:
  engine::Ref<VIPRoom> room;

  void Init(int index) override;
  void EnterDoor(AiBase_Move* ai) override;
  using RoomPathBase::GoToSit;
  void GoToSit(int sitIndex, AiBase_Move* ai, std::function<void(AiBase_Move*)> action) override;
  void ArrivedTarget_Sit(AiBase_Move* ai) override;
  void ExitDoor(AiBase_Move* ai) override;
  void SetCurMaxSitCount() override { maxAiCount = 1; }
};
ENGINE_COMPONENT_DECL(VIPPath)

}  // namespace Tovik
