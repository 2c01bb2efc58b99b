/*
 * Sets up the chapter's live rooms and carries out the dispatcher's orders on them. An adapter
 * registered under RoomType::liveRoom turns the dispatcher's calls into calls on the manager,
 * which finds the room by index and hands the work to it. Init works out each start state from the
 * saves and initialises the rooms before their level views. Arrivals go in through EnterDoor,
 * which needs a vacancy on the room's path.
 */
#include "mall/LiveRooms/LiveRoomMgr.hpp"

#include "engine/base/Log.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "mall/Actors/AiBase_Col.hpp"
#include "mall/Actors/AiBase_Move.hpp"
#include "mall/Actors/AiBubble.hpp"
#include "mall/CashCheck/CashCheckMgr.hpp"
#include "mall/LiveRooms/LiveRoom.hpp"
#include "mall/LiveRooms/LiveRoomLvMgr.hpp"
#include "mall/Rooms/QueueLineBase.hpp"
#include "mall/Rooms/RoomKindMgr.hpp"
#include "mall/Rooms/RoomMgrController.hpp"
#include "mall/Rooms/RoomPathBase.hpp"
#include "playerdata/PlayerDataMgr.hpp"

namespace Tovik {

namespace {

// The live rooms as the dispatcher sees a kind; a freed bed asks the
// dispatcher for nobody (nobody waits in a live room's line).
class LiveRoomKind : public RoomKindMgr {
 public:
  // The adapter keeps no pointer and asks for the manager at each call: it is a function static
  // that lasts until the program ends, while the manager is a component of the scene.
  void Init() override { LiveRoomMgr::Ins()->Init(); }
  bool MoveTo_Room(int index, AiBase_Move* ai) override { return LiveRoomMgr::Ins()->GoIntoRoom(index, ai); }
  void CheckQueueLine(int index, AiBase_Move* ai) override { LiveRoomMgr::Ins()->CheckQueueLine(index, ai); }
  void Prepare_OutRoom(int) override {}
  void UnlockRoom(int index) override { LiveRoomMgr::Ins()->UnlockRoom(index); }
  void UpdateRoomLevel(int index) override { LiveRoomMgr::Ins()->UpdateRoomLevel(index); }
  void UnlockRoomSit(int index) override { LiveRoomMgr::Ins()->UnlockRoomSit(index); }
  void SetWaitOpen(int index) override {
    if (LiveRoom* r = LiveRoomMgr::Ins()->Room(index)) r->SetState(RoomState::_waitUnlock);
  }
  RoomBase* GetRoom(int index) override { return LiveRoomMgr::Ins()->Room(index); }
};

// The constant exists only so that its initialiser runs and registers the kind during static
// initialisation. The adapter itself is created at the first request.
const bool kRegistered = [] {
  RoomKinds::Register(RoomType::liveRoom, [] {
    static LiveRoomKind kind;
    return &kind;
  });
  return true;
}();

size_t Count(const SaveList<SaveRef<LiveRoomSave>>& list) { return list ? list->size() : 0; }

}  // namespace

// Room 0 depends on the shops: with 4 it is locked, with 5 it waits to be built or, given a save,
// is open. Of the later rooms only the next to build waits: with 2 saves that is room 2, while
// room 3 is locked. Room 1 also gets _lock here, but LiveRoom::Init opens a room that has a save.
RoomState LiveRoomMgr::StartState(int index, int shopRooms, int liveSaves) {
  if (index == 0) {
    if (shopRooms <= 4) return RoomState::_lock;
    return liveSaves > 0 ? RoomState::_open : RoomState::_waitUnlock;
  }
  return liveSaves == index ? RoomState::_waitUnlock : RoomState::_lock;
}

LiveRoom* LiveRoomMgr::Room(int index) const {
  return index >= 0 && static_cast<size_t>(index) < room.size() ? room[static_cast<size_t>(index)].Resolve() : nullptr;
}

void LiveRoomMgr::Init() {
  PlayerDataMgr* pd = PlayerDataMgr::Ins();
  LiveRoomSaveList = pd->GetAllLiveRoomData(-1);
  const auto shops = pd->GetAllClassRoomData(-1);
  const int shopRooms = shops ? static_cast<int>(shops->size()) : 0;
  const int saves = static_cast<int>(Count(LiveRoomSaveList));
  room.clear();
  engine::Transform* t = transform();
  // A child without the component keeps an empty entry, so indexes still match the room order.
  for (size_t i = 0; i < t->childCount(); ++i) room.emplace_back(t->GetChild(i)->object()->GetComponent<LiveRoom>());
  for (size_t i = 0; i < room.size(); ++i)
    if (LiveRoom* r = room[i].Resolve()) {
      const int index = static_cast<int>(i);
      r->Init(StartState(index, shopRooms, saves), index);
    }
  // The views come last because building one looks up its room here and reads the seat points of
  // that room's path.
  LiveRoomLvMgr::Ins()->OnInit();
}

// The new room's save must already be in the player data, since LiveRoom::UnlockRoom looks it up
// there.
void LiveRoomMgr::UnlockRoom(int index) {
  LiveRoom* r = Room(index);
  if (!r) {
    engine::Log::Error("解锁房间有误");
    return;
  }
  r->SetState(RoomState::_open);
  r->UnlockRoom();
  // Building a room offers the one after it; the last room has no successor and Room gives null.
  if (LiveRoom* next = Room(index + 1)) next->SetState(RoomState::_waitUnlock);
  // Only the first live room sets off this cash-check countdown.
  if (index == 0) CashCheckMgr::Ins()->CashCheck3_LiveRoom_BeginCD();
}

void LiveRoomMgr::UpdateRoomLevel(int index) {
  if (LiveRoom* r = Room(index))
    r->UpdateRoomLevel();
  else
    engine::Log::Error("房间升级有误");
}

void LiveRoomMgr::UnlockRoomSit(int index) {
  LiveRoom* r = Room(index);
  if (!r) {
    engine::Log::Error("解锁房间凳子");
    return;
  }
  // The bed limit is raised first, so Prepare_OutRoom already runs with the new count.
  r->UnlockSit();
  r->Prepare_OutRoom();
}

void LiveRoomMgr::CheckQueueLine(int index, AiBase_Move* ai) {
  if (LiveRoom* r = Room(index))
    r->CheckQueueLine(ai);
  else if (ai)
    RoomMgrController::Ins()->SendOn(RoomType::liveRoom, index, ai);  // nobody stands forever
}

bool LiveRoomMgr::EnterDoor(int index, AiBase_Move* ai) {
  LiveRoom* r = Room(index);
  RoomPathBase* path = r ? r->GetPath() : nullptr;
  // On a refusal nothing has been changed on the customer, so the caller may still send him
  // elsewhere.
  if (!path || !ai || path->GetVacancyCount() <= 0) return false;
  ai->SetRoomIndex(index);
  ai->SetRoomType(RoomType::liveRoom);
  path->EnterDoor(ai);
  return true;
}

void LiveRoomMgr::FristAiQueueGoToRoom(int roomIndex) {
  if (LiveRoom* r = Room(roomIndex)) r->FristAiQueueGoToRoom(roomIndex);
}

void LiveRoomMgr::UpSpeedLiveRoom() {
  for (size_t i = 0; i < room.size(); ++i)
    for (AiBase_Move* ai : GetAllCustomer(static_cast<int>(i))) {
      AiBase_Col* col = ai->GetAiBase_Col();
      AiBubble* bubble = col ? col->GetBubble() : nullptr;
      if (bubble && bubble->m_CDing) bubble->AddSpeed();
    }
}

std::vector<AiBase_Move*> LiveRoomMgr::GetAllCustomer(int index) const {
  const LiveRoom* r = Room(index);
  const RoomPathBase* path = r ? r->GetPath() : nullptr;
  // Without a room or path the list is empty, so callers can loop over it unchecked.
  return path ? path->GetAllCustomer() : std::vector<AiBase_Move*>{};
}

bool LiveRoomMgr::RemoveAi(AiBase_Move* ai) {
  for (const auto& ref : room) {
    const LiveRoom* r = ref.Resolve();
    QueueLineBase* line = r ? r->GetQueueLine(0) : nullptr;
    if (!line) continue;
    const std::vector<AiBase_Move*> waiting = line->GetInQueueLineAiList();
    // The search stops at the first line that holds him, and that line's own answer is returned.
    if (std::find(waiting.begin(), waiting.end(), ai) != waiting.end()) return line->RemoveAi(ai);
  }
  return false;
}

ENGINE_COMPONENT_DEFINE(LiveRoomMgr, engine::Component, "Tovik")
SINGLETON_DEFINE(LiveRoomMgr)

}  // namespace Tovik
