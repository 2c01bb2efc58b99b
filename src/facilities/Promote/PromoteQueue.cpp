/*
 * Lines customers up for a promote room and sends them to the door or to a waiting place. A lane
 * customer enters through CheckQueue1 and his place is his position in the list; a room 3 customer
 * walks to a check point, then JoinAtCheckPoint gives him a numbered seat. Both end in ToQueuePos,
 * which tries the door for place 0 before starting a walk. The list and canQueueArr are separate:
 * leaving the list does not free a seat, PromoteMgr::EnterDoor does.
 */
#include "facilities/Promote/PromoteQueue.hpp"

#include "engine/math/Quat.hpp"
#include "engine/scene/Transform.hpp"
#include "facilities/Promote/Promote.hpp"
#include "mall/Actors/AiBase_Col.hpp"
#include "mall/Actors/AiBase_Move.hpp"
#include "mall/Rooms/RoomMgrController.hpp"

namespace Tovik {

void PromoteQueue::Init() {
  QueueLineBase::Init();
  canQueueArr.fill(true);
}

// A room that does not resolve counts as a lane.
bool PromoteQueue::IsRoom3() const {
  const RoomBase* r = room.Resolve();
  return r && r->index >= Promote::kLanes;
}

void PromoteQueue::Full(AiBase_Move* ai) {
  const RoomBase* r = room.Resolve();
  RoomMgrController::Ins()->QuqueIsFull(RoomType::Promote, r ? r->index : 0, ai);
  if (AiBase_Col* col = ai->GetAiBase_Col()) col->ShowBubble(BubbleType::QueueFull_Promote, r ? r->id : 0);
}

bool PromoteQueue::CheckQueue1(AiBase_Move* ai) {
  if (!ai) return false;
  // The list is synchronised first, so that the vacancy test does not work on an old count.
  SyncList();
  if (GetVacancyCount() <= 0) {
    Full(ai);
    return false;
  }
  ToQueuePos(ai, Append(ai));
  return true;
}

void PromoteQueue::CheckQueue3(AiBase_Move* ai) { ToCheckPos(ai); }

int PromoteQueue::TakeWaitSeat() {
  for (size_t i = 0; i < canQueueArr.size(); ++i) {
    if (!canQueueArr[i]) continue;
    canQueueArr[i] = false;
    return static_cast<int>(i);
  }
  return 0;
}

bool PromoteQueue::JoinAtCheckPoint(AiBase_Move* ai) {
  if (!ai) return false;
  SyncList();
  if (GetVacancyCount() <= 0) {
    Full(ai);
    return false;
  }
  // A customer already in the list is not entered twice.
  if (!IsListed(_inQueueAiList, ai)) _inQueueAiList.push_back(ListedAi::Of(ai));
  QueueCount_cur = static_cast<int>(_inQueueAiList.size());
  // The seat need not match the list position: with seats 1 and 2 taken and 0 free, the third
  // customer gets seat 0. It is stored in queueIndex before ToQueuePos, because going straight in
  // frees the seat by that number.
  const int seat = TakeWaitSeat();
  ai->SetIsArrivedCheckPos(true);
  ai->SetQueueIndex(seat);
  ToQueuePos(ai, seat);
  return true;
}

void PromoteQueue::ToQueuePos(AiBase_Move* ai, int index) {
  if (!ai) return;
  const RoomBase* r = room.Resolve();
  // Whoever gets place 0 (for room 3: waiting seat 0) tries the door at once.
  if (index == 0 && r && RoomMgrController::Ins()->MoveTo_Room(RoomType::Promote, r->index, ai)) {
    FirstQueueAiExitEvent(ai);
    return;
  }
  if (index < 0 || static_cast<size_t>(index) >= QueueTransArray.size()) return;
  const engine::Transform* seat = QueueTransArray[static_cast<size_t>(index)].Resolve();
  if (!seat) return;
  if (!IsRoom3()) {
    ai->SetAiTarget(seat->position(), [](AiBase_Move* a) { a->SetPlayDir(AiDir::Up); });
    return;
  }
  // At most two points, copied into the actor's own buffer.
  engine::Vec3 points[2];
  size_t n = 0;
  // If the seat has a child, he passes that point first and then sits down.
  if (seat->childCount() > 0) points[n++] = seat->GetChild(0)->position();
  points[n++] = seat->position();
  const std::span<const engine::Vec3> walk(points, n);
  ai->SetAiTarget(
      [](AiBase_Move* a) {
        a->SetPlayDir(AiDir::Up);
        a->SetAiState(AiState::sit);
        if (engine::Transform* m = a->m_modelTrans.Resolve())
          m->SetLocalRotation(engine::Quat::Euler(-0.54f, -51.91f, 0.0f));
      },
      walk);
}

void PromoteQueue::FirstQueueAiExitEvent(AiBase_Move* ai) {
  if (!IsRoom3()) {
    QueueLineBase::FirstQueueAiExitEvent(ai);
    return;
  }
  // Room 3's waiting customers keep their seats.
  RemoveListed(_inQueueAiList, ai);
  SyncList();
  if (ai) ai->SetIsArrivedCheckPos(false);
}

ENGINE_COMPONENT_DEFINE(PromoteQueue, QueueLineBase, "Tovik")

}  // namespace Tovik
