/*
 * Sends customers to the studio's line and gives them a place in it. ToCheckPos picks a walk over
 * three check points, by distance from where the customer stands, and when the walk ends
 * JoinAtCheckPoint either appends him to the line or turns him away. Init has to run first,
 * because it fills the queue places and the third check point that the walk depends on.
 */
#include "facilities/PhotoStudio/PhotoStudioQueue.hpp"

#include <memory>

#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "mall/Actors/AiBase_Col.hpp"
#include "mall/Actors/AiBase_Move.hpp"
#include "mall/Rooms/ListedAi.hpp"
#include "mall/Rooms/RoadPathMgr.hpp"
#include "mall/Rooms/RoomBase.hpp"
#include "mall/Rooms/RoomMgrController.hpp"

namespace Tovik {

void PhotoStudioQueue::Init() {
  QueueLineBase::Init();
  engine::Transform* t = transform();
  lineCheck3Trans = t->Find("LineCheck3");
  // Cleared first so that a second Init does not append the same places again.
  QueuePosArray.clear();
  QueueTransArray.clear();
  for (size_t i = 0; i < static_cast<size_t>(kPlaces) && i < t->childCount(); ++i) {
    engine::Transform* place = t->GetChild(i);
    QueuePosArray.push_back(place->position());
    QueueTransArray.emplace_back(place);
  }
  QueueCount_max = kPlaces;
  m_idleDir = AiDir::Down;
}

std::vector<engine::Vec3> PhotoStudioQueue::CheckWalk(const engine::Vec3& at, const engine::Vec3& check,
                                                      const engine::Vec3& check2, const engine::Vec3& check3,
                                                      const std::vector<engine::Vec3>& detour) {
  std::vector<engine::Vec3> walk;
  CheckWalk(walk, at, check, check2, check3, detour);
  return walk;
}

// When "LineCheck" is strictly the farthest of the three, the walk leads to it through a nearer
// point; otherwise it is the nearest point alone. With distances 10, 8 and 5 to check, check2 and
// check3 it becomes check3, up to three detour nodes, then check. With 10, 5 and 8 it is check2,
// then check.
void PhotoStudioQueue::CheckWalk(std::vector<engine::Vec3>& walk, const engine::Vec3& at, const engine::Vec3& check,
                                 const engine::Vec3& check2, const engine::Vec3& check3,
                                 const std::vector<engine::Vec3>& detour) {
  walk.clear();
  const float dC = engine::Vec3::Distance(at, check);
  const float d2 = engine::Vec3::Distance(at, check2);
  const float d3 = engine::Vec3::Distance(at, check3);
  if (dC > d2 && dC > d3) {
    // "LineCheck" lies beyond the other two: he goes round to it.
    if (d2 > d3) {
      walk.push_back(check3);
      for (size_t i = 0; i < 3 && i < detour.size(); ++i) walk.push_back(detour[i]);
    } else {
      walk.push_back(check2);
    }
    walk.push_back(check);
    return;
  }
  const bool first = dC < d2;
  const float nearest = first ? dC : d2;
  // Ties go to the later point: check3 wins when it equals the nearer of the other two, and check2
  // wins over check. Distances 4, 6 and 4 give check3 alone.
  if (d3 <= nearest) {
    walk.push_back(check3);
    return;
  }
  walk.push_back(first ? check : check2);
}

void PhotoStudioQueue::ToCheckPos(AiBase_Move* ai) {
  if (!ai) return;
  // Without a second or third check point the three-way choice cannot be made, so the base line's
  // walk is used.
  const engine::Transform* check3 = lineCheck3Trans.Resolve();
  if (!hasLineCheck2 || !check3) {
    QueueLineBase::ToCheckPos(ai);
    return;
  }
  // Kept buffers (main thread): the walk is copied into the actor's own.
  static std::vector<engine::Vec3> detour;
  static std::vector<engine::Vec3> walk;
  detour.clear();
  for (const auto& n : RoadPathMgr::Ins()->classRoom5ToDoor2_Exit)
    if (const engine::Transform* t = n.Resolve()) detour.push_back(t->position());
  CheckWalk(walk, ai->transform()->position(), lineCheckPoint, lineCheck2Point, check3->position(), detour);
  // The walk ends later, so the callback holds a Ref and does nothing if the line is gone by then.
  const engine::Ref<PhotoStudioQueue> self(this);
  WalkPoints(ai, std::span<const engine::Vec3>(walk), [self](AiBase_Move* a) {
    if (PhotoStudioQueue* line = self.Resolve()) line->JoinAtCheckPoint(a);
  });
}

bool PhotoStudioQueue::JoinAtCheckPoint(AiBase_Move* ai) {
  if (!ai) return false;
  // The list is synced before vacancies are counted, so that the count and the Append below work
  // on the same state.
  SyncList();
  if (GetVacancyCount() <= 0) {
    const RoomBase* r = room.Resolve();
    const int roomId = r ? r->id : 1;
    RoomMgrController::Ins()->QuqueIsFull(RoomType::PhotoStudio, 0, ai);
    if (AiBase_Col* col = ai->GetAiBase_Col()) col->ShowBubble(BubbleType::QueueFull_Photoe, roomId);
    return false;
  }
  ToQueuePos(ai, Append(ai));
  return true;
}

ENGINE_COMPONENT_DEFINE(PhotoStudioQueue, QueueLineBase, "Tovik")

}  // namespace Tovik
