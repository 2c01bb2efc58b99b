/*
 * Carries a toilet visit from sitting down to payment and keeps the construction sign in step with
 * the room's state. BeginCd closes the stall and starts the customer's countdown, whose end calls
 * EndofCD_shop to send him out and add the gold. Doors, props and effects are left to the
 * ToiletsLevelCol view and movement to the room's path. The stall number travels in ai->sitIndex,
 * which must be set before BeginCd.
 */
#include "facilities/Toilets/Toilets.hpp"

#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "facilities/Toilets/ToiletsLevelMgr.hpp"
#include "mall/Actors/AiBase_Col.hpp"
#include "mall/Actors/AiBase_Move.hpp"
#include "mall/MallServices.hpp"
#include "mall/Rooms/QueueLineBase.hpp"
#include "mall/Rooms/RoomMgrController.hpp"
#include "mall/Rooms/RoomPathBase.hpp"
#include "mall/Rooms/RoomPay.hpp"
#include "mall/Scene/EffectMgr.hpp"
#include "mall/Scene/WaitOpen.hpp"
#include "playerdata/PlayerDataMgr.hpp"

namespace Tovik {

namespace {

// Stalls 0-3 face the right wall, 4-7 the left.
AiDir StallFacing(int stall) { return stall < 4 ? AiDir::Right : AiDir::Left; }

}  // namespace

void Toilets::Init(RoomState state, int _index) {
  // A missing record leaves any earlier toiletSave in place.
  if (SaveRef<ToiletSave> save = PlayerDataMgr::Ins()->GetWcData(-1)) toiletSave = save;
  roomType = RoomType::Wc;
  RoomBase::Init(state, _index);
}

// The early return keeps a repeated _waitUnlock from asking for a second sign. _lock changes only
// the stored state.
void Toilets::SetState(RoomState state) {
  if (state == roomState) return;
  roomState = state;
  if (state == RoomState::_waitUnlock)
    WaitOpen::ShowForRoom(waitOpen, TagType::ToiletsRoom, index, transform()->position());
  else if (state == RoomState::_open)
    WaitOpen::ReturnToPool(waitOpen);
}

// The save comes first because the path's Init ends in SetCurMaxSitCount, which reads the stall
// count through this room's toiletSave.
void Toilets::UnlockRoom() {
  toiletSave = PlayerDataMgr::Ins()->GetWcData(-1);
  if (ToiletsLevelCol* view = LevelView()) view->UnlockRoom();
  if (RoomPathBase* path = GetPath()) path->Init(index);
}

void Toilets::UpdateRoomLevel(int item) {
  if (ToiletsLevelCol* view = LevelView()) view->UpdateRoom(item);
}

void Toilets::UnlockSit() {
  RoomBase::UnlockSit();
  if (ToiletsLevelCol* view = LevelView()) view->UnlockSit();
}

void Toilets::CheckQueueLine(AiBase_Move* ai) {
  if (QueueLineBase* line = GetQueueLine(0)) line->ToCheckPos(ai);
}

void Toilets::AiReturnToClass(AiBase_Move* ai) { RoomMgrController::Ins()->QuqueIsFull(RoomType::Wc, 0, ai); }

void Toilets::OpenDoor(int stall) {
  if (ToiletsLevelCol* view = LevelView()) view->OpenDoor(stall);
}

void Toilets::CloseDoor(int stall) {
  if (ToiletsLevelCol* view = LevelView()) view->CloseDoor(stall);
}

ToiletsLevelCol* Toilets::LevelView() const { return ToiletsLevelMgr::Ins()->View(); }

void Toilets::BeginCd(AiBase_Move* ai) {
  if (!ai) return;
  const int stall = ai->sitIndex;
  CloseDoor(stall);
  ai->SetPlayDir(StallFacing(stall));
  ai->SetAiState(AiState::sit);
  if (ToiletsLevelCol* view = LevelView()) view->ShowEffect(stall, true);
  AiBase_Col* col = ai->GetAiBase_Col();
  if (!col) return;
  col->SetMaSaiKeActive(true);
  // The duration is copied now, so an upgrade during the visit affects later visits only.
  col->SetCDTime(toiletSave ? toiletSave->curTime : 0.0f);
  const engine::Ref<Toilets> self(this);
  col->BeginRunCD([self](AiBase_Move* a) {
    // Done before the room is resolved, so it is switched off even when the Toilets object has
    // gone and no payment follows.
    if (AiBase_Col* c = a->GetAiBase_Col()) c->SetMaSaiKeActive(false);
    if (Toilets* r = self.Resolve()) r->EndofCD_shop(a);
  });
}

void Toilets::EndofCD_shop(AiBase_Move* ai) {
  if (!ai) return;
  // Kept aside because the effect to hide belongs to this stall, whatever ExitDoor does to ai in
  // between.
  const int stall = ai->sitIndex;
  if (RoomPathBase* path = GetPath()) path->ExitDoor(ai);
  if (ToiletsLevelCol* view = LevelView()) view->ShowEffect(stall, false);
  const std::function<engine::BigInteger()> part = MallServices::Get().SkillBonusMgr_GetToiletsRevenue;
  std::function<engine::BigInteger(int)> byIndex;
  // Adapts the service, which takes no index, to the shape RoomRevenue expects. Wrapping an unset
  // service would make byIndex look callable and then throw when called, so it is left empty
  // instead.
  if (part) byIndex = [part](int) { return part(); };
  const engine::BigInteger revenue = RoomRevenue(byIndex, 0, "SkillBonusMgr_GetToiletsRevenue",
                                                 toiletSave ? toiletSave->curRoomEarning : engine::BigInteger(0));
  // The celebration never changes what the toilets earn.
  const engine::BigInteger gold = ServedGold(ai, revenue, false);
  PlayerDataMgr::Ins()->SetGold(gold, false, -1);
  EffectMgr::Ins()->PlayGoldPopup(ai->uiPos.Resolve(), gold);
  if (AiBase_Col* col = ai->GetAiBase_Col()) col->ShowBubble(BubbleType::Succeed_WC, 0);
}

ENGINE_COMPONENT_DEFINE(Toilets, RoomBase, "Tovik")

}  // namespace Tovik
