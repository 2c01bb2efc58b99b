/*
 * Admits customers to a counter's line and turns them away when it is full. Space is checked in
 * CheckQueue before the walk to the check point and again in JoinAtCheckPoint, since others may
 * have taken the last slot meanwhile. SyncList runs before each count.
 */
#include "mall/CashCheck/CashCheckQueue.hpp"

#include <string>

#include "engine/base/Log.hpp"
#include "engine/scene/Transform.hpp"
#include "mall/Actors/AiBase_Col.hpp"
#include "mall/Actors/AiBase_Move.hpp"
#include "mall/Rooms/RoomBase.hpp"
#include "mall/Rooms/RoomMgrController.hpp"

namespace Tovik {

void CashCheckQueue::Init() {
  QueueLineBase::Init();
  const RoomBase* r = room.Resolve();
  // A line whose room does not resolve faces up, like counters 0 to 2.
  m_idleDir = r && r->index == 3 ? AiDir::Left : AiDir::Up;
}

bool CashCheckQueue::CheckQueue(AiBase_Move* ai) {
  if (!ai) return false;
  SyncList();
  if (GetVacancyCount() <= 0) {
    const RoomBase* r = room.Resolve();
    RoomMgrController::Ins()->QuqueIsFull(RoomType::CashCheck, r ? r->index : 0, ai);
    if (AiBase_Col* col = ai->GetAiBase_Col()) col->ShowBubble(BubbleType::QueueFull_Cashcheck, r ? r->id : 1);
    return false;
  }
  ToCheckPos(ai);
  return true;
}

bool CashCheckQueue::JoinAtCheckPoint(AiBase_Move* ai) {
  SyncList();
  if (GetVacancyCount() <= 0) {
    const RoomBase* r = room.Resolve();
    RoomMgrController::Ins()->QuqueIsFull(RoomType::CashCheck, r ? r->index : 0, ai);
    return false;
  }
  return QueueLineBase::JoinAtCheckPoint(ai);
}

void CashCheckQueue::ToQueuePos(AiBase_Move* ai, int index) {
  const int slots = static_cast<int>(QueuePosArray.size());
  // With 5 slots the valid indices are 0 to 4. A larger one is only logged; the base class still
  // gets the call.
  if (index >= slots) engine::Log::Error("去下一个排队点报错 " + std::to_string(index) + "-" + std::to_string(slots));
  QueueLineBase::ToQueuePos(ai, index);
}

void CashCheckQueue::AllotFakeData(AiBase_Move* ai) {
  if (!ai) return;
  SyncList();
  if (GetVacancyCount() <= 0) return;
  const int slot = Append(ai);
  ToQueuePos(ai, slot);
  // Still in the line (not let in at once): he stands on his slot already.
  if (IsListed(_inQueueAiList, ai) && slot < static_cast<int>(QueuePosArray.size())) {
    // The size test above guards this access, since ToQueuePos does not stop an index past the
    // end.
    ai->transform()->SetPosition(QueuePosArray[static_cast<size_t>(slot)]);
    ai->SetPlayDir(AiDir::Up);
  }
}

ENGINE_COMPONENT_DEFINE(CashCheckQueue, QueueLineBase, "Tovik")

}  // namespace Tovik
