/*
 * Runs the shop rooms of a chapter: it lists them from the child transforms, gives each its start
 * state from the number of saved rooms, and passes builds, upgrades, seats and customers on to the
 * room concerned. The dispatcher reaches it through ShopRoomKind, an adapter registered for
 * RoomType::ShopRoom that holds no state and forwards to the singleton. Init has to run before the
 * rest, because Room looks indexes up in the list made there. Building a room also moves on its
 * neighbour, other room kinds, guide steps and a few parts of the mall that are called only when
 * they are set.
 */
#include "mall/ShopRooms/ClassRoomMgr.hpp"

#include "engine/base/Log.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "mall/Actors/AiBase_Col.hpp"
#include "mall/Actors/AiBase_Move.hpp"
#include "mall/Actors/AiBubble.hpp"
#include "mall/MallServices.hpp"
#include "mall/Rooms/ListedAi.hpp"
#include "mall/Rooms/QueueLineBase.hpp"
#include "mall/Rooms/RoomKindMgr.hpp"
#include "mall/Rooms/RoomMgrController.hpp"
#include "mall/Rooms/RoomPathBase.hpp"
#include "mall/ShopRooms/ClassRoom.hpp"
#include "mall/ShopRooms/ClassRoomLvMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "tables/gen/AllTables.hpp"

namespace Tovik {

namespace {

size_t SavedCount(const SaveList<SaveRef<ClassRoomSave>>& list) { return list ? list->size() : 0; }

void WaitOpen(RoomType type, int index) {
  if (RoomKindMgr* mgr = RoomKinds::Get(type)) mgr->SetWaitOpen(index);
}

// A step for which CheckGuideRate returns true is skipped; otherwise the guide part, if set, gets
// the step as an int.
void TriggerGuide(GuideStep step) {
  if (PlayerDataMgr::Ins()->CheckGuideRate(step)) return;
  if (const auto& part = MallServices::Get().GuideMgr_CheckTriggerGuide) part(static_cast<int>(step));
}

// The shop rooms as the dispatcher sees a kind.
class ShopRoomKind : public RoomKindMgr {
 public:
  void Init() override { ClassRoomMgr::Ins()->Init(); }
  bool MoveTo_Room(int index, AiBase_Move* ai) override { return ClassRoomMgr::Ins()->GoIntoRoom(index, ai); }
  void CheckQueueLine(int index, AiBase_Move* ai) override { ClassRoomMgr::Ins()->CheckQueueLine(index, ai); }
  void Prepare_OutRoom(int index) override { ClassRoomMgr::Ins()->FristAiQueueGoToRoom(index); }
  void UnlockRoom(int index) override { ClassRoomMgr::Ins()->UnlockRoom(index); }
  void UpdateRoomLevel(int index) override { ClassRoomMgr::Ins()->UpdateRoomLevel(index); }
  void UnlockRoomSit(int index) override { ClassRoomMgr::Ins()->UnlockRoomSit(index); }
  void SetWaitOpen(int index) override {
    if (ClassRoom* r = ClassRoomMgr::Ins()->Room(index)) r->SetState(RoomState::_waitUnlock);
  }
  RoomBase* GetRoom(int index) override { return ClassRoomMgr::Ins()->Room(index); }
};

// Registration happens during static initialization, but the adapter itself is made on the first
// request and the same one is returned afterwards.
const bool kRegistered = [] {
  RoomKinds::Register(RoomType::ShopRoom, [] {
    static ShopRoomKind kind;
    return &kind;
  });
  return true;
}();

}  // namespace

ClassRoom* ClassRoomMgr::Room(int index) const {
  return index >= 0 && static_cast<size_t>(index) < room.size() ? room[index].Resolve() : nullptr;
}

void ClassRoomMgr::Init() {
  // The level views read their rooms while they start, so the rooms are listed first.
  engine::Transform* t = transform();
  room.clear();
  for (size_t i = 0; i < t->childCount(); ++i) room.emplace_back(t->GetChild(i)->GetComponent<ClassRoom>());
  ClassRoomLvMgr::Ins()->OnInit();
  shopRoomSaveList = PlayerDataMgr::Ins()->GetAllClassRoomData(-1);
  const size_t saved = SavedCount(shopRoomSaveList);
  // With 3 saved rooms, rooms 0 to 2 open, room 3 waits to be unlocked and room 4 onwards is
  // locked. With none saved, room 0 still opens and room 1 is locked, since 1 - 1 >= 0.
  for (size_t i = 0; i < room.size(); ++i) {
    ClassRoom* r = room[i].Resolve();
    if (!r) continue;
    RoomState state = RoomState::_waitUnlock;
    // Testing i == 0 first also keeps the unsigned i - 1 below from wrapping around.
    if (i == 0 || i < saved)
      state = RoomState::_open;
    else if (i - 1 >= saved)
      state = RoomState::_lock;
    r->Init(state, static_cast<int>(i));
  }
}

void ClassRoomMgr::UnlockRoom(int index) {
  ClassRoom* r = Room(index);
  if (!r) {
    engine::Log::Error("解锁房间有误");
    return;
  }
  r->SetState(RoomState::_open);
  r->UnlockRoom();
  // After the last room there is no next one, Room returns null and the step is skipped.
  if (ClassRoom* next = Room(index + 1)) next->SetState(RoomState::_waitUnlock);
  PlayerDataMgr* pd = PlayerDataMgr::Ins();
  switch (index) {
    case 2:
      TriggerGuide(GuideStep::unlockTechnical);
      break;
    case 4:
      // The live room and the photo studio only start waiting here, whereas the vending room is
      // unlocked right away, after its save.
      WaitOpen(RoomType::liveRoom, 0);
      WaitOpen(RoomType::PhotoStudio, 0);
      pd->UnlocVendingMachineSave(-1);
      RoomMgrController::Ins()->UnlockRoom(RoomType::vending, 0);
      TriggerGuide(GuideStep::unlockPromote);
      break;
    case 5:
      WaitOpen(RoomType::Wc, 0);
      break;
    case 8:
      WaitOpen(RoomType::Promote, 3);
      break;
    default:
      break;
  }
  // Fetched again after the build, because the count below decides whether the scene events start.
  // The test is >=, so in chapter 1 each build at or past the threshold calls the part, not just
  // the one that reaches it.
  shopRoomSaveList = pd->GetAllClassRoomData(-1);
  if (pd->GetGameChaperId() == 1 &&
      static_cast<int>(SavedCount(shopRoomSaveList)) >= Const_DataGetter::Data().unlockMonsterEventRoomId)
    if (const auto& part = MallServices::Get().SceneEventMgr_OnStart) part();
  if (index == 1 && pd->data && pd->data->curChapter == 1)
    if (const auto& part = MallServices::Get().HomePagePanel_ShowJewelShopBtn) part();
}

void ClassRoomMgr::UpdateRoomLevel(int index) {
  if (ClassRoom* r = Room(index))
    r->UpdateRoomLevel();
  else
    engine::Log::Error("房间升级有误");
}

void ClassRoomMgr::UnlockRoomSit(int index) {
  ClassRoom* r = Room(index);
  if (!r) {
    engine::Log::Error("解锁房间凳子");
    return;
  }
  r->UnlockSit();
  r->Prepare_OutRoom();
}

void ClassRoomMgr::CheckQueueLine(int index, AiBase_Move* ai) {
  if (ClassRoom* r = Room(index)) r->CheckQueueLine(ai);
}

void ClassRoomMgr::FristAiQueueGoToRoom(int roomIndex) {
  if (ClassRoom* r = Room(roomIndex)) r->FristAiQueueGoToRoom(roomIndex);
}

// Refuses without touching the customer when the room or its path is missing or no place is free:
// with maxAiCount 4 and CurAiCount 4 the difference is 0. Otherwise his room indexes and type are
// set before the path takes him over.
bool ClassRoomMgr::EnterDoor(int index, AiBase_Move* ai) {
  ClassRoom* r = Room(index);
  RoomPathBase* path = r ? r->GetPath() : nullptr;
  if (!path || !ai || path->maxAiCount - path->CurAiCount <= 0) return false;
  ai->SetRoomIndex(index);
  ai->SetClassRoomIndex(index);
  ai->SetRoomType(RoomType::ShopRoom);
  path->EnterDoor(ai);
  return true;
}

void ClassRoomMgr::UpSpeedShopRoom() {
  for (const auto& ref : room) {
    ClassRoom* r = ref.Resolve();
    RoomPathBase* path = r ? r->GetPath() : nullptr;
    if (!path) continue;
    for (AiBase_Move* ai : path->GetAllCustomer()) {
      AiBase_Col* col = ai ? ai->GetAiBase_Col() : nullptr;
      AiBubble* bubble = col ? col->GetBubble() : nullptr;
      // Only bubbles whose m_CDing is set are sped up; the other customers inside are left as they
      // are.
      if (bubble && bubble->m_CDing) bubble->AddSpeed();
    }
  }
}

std::vector<AiBase_Move*> ClassRoomMgr::GetAllCustomer(int index) const {
  ClassRoom* r = Room(index);
  RoomPathBase* path = r ? r->GetPath() : nullptr;
  return path ? path->GetAllCustomer() : std::vector<AiBase_Move*>{};
}

bool ClassRoomMgr::RemoveAi(AiBase_Move* ai) {
  for (const auto& ref : room) {
    ClassRoom* r = ref.Resolve();
    QueueLineBase* line = r ? r->GetQueueLine(0) : nullptr;
    if (line && IsListed(line->_inQueueAiList, ai)) return line->RemoveAi(ai);
  }
  return false;
}

ENGINE_COMPONENT_DEFINE(ClassRoomMgr, engine::Component, "Tovik")
SINGLETON_DEFINE(ClassRoomMgr)

}  // namespace Tovik
