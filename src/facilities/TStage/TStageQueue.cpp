/*
 * Holds customers waiting for the runway: joining gives them a place or turns them away, and the
 * head goes in when the show's clock runs out.
 */
#include "facilities/TStage/TStageQueue.hpp"

#include "engine/core/Time.hpp"
#include "facilities/TStage/TStageMgr.hpp"
#include "mall/Actors/AiBase_Col.hpp"
#include "mall/Actors/AiBase_Move.hpp"
#include "mall/Rooms/RoomMgrController.hpp"

namespace Tovik {

bool TStageQueue::JoinAtCheckPoint(AiBase_Move* ai) {
  if (!ai) return false;
  SyncList();
  if (GetVacancyCount() <= 0) {
    ai->SetRoomType(RoomType::T_Stage);
    RoomMgrController::Ins()->QuqueIsFull(RoomType::T_Stage, 0, ai);
    if (AiBase_Col* col = ai->GetAiBase_Col()) col->ShowBubble(BubbleType::QueueFull_Tstage, 0);
    return false;
  }
  ToQueuePos(ai, Append(ai));
  return true;
}

// Arrival only turns him to face up; it makes no attempt to enter, even at index 0. With no
// positions set up he gets no new target.
void TStageQueue::ToQueuePos(AiBase_Move* ai, int index) {
  if (!ai || QueuePosArray.empty()) return;
  ai->SetAiTarget(GetQueuePos(index), [](AiBase_Move* a) { a->SetPlayDir(AiDir::Up); });
}

// He leaves the line only once the room has accepted him.
void TStageQueue::FirstQueueAi(AiBase_Move* ai) {
  if (ai && RoomMgrController::Ins()->MoveTo_Room(RoomType::T_Stage, 0, ai)) FirstQueueAiExitEvent(ai);
}

void TStageQueue::FristAiQueueGoToRoom(int) {
  SyncList();
  TStageMgr* mgr = TStageMgr::Ins();
  const float now = engine::Time::time();
  AiBase_Move* head = GetFirstQueueAi();
  if (!head) {
    // The next try that can pass comes a second later, not every frame.
    const float show = mgr->T_StageSave ? mgr->T_StageSave->curTime : 0.0f;
    // With a show of 10 and now at 100 the stamp becomes 91, so Update's test for more than 10
    // first passes just after 101.
    mgr->lastAiComeInTime = now - show + 1.0f;
    return;
  }
  RoomMgrController::Ins()->MoveTo_Room(RoomType::T_Stage, 0, head);
  mgr->lastAiComeInTime = now;
  QueueLineBase::FirstQueueAiExitEvent(head);
}

ENGINE_COMPONENT_DEFINE(TStageQueue, QueueLineBase, "Tovik")

}  // namespace Tovik
