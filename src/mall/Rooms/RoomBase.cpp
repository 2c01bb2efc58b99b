/*
 * Starts a room and passes its calls on to its queue lines, its inner path and the dispatcher.
 * Init must run first: it fills in the references the scene left unset, starts the lines, then the
 * path, and applies the state last. The room level class reads seats and decorations from fixed
 * child positions.
 */
#include "mall/Rooms/RoomBase.hpp"

#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "mall/Rooms/QueueLineBase.hpp"
#include "mall/Rooms/RoomMgrController.hpp"
#include "mall/Rooms/RoomPathBase.hpp"

namespace Tovik {

void RoomBase::Init(RoomState state, int roomIndex) {
  // Stored first, so a kind's SetState that skips an unchanged state still
  // acts on _open and _waitUnlock at start-up.
  roomState = RoomState::_lock;
  index = roomIndex;
  if (queueLineArr.empty()) {
    engine::Transform* child = transform()->Find("queueLine");
    queueLineArr.push_back(
        engine::Ref<QueueLineBase>(child ? child->object()->GetComponent<QueueLineBase>() : nullptr));
  }
  // Child 1 exists only from two children up, hence the count check before GetChild.
  if (!roomPathArr.Resolve() && transform()->childCount() > 1)
    roomPathArr = transform()->GetChild(1)->object()->GetComponent<RoomPathBase>();
  // The loop runs over a copy, so a line's Init may change queueLineArr without breaking the
  // iteration.
  const std::vector<engine::Ref<QueueLineBase>> lines = queueLineArr;
  for (const engine::Ref<QueueLineBase>& line : lines)
    if (QueueLineBase* q = line.Resolve()) q->Init();
  if (RoomPathBase* path = roomPathArr.Resolve()) path->Init(roomIndex);
  SetState(state);
  // Stored again because SetState may leave roomState alone, as the empty base version does.
  roomState = state;
}

void RoomBase::UnlockSit() {
  if (RoomPathBase* path = GetPath()) path->UnlockSit();
}

void RoomBase::FristAiQueueGoToRoom(int roomIndex) {
  if (QueueLineBase* q = GetQueueLine(0)) q->FristAiQueueGoToRoom(roomIndex);
}

void RoomBase::Prepare_OutRoom() { RoomMgrController::Ins()->Prepare_OutRoom(roomType, index); }

QueueLineBase* RoomBase::GetQueueLine(size_t i) const {
  return i < queueLineArr.size() ? queueLineArr[i].Resolve() : nullptr;
}

RoomPathBase* RoomBase::GetPath() const { return roomPathArr.Resolve(); }

// UnlockRoom calls this again, so both lists are cleared first; otherwise each seat would be
// listed twice.
void RoomLevelBase::OnInit(int roomIndex) {
  SitList.clear();
  decorationList.clear();
  _index = roomIndex;
  engine::Transform* t = transform();
  if (t->childCount() > 1) {
    engine::Transform* seats = t->GetChild(1);
    for (size_t i = 0; i < seats->childCount(); ++i) SitList.emplace_back(seats->GetChild(i)->object());
  }
  if (t->childCount() > 0 && t->GetChild(0)->childCount() > 0) {
    engine::Transform* decorations = t->GetChild(0)->GetChild(0);
    for (size_t i = 0; i < decorations->childCount(); ++i)
      decorationList.emplace_back(decorations->GetChild(i)->object());
  }
}

ENGINE_COMPONENT_DEFINE(RoomBase, engine::Component, "Tovik")
ENGINE_COMPONENT_DEFINE(RoomLevelBase, engine::Component, "Tovik")

}  // namespace Tovik
