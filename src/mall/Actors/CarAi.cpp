/*
 * Moves a car node by node along a list and runs a callback once the last node is reached. The
 * SetAiTarget overloads choose the direction and the first node and hand over to Drive, which
 * stores the list; Update then moves and turns the car each frame, and ArrivesAtDestination
 * advances m_curIndex or ends the drive. A null m_nextPoint is the idle state. The car also spawns
 * a speech bubble on first use and keeps it for later ones.
 */
#include "mall/Actors/CarAi.hpp"

#include "engine/base/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/math/Quat.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/Pool/PoolMgr.hpp"
#include "mall/Actors/AiBase_Col.hpp"
#include "mall/Actors/AiBubble.hpp"
#include "mall/Scene/WordUIMgr.hpp"
#include "playerdata/SaveRecords.hpp"

namespace Tovik {

namespace {

constexpr float kArriveDistance = 0.1f;
constexpr float kTurnRate = 5.0f;

}  // namespace

void CarAi::Drive(std::span<const engine::Ref<engine::Transform>> targetList, ArrivedAction action, int startIndex) {
  // The span may view targetLineList itself, and a vector must not be assigned from its own
  // elements, so the copy is skipped then.
  if (targetList.data() != targetLineList.data()) targetLineList.assign(targetList.begin(), targetList.end());
  arrivedAction = std::move(action);
  const int count = static_cast<int>(targetLineList.size());
  // A list shorter than the start asks for is driven to its last node.
  m_curIndex = startIndex < count ? startIndex : count - 1;
  // An empty list gives index -1 and so no next point: Update stays idle and does not run the
  // callback.
  m_nextPoint = m_curIndex >= 0 ? targetLineList[static_cast<size_t>(m_curIndex)] : nullptr;
  if (m_curIndex < 0) m_curIndex = 0;
}

void CarAi::SetAiTarget(std::span<const engine::Ref<engine::Transform>> targetList, ArrivedAction action) {
  direction = 1;
  Drive(targetList, std::move(action), 1);
}

void CarAi::SetAiTarget(ArrivedAction action, std::span<const engine::Ref<engine::Transform>> targetList) {
  direction = 1;
  int start = 0;
  // A list of one node starts at node 0 even when the car stands on it, so that there is still a
  // node to arrive at and the callback runs.
  if (targetList.size() > 1)
    if (const engine::Transform* first = targetList[0].Resolve();
        first && engine::Vec3::Distance(transform()->position(), first->position()) < kArriveDistance)
      start = 1;
  Drive(targetList, std::move(action), start);
}

void CarAi::SetAiTarget(ArrivedAction action, int, std::span<const engine::Ref<engine::Transform>> targetList) {
  SetAiTarget(std::move(action), targetList);
  // Set after the call, because the forward overload resets direction to 1.
  direction = -1;
}

void CarAi::Update() {
  // Tested before resolving, so that an idle car is not taken for one whose node was destroyed.
  if (m_nextPoint.IsNull()) return;
  const engine::Transform* node = m_nextPoint.Resolve();
  // A node destroyed under a driving car counts as reached, so the car never stands for good.
  if (!node) {
    ArrivesAtDestination();
    return;
  }
  engine::Transform* t = transform();
  const float dt = engine::Time::deltaTime();
  const engine::Vec3 target = node->position();
  const engine::Vec3 pos = engine::Vec3::MoveTowards(t->position(), target, MoveSpeed * dt);
  t->SetPosition(pos);
  const engine::Vec3 d = target - pos;
  if (d.sqrMagnitude() >= 1e-10f) {
    engine::Quat q = engine::Quat::LookRotation(d, engine::Vec3::up);
    if (!(q == engine::Quat::identity)) {
      // Half a turn about the up axis points the car's back at the node while it reverses.
      if (direction < 0) q = q * engine::Quat::AngleAxis(180.0f, engine::Vec3::up);
      // Covers a share of the remaining angle: a frame of 0.02 s turns the car by a tenth of it.
      t->SetRotation(engine::Quat::Slerp(t->rotation(), q, kTurnRate * dt));
    }
  }
  if (engine::Vec3::Distance(pos, target) < kArriveDistance) ArrivesAtDestination();
}

void CarAi::ArrivesAtDestination() {
  ++m_curIndex;
  if (m_curIndex < static_cast<int>(targetLineList.size())) {
    m_nextPoint = targetLineList[static_cast<size_t>(m_curIndex)];
    return;
  }
  m_nextPoint = nullptr;
  // The callback may give this car a new target, which replaces arrivedAction, so a copy is run.
  // m_nextPoint is cleared beforehand for the same reason: done afterwards, it would wipe the new
  // target.
  const ArrivedAction action = arrivedAction;
  if (action) action(this);
}

bool CarAi::ShowBubble(BubbleType bubbleType) {
  if (!PassBubbleCooldown(bubbleType, 0)) return false;
  AiBubble* bubble = aiBubble.Resolve();
  // A bubble that speaks is not talked over.
  if (!DialogueDisplayOn() || (bubble && bubble->bubbleShow)) return false;
  if (!bubble) {
    engine::Transform* spawned = PoolMgr::Ins()->Spawn("Bubble_car", WordUIMgr::Ins()->transform());
    bubble = spawned ? spawned->GetComponent<AiBubble>() : nullptr;
    if (!bubble) return false;
    aiBubble = bubble;
    spawned->SetLocalRotation(engine::Quat::identity);
    bubble->SetPos(transform());
  }
  const int content = engine::Random::Range(1, 4);
  const int role = engine::Random::Range(1001, 1004);
  const EvaluationSave review(static_cast<int32_t>(bubbleType), content, role, 0);
  return bubble->ShowBubble(bubbleType, review, 0, nullptr);
}

void CarAi::OnInit(int _id) {
  isWait = false;
  bubbleShow = false;
  id = _id;
  sitIndex = -1;
  // Overwrites whatever speed the car had, the default of 5 included.
  MoveSpeed = 7.0f;
}

ENGINE_COMPONENT_DEFINE(CarAi, engine::Component, "Tovik")

}  // namespace Tovik
