#pragma once

#include "mall/Rooms/RoomPathBase.hpp"

namespace Tovik {

class TStage;

// The runway: no seats; a model walks the enter points, is judged at their
// end and leaves by the exit points.
class TStagePath : public RoomPathBase {
 public:
  engine::Ref<TStage> room;

  void Init(int index) override;
  void EnterDoor(AiBase_Move* ai) override;
  using RoomPathBase::GoToSit;
  void GoToSit(int, AiBase_Move*, std::function<void(AiBase_Move*)>) override {}
  void ArrivedTarget_Sit(AiBase_Move* ai) override;
  void ExitDoor(AiBase_Move* ai) override;
  void SetCurMaxSitCount() override {}
  void UnlockSit() override {}
};
ENGINE_COMPONENT_DECL(TStagePath)

}  // namespace Tovik
