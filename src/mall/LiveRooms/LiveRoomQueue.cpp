/*
 * Decides what happens to a customer who reaches the check point of a live room's line. With a
 * free place in the room's path he joins through the base class. Otherwise he is handed to the
 * open room with the most vacancies, and if there is none the dispatcher is told the line is full
 * and a bubble is shown.
 */
#include "mall/LiveRooms/LiveRoomQueue.hpp"

#include <string>

#include "engine/base/Log.hpp"
#include "mall/Actors/AiBase_Col.hpp"
#include "mall/Actors/AiBase_Move.hpp"
#include "mall/Rooms/RoomBase.hpp"
#include "mall/Rooms/RoomKindMgr.hpp"
#include "mall/Rooms/RoomMgrController.hpp"
#include "mall/Rooms/RoomPathBase.hpp"

namespace Tovik {

void LiveRoomQueue::Init() {
  QueueLineBase::Init();
  m_idleDir = AiDir::Down;
}

int LiveRoomQueue::RoomWithMostFree() {
  RoomKindMgr* lives = RoomKinds::Get(RoomType::liveRoom);
  int best = -1;
  int bestFree = 0;
  for (int i = 0; lives && lives->GetRoom(i); ++i) {
    const RoomBase* live = lives->GetRoom(i);
    const RoomPathBase* path = live->GetPath();
    if (live->roomState != RoomState::_open || !path) continue;
    // The strict comparison against a start of 0 keeps full rooms out and lets the lower index win
    // a tie: vacancies 0, 2, 2 give index 1.
    if (path->GetVacancyCount() > bestFree) {
      best = i;
      bestFree = path->GetVacancyCount();
    }
  }
  return best;
}

bool LiveRoomQueue::JoinAtCheckPoint(AiBase_Move* ai) {
  if (!ai) return false;
  const RoomBase* r = room.Resolve();
  const RoomPathBase* path = r ? r->GetPath() : nullptr;
  if (path && path->GetVacancyCount() > 0) return QueueLineBase::JoinAtCheckPoint(ai);
  RoomMgrController* rooms = RoomMgrController::Ins();
  const int other = RoomWithMostFree();
  if (other >= 0) {
    rooms->CheckQueueLine(RoomType::liveRoom, other, ai);
    // False means only that he did not join this line; CheckQueueLine has already taken him over.
    return false;
  }
  rooms->QuqueIsFull(RoomType::liveRoom, r ? r->index : 0, ai);
  if (AiBase_Col* col = ai->GetAiBase_Col())
    if (!col->ShowBubble(BubbleType::QueueFull_LiveRoom, r ? r->id : 1)) col->ShowBubble2();
  return false;
}

void LiveRoomQueue::ToQueuePos(AiBase_Move* ai, int index) {
  // This only logs; the base call then turns a listed customer away.
  if (index >= static_cast<int>(QueuePosArray.size())) engine::Log::Error("排队越界" + std::to_string(index));
  QueueLineBase::ToQueuePos(ai, index);
}

ENGINE_COMPONENT_DEFINE(LiveRoomQueue, QueueLineBase, "Tovik")

}  // namespace Tovik
