/*
 * Runs the inside of one room: who is in, which seats are free and the walks between door and
 * seat. EnterDoor counts a customer in and walks him through the door, EnterDoorEvent gives him
 * the first free seat, and GoToSit walks him there; StartExitDoor gives the place back.
 * StudyingList, CurAiCount and isCanComeIn describe the same customers and must be changed
 * together. Init must come first, since it reads the points and frees all seats.
 */
#include "mall/Rooms/RoomPathBase.hpp"

#include "engine/base/Log.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "mall/Actors/AiBase_Move.hpp"
#include "mall/Rooms/RoomBase.hpp"
#include "mall/Rooms/RoomMgrController.hpp"
#include "mall/Rooms/ServiceTally.hpp"

namespace Tovik {

void RoomPathBase::Init(int index) {
  StudyingList.clear();
  CurAiCount = 0;
  engine::Transform* t = transform();
  sitPosArr = SetTransArr(t->Find("SitPoints"), sitPosArr);
  EnterSitPosArr = SetPosArr(t->Find("EnterSitPoints"), EnterSitPosArr);
  ExitSitPosArr = SetPosArr(t->Find("ExitSitPoints"), ExitSitPosArr);
  // Held by shared pointer, so a walk that still holds the old list keeps its points when Init
  // builds a new one.
  EnterDoorPosArr = std::make_shared<const Points>(SetPosArr(t->Find("EnterDoorPoints"), {}));
  ExitDoorPosArr = std::make_shared<const Points>(SetPosArr(t->Find("ExitDoorPoints"), {}));
  engine::Transform* waiter = t->Find("waiterWalkPos");
  hasWaiterWalkPos = waiter != nullptr;
  waiterWalkPosArr = SetTransArr(waiter, waiterWalkPosArr);
  // Without a room on the parent, exits are not tallied and no queue head is called in.
  roomBase = t->parent() ? t->parent()->object()->GetComponent<RoomBase>() : nullptr;
  roomIndex = index;
  // One flag per seat, true while it is free.
  isCanComeIn.assign(sitPosArr.size(), true);
  SetCurMaxSitCount();
}

// Copies positions as they are now; a missing parent gives an empty list, not the old points.
RoomPathBase::Points RoomPathBase::SetPosArr(const engine::Transform* parent, const Points&) const {
  Points out;
  if (!parent) return out;
  for (size_t i = 0; i < parent->childCount(); ++i) out.push_back(parent->GetChild(i)->position());
  return out;
}

// Keeps the nodes themselves, so a seat's position is read when a walk is built.
RoomPathBase::Nodes RoomPathBase::SetTransArr(const engine::Transform* parent, const Nodes&) const {
  Nodes out;
  if (!parent) return out;
  for (size_t i = 0; i < parent->childCount(); ++i) out.emplace_back(parent->GetChild(i));
  return out;
}

void RoomPathBase::AdmitIn(AiBase_Move* ai) {
  // A shell despawned inside gives back his place and his seat.
  for (const ListedAi& e : StudyingList) {
    if (e.Get()) continue;
    --CurAiCount;
    if (e.seat >= 0 && static_cast<size_t>(e.seat) < isCanComeIn.size())
      isCanComeIn[static_cast<size_t>(e.seat)] = true;
  }
  // Pruned only after the loop, which still needs the seat numbers of the gone entries.
  PruneGone(StudyingList);
  if (!IsListed(StudyingList, ai)) StudyingList.push_back(ListedAi::Of(ai));
  ++CurAiCount;
  // -1 means no seat yet, so leaving now frees nobody's seat.
  ai->SetQueueIndex(-1);
}

void RoomPathBase::EnterDoor(AiBase_Move* ai) {
  if (!ai) return;
  AdmitIn(ai);
  // The walk may outlast this component; the callback then finds the reference empty and does
  // nothing.
  engine::Ref<RoomPathBase> self(this);
  WalkPoints(ai, EnterDoorPosArr, [self](AiBase_Move* a) {
    if (RoomPathBase* path = self.Resolve()) path->EnterDoorEvent(a);
  });
}

void RoomPathBase::EnterDoorEvent(AiBase_Move* ai) {
  // He is already counted, so equality still fits: with room for 3, the third passes and the
  // fourth is sent on.
  if (maxAiCount < CurAiCount) {
    engine::Log::Error("没有空位");
    SendOn(ai);
    return;
  }
  for (size_t i = 0; i < isCanComeIn.size(); ++i) {
    if (!isCanComeIn[i]) continue;
    // Taken before the walk starts, so the next arrival cannot pick the same seat.
    isCanComeIn[i] = false;
    // The entry keeps the seat too, so AdmitIn can free it if he despawns inside.
    for (ListedAi& e : StudyingList)
      if (e.Is(ai)) e.seat = static_cast<int>(i);
    GoToSit(static_cast<int>(i), ai);
    return;
  }
  engine::Log::Error("没找到空位");
  SendOn(ai);
}

void RoomPathBase::GoToSit(int sitIndex, AiBase_Move* aiLogic) {
  // StartExitDoor reads the seat back from queueIndex to free it.
  aiLogic->SetQueueIndex(sitIndex);
  engine::Ref<RoomPathBase> self(this);
  GoToSit(sitIndex, aiLogic, [self](AiBase_Move* a) {
    if (RoomPathBase* path = self.Resolve()) path->ArrivedTarget_Sit(a);
  });
}

void RoomPathBase::GoToSit(int sitIndex, AiBase_Move* aiLogic, std::function<void(AiBase_Move*)> action) {
  Points& walk = seatWalksIn_.Build();
  if (!EnterSitPosArr.empty()) {
    // Seats 0 to 2 use entry point 0, seats 3 to 5 point 1, later ones point 2, capped at the last
    // point there is: seat 4 with a single point uses point 0.
    const size_t band = sitIndex < 3 ? 0 : sitIndex < 6 ? 1 : 2;
    walk.push_back(EnterSitPosArr[std::min(band, EnterSitPosArr.size() - 1)]);
  }
  const bool seated = sitIndex >= 0 && static_cast<size_t>(sitIndex) < sitPosArr.size();
  if (seated)
    if (const engine::Transform* seat = sitPosArr[static_cast<size_t>(sitIndex)].Resolve())
      walk.push_back(seat->position());
  // Seat 4 is passed as 5, because 0 is kept for an index that names no seat.
  WalkPoints(aiLogic, seatWalksIn_.Shared(seated ? static_cast<size_t>(sitIndex) + 1 : 0), std::move(action));
}

std::vector<AiBase_Move*> RoomPathBase::GetAllCustomer() const {
  std::vector<AiBase_Move*> out;
  for (const ListedAi& e : StudyingList)
    if (AiBase_Move* a = e.Get()) out.push_back(a);
  return out;
}

void RoomPathBase::StartExitDoor(AiBase_Move* ai, std::function<void(AiBase_Move*)> onOut) {
  StartExitDoor(ai, ExitDoorPosArr, std::move(onOut));
}

void RoomPathBase::StartExitDoor(AiBase_Move* ai, std::shared_ptr<const Points> walk,
                                 std::function<void(AiBase_Move*)> onOut) {
  if (!ai) return;
  // Given back before the walk: an exit without points arrives at once, and
  // his next stop must see the place free.
  if (RemoveListed(StudyingList, ai)) {
    // Reached only while he is listed, so a repeated exit call walks him again but gives nothing
    // back twice.
    --CurAiCount;
    if (const RoomBase* room = roomBase.Resolve()) ServiceTally::Record(room->roomType, room->index);
    const int seat = ai->queueIndex;
    if (seat >= 0 && static_cast<size_t>(seat) < isCanComeIn.size()) isCanComeIn[static_cast<size_t>(seat)] = true;
    // True only when the room was exactly full: with a limit of 4, going from 4 to 3 calls the
    // next one in, going from 3 to 2 does not.
    if (maxAiCount == CurAiCount + 1)
      if (RoomBase* room = roomBase.Resolve()) room->Prepare_OutRoom();
  }
  WalkPoints(ai, walk, std::move(onOut));
}

// Gives back his place but records no service. Without a room the type is path, which QuqueIsFull
// answers with the walk to the door.
void RoomPathBase::SendOn(AiBase_Move* ai) {
  if (RemoveListed(StudyingList, ai)) --CurAiCount;
  const RoomBase* room = roomBase.Resolve();
  RoomMgrController::Ins()->SendOn(room ? room->roomType : RoomType::path, room ? room->index : roomIndex, ai);
}

void RoomPathBase::TakeSitDownTriples() {
  sitDownArr.clear();
  for (const auto& node : sitPosArr) {
    std::array<engine::Ref<engine::Transform>, 3> triple{};
    if (engine::Transform* s = node.Resolve())
      for (size_t k = 0; k < 3 && k < s->childCount(); ++k) triple[k] = s->GetChild(k);
    // Added even when the seat or some of its children are missing, so indexes match sitPosArr.
    sitDownArr.push_back(triple);
  }
}

ENGINE_COMPONENT_DEFINE(RoomPathBase, engine::Component, "Tovik")

}  // namespace Tovik
