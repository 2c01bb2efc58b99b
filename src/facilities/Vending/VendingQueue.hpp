#pragma once

#include "mall/Rooms/QueueLineBase.hpp"

namespace Tovik {

// The check points in front of the machine; nobody ever queues, so a
// customer at a full machine is routed on from the point he reached.
class VendingQueue : public QueueLineBase {
 public:
  engine::Ref<engine::Transform> lineCheck3Trans;

  void Init() override;
  void ToCheckPos(AiBase_Move* ai) override;
  void FirstQueueAi(AiBase_Move*) override {}
  void FirstQueueAiExitEvent(AiBase_Move*) override {}
  void FristAiQueueGoToRoom(int) override {}

  enum class CheckPoint { LineCheck, LineCheck2, LineCheck3 };
  // The point he walks to from his distances to the three (c, d, e).
  static CheckPoint Choose(float c, float d, float e);

 protected:
  bool JoinAtCheckPoint(AiBase_Move*) override { return false; }

 private:
  void Arrived(AiBase_Move* ai, CheckPoint at);
};
ENGINE_COMPONENT_DECL(VendingQueue)

}  // namespace Tovik
