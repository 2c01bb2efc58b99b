#pragma once

#include "mall/Rooms/QueueLineBase.hpp"

namespace Tovik {

// The line in front of a counter. Waiting customers face the counter (up),
// or left at counter 3.
class CashCheckQueue : public QueueLineBase {
 public:
  void Init() override;
  // False (sent away with the full bubble) when the line has no free slot.
  bool CheckQueue(AiBase_Move* ai);
  void ToQueuePos(AiBase_Move* ai, int index) override;
  // Puts him into the line where he stands in it, without the walk.
  void AllotFakeData(AiBase_Move* ai);

 protected:
  bool JoinAtCheckPoint(AiBase_Move* ai) override;
};
ENGINE_COMPONENT_DECL(CashCheckQueue)

}  // namespace Tovik
