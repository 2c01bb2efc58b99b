/*
 * Serves a counter's single customer on the spot: arrival at the service place starts the
 * counter's countdown, and ExitDoor later sends him out, from counters 0 to 2 on to the shop road.
 */
#include "mall/CashCheck/CashCheckPath.hpp"

#include <memory>

#include "engine/scene/Transform.hpp"
#include "mall/Actors/AiBase_Move.hpp"
#include "mall/CashCheck/CashCheck.hpp"
#include "mall/Rooms/RoadPathMgr.hpp"

namespace Tovik {

void CashCheckPath::Init(int index) {
  RoomPathBase::Init(index);
  room = dynamic_cast<CashCheck*>(roomBase.Resolve());
  // The door walk of a counter is the one step to its service place.
  auto place = std::make_shared<Points>();
  // Without a usable seat point the door walk is an empty list, not a null pointer.
  if (!sitPosArr.empty())
    if (const engine::Transform* spot = sitPosArr.front().Resolve()) place->push_back(spot->position());
  EnterDoorPosArr = std::move(place);
  maxAiCount = 1;
}

void CashCheckPath::GoToSit(int sitIndex, AiBase_Move* ai, std::function<void(AiBase_Move*)> action) {
  if (!ai) return;
  // Served where he stands.
  ai->SetSitIndex(sitIndex);
  if (action) action(ai);
}

void CashCheckPath::ArrivedTarget_Sit(AiBase_Move* ai) {
  if (CashCheck* counter = room.Resolve()) counter->BeginCd(ai);
}

void CashCheckPath::ExitDoor(AiBase_Move* ai) {
  const bool checkout = roomIndex <= 2;
  // The callback captures the flag, not the path, so it does not depend on this object still
  // existing.
  StartExitDoor(ai, [checkout](AiBase_Move* a) {
    if (checkout) RoadPathMgr::Ins()->Door_To_ShopRoom1(a);
  });
}

ENGINE_COMPONENT_DEFINE(CashCheckPath, RoomPathBase, "Tovik")

}  // namespace Tovik
