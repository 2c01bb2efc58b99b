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

engine::Vec3 At(const engine::Ref<engine::Transform>& t, const engine::Vec3& fallback) {
  const engine::Transform* n = t.Resolve();
  return n ? n->position() : fallback;
}

}  // namespace

void PromotePath::Init(int index) {
  RoomPathBase::Init(index);
  room = dynamic_cast<Promote*>(roomBase.Resolve());
  const Promote* r = room.Resolve();
  if (!r || r->IsLane()) {
    maxAiCount = 1;
    return;
  }
  ExitDoorPosArr2 = std::make_shared<const Points>(SetPosArr(transform()->Find("ExitDoorPoints2"), {}));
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

void PromotePath::GoToSit(int sitIndex, AiBase_Move* ai, std::function<void(AiBase_Move*)> action) {
  if (!ai || sitIndex < 0 || static_cast<size_t>(sitIndex) >= sitPosArr.size()) return;
  const size_t s = static_cast<size_t>(sitIndex);
  const Promote* r = room.Resolve();
  if (!r || r->IsLane()) {
    auto walk = std::make_shared<Points>();
    if (const engine::Transform* seat = sitPosArr[s].Resolve())
      for (size_t k : {2u, 1u, 0u})
        if (k < seat->childCount()) walk->push_back(seat->GetChild(k)->position());
    WalkPoints(ai, walk, [sitIndex, action](AiBase_Move* a) {
      a->SetSitIndex(sitIndex);
      if (action) action(a);
    });
    return;
  }
  if (engine::Transform* m = ai->m_modelTrans.Resolve()) m->SetLocalRotation(engine::Quat::Euler(0.0f, -45.0f, 0.0f));
  const engine::Vec3 seatAt = At(sitPosArr[s], ai->transform()->position());
  const auto& triple = s < sitDownArr.size() ? sitDownArr[s] : std::array<engine::Ref<engine::Transform>, 3>{};
  auto approach = std::make_shared<Points>();
  if (s < EnterSitPosArr.size()) approach->push_back(EnterSitPosArr[s]);
  approach->push_back(At(triple[2], seatAt));
  approach->push_back(At(triple[1], seatAt));
  auto last = std::make_shared<Points>(Points{At(triple[0], seatAt)});
  const engine::Ref<Promote> owner(room);
  WalkPoints(ai, approach, [sitIndex, action, last, owner](AiBase_Move* a) {
    // The booth's doors close behind him before he sits down.
    if (const Promote* p = owner.Resolve())
      if (PromoteLvCol* view = p->LevelView()) view->SetDoors(sitIndex, false);
    WalkPoints(a, last, [sitIndex, action](AiBase_Move* b) {
      b->SetSitIndex(sitIndex);
      if (action) action(b);
    });
  });
}

void PromotePath::ArrivedTarget_Sit(AiBase_Move* ai) {
  if (Promote* r = room.Resolve()) r->BeginCd(ai);
}

void PromotePath::ExitDoor(AiBase_Move* ai) {
  if (!ai) return;
  const Promote* r = room.Resolve();
  std::shared_ptr<const Points> out = ExitDoorPosArr;
  if (r && !r->IsLane()) {
    auto walk = std::make_shared<Points>();
    const int seat = ai->queueIndex;
    if (seat >= 0 && static_cast<size_t>(seat) < ExitSitPosArr.size())
      walk->push_back(ExitSitPosArr[static_cast<size_t>(seat)]);
    const std::shared_ptr<const Points>& rest = ai->promoteSucc || !ExitDoorPosArr2 ? ExitDoorPosArr : ExitDoorPosArr2;
    if (rest) walk->insert(walk->end(), rest->begin(), rest->end());
    out = walk;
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
  const int seat = StudyingList[static_cast<size_t>(k)].seat;
  StudyingList[static_cast<size_t>(k)] = ListedAi::Of(model);
  StudyingList[static_cast<size_t>(k)].seat = seat;
  return true;
}

ENGINE_COMPONENT_DEFINE(PromotePath, RoomPathBase, "Tovik")

}  // namespace Tovik
