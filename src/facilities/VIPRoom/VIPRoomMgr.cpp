/*
 * Connects the VIP room to the dispatcher. A RoomKindMgr adapter, registered under
 * RoomType::VIPRoom during static initialisation, forwards its calls to the VIPRoomMgr singleton,
 * which passes them to the room it references. An unresolved room turns these calls into no-ops or
 * a false result.
 */
#include "facilities/VIPRoom/VIPRoomMgr.hpp"

#include "facilities/VIPRoom/VIPRoom.hpp"
#include "mall/Actors/AiBase_Move.hpp"
#include "mall/Rooms/RoomKindMgr.hpp"
#include "mall/Rooms/RoomPathBase.hpp"

namespace Tovik {

namespace {

// The VIP room as the dispatcher sees a kind: nothing to build, unlock or seat.
class VIPRoomKind : public RoomKindMgr {
 public:
  void Init() override { VIPRoomMgr::Ins()->Init(); }
  bool MoveTo_Room(int index, AiBase_Move* ai) override { return VIPRoomMgr::Ins()->GoIntoRoom(index, ai); }
  void CheckQueueLine(int index, AiBase_Move* ai) override { VIPRoomMgr::Ins()->CheckQueueLine(index, ai); }
  void Prepare_OutRoom(int index) override { VIPRoomMgr::Ins()->FristAiQueueGoToRoom(index); }
  void UnlockRoom(int) override {}
  void UpdateRoomLevel(int) override {
    if (VIPRoom* r = VIPRoomMgr::Ins()->room.Resolve()) r->UpdateRoomLevel();
  }
  void UnlockRoomSit(int) override {}
  void SetWaitOpen(int) override {}
  // The manager holds one room, so an index other than 0 gives null.
  RoomBase* GetRoom(int index) override { return index == 0 ? VIPRoomMgr::Ins()->room.Resolve() : nullptr; }
};

// The initialiser exists for its side effect. The kind is a function-local static, built at the
// first request and returned again for later ones.
const bool kRegistered = [] {
  RoomKinds::Register(RoomType::VIPRoom, [] {
    static VIPRoomKind kind;
    return &kind;
  });
  return true;
}();

}  // namespace

void VIPRoomMgr::CheckQueueLine(int, AiBase_Move* ai) {
  if (VIPRoom* r = room.Resolve()) r->CheckQueueLine(ai);
}

void VIPRoomMgr::FristAiQueueGoToRoom(int roomIndex) {
  if (VIPRoom* r = room.Resolve()) r->FristAiQueueGoToRoom(roomIndex);
}

// False means he was not taken in, and his room fields are untouched. They are set before the
// path's EnterDoor, so they are in place when his walk begins.
bool VIPRoomMgr::EnterDoor(int index, AiBase_Move* ai) {
  VIPRoom* r = room.Resolve();
  RoomPathBase* path = r ? r->GetPath() : nullptr;
  if (!path || !ai || path->GetVacancyCount() <= 0) return false;
  ai->SetRoomIndex(index);
  ai->SetRoomType(RoomType::VIPRoom);
  path->EnterDoor(ai);
  return true;
}

ENGINE_COMPONENT_DEFINE(VIPRoomMgr, engine::Component, "Tovik")
SINGLETON_DEFINE(VIPRoomMgr)

}  // namespace Tovik
