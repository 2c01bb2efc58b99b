#pragma once

#include "mall/Rooms/RoomPathBase.hpp"

namespace Tovik {

class VendingMachine;

// The machine's two places, each with its entry and exit point.
class VendingPath : public RoomPathBase {
 public:
  engine::Ref<VendingMachine> room;

  void Init(int index) override;
  using RoomPathBase::GoToSit;
  void GoToSit(int sitIndex, AiBase_Move* ai, std::function<void(AiBase_Move*)> action) override;
  void ArrivedTarget_Sit(AiBase_Move* ai) override;
  void ExitDoor(AiBase_Move* ai) override;
  void SetCurMaxSitCount() override { maxAiCount = 2; }
  void UnlockSit() override {}
};
ENGINE_COMPONENT_DECL(VendingPath)

}  // namespace Tovik
