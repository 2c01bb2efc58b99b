/*
 * Takes one live room through its states and through each customer's rest. Init ties the room to
 * its save and queue lines, and building it or buying a bed is passed on to the level view and the
 * path. The path calls BeginCd when a customer reaches his bed; his countdown then ends in
 * EndofCD_Live, which starts the walk out, pays and shows the bubble. The save is shared by these
 * steps, so it has to be set before the path or a rest reads it.
 */
#include "mall/LiveRooms/LiveRoom.hpp"

#include "engine/math/Quat.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "mall/Actors/AiBase_Col.hpp"
#include "mall/Actors/AiBase_Move.hpp"
#include "mall/LiveRooms/LiveRoomLvMgr.hpp"
#include "mall/MallServices.hpp"
#include "mall/Rooms/QueueLineBase.hpp"
#include "mall/Rooms/RoomPathBase.hpp"
#include "mall/Rooms/RoomPay.hpp"
#include "mall/Scene/WaitOpen.hpp"
#include "playerdata/PlayerDataMgr.hpp"

namespace Tovik {

namespace {

int ShopRooms() {
  const auto shops = PlayerDataMgr::Ins()->GetAllClassRoomData(-1);
  return shops ? static_cast<int>(shops->size()) : 0;
}

// A child or component that is not there gives an empty reference, so the line still takes its
// place in queueLineArr.
engine::Ref<QueueLineBase> LineOn(engine::Transform* t, const char* name) {
  engine::Transform* child = t->Find(name);
  return engine::Ref<QueueLineBase>(child ? child->object()->GetComponent<QueueLineBase>() : nullptr);
}

// The first child of his shell (the head anchor) is hidden while he lies.
void ShowFirstChild(AiBase_Move* ai, bool on) {
  if (ai->transform()->childCount() > 0) ai->transform()->GetChild(0)->object()->SetActive(on);
}

}  // namespace

void LiveRoom::Init(RoomState state, int _index) {
  PlayerDataMgr* pd = PlayerDataMgr::Ins();
  const auto saves = pd->GetAllLiveRoomData(-1);
  if (saves && _index >= 0 && static_cast<size_t>(_index) < saves->size())
    liveRommSave = pd->GetLiveRoomData_toIndex(_index, -1);
  id = _index + 1;
  roomType = RoomType::liveRoom;
  // The lines are gathered once, so a second Init adds no duplicates. Room 0 gets two entries even
  // if "queueLine2" is absent, and ArrivalLine tells the rooms apart by that size.
  if (queueLineArr.empty()) {
    queueLineArr.push_back(LineOn(transform(), "queueLine"));
    if (_index == 0) queueLineArr.push_back(LineOn(transform(), "queueLine2"));
  }
  RoomBase::Init(state, _index);
  // A built room is open whatever it was told, and shows no sign.
  if (liveRommSave) SetState(RoomState::_open);
}

void LiveRoom::SetState(RoomState state) {
  // Asking for the present state again does nothing, so a waiting room does not ask for a second
  // sign.
  if (state == roomState) return;
  roomState = state;
  if (state == RoomState::_waitUnlock)
    WaitOpen::ShowForRoom(waitOpen, TagType::liveRoom, index, transform()->position());
  else if (state == RoomState::_open)
    WaitOpen::ReturnToPool(waitOpen);
}

// Init found no save for an unbuilt room, so it is read again here. This must come before the
// path's Init, which takes its bed limit from liveRommSave.
void LiveRoom::UnlockRoom() {
  liveRommSave = PlayerDataMgr::Ins()->GetLiveRoomData_toIndex(index, -1);
  if (LiveRoomLvCol* view = LevelView()) view->UnlockRoom();
  if (RoomPathBase* path = GetPath()) path->Init(index);
}

void LiveRoom::UpdateRoomLevel() {
  if (LiveRoomLvCol* view = LevelView()) view->UpdateRoom();
}

void LiveRoom::UnlockSit() {
  // The view's UnlockSit tells the path itself, so the base version runs only when there is no
  // view.
  if (LiveRoomLvCol* view = LevelView())
    view->UnlockSit();
  else
    RoomBase::UnlockSit();
}

LiveRoomLvCol* LiveRoom::LevelView() const { return LiveRoomLvMgr::Ins()->View(index); }

QueueLineBase* LiveRoom::ArrivalLine() const {
  if (queueLineArr.size() < 2) return GetQueueLine(0);
  // With 4 shop rooms arrivals use entry 1; the fifth moves them to entry 0.
  return GetQueueLine(ShopRooms() > 4 ? 0 : 1);
}

void LiveRoom::CheckQueueLine(AiBase_Move* ai) {
  if (QueueLineBase* line = ArrivalLine()) line->ToCheckPos(ai);
}

void LiveRoom::BeginCd(AiBase_Move* ai) {
  if (!ai) return;
  ai->SetAiDir(AiDir::Right);
  // The lying pose also lowers the y scale from 0.33 to 0.28; the countdown's callback puts the
  // upright pose back.
  if (engine::Transform* model = ai->m_modelTrans.Resolve()) {
    model->SetLocalRotation(engine::Quat::Euler(-50.5f, -21.4f, -41.8f));
    model->SetLocalPosition({-0.44f, 0.541f, -0.284f});
    model->SetLocalScale({0.28f, 0.28f, 0.284f});
  }
  ShowFirstChild(ai, false);
  ai->SetAiState(AiState::Lie);
  AiBase_Col* col = ai->GetAiBase_Col();
  if (!col) return;
  // The room is resolved only when the countdown ends, so if it is gone by then the model is still
  // set upright.
  engine::Ref<LiveRoom> self(this);
  col->SetCDTime(liveRommSave ? liveRommSave->curTime : 0.0f);
  col->BeginRunCD([self](AiBase_Move* a) {
    if (LiveRoom* r = self.Resolve()) r->EndofCD_Live(a);
    if (engine::Transform* model = a->m_modelTrans.Resolve()) {
      model->SetLocalRotation(engine::Quat::Euler(0.0f, -45.0f, 0.0f));
      model->SetLocalScale({0.28f, 0.33f, 0.284f});
      model->SetLocalPosition(engine::Vec3::zero);
    }
  });
}

void LiveRoom::EndofCD_Live(AiBase_Move* ai) {
  if (!ai) return;
  // ExitDoor moves him from the lying spot to the bedside before the walk begins.
  if (RoomPathBase* path = GetPath()) path->ExitDoor(ai);
  ShowFirstChild(ai, true);
  const engine::BigInteger revenue =
      RoomRevenue(MallServices::Get().SkillBonusMgr_GetLiveRoomRevenue, index, "SkillBonusMgr_GetLiveRoomRevenue",
                  liveRommSave ? liveRommSave->curEarning : engine::BigInteger(0));
  PayServed(ai, revenue, true);
  if (AiBase_Col* col = ai->GetAiBase_Col()) col->ShowBubble(BubbleType::Succeed_LiveRoom, index);
}

ENGINE_COMPONENT_DEFINE(LiveRoom, RoomBase, "Tovik")

}  // namespace Tovik
