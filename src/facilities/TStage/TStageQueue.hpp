#pragma once

#include "mall/Rooms/QueueLineBase.hpp"

namespace Tovik {

// The runway's line: nobody goes in from a place of his own, not even the
// head; the show's clock lets the head in.
class TStageQueue : public QueueLineBase {
 public:
  void ToQueuePos(AiBase_Move* ai, int index) override;
  void FirstQueueAi(AiBase_Move* ai) override;
  void FristAiQueueGoToRoom(int roomIndex) override;

 protected:
  bool JoinAtCheckPoint(AiBase_Move* ai) override;
};
ENGINE_COMPONENT_DECL(TStageQueue)

}  // namespace Tovik
