/*
 * Decides what happens to a customer who reaches the toilets' check point. He is turned away when
 * the toilets are not open, then when the line has no vacancy, and otherwise appended and walked
 * to his place. Init cuts a longer line down to kPlaces.
 */
#include "facilities/Toilets/ToiletsQueue.hpp"

#include "facilities/Toilets/Toilets.hpp"
#include "mall/Actors/AiBase_Col.hpp"
#include "mall/Actors/AiBase_Move.hpp"
#include "mall/Rooms/RoomMgrController.hpp"

namespace Tovik {

void ToiletsQueue::Init() {
  QueueLineBase::Init();
  if (QueuePosArray.size() > kPlaces) {
    QueuePosArray.resize(kPlaces);
    QueueTransArray.resize(kPlaces);
  }
  QueueCount_max = kPlaces;
  m_idleDir = AiDir::Down;
}

bool ToiletsQueue::JoinAtCheckPoint(AiBase_Move* ai) {
  if (!ai) return false;
  SyncList();
  Toilets* r = dynamic_cast<Toilets*>(room.Resolve());
  AiBase_Col* col = ai->GetAiBase_Col();
  // A room that is not a Toilets counts as closed. This test comes before the vacancy test, so
  // closed toilets send him on even with a full line.
  if (!r || r->roomState != RoomState::_open) {
    if (col) col->ShowBubble(BubbleType::unlock_WC, 0);
    RoomMgrController::Ins()->CheckQueueLine(RoomType::ShopRoom, ai->classRoomIndex + 1, ai);
    return false;
  }
  if (GetVacancyCount() <= 0) {
    r->AiReturnToClass(ai);
    if (col && !col->ShowBubble(BubbleType::QueueFull_WC, 0)) col->ShowBubble2();
    return false;
  }
  ToQueuePos(ai, Append(ai));
  return true;
}

ENGINE_COMPONENT_DEFINE(ToiletsQueue, QueueLineBase, "Tovik")

}  // namespace Tovik
