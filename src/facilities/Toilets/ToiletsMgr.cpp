/*
 * Looks after the one toilet room on child 0 and admits customers to it. A registered adapter
 * passes dispatcher calls to ToiletsMgr, which drives the Toilets object for state, upgrades and
 * queue. Init must run first: it finds the room, picks its start state and then prepares the level
 * view. Arrivals go through EnterDoor, which refuses them when the path reports no vacancy.
 */
#include "facilities/Toilets/ToiletsMgr.hpp"

#include "engine/base/Log.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "facilities/Toilets/Toilets.hpp"
#include "facilities/Toilets/ToiletsLevelMgr.hpp"
#include "mall/Actors/AiBase_Move.hpp"
#include "mall/Rooms/RoomKindMgr.hpp"
#include "mall/Rooms/RoomMgrController.hpp"
#include "mall/Rooms/RoomPathBase.hpp"
#include "playerdata/PlayerDataMgr.hpp"

namespace Tovik {

namespace {

// The toilets as the dispatcher sees a kind: one room, index ignored.
class ToiletsKind : public RoomKindMgr {
 public:
  void Init() override { ToiletsMgr::Ins()->Init(); }
  bool MoveTo_Room(int index, AiBase_Move* ai) override { return ToiletsMgr::Ins()->GoIntoRoom(index, ai); }
  void CheckQueueLine(int index, AiBase_Move* ai) override { ToiletsMgr::Ins()->CheckQueueLine(index, ai); }
  void Prepare_OutRoom(int) override { ToiletsMgr::Ins()->FristAiQueueGoToRoom(); }
  void UnlockRoom(int index) override { ToiletsMgr::Ins()->UnlockRoom(index); }
  // Here index is the upgraded item, not a room; it reaches ToiletsLevelCol::UpdateRoom unchanged.
  void UpdateRoomLevel(int index) override { ToiletsMgr::Ins()->UpdateRoomLevel(index); }
  void UnlockRoomSit(int index) override { ToiletsMgr::Ins()->UnlockRoomSit(index); }
  void SetWaitOpen(int index) override { ToiletsMgr::Ins()->SetWaitOpen(index); }
  RoomBase* GetRoom(int index) override { return index == 0 ? ToiletsMgr::Ins()->Room() : nullptr; }
};

const bool kRegistered = [] {
  // Startup only hands over this lambda. The static kind is created when the lambda is first
  // called, and later calls return the same address.
  RoomKinds::Register(RoomType::Wc, [] {
    static ToiletsKind kind;
    return &kind;
  });
  return true;
}();

}  // namespace

// A save outranks the shop count. Without one, 5 shop rooms still give _lock and the sixth gives
// _waitUnlock.
RoomState ToiletsMgr::StartState(bool saved, int shopRooms) {
  if (saved) return RoomState::_open;
  return shopRooms > 5 ? RoomState::_waitUnlock : RoomState::_lock;
}

void ToiletsMgr::Init() {
  PlayerDataMgr* pd = PlayerDataMgr::Ins();
  toiletsSaveList = pd->GetWcData(-1);
  engine::Transform* t = transform();
  room = t->childCount() > 0 ? t->GetChild(0)->object()->GetComponent<Toilets>() : nullptr;
  const auto shops = pd->GetAllClassRoomData(-1);
  // Absent shop data counts as no rooms built, which keeps unsaved toilets locked.
  const int shopRooms = shops ? static_cast<int>(shops->size()) : 0;
  if (Toilets* r = Room()) r->Init(StartState(toiletsSaveList != nullptr, shopRooms), 0);
  // Has to follow the lookup of room above: the view's Build takes ToiletsMgr's Room() and runs
  // only once, so a null taken there would stay.
  ToiletsLevelMgr::Ins()->OnInit();
}

void ToiletsMgr::SetWaitOpen(int) {
  if (Toilets* r = Room()) r->SetState(RoomState::_waitUnlock);
}

void ToiletsMgr::UnlockRoom(int) {
  Toilets* r = Room();
  if (!r) {
    engine::Log::Error("解锁厕所有误");
    return;
  }
  toiletsSaveList = PlayerDataMgr::Ins()->GetWcData(-1);
  r->SetState(RoomState::_open);
  r->UnlockRoom();
}

void ToiletsMgr::UpdateRoomLevel(int index) {
  if (Toilets* r = Room()) r->UpdateRoomLevel(index);
}

void ToiletsMgr::UnlockRoomSit(int) {
  Toilets* r = Room();
  if (!r) return;
  r->UnlockSit();
  r->Prepare_OutRoom();
}

void ToiletsMgr::CheckQueueLine(int index, AiBase_Move* ai) {
  if (Toilets* r = Room())
    r->CheckQueueLine(ai);
  else if (ai)
    RoomMgrController::Ins()->SendOn(RoomType::Wc, index, ai);  // nobody stands forever
}

// Everything is checked before ai is touched, so on false he keeps his room type and index. The
// vacancy test is what holds arrivals to the stalls available.
bool ToiletsMgr::EnterDoor(int index, AiBase_Move* ai) {
  Toilets* r = Room();
  RoomPathBase* path = r ? r->GetPath() : nullptr;
  if (!path || !ai || path->GetVacancyCount() <= 0) return false;
  ai->SetRoomIndex(index);
  ai->SetRoomType(RoomType::Wc);
  path->EnterDoor(ai);
  return true;
}

void ToiletsMgr::FristAiQueueGoToRoom(int roomIndex) {
  if (Toilets* r = Room()) r->FristAiQueueGoToRoom(roomIndex);
}

ENGINE_COMPONENT_DEFINE(ToiletsMgr, engine::Component, "Tovik")
SINGLETON_DEFINE(ToiletsMgr)

}  // namespace Tovik
