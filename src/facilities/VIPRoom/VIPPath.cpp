/*
 * Walks a customer from the door to the single VIP place, starts his countdown there and later
 * leads him out. EnterDoor admits him and ends in ArrivedTarget_Sit, which hands him to the room's
 * BeginCd; the room calls ExitDoor when the countdown ends.
 */
#include "facilities/VIPRoom/VIPPath.hpp"

#include <memory>

#include "engine/scene/Transform.hpp"
#include "facilities/VIPRoom/VIPRoom.hpp"
#include "mall/Actors/AiBase_Move.hpp"
#include "mall/Rooms/RoomMgrController.hpp"

namespace Tovik {

void VIPPath::Init(int index) {
  RoomPathBase::Init(index);
  room = dynamic_cast<VIPRoom*>(roomBase.Resolve());
}

void VIPPath::EnterDoor(AiBase_Move* ai) {
  if (!ai) return;
  AdmitIn(ai);
  auto walk = std::make_shared<Points>();
  if (!sitPosArr.empty())
    if (const engine::Transform* place = sitPosArr[0].Resolve()) walk->push_back(place->position());
  // The callback keeps a Ref instead of this and resolves it on arrival, so a path that is gone by
  // then is skipped.
  engine::Ref<VIPPath> self(this);
  WalkPoints(ai, walk, [self](AiBase_Move* a) {
    if (VIPPath* path = self.Resolve()) path->ArrivedTarget_Sit(a);
  });
}

void VIPPath::GoToSit(int sitIndex, AiBase_Move* ai, std::function<void(AiBase_Move*)> action) {
  if (!ai) return;
  ai->SetSitIndex(sitIndex);
  if (action) action(ai);
}

void VIPPath::ArrivedTarget_Sit(AiBase_Move* ai) {
  if (VIPRoom* r = room.Resolve()) r->BeginCd(ai);
}

void VIPPath::ExitDoor(AiBase_Move* ai) {
  StartExitDoor(ai, [](AiBase_Move* a) { RoomMgrController::Ins()->ExitDoorOverEvent(a, true); });
}

ENGINE_COMPONENT_DEFINE(VIPPath, RoomPathBase, "Tovik")

}  // namespace Tovik
