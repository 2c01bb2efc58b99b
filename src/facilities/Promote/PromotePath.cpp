/*
 * Takes a customer through the inside of a promote room: to his seat, into the room's countdown
 * there, and out to the controller's exit event. GoToSit stores the arrival action under the seat
 * number and starts the walk; on arrival the walker's callback finds the path again through a Ref
 * and runs that action. Lanes use one walk, room 3 two walks with the door closing between them.
 * Init must run first, since it decides capacity and finds the points that the walks are made of.
 */
#include "facilities/Promote/PromotePath.hpp"

#include <memory>

#include "engine/math/Quat.hpp"
#include "engine/scene/Transform.hpp"
#include "facilities/Promote/Promote.hpp"
#include "facilities/Promote/PromoteLvMgr.hpp"
#include "mall/Actors/AiBase_Move.hpp"
#include "mall/Rooms/RoomMgrController.hpp"

namespace Tovik {

namespace {

// A missing node gives the fallback point, so a walk keeps its number of points.
engine::Vec3 At(const engine::Ref<engine::Transform>& t, const engine::Vec3& fallback) {
  const engine::Transform* n = t.Resolve();
  return n ? n->position() : fallback;
}

}  // namespace

void PromotePath::Init(int index) {
  RoomPathBase::Init(index);
  room = dynamic_cast<Promote*>(roomBase.Resolve());
  const Promote* r = room.Resolve();
  // A lane holds one customer and stops here; the second exit route stays unset, and ExitDoor
  // copes with that.
  if (!r || r->IsLane()) {
    maxAiCount = 1;
    return;
  }
  ExitDoorPosArr2 = std::make_shared<const Points>(SetPosArr(transform()->Find("ExitDoorPoints2"), {}));
  // Room 3 has as many places as its people level, or one without a save.
  maxAiCount = r->promoteSave ? r->promoteSave->peoplelv : 1;
  TakeSitDownTriples();
}

void PromotePath::UnlockSit() {
  const Promote* r = room.Resolve();
  if (r && r->promoteSave) maxAiCount = r->promoteSave->peoplelv;
}

void PromotePath::EnterDoor(AiBase_Move* ai) {
  if (!ai) return;
  AdmitIn(ai);
  EnterDoorEvent(ai);
}

// An invalid seat is ignored and its action is not run. A second call for the same seat replaces
// the stored action, so a seat may have one walker at a time.
void PromotePath::GoToSit(int sitIndex, AiBase_Move* ai, std::function<void(AiBase_Move*)> action) {
  if (!ai || sitIndex < 0 || static_cast<size_t>(sitIndex) >= sitPosArr.size()) return;
  const size_t s = static_cast<size_t>(sitIndex);
  if (seatActions_.size() <= s) seatActions_.resize(s + 1);
  seatActions_[s] = std::move(action);
  const engine::Ref<PromotePath> self(this);
  const Promote* r = room.Resolve();
  if (!r || r->IsLane()) {
    Points& walk = laneWalks_.Build();
    if (const engine::Transform* seat = sitPosArr[s].Resolve())
      for (size_t k : {2u, 1u, 0u})
        if (k < seat->childCount()) walk.push_back(seat->GetChild(k)->position());
    WalkPoints(ai, laneWalks_.Shared(s), [self, sitIndex](AiBase_Move* a) {
      a->SetSitIndex(sitIndex);
      if (PromotePath* path = self.Resolve()) path->RunSeatAction(sitIndex, a);
    });
    return;
  }
  if (engine::Transform* m = ai->m_modelTrans.Resolve()) m->SetLocalRotation(engine::Quat::Euler(0.0f, -45.0f, 0.0f));
  // Without a seat node he uses his own position, which then also stands in for missing sit-down
  // nodes.
  const engine::Vec3 seatAt = At(sitPosArr[s], ai->transform()->position());
  const auto& triple = s < sitDownArr.size() ? sitDownArr[s] : std::array<engine::Ref<engine::Transform>, 3>{};
  Points& approach = approachWalks_.Build();
  if (s < EnterSitPosArr.size()) approach.push_back(EnterSitPosArr[s]);
  approach.push_back(At(triple[2], seatAt));
  approach.push_back(At(triple[1], seatAt));
  // The last point is kept apart from the approach, because the doors have to close between the
  // two.
  lastLegs_.Build().push_back(At(triple[0], seatAt));
  if (seatLastLegs_.size() <= s) seatLastLegs_.resize(s + 1);
  seatLastLegs_[s] = lastLegs_.Shared(s);
  WalkPoints(ai, approachWalks_.Shared(s), [self, sitIndex](AiBase_Move* a) {
    PromotePath* path = self.Resolve();
    if (!path) return;
    // The booth's doors close behind him before he sits down.
    if (const Promote* p = path->room.Resolve())
      if (PromoteLvCol* view = p->LevelView()) view->SetDoors(sitIndex, false);
    // The index is valid here, as GoToSit made room for this seat before the first walk began.
    WalkPoints(a, path->seatLastLegs_[static_cast<size_t>(sitIndex)], [self, sitIndex](AiBase_Move* b) {
      b->SetSitIndex(sitIndex);
      if (PromotePath* at = self.Resolve()) at->RunSeatAction(sitIndex, b);
    });
  });
}

void PromotePath::RunSeatAction(int sitIndex, AiBase_Move* ai) {
  if (sitIndex < 0 || static_cast<size_t>(sitIndex) >= seatActions_.size()) return;
  // Copied before the call: the action may lead back to GoToSit, which can replace this slot or
  // resize the vector while the action is still running.
  const std::function<void(AiBase_Move*)> action = seatActions_[static_cast<size_t>(sitIndex)];
  if (action) action(ai);
}

void PromotePath::ArrivedTarget_Sit(AiBase_Move* ai) {
  if (Promote* r = room.Resolve()) r->BeginCd(ai);
}

void PromotePath::ExitDoor(AiBase_Move* ai) {
  if (!ai) return;
  const Promote* r = room.Resolve();
  std::shared_ptr<const Points> out = ExitDoorPosArr;
  if (r && !r->IsLane()) {
    Points& walk = exitWalks_.Build();
    const int seat = ai->queueIndex;
    const bool seated = seat >= 0 && static_cast<size_t>(seat) < ExitSitPosArr.size();
    if (seated) walk.push_back(ExitSitPosArr[static_cast<size_t>(seat)]);
    // A failed customer also takes the first route when there is no second one.
    const bool first = ai->promoteSucc || !ExitDoorPosArr2;
    const std::shared_ptr<const Points>& rest = first ? ExitDoorPosArr : ExitDoorPosArr2;
    if (rest) walk.insert(walk.end(), rest->begin(), rest->end());
    // Seat and route together form the key, so different walks do not share an entry: seat 2 on
    // the second route gives (2 + 1) * 2 + 1 = 7, and no seat on the first route gives 0.
    out = exitWalks_.Shared((seated ? static_cast<size_t>(seat) + 1 : 0) * 2 + (first ? 0 : 1));
  }
  StartExitDoor(ai, out, [](AiBase_Move* a) {
    a->SetRoomType(RoomType::Promote);
    RoomMgrController::Ins()->ExitDoorOverEvent(a, true);
  });
}

int PromotePath::ListIndex(const AiBase_Move* ai) const {
  for (size_t i = 0; i < StudyingList.size(); ++i)
    if (StudyingList[i].Is(ai)) return static_cast<int>(i);
  return -1;
}

bool PromotePath::ReplaceListed(const AiBase_Move* old, AiBase_Move* model) {
  const int k = ListIndex(old);
  if (k < 0 || !model) return false;
  // The seat number is carried over, so the model holds the same booth as the customer it
  // replaces.
  const int seat = StudyingList[static_cast<size_t>(k)].seat;
  StudyingList[static_cast<size_t>(k)] = ListedAi::Of(model);
  StudyingList[static_cast<size_t>(k)].seat = seat;
  return true;
}

ENGINE_COMPONENT_DEFINE(PromotePath, RoomPathBase, "Tovik")

}  // namespace Tovik
