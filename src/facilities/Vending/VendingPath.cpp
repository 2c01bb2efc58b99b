/*
 * Builds the walks to and from the machine's places. GoToSit leads past an entry point to the
 * place, ArrivedTarget_Sit starts the machine's countdown, and ExitDoor leads by an exit point to
 * the door and reports him out. Walks are assembled in a RouteCache buffer and shared under a key
 * that must tell different routes apart.
 */
#include "facilities/Vending/VendingPath.hpp"

#include <memory>

#include "engine/scene/Transform.hpp"
#include "facilities/Vending/VendingMachine.hpp"
#include "mall/Actors/AiBase_Move.hpp"
#include "mall/Rooms/RoomMgrController.hpp"

namespace Tovik {

void VendingPath::Init(int index) {
  RoomPathBase::Init(index);
  room = dynamic_cast<VendingMachine*>(roomBase.Resolve());
}

void VendingPath::GoToSit(int place, AiBase_Move* ai, std::function<void(AiBase_Move*)> action) {
  if (!ai) return;
  ai->SetSitIndex(place);
  Points& walk = seatWalksIn_.Build();
  // The key is (place + 1) * 2, plus 1 with the entry point: place 1 gives 5, or 4 for a promoted
  // customer. A place out of range uses 0 in place of the first part.
  const size_t at = static_cast<size_t>(place);
  const bool entered = !VendingMachine::Promoted(ai) && place >= 0 && at < EnterSitPosArr.size();
  if (entered) walk.push_back(EnterSitPosArr[at]);
  const bool placed = place >= 0 && at < sitPosArr.size();
  if (placed)
    if (const engine::Transform* node = sitPosArr[at].Resolve()) walk.push_back(node->position());
  // Kept apart for the promoted, who skip the entry point.
  WalkPoints(ai, seatWalksIn_.Shared((placed ? at + 1 : 0) * 2 + (entered ? 1 : 0)), std::move(action));
}

void VendingPath::ArrivedTarget_Sit(AiBase_Move* ai) {
  if (VendingMachine* r = room.Resolve()) r->BeginCd(ai);
}

void VendingPath::ExitDoor(AiBase_Move* ai) {
  if (!ai) return;
  // Kept per place: every customer at the machine leaves by one of them.
  Points& walk = seatWalksOut_.Build();
  const int place = ai->queueIndex;
  // Key 0 means no exit point and 1 the fallback to point 1; valid places start at 2, so place 0
  // gives 2 and place 1 gives 3.
  size_t key = 0;
  if (place >= 0 && static_cast<size_t>(place) < ExitSitPosArr.size()) {
    walk.push_back(ExitSitPosArr[static_cast<size_t>(place)]);
    key = static_cast<size_t>(place) + 2;
  } else if (ExitSitPosArr.size() > 1) {
    walk.push_back(ExitSitPosArr[1]);
    key = 1;
  }
  if (ExitDoorPosArr) walk.insert(walk.end(), ExitDoorPosArr->begin(), ExitDoorPosArr->end());
  StartExitDoor(ai, seatWalksOut_.Shared(key), [](AiBase_Move* a) {
    a->SetRoomType(RoomType::vending);
    RoomMgrController::Ins()->ExitDoorOverEvent(a, true);
  });
}

ENGINE_COMPONENT_DEFINE(VendingPath, RoomPathBase, "Tovik")

}  // namespace Tovik
