/*
 * Runs the runway show's single room and admits customers by a clock rather than by free seats.
 * Dispatcher calls arrive through a registered adapter and are passed to the TStage found on child
 * 0. lastAiComeInTime is shared with the path and the queue, which restamp it, while Update
 * compares its age with the save's curTime. Init has to run first, since it fills in the room and
 * starts the clock.
 */
#include "facilities/TStage/TStageMgr.hpp"

#include "engine/core/Time.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "facilities/TStage/TStage.hpp"
#include "facilities/TStage/TStageLvMgr.hpp"
#include "mall/Actors/AiBase_Move.hpp"
#include "mall/Rooms/RoadPathMgr.hpp"
#include "mall/Rooms/RoomKindMgr.hpp"
#include "mall/Rooms/RoomPathBase.hpp"
#include "playerdata/PlayerDataMgr.hpp"

namespace Tovik {

namespace {

// The runway as the dispatcher sees a kind: one room, index ignored.
class TStageKind : public RoomKindMgr {
 public:
  void Init() override { TStageMgr::Ins()->Init(); }
  bool MoveTo_Room(int, AiBase_Move* ai) override { return TStageMgr::Ins()->GoIntoRoom(ai); }
  void CheckQueueLine(int, AiBase_Move* ai) override { TStageMgr::Ins()->CheckQueueLine(ai); }
  void Prepare_OutRoom(int) override { TStageMgr::Ins()->FristAiQueueGoToRoom(); }
  void UnlockRoom(int) override { TStageMgr::Ins()->UnlockRoom(); }
  void UpdateRoomLevel(int) override { TStageMgr::Ins()->UpdateRoomLevel(); }
  void UnlockRoomSit(int) override { TStageMgr::Ins()->UnlockRoomSit(); }
  void SetWaitOpen(int) override { TStageMgr::Ins()->SetWaitOpen(); }
  RoomBase* GetRoom(int index) override { return index == 0 ? TStageMgr::Ins()->Room() : nullptr; }
};

// Evaluated during static initialisation just for its side effect. The kind itself is built when
// the inner lambda is first called and, being static, stays valid until the program exits.
const bool kRegistered = [] {
  RoomKinds::Register(RoomType::T_Stage, [] {
    static TStageKind kind;
    return &kind;
  });
  return true;
}();

}  // namespace

// The advancer is tested first, so a built show without it still starts as _lock; with it, a built
// show gives _open and an unbuilt one _waitUnlock.
RoomState TStageMgr::StartState(bool advancer2, bool built) {
  if (!advancer2) return RoomState::_lock;
  return built ? RoomState::_open : RoomState::_waitUnlock;
}

TStage* TStageMgr::Room() const { return room.Resolve(); }

void TStageMgr::Init() {
  PlayerDataMgr* pd = PlayerDataMgr::Ins();
  T_StageSave = pd->GetTStageData(-1);
  engine::Transform* t = transform();
  room = t->childCount() > 0 ? t->GetChild(0)->object()->GetComponent<TStage>() : nullptr;
  if (TStage* r = Room()) r->Init(StartState(pd->GetPromoteSave(2, -1) != nullptr, T_StageSave != nullptr), 0);
  lastAiComeInTime = engine::Time::time();
  TStageLvMgr::Ins()->OnInit();
}

// Without a save there is no show time, so the clock admits nobody until UnlockRoom fetches one.
// The stamp is not reset here: that is left to the queue and the path.
void TStageMgr::Update() {
  if (!T_StageSave) return;
  TStage* r = Room();
  if (r && engine::Time::time() - lastAiComeInTime > T_StageSave->curTime) r->FristAiQueueGoToRoom(0);
}

void TStageMgr::UnlockRoom() {
  if (TStage* r = Room()) {
    r->SetState(RoomState::_open);
    r->UnlockRoom();
  }
  // Init may have found no record; fetching it here is what lets Update start admitting.
  T_StageSave = PlayerDataMgr::Ins()->GetTStageData(-1);
}

// Both pointers are checked before ai is changed, so on false he keeps his old room type and
// index. No vacancy is tested, as the runway has no seats.
bool TStageMgr::EnterDoor(AiBase_Move* ai) {
  TStage* r = Room();
  RoomPathBase* path = r ? r->GetPath() : nullptr;
  if (!ai || !path) return false;
  ai->SetRoomIndex(0);
  ai->SetRoomType(RoomType::T_Stage);
  path->EnterDoor(ai);
  return true;
}

void TStageMgr::CheckQueueLine(AiBase_Move* ai) {
  if (TStage* r = Room())
    r->CheckQueueLine(ai);
  else if (ai)
    RoadPathMgr::Ins()->ShopRoom_To_Door(ai);  // nobody stands forever
}

void TStageMgr::FristAiQueueGoToRoom() {
  if (TStage* r = Room()) r->FristAiQueueGoToRoom(0);
}

void TStageMgr::UpdateRoomLevel() {
  if (TStage* r = Room()) r->UpdateRoomLevel();
}

void TStageMgr::UnlockRoomSit() {
  if (TStage* r = Room()) {
    r->UnlockSit();
    r->Prepare_OutRoom();
  }
}

void TStageMgr::SetWaitOpen() {
  if (TStage* r = Room()) r->SetState(RoomState::_waitUnlock);
}

ENGINE_COMPONENT_DEFINE(TStageMgr, engine::Component, "Tovik")
SINGLETON_DEFINE(TStageMgr)

}  // namespace Tovik
