#pragma once

#include "mall/Rooms/QueueLineBase.hpp"

namespace Tovik {

// The toilets' line: five places (the first five children) whatever else the
// line holds. Closed toilets send an arrival to the next shop room, a full
// line sends him on with his bubble.
class ToiletsQueue : public QueueLineBase {
 public:
  static constexpr int kPlaces = 5;

  void Init() override;

 protected:
  bool JoinAtCheckPoint(AiBase_Move* ai) override;
};
ENGINE_COMPONENT_DECL(ToiletsQueue)

}  // namespace Tovik
