/*
 * Leads a customer along the enter points to the runway's end, where BeginCd takes over, and later
 * out by the exit points, restarting the show's clock at each entry.
 */
#include "facilities/TStage/TStagePath.hpp"

#include "engine/core/Time.hpp"
#include "facilities/TStage/TStage.hpp"
#include "facilities/TStage/TStageMgr.hpp"
#include "mall/Actors/AiBase_Move.hpp"
#include "mall/Rooms/RoomMgrController.hpp"

namespace Tovik {

void TStagePath::Init(int index) {
  RoomPathBase::Init(index);
  room = dynamic_cast<TStage*>(roomBase.Resolve());
  maxAiCount = 0;
}

void TStagePath::EnterDoor(AiBase_Move* ai) {
  if (!ai) return;
  PruneGone(StudyingList);
  CurAiCount = static_cast<int>(StudyingList.size());
  if (!IsListed(StudyingList, ai)) StudyingList.push_back(ListedAi::Of(ai));
  ++CurAiCount;
  ai->SetQueueIndex(-1);
  // The next interval counts from this entry, whichever route brought him here, not just from the
  // queue's own call.
  TStageMgr::Ins()->lastAiComeInTime = engine::Time::time();
  const engine::Ref<TStagePath> self(this);
  WalkPoints(ai, EnterDoorPosArr, [self](AiBase_Move* a) {
    if (TStagePath* path = self.Resolve()) path->ArrivedTarget_Sit(a);
  });
}

void TStagePath::ArrivedTarget_Sit(AiBase_Move* ai) {
  if (TStage* r = room.Resolve()) r->BeginCd(ai);
}

// The count drops only if he was still listed, so a second call cannot lower it twice.
void TStagePath::ExitDoor(AiBase_Move* ai) {
  if (!ai) return;
  // No seat to give back and nobody to let in: the clock admits.
  if (RemoveListed(StudyingList, ai)) --CurAiCount;
  WalkPoints(ai, ExitDoorPosArr, [](AiBase_Move* a) {
    a->SetRoomType(RoomType::T_Stage);
    RoomMgrController::Ins()->ExitDoorOverEvent(a, true);
  });
}

ENGINE_COMPONENT_DEFINE(TStagePath, RoomPathBase, "Tovik")

}  // namespace Tovik
