/*
 * Connects the mall's room dispatcher to the single photo studio. PhotoStudioKind is registered
 * for the studio's room type and passes each call on to PhotoStudioMgr, which forwards it to the
 * room or its path. Init finds the room under child 0, works out its start state and then starts
 * the level view. Most calls do nothing when the room is absent, but a customer checking the queue
 * is sent on elsewhere.
 */
#include "facilities/PhotoStudio/PhotoStudioMgr.hpp"

#include <algorithm>

#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "facilities/PhotoStudio/PhotoStudio.hpp"
#include "facilities/PhotoStudio/PhotoStudioLvMgr.hpp"
#include "mall/Actors/AiBase_Col.hpp"
#include "mall/Actors/AiBase_Move.hpp"
#include "mall/Rooms/QueueLineBase.hpp"
#include "mall/Rooms/RoomKindMgr.hpp"
#include "mall/Rooms/RoomMgrController.hpp"
#include "mall/Rooms/RoomPathBase.hpp"
#include "playerdata/PlayerDataMgr.hpp"

namespace Tovik {

namespace {

// The studio as the dispatcher sees a kind: one room, index ignored.
class PhotoStudioKind : public RoomKindMgr {
 public:
  void Init() override { PhotoStudioMgr::Ins()->Init(); }
  bool MoveTo_Room(int, AiBase_Move* ai) override { return PhotoStudioMgr::Ins()->GoIntoRoom(ai); }
  void CheckQueueLine(int, AiBase_Move* ai) override { PhotoStudioMgr::Ins()->CheckQueueLine(ai); }
  void Prepare_OutRoom(int) override { PhotoStudioMgr::Ins()->FristAiQueueGoToRoom(); }
  void UnlockRoom(int) override { PhotoStudioMgr::Ins()->UnlockRoom(); }
  void UpdateRoomLevel(int) override { PhotoStudioMgr::Ins()->UpdateRoomLevel(); }
  void UnlockRoomSit(int) override { PhotoStudioMgr::Ins()->UnlockRoomSit(); }
  void SetWaitOpen(int index) override { PhotoStudioMgr::Ins()->SetWaitOpen(index); }
  // Unlike the calls above, this one respects the index: anything but 0 yields null, so a caller
  // counting through rooms finds just one.
  RoomBase* GetRoom(int index) override { return index == 0 ? PhotoStudioMgr::Ins()->Room() : nullptr; }
};

// The initializer exists for its side effect: registration happens during static initialization,
// while the kind itself is built when the factory first runs and is shared from then on.
const bool kRegistered = [] {
  RoomKinds::Register(RoomType::PhotoStudio, [] {
    static PhotoStudioKind kind;
    return &kind;
  });
  return true;
}();

}  // namespace

// The shop count outranks the save: with 4 rooms the studio is locked even if saved. With 5 it is
// open when saved and waits to be built otherwise.
RoomState PhotoStudioMgr::StartState(bool saved, int shopRooms) {
  if (shopRooms < 5) return RoomState::_lock;
  return saved ? RoomState::_open : RoomState::_waitUnlock;
}

void PhotoStudioMgr::Init() {
  PlayerDataMgr* pd = PlayerDataMgr::Ins();
  photoStudioSave = pd->GetPhotoStudioData(-1);
  engine::Transform* t = transform();
  room = t->childCount() > 0 ? t->GetChild(0)->object()->GetComponent<PhotoStudio>() : nullptr;
  // A missing shop list counts as zero rooms, which gives _lock.
  const auto shops = pd->GetAllClassRoomData(-1);
  const int shopRooms = shops ? static_cast<int>(shops->size()) : 0;
  if (PhotoStudio* r = Room()) r->Init(StartState(photoStudioSave != nullptr, shopRooms), 0);
  // Comes last because the view's Build asks this manager for the room and reads its path.
  PhotoStudioLvMgr::Ins()->OnInit();
}

void PhotoStudioMgr::SetWaitOpen(int) {
  if (PhotoStudio* r = Room()) r->SetState(RoomState::_waitUnlock);
}

void PhotoStudioMgr::UnlockRoom() {
  PhotoStudio* r = Room();
  if (!r) return;
  photoStudioSave = PlayerDataMgr::Ins()->GetPhotoStudioData(-1);
  // Opening the state first takes the construction sign away; the room then reads its new save and
  // sets up the view and the path.
  r->SetState(RoomState::_open);
  r->UnlockRoom();
}

void PhotoStudioMgr::UpdateRoomLevel() {
  if (PhotoStudio* r = Room()) r->UpdateRoomLevel();
}

void PhotoStudioMgr::UnlockRoomSit() {
  PhotoStudio* r = Room();
  if (!r) return;
  // The seat is added before Prepare_OutRoom, so the path's count already includes it when that
  // runs.
  r->UnlockSit();
  r->Prepare_OutRoom();
}

void PhotoStudioMgr::CheckQueueLine(AiBase_Move* ai) {
  if (PhotoStudio* r = Room())
    r->CheckQueueLine(ai);
  else if (ai)
    RoomMgrController::Ins()->SendOn(RoomType::PhotoStudio, 0, ai);  // nobody stands forever
}

// All refusals come before the customer is changed, so on false he keeps his old room index and
// type and the caller can send him elsewhere.
bool PhotoStudioMgr::EnterDoor(AiBase_Move* ai) {
  PhotoStudio* r = Room();
  RoomPathBase* path = r ? r->GetPath() : nullptr;
  if (!path || !ai || path->GetVacancyCount() <= 0) return false;
  ai->SetRoomIndex(0);
  ai->SetRoomType(RoomType::PhotoStudio);
  // The qualified name calls RoomPathBase's own EnterDoor directly, bypassing any override.
  path->RoomPathBase::EnterDoor(ai);
  return true;
}

void PhotoStudioMgr::FristAiQueueGoToRoom() {
  if (PhotoStudio* r = Room()) r->FristAiQueueGoToRoom(0);
}

void PhotoStudioMgr::UpSpeedPhotoStudio() {
  for (AiBase_Move* ai : GetAllCustomer(0)) {
    const AiBase_Col* col = ai->GetAiBase_Col();
    AiBubble* bubble = col ? col->GetBubble() : nullptr;
    // Customers without a bubble, or whose bubble has no countdown running, are left alone.
    if (bubble && bubble->m_CDing) bubble->AddSpeed();
  }
}

std::vector<AiBase_Move*> PhotoStudioMgr::GetAllCustomer(int) const {
  const PhotoStudio* r = Room();
  const RoomPathBase* path = r ? r->GetPath() : nullptr;
  return path ? path->GetAllCustomer() : std::vector<AiBase_Move*>{};
}

// Membership is checked first, so someone already seated or not in this queue gives false and the
// line is not touched.
bool PhotoStudioMgr::RemoveAi(AiBase_Move* ai) {
  const PhotoStudio* r = Room();
  QueueLineBase* line = r ? r->GetQueueLine(0) : nullptr;
  if (!line || !ai) return false;
  const std::vector<AiBase_Move*> waiting = line->GetInQueueLineAiList();
  if (std::find(waiting.begin(), waiting.end(), ai) == waiting.end()) return false;
  return line->RemoveAi(ai);
}

ENGINE_COMPONENT_DEFINE(PhotoStudioMgr, engine::Component, "Tovik")
SINGLETON_DEFINE(PhotoStudioMgr)

}  // namespace Tovik
