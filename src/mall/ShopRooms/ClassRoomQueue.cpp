/*
 * Decides at the check point whether a customer enters the room, joins the line or is turned away
 * with a bubble, trying the room directly for index 0 outside the two sign-in guide steps and
 * otherwise testing the line's vacancies before QueueLineBase lets him join.
 */
#include "mall/ShopRooms/ClassRoomQueue.hpp"

#include "mall/Actors/AiBase_Col.hpp"
#include "mall/Actors/AiBase_Move.hpp"
#include "mall/Rooms/RoomBase.hpp"
#include "mall/Rooms/RoomMgrController.hpp"
#include "playerdata/PlayerDataMgr.hpp"

namespace Tovik {

bool ClassRoomQueue::JoinAtCheckPoint(AiBase_Move* ai) {
  if (!ai) return false;
  const RoomBase* r = room.Resolve();
  // An unresolved room counts as index 0 and so follows the first shop room's rules.
  const int index = r ? r->index : 0;
  const int id = r ? r->id : 1;
  RoomMgrController* rooms = RoomMgrController::Ins();
  AiBase_Col* col = ai->GetAiBase_Col();
  const GuideStep step = PlayerDataMgr::Ins()->GetCurGuideRate();
  if (index == 0 && step != GuideStep::FirstSigninGame && step != GuideStep::FirstSigninGame_2) {
    if (rooms->MoveTo_Room(RoomType::ShopRoom, 0, ai)) return true;
    rooms->QuqueIsFull(RoomType::ShopRoom, 0, ai);
    ai->VisitedAllStoresFaill();
    if (col && !col->ShowBubble(BubbleType::QueueFull_ClassRoom, id)) col->ShowBubble2();
    return false;
  }
  // Synced first so that the vacancy count is taken from the updated list.
  SyncList();
  if (GetVacancyCount() <= 0) {
    rooms->QuqueIsFull(RoomType::ShopRoom, index, ai);
    ai->VisitedAllStoresFaill();
    if (col) col->ShowBubble(BubbleType::QueueFull_ClassRoom, id);
    return false;
  }
  return QueueLineBase::JoinAtCheckPoint(ai);
}

ENGINE_COMPONENT_DEFINE(ClassRoomQueue, QueueLineBase, "Tovik")

}  // namespace Tovik
