/*
 * Lets a worker stroll up and down a fixed path for as long as it exists. SetWalkPath copies the
 * node positions, puts the worker on a start point and begins a cycle: a random delay, a random
 * end point, a walk there one index at a time, then the next delay. m_curIndex is the worker's
 * place on the path, randEndInde the end of the current stroll and isToEnd its direction;
 * StartStroll has to set the last two before MoveToTarget can use them.
 */
#include "mall/Actors/WorkerBase_Col.hpp"

#include <memory>
#include <string>

#include "engine/base/Log.hpp"
#include "engine/base/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "playerdata/PlayerDataMgr.hpp"

namespace Tovik {

namespace {

constexpr float kArrive = 0.1f;

int CurChapter() {
  const SaveRef<PlayerData>& data = PlayerDataMgr::Ins()->data;
  return data ? data->curChapter : 1;
}

}  // namespace

// Picks the first path point by room: Room_2 starts at 5 in chapter 1 and at 2 in chapter 2, and
// an unlisted name gives 4.
int WorkerBase_Col::StartIndex(int chapter, const std::string& viewName) {
  if (chapter != 1 && chapter != 2) return 0;
  if (viewName == "Room_1") return 5;
  if (viewName == "Room_2") return chapter == 1 ? 5 : 2;
  if (viewName == "Room_6" || viewName == "Room_8") return 3;
  return 4;
}

void WorkerBase_Col::Init(engine::Transform* model, CarAi* /*car*/) {
  transform()->SetLocalPosition(engine::Vec3::zero);
  AiBase_Move::Init(model, nullptr);
}

void WorkerBase_Col::SetWalkPath(std::span<const engine::Ref<engine::Transform>> path) {
  auto points = std::make_shared<PointList>();
  for (const auto& node : path)
    if (const engine::Transform* t = node.Resolve()) points->push_back(t->position());
  ForgetNextPoint();
  targetLineList = points;
  if (!points->empty()) {
    // The view is two levels up, and its object name is the room name StartIndex compares; a
    // missing level gives an empty name.
    const engine::Transform* parent = transform()->parent();
    const engine::Transform* view = parent ? parent->parent() : nullptr;
    const int chapter = CurChapter();
    // Other chapters keep the current index instead of a start tied to the room.
    int start = (chapter == 1 || chapter == 2) ? StartIndex(chapter, view ? view->object()->name : "") : m_curIndex;
    if (start >= static_cast<int>(points->size())) {
      engine::Log::Warning("worker path of " + std::to_string(points->size()) + " points is shorter than its start " +
                           std::to_string(start));
      // A path of 4 points with start 5 begins at its last point, index 3.
      start = static_cast<int>(points->size()) - 1;
    }
    transform()->SetPosition((*points)[start]);
    // Sets m_curIndex to match the new position, without which the first stroll would count from
    // an old index.
    CheckCurPosIndex();
  }
  PauseThenWalk();
}

void WorkerBase_Col::PauseThenWalk() {
  // The worker may be gone when the delay ends, so the callback resolves a reference instead of
  // using this.
  engine::Ref<WorkerBase_Col> self(this);
  CallLater(engine::Random::Range(5.0f, 15.0f), [self] {
    if (WorkerBase_Col* w = self.Resolve()) w->RandWalk();
  });
}

void WorkerBase_Col::CheckCurPosIndex() {
  if (!targetLineList) return;
  float best = 1000.0f;
  const engine::Vec3 here = transform()->position();
  for (size_t i = 0; i < targetLineList->size(); ++i) {
    const float d = engine::Vec3::Distance(here, (*targetLineList)[i]);
    // The strict comparison keeps the first of several equally near points. If none is nearer than
    // 1000, m_curIndex stays unchanged.
    if (d < best) {
      best = d;
      m_curIndex = static_cast<int>(i);
    }
  }
}

void WorkerBase_Col::RandWalk() {
  const int n = targetLineList ? static_cast<int>(targetLineList->size()) : 0;
  StartStroll(engine::Random::Range(0, n));
}

void WorkerBase_Col::StartStroll(int drawn) {
  const int n = targetLineList ? static_cast<int>(targetLineList->size()) : 0;
  // Drawing the point the worker stands on sends it to the last one: on 6 points, at 2 with 2
  // drawn, the end is 5. At 5 with 5 drawn the end is 5 as well, and the stroll is over at once.
  randEndInde = drawn == m_curIndex ? n - 1 : drawn;
  SetAiState(AiState::move);
  isToEnd = m_curIndex < randEndInde;
  SetAiAnimator(AiState::move);
}

void WorkerBase_Col::MoveToTarget() {
  // This copy keeps the points alive through the call, even if the arrival callback sets another
  // path.
  const std::shared_ptr<const PointList> list = targetLineList;
  if (!list || m_curIndex < 0 || m_curIndex >= static_cast<int>(list->size())) return;
  const engine::Vec3 target = (*list)[m_curIndex];
  m_nextPoint = target;
  engine::Transform* t = transform();
  const engine::Vec3 pos = engine::Vec3::MoveTowards(t->position(), target, MoveSpeed() * engine::Time::deltaTime());
  t->SetPosition(pos);
  SetPlayerDir();
  if (engine::Vec3::Distance(pos, target) >= kArrive) return;
  if (m_curIndex == randEndInde) {
    SetAiState(AiState::stop);
    if (arrivedAction) {
      // Copied first, since the callback may replace arrivedAction while it runs.
      const ArrivedAction action = arrivedAction;
      action(this);
    }
    SetAiDir(AiDir::Down);
    // Reads aiState again, so a state set by the callback is the one animated.
    SetAiAnimator(aiState);
    PauseThenWalk();
    return;
  }
  // Moves one index at a time, so the worker passes through the points between and does not cut
  // across.
  m_curIndex += isToEnd ? 1 : -1;
}

ENGINE_COMPONENT_DEFINE(WorkerBase_Col, AiBase_Move, "Tovik")

}  // namespace Tovik
