/*
 * Runs the promote rooms: rooms 0 to 2 are lanes that share customers between them, and room 3
 * keeps a queue of its own. A call on PromoteKind goes to the PromoteMgr singleton, which finds
 * the Promote by index and leaves the work to that room, its path or its queue. Init has to come
 * first, because it fills the room list from the child transforms. The people level in advancer
 * 1's save decides which lanes take customers and which row of kLayouts is in force, so the layout
 * is applied again after a lane unlock or a people upgrade.
 */
#include "facilities/Promote/PromoteMgr.hpp"

#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "facilities/Promote/Promote.hpp"
#include "facilities/Promote/PromoteLvMgr.hpp"
#include "facilities/Promote/PromotePath.hpp"
#include "facilities/Promote/PromoteQueue.hpp"
#include "facilities/TStage/TStage.hpp"
#include "facilities/TStage/TStageMgr.hpp"
#include "mall/Actors/AiBase_Move.hpp"
#include "mall/Rooms/RoadPathMgr.hpp"
#include "mall/Rooms/RoomKindMgr.hpp"
#include "mall/Rooms/RoomMgrController.hpp"
#include "playerdata/PlayerDataMgr.hpp"

namespace Tovik {

namespace {

// The promote rooms as the dispatcher sees a kind.
class PromoteKind : public RoomKindMgr {
 public:
  void Init() override { PromoteMgr::Ins()->Init(); }
  bool MoveTo_Room(int index, AiBase_Move* ai) override { return PromoteMgr::Ins()->GoIntoRoom(index, ai); }
  void CheckQueueLine(int index, AiBase_Move* ai) override { PromoteMgr::Ins()->CheckQueueLine(index, ai); }
  void Prepare_OutRoom(int index) override { PromoteMgr::Ins()->FristAiQueueGoToRoom(index); }
  void UnlockRoom(int index) override { PromoteMgr::Ins()->UnlockRoom(index); }
  void UpdateRoomLevel(int index) override { PromoteMgr::Ins()->UpdateRoomLevel_lv(index); }
  void UnlockRoomSit(int index) override { PromoteMgr::Ins()->UnlockRoomSit(index); }
  void SetWaitOpen(int index) override {
    if (Promote* r = PromoteMgr::Ins()->Room(index)) r->SetState(RoomState::_waitUnlock);
  }
  RoomBase* GetRoom(int index) override { return PromoteMgr::Ins()->Room(index); }
};

// PromoteKind is a function-local static: it is built when the inner lambda is first called, and
// later calls return the same instance.
const bool kRegistered = [] {
  RoomKinds::Register(RoomType::Promote, [] {
    static PromoteKind kind;
    return &kind;
  });
  return true;
}();

// The Set flags tell a real position from a default {} one, so a lane that a level does not use
// keeps its seat and score text where they are.
struct LaneLayout {
  engine::Vec3 room0;
  engine::Vec3 seat[3];
  bool seatSet[3];
  engine::Vec3 score[3];
  bool scoreSet[3];
};

// Advancer 1's layouts by people level 1-3.
const LaneLayout kLayouts[3] = {
    {{-1.19f, 0.44f, -67.32f},
     {{-1.19f, 1.84f, -0.87f}, {}, {}},
     {true, false, false},
     {{-2.1f, -44.1f, -13.3f}, {}, {}},
     {true, false, false}},
    {{-3.08f, 0.44f, -67.32f},
     {{-0.93f, 1.84f, -0.9f}, {-1.16f, 1.71f, -0.87f}, {}},
     {true, true, false},
     {{112.8f, -21.4f, -27.6f}, {-117.1f, -20.3f, -28.4f}, {}},
     {true, true, false}},
    {{-1.19f, 0.44f, -67.32f},
     {{-1.21f, 1.97f, -0.94f}, {-0.1f, 1.48f, -1.86f}, {-2.17f, 1.85f, -1.57f}},
     {true, true, true},
     {{-26.5f, -41.3f, 1.0f}, {-225.0f, -40.8f, 40.8f}, {172.1f, -40.2f, 38.7f}},
     {true, true, true}},
};

// Looked up again at each call, so a level raised a moment earlier is already seen. The result can
// be null and callers test for it.
SaveRef<PromoteSave> Lanes() { return PlayerDataMgr::Ins()->GetPromoteSave(1, -1); }

engine::Transform* FirstSeat(const Promote* r) {
  const RoomPathBase* path = r ? r->GetPath() : nullptr;
  return path && !path->sitPosArr.empty() ? path->sitPosArr[0].Resolve() : nullptr;
}

}  // namespace

// Null for an index out of range and for a child without a Promote, so callers test the result.
Promote* PromoteMgr::Room(int index) const {
  return index >= 0 && static_cast<size_t>(index) < room.size() ? room[static_cast<size_t>(index)].Resolve() : nullptr;
}

void PromoteMgr::Init() {
  promotSaveList = PlayerDataMgr::Ins()->GetAllPromoteSave(-1);
  room.clear();
  engine::Transform* t = transform();
  // A child without a Promote still takes a place in the list, which keeps room index and child
  // order the same.
  for (size_t i = 0; i < t->childCount(); ++i) room.emplace_back(t->GetChild(i)->object()->GetComponent<Promote>());
  // A second pass, so that the list is complete before a room's Init runs and may look up another
  // room.
  for (size_t i = 0; i < room.size(); ++i)
    if (Promote* r = room[i].Resolve()) r->Init(RoomState::_lock, static_cast<int>(i));
  // SetQueuePos takes its score texts from view 0 of PromoteLvMgr, so that manager is set up
  // before it.
  PromoteLvMgr::Ins()->OnInit();
  SetQueuePos();
}

// A lane's load is its queue count plus the customers inside. With people level 2, lane 0 holding
// 2 waiting and 1 inside (3) and lane 1 holding 2 waiting (2), lane 1 is picked. The search starts
// from 100, so a lane with that load or more is not taken.
int PromoteMgr::PickLane() const {
  const SaveRef<PromoteSave> lanes = Lanes();
  if (!lanes) return -1;
  int best = -1;
  int bestLoad = 100;
  // The first bound keeps room 3 out even if the people level were above 3; the second leaves out
  // lanes not yet opened.
  for (int n = 0; n < queueLineNum1 && n < lanes->peoplelv; ++n) {
    const Promote* r = Room(n);
    if (!r) continue;
    const QueueLineBase* q = r->GetQueueLine(0);
    const RoomPathBase* path = r->GetPath();
    const int load = (q ? q->QueueCount_cur : 0) + (path ? static_cast<int>(path->GetAllCustomer().size()) : 0);
    if (load < bestLoad) {
      bestLoad = load;
      best = n;
    }
  }
  return best;
}

// Below 3 the index only says "some lane": PickLane chooses which one. From 3 upward the customer
// goes to room 3.
void PromoteMgr::CheckQueueLine(int index, AiBase_Move* ai) {
  if (!ai) return;
  if (index >= queueLineNum1) {
    if (Promote* r = Room(queueLineNum1))
      r->CheckQueueLine(ai);
    else
      RoadPathMgr::Ins()->ShopRoom_To_Door(ai);  // nobody stands forever
    return;
  }
  const int lane = PickLane();
  if (lane < 0) {
    RoadPathMgr::Ins()->ShopRoom_To_Door(ai);
    return;
  }
  // PickLane skips rooms that do not resolve, so this one is not null.
  Room(lane)->CheckQueue(ai);
}

// Returns false without touching the customer when the room is full: a lane with capacity 1 and
// one customer inside has 1 - 1 = 0 places left.
bool PromoteMgr::EnterDoor(int index, AiBase_Move* ai) {
  Promote* r = Room(index);
  RoomPathBase* path = r ? r->GetPath() : nullptr;
  if (!path || !ai || path->maxAiCount - path->CurAiCount <= 0) return false;
  ai->SetRoomIndex(index);
  ai->SetRoomType(RoomType::Promote);
  // In room 3 his waiting seat becomes free as he goes in. It is read before the path admits him,
  // because PromotePath::ExitDoor uses the same queueIndex as a booth number.
  if (!r->IsLane())
    if (PromoteQueue* q = r->Queue(); q && ai->queueIndex >= 0 && ai->queueIndex < PromoteQueue::kWaitSeats)
      q->canQueueArr[static_cast<size_t>(ai->queueIndex)] = true;
  path->EnterDoor(ai);
  return true;
}

void PromoteMgr::FristAiQueueGoToRoom(int roomIndex) {
  if (Promote* r = Room(roomIndex)) r->FristAiQueueGoToRoom(roomIndex);
}

void PromoteMgr::UnlockRoom(int index) {
  Promote* r = Room(index);
  if (!r) return;
  r->UnlockRoom();
  promotSaveList = PlayerDataMgr::Ins()->GetAllPromoteSave(-1);
  // Unlocking room 3 puts the stage up for unlocking; unlocking a lane changes the layout instead.
  if (index == queueLineNum1) {
    if (TStage* stage = TStageMgr::Ins()->Room()) stage->SetState(RoomState::_waitUnlock);
  } else {
    SetQueuePos();
  }
}

// The index is ignored, since room 3 is the one that gains seats. UnlockSit goes first, so that
// Prepare_OutRoom works on the room as enlarged.
void PromoteMgr::UnlockRoomSit(int) {
  Promote* r = Room(queueLineNum1);
  if (!r) return;
  r->UnlockSit();
  r->Prepare_OutRoom();
}

// Id 1 stands for the lanes, refreshed through room 0, and id 2 for room 3. The save is raised
// first so that the room reads the new level.
void PromoteMgr::UpdateRoomLevel_lv(int id) {
  PlayerDataMgr::Ins()->UpPromoteSave_lv(id, -1);
  if (id == 2) {
    if (Promote* r = Room(queueLineNum1)) r->UpdateRoomLevel();
  } else if (id == 1) {
    if (Promote* r = Room(0)) r->UpdateRoomLevel();
  }
}

void PromoteMgr::UpdateRoomLevel_people(int id) {
  PlayerDataMgr::Ins()->UpPromoteSave_people(id, -1);
  if (id == 2) {
    UnlockRoomSit(id);
    return;
  }
  if (id != 1) return;
  // Seats move before FollowLayout runs, because it puts the seated customer at his seat's current
  // position.
  SetQueuePos();
  const SaveRef<PromoteSave> lanes = Lanes();
  const int lv = lanes ? lanes->peoplelv : 0;
  // Level n opens room n - 1: reaching level 2 opens room 1. The range test keeps a level of 4
  // from unlocking room 3 as if it were a lane.
  if (Promote* opened = Room(lv - 1); opened && lv >= 1 && lv <= queueLineNum1) opened->UnlockRoom();
  // The lane just opened has nobody to move, so only the lanes before it follow.
  if (lv == 2) FollowLayout(0, 2);
  if (lv == 3) {
    FollowLayout(0, 3);
    FollowLayout(1, 3);
  }
}

// The seated customer is set down at the new seat at once, while the waiting ones walk to their
// slots. Customers beyond the last slot stay where they are.
void PromoteMgr::FollowLayout(int lane, int layout) {
  Promote* r = Room(lane);
  if (!r) return;
  if (const RoomPathBase* path = r->GetPath()) {
    const std::vector<AiBase_Move*> inside = path->GetAllCustomer();
    if (!inside.empty()) {
      if (const engine::Transform* seat = FirstSeat(r)) inside.front()->transform()->SetPosition(seat->position());
      if (PromoteLvCol* view = r->LevelView())
        if (PromoteEff* eff = view->promoteEff.Resolve()) eff->BeginAdvance(layout, lane);
    }
  }
  const QueueLineBase* q = r->GetQueueLine(0);
  if (!q) return;
  const std::vector<AiBase_Move*> waiting = q->GetInQueueLineAiList();
  for (size_t i = 0; i < waiting.size() && i < q->QueueTransArray.size(); ++i)
    if (const engine::Transform* slot = q->QueueTransArray[i].Resolve())
      waiting[i]->SetAiTarget(slot->position(), [](AiBase_Move* a) { a->SetPlayDir(AiDir::Up); });
}

void PromoteMgr::SetQueuePos() {
  const SaveRef<PromoteSave> lanes = Lanes();
  // Outside levels 1 to 3 there is no row in kLayouts, so nothing moves.
  if (!lanes || lanes->peoplelv < 1 || lanes->peoplelv > 3) return;
  const LaneLayout& l = kLayouts[lanes->peoplelv - 1];
  const engine::Color colour = lanes->peoplelv == 1 ? color1 : lanes->peoplelv == 2 ? color2 : color3;
  if (Promote* r0 = Room(0)) r0->transform()->SetLocalPosition(l.room0);
  // The score texts of the three lanes belong to view 0; n picks the text, not the view.
  const PromoteLvCol* view = PromoteLvMgr::Ins()->View(0);
  for (int n = 0; n < 3; ++n) {
    if (l.seatSet[n])
      if (engine::Transform* seat = FirstSeat(Room(n))) seat->SetLocalPosition(l.seat[n]);
    if (!l.scoreSet[n] || !view) continue;
    engine::Text* text = view->ScoreText(n);
    if (!text) continue;
    if (engine::RectTransform* rect = text->rectTransform())
      rect->SetAnchoredPosition3D(l.score[n]);
    else
      text->transform()->SetLocalPosition(l.score[n]);
    text->color = colour;
  }
}

ENGINE_COMPONENT_DEFINE(PromoteMgr, engine::Component, "Tovik")
SINGLETON_DEFINE(PromoteMgr)

}  // namespace Tovik
