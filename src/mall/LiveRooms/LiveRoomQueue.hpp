#pragma once

#include "mall/Rooms/QueueLineBase.hpp"

namespace Tovik {

// The line in front of a live room. A room that is full when he reaches it
// passes him to the open room with the most free places, or sends him on.
class LiveRoomQueue : public QueueLineBase {
 public:
  void Init() override;
  void ToQueuePos(AiBase_Move* ai, int index) override;

  // Of the open live rooms, the one with the most free places (ties: the
  // lower index); -1 when none has one.
  static int RoomWithMostFree();

 protected:
  bool JoinAtCheckPoint(AiBase_Move* ai) override;
};
ENGINE_COMPONENT_DECL(LiveRoomQueue)

}  // namespace Tovik
