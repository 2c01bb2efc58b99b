/*
 * Handles customers at the vending machine and the machine's own building states. CheckQueueLine
 * either sends a customer to the line's check point or lets him pass by; one who reaches a place
 * gets a countdown from BeginCd, whose end sends him out through the path. State changes show or
 * remove the construction sign, and unlocking refreshes the save, the model and the path.
 */
#include "facilities/Vending/VendingMachine.hpp"

#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "facilities/Vending/VendingLevelMgr.hpp"
#include "facilities/Vending/VendingMgr.hpp"
#include "mall/Actors/AiBase_Col.hpp"
#include "mall/Actors/AiBase_Move.hpp"
#include "mall/Rooms/QueueLineBase.hpp"
#include "mall/Rooms/RoomMgrController.hpp"
#include "mall/Rooms/RoomPathBase.hpp"
#include "mall/Scene/TagMgr.hpp"
#include "mall/Scene/WaitOpen.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "tables/gen/AppConst_Property.hpp"

namespace Tovik {

// The index test is strict: 7 is the lowest classRoomIndex that can count as promoted, and
// promoteSucc must be set as well.
bool VendingMachine::Promoted(const AiBase_Move* ai) { return ai->classRoomIndex > 6 && ai->promoteSucc; }

void VendingMachine::Init(RoomState state, int _index) {
  VendingSave = PlayerDataMgr::Ins()->GetVendingMachineData(-1);
  roomType = RoomType::vending;
  RoomBase::Init(state, _index);
}

// A repeated state returns early, so the sign is not requested twice. States other than
// _waitUnlock and _open leave the sign as it is.
void VendingMachine::SetState(RoomState state) {
  if (state == roomState) return;
  roomState = state;
  if (state == RoomState::_waitUnlock)
    WaitOpen::ShowForRoom(waitOpen, TagType::vending, index, transform()->position());
  else if (state == RoomState::_open)
    WaitOpen::ReturnToPool(waitOpen);
}

VendingLevelCol* VendingMachine::toiletsLevelCol() const { return VendingLevelMgr::Ins()->allRoom.Resolve(); }

void VendingMachine::UnlockRoom() {
  // CheckQueueLine treats a null VendingSave as a machine not yet built, so the record is fetched
  // again here; the one read at Init may have been null.
  VendingSave = PlayerDataMgr::Ins()->GetVendingMachineData(-1);
  if (VendingLevelCol* view = toiletsLevelCol()) view->UnlockRoom();
  if (RoomPathBase* path = GetPath()) path->Init(index);
}

void VendingMachine::UpdateRoomLevel() {
  if (VendingLevelCol* view = toiletsLevelCol()) view->UpdateRoom();
}

void VendingMachine::UnlockSit() {
  if (RoomPathBase* path = GetPath()) path->UnlockSit();
  if (VendingLevelCol* view = toiletsLevelCol()) view->UnlockSit();
}

void VendingMachine::CheckQueueLine(AiBase_Move* ai) {
  if (!ai) return;
  const RoomPathBase* path = GetPath();
  if (VendingSave && path && path->GetVacancyCount() >= 1) {
    if (QueueLineBase* line = GetQueueLine(0)) line->ToCheckPos(ai);
    return;
  }
  // Passing by: the promoted and the photo studio's customers come from
  // inside the mall's far side and walk the machine's exit points first.
  const bool walkExit = Promoted(ai) || ai->inRoomType == RoomType::PhotoStudio;
  // The room type is set after walkExit is worked out, because that test needs the room he came
  // from.
  ai->SetRoomType(RoomType::vending);
  auto out = [](AiBase_Move* a) { RoomMgrController::Ins()->ExitDoorOverEvent(a, true); };
  if (walkExit && path)
    WalkPoints(ai, path->ExitDoorPosArr, out);
  else
    out(ai);
}

void VendingMachine::BeginCd(AiBase_Move* ai) {
  if (!ai) return;
  // Places 0 to 4 face up, and places from 5 on face down.
  ai->SetAiDir(ai->sitIndex >= 5 ? AiDir::Down : AiDir::Up);
  AiBase_Col* col = ai->GetAiBase_Col();
  if (!col) return;
  // The countdown's callback resolves a Ref at its end, so it does not touch a machine that has
  // gone meanwhile.
  engine::Ref<VendingMachine> self(this);
  col->SetCDTime(static_cast<float>(Const_DataGetter::Data().vendingTime));
  col->BeginRunCD_vending([self](AiBase_Move* a) {
    if (VendingMachine* r = self.Resolve()) r->EndofCD_shop(a);
  });
}

void VendingMachine::EndofCD_shop(AiBase_Move* ai) {
  if (RoomPathBase* path = GetPath()) path->ExitDoor(ai);
}

ENGINE_COMPONENT_DEFINE(VendingMachine, RoomBase, "Tovik")

}  // namespace Tovik
