#pragma once

#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "framework/Singleton/Singleton.hpp"

namespace Tovik {

class AiBase_Move;
class VIPRoom;

// The VIP room's manager. Its Init does nothing: the chapters send nobody
// there, so the room starts only when something initialises it directly.
class VIPRoomMgr : public Singleton<VIPRoomMgr> {
 public:
  engine::Ref<VIPRoom> room;

  void Init() {}
  void CheckQueueLine(int index, AiBase_Move* ai);
  void FristAiQueueGoToRoom(int roomIndex);
  bool EnterDoor(int index, AiBase_Move* ai);
  bool GoIntoRoom(int index, AiBase_Move* ai) { return EnterDoor(index, ai); }

  FIELDS(VIPRoomMgr, field("room", &VIPRoomMgr::room))
};
ENGINE_COMPONENT_DECL(VIPRoomMgr)
SINGLETON_DECL(VIPRoomMgr)

}  // namespace Tovik
