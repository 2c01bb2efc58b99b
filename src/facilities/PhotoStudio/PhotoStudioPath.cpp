/*
 * Leads customers between the studio's door and its seats and limits how many seats are in use.
 * GoToSit walks a customer to his seat, ArrivedTarget_Sit starts the photo in the room, and
 * ExitDoor, called when the photo ends, walks him out and reports to RoomMgrController. The seat
 * limit follows the save held by the room, capped by the seat nodes in the scene.
 */
#include "facilities/PhotoStudio/PhotoStudioPath.hpp"

#include <algorithm>
#include <memory>

#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "facilities/PhotoStudio/PhotoStudio.hpp"
#include "mall/Actors/AiBase_Move.hpp"
#include "mall/Rooms/RoomMgrController.hpp"

namespace Tovik {

namespace {

// A node that no longer resolves is left out, so the walk simply has one point fewer.
void PushNode(RoomPathBase::Points& walk, const engine::Ref<engine::Transform>& node) {
  if (const engine::Transform* t = node.Resolve()) walk.push_back(t->position());
}

}  // namespace

// Looks on the parent object until a room is found, then reuses the reference.
PhotoStudio* PhotoStudioPath::Room() {
  if (!room.Resolve()) {
    const engine::Transform* parent = transform()->parent();
    room = parent ? parent->object()->GetComponent<PhotoStudio>() : nullptr;
  }
  return room.Resolve();
}

int PhotoStudioPath::SeatCap() const { return static_cast<int>(sitPosArr.size()); }

void PhotoStudioPath::Init(int index) {
  RoomPathBase::Init(index);
  Room();
  workerPos = transform()->Find("WorkerPos");
  TakeSitDownTriples();
}

void PhotoStudioPath::SetCurMaxSitCount() {
  const PhotoStudio* r = Room();
  if (!r || !r->rommSave) return;
  // Seats beyond the scene's seat nodes cannot be walked to.
  maxAiCount = std::clamp(r->rommSave->CurSitCount, 0, SeatCap());
}

// Adds at most one seat a call, as the level view calls it once for each marker it turns on; at
// the limit nothing changes.
void PhotoStudioPath::UnlockSit() {
  const PhotoStudio* r = Room();
  if (!r || !r->rommSave) return;
  if (maxAiCount < std::min(r->rommSave->CurSitCount, SeatCap())) ++maxAiCount;
}

void PhotoStudioPath::GoToSit(int seat, AiBase_Move* ai, std::function<void(AiBase_Move*)> action) {
  if (!ai) return;
  ai->SetSitIndex(seat);
  if (seat < 0 || static_cast<size_t>(seat) >= sitDownArr.size()) {
    // No walk to such a seat: turned away, and the seat is given back.
    if (seat >= 0 && static_cast<size_t>(seat) < isCanComeIn.size()) isCanComeIn[static_cast<size_t>(seat)] = true;
    SendOn(ai);
    return;
  }
  const auto& sitDown = sitDownArr[static_cast<size_t>(seat)];
  Points& walk = seatWalksIn_.Build();
  if (static_cast<size_t>(seat) < EnterSitPosArr.size()) walk.push_back(EnterSitPosArr[static_cast<size_t>(seat)]);
  // The triple is walked backwards, so the customer ends at element 0.
  PushNode(walk, sitDown[2]);
  PushNode(walk, sitDown[1]);
  PushNode(walk, sitDown[0]);
  WalkPoints(ai, seatWalksIn_.Shared(static_cast<size_t>(seat)), std::move(action));
}

void PhotoStudioPath::ArrivedTarget_Sit(AiBase_Move* ai) {
  if (PhotoStudio* r = Room()) r->BeginCd(ai);
}

void PhotoStudioPath::ExitDoor(AiBase_Move* ai, bool) {
  if (!ai) return;
  const int seat = ai->queueIndex;
  Points& walk = exitWalks_.Build();
  const bool seated = seat >= 0 && static_cast<size_t>(seat) < ExitSitPosArr.size();
  if (seated) walk.push_back(ExitSitPosArr[static_cast<size_t>(seat)]);
  if (ExitDoorPosArr) walk.insert(walk.end(), ExitDoorPosArr->begin(), ExitDoorPosArr->end());
  // Slot 0 is for a walk without a seat point, so seat 0 uses slot 1 and seat 3 slot 4; the two
  // kinds never share a slot.
  StartExitDoor(ai, exitWalks_.Shared(seated ? static_cast<size_t>(seat) + 1 : 0), [](AiBase_Move* a) {
    a->SetRoomType(RoomType::PhotoStudio);
    RoomMgrController::Ins()->ExitDoorOverEvent(a, true);
  });
}

ENGINE_COMPONENT_DEFINE(PhotoStudioPath, RoomPathBase, "Tovik")

}  // namespace Tovik
