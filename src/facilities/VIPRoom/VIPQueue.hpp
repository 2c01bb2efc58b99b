#pragma once

#include "mall/Rooms/QueueLineBase.hpp"

namespace Tovik {

// The VIP room's line: a newcomer at a full line leaves the mall, no bubble.
class VIPQueue : public QueueLineBase {
 protected:
  bool JoinAtCheckPoint(AiBase_Move* ai) override;
};
ENGINE_COMPONENT_DECL(VIPQueue)

}  // namespace Tovik
