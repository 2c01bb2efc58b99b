/*
 * Sends a newcomer from a full VIP line to the mall door, and leaves other arrivals to the base
 * line's joining.
 */
#include "facilities/VIPRoom/VIPQueue.hpp"

#include "mall/Rooms/RoadPathMgr.hpp"

namespace Tovik {

bool VIPQueue::JoinAtCheckPoint(AiBase_Move* ai) {
  if (!ai) return false;
  SyncList();
  if (GetVacancyCount() <= 0) {
    RoadPathMgr::Ins()->ShopRoom_To_Door(ai);
    return false;
  }
  return QueueLineBase::JoinAtCheckPoint(ai);
}

ENGINE_COMPONENT_DEFINE(VIPQueue, QueueLineBase, "Tovik")

}  // namespace Tovik
