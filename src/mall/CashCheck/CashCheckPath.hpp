#pragma once

#include "mall/Rooms/RoomPathBase.hpp"

namespace Tovik {

class CashCheck;

// A counter's one service place (the first seat point): in, served where he
// stands, out through the exit points.
class CashCheckPath : public RoomPathBase {
 public:
  engine::Ref<CashCheck> room;

  void Init(int index) override;
  using RoomPathBase::GoToSit;
  void GoToSit(int sitIndex, AiBase_Move* ai, std::function<void(AiBase_Move*)> action) override;
  void ArrivedTarget_Sit(AiBase_Move* ai) override;
  void ExitDoor(AiBase_Move* ai) override;
  void SetCurMaxSitCount() override { maxAiCount = 1; }
};
ENGINE_COMPONENT_DECL(CashCheckPath)

}  // namespace Tovik
