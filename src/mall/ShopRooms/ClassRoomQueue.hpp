#pragma once

#include "mall/Rooms/QueueLineBase.hpp"

namespace Tovik {

// The line in front of a shop room. The first shop room keeps none outside
// the opening tutorial: a customer either walks in or is sent on.
class ClassRoomQueue : public QueueLineBase {
 protected:
  bool JoinAtCheckPoint(AiBase_Move* ai) override;
};
ENGINE_COMPONENT_DECL(ClassRoomQueue)

}  // namespace Tovik
