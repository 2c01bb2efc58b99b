/*
 * Sends a customer to the nearest of up to three check points and, once he arrives, either lets
 * him in or routes him on. Init has to run before ToCheckPos, since it finds the optional third
 * point. The point picked on departure travels in the arrival callback, because the road onward
 * depends on where he stands.
 */
#include "facilities/Vending/VendingQueue.hpp"

#include <algorithm>

#include "engine/scene/Transform.hpp"
#include "facilities/Vending/VendingMgr.hpp"
#include "mall/Actors/AiBase_Move.hpp"
#include "mall/Rooms/RoadPathMgr.hpp"
#include "mall/Rooms/RoomBase.hpp"
#include "mall/Rooms/RoomMgrController.hpp"
#include "mall/Rooms/RoomPathBase.hpp"

namespace Tovik {

void VendingQueue::Init() {
  QueueLineBase::Init();
  lineCheck3Trans = transform()->Find("LineCheck3");
}

// Ties go to the later point: c = d = 4 with e = 6 gives LineCheck2, and c = 4, d = 7, e = 4 gives
// LineCheck3.
VendingQueue::CheckPoint VendingQueue::Choose(float c, float d, float e) {
  const CheckPoint nearer = c < d ? CheckPoint::LineCheck : CheckPoint::LineCheck2;
  return std::min(c, d) < e ? nearer : CheckPoint::LineCheck3;
}

void VendingQueue::ToCheckPos(AiBase_Move* ai) {
  if (!ai) return;
  CheckPoint at = CheckPoint::LineCheck;
  engine::Vec3 target = lineCheckPoint;
  const engine::Transform* third = lineCheck3Trans.Resolve();
  // The third point counts only together with a second one.
  if (hasLineCheck2) {
    const engine::Vec3 from = ai->transform()->position();
    const float c = engine::Vec3::Distance(from, lineCheckPoint);
    const float d = engine::Vec3::Distance(from, lineCheck2Point);
    // Without a third point it is never the nearer.
    const float e = third ? engine::Vec3::Distance(from, third->position()) : c + d + 1.0f;
    at = Choose(c, d, e);
    target = at == CheckPoint::LineCheck    ? lineCheckPoint
             : at == CheckPoint::LineCheck2 ? lineCheck2Point
                                            : third->position();
  }
  // The walk may outlast this queue, so the callback holds a Ref and does nothing once it no
  // longer resolves.
  engine::Ref<VendingQueue> self(this);
  ai->SetAiTarget(target, [self, at](AiBase_Move* a) {
    if (VendingQueue* line = self.Resolve()) line->Arrived(a, at);
  });
}

void VendingQueue::Arrived(AiBase_Move* ai, CheckPoint at) {
  const RoomBase* r = room.Resolve();
  const RoomPathBase* path = r ? r->GetPath() : nullptr;
  // Vacancy is checked on arrival, because places can fill or empty while he walks.
  if (path && path->GetVacancyCount() > 0) {
    VendingMgr::Ins()->EnterDoor(0, ai);
    return;
  }
  ai->SetRoomType(RoomType::vending);
  switch (at) {
    case CheckPoint::LineCheck3:
      RoadPathMgr::Ins()->ShopRoom5_To_Door2(ai);
      break;
    case CheckPoint::LineCheck2:
      ai->SetAiTarget(lineCheckPoint, [](AiBase_Move* a) { RoadPathMgr::Ins()->ShopRoom4_To_Door(a); });
      break;
    case CheckPoint::LineCheck:
      RoomMgrController::Ins()->QuqueIsFull(RoomType::vending, 0, ai);
      break;
  }
}

ENGINE_COMPONENT_DEFINE(VendingQueue, QueueLineBase, "Tovik")

}  // namespace Tovik
