/*
 * Walks an object through a list of points and reports the arrival to queued callbacks. Each move
 * on SimpleNavigate fills m_pointList and calls Begin, after which Update steps toward the current
 * point until the end index is reached, sets m_arrived and stops. SimpleMoveBase queues a
 * callback, starts the move on its navigator and polls IsArrived in Step. The two share no event,
 * only that flag, so it has to outlast Stop and be cleared by the next move.
 */
#include "mall/Actors/SimpleNavigate.hpp"

#include <cmath>
#include <exception>

#include "engine/base/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/math/Quat.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"

namespace Tovik {

namespace {

constexpr const char* kNoPoints = "请先设置路径点！";

}  // namespace

// Call it once m_pointList is filled, since the count and the end index come from its size.
// Clearing m_arrived keeps the callback of the new move waiting until this walk ends.
void SimpleNavigate::Begin(SimpleNavigateMoveModel model) {
  m_curIndex = 0;
  m_pointCount = static_cast<int>(m_pointList.size());
  m_endIndex = m_pointCount - 1;
  m_arrived = false;
  simpleNavigateMoveModel = model;
  m_startMove = true;
}

// Keeps the division finite: 5 units in a time of 0 become 5 / 0.01 = 500 units per second.
float SimpleNavigate::ByTimeDivisor(float time) { return engine::Mathf::Approximately(time, 0.0f) ? 0.01f : time; }

void SimpleNavigate::MoveToTarget(const engine::Vec3& point) {
  m_pointList.assign(1, point);
  Begin(SimpleNavigateMoveModel::MoveBySpeed);
}

void SimpleNavigate::MoveToTarget(const std::vector<engine::Vec3>& points) {
  // A caller may pass m_pointList itself, which must not be assigned from its own iterators.
  if (&points != &m_pointList) m_pointList.assign(points.begin(), points.end());
  Begin(SimpleNavigateMoveModel::MoveBySpeed);
}

void SimpleNavigate::MoveToTargetByTime(const engine::Vec3& point, float time) {
  m_pointList.assign(1, point);
  Begin(SimpleNavigateMoveModel::MoveByTime);
  // The speed is worked out once, from where the object stands now: 10 units in 5 seconds give 2
  // units per second.
  m_moveByTime_Speed = engine::Vec3::Distance(transform()->position(), point) / ByTimeDivisor(time);
}

void SimpleNavigate::MoveToTargetByTime(const std::vector<engine::Vec3>& points, float time) {
  if (&points != &m_pointList) m_pointList.assign(points.begin(), points.end());
  Begin(SimpleNavigateMoveModel::MoveByTime);
  m_moveByTime_Speed = GetTotalDistanc(m_pointList) / ByTimeDivisor(time);
}

// Moves only the end of the walk and keeps the list and the current index. If the new end lies
// before the current index, GetNextPoint starts again from point 0.
void SimpleNavigate::MoveToIndex(int index) {
  m_endIndex = index;
  m_startMove = true;
}

void SimpleNavigate::Pause() {
  m_isPause = true;
  m_startMove = false;
}

void SimpleNavigate::Resume() {
  // Without a pause before it, this does nothing, so a stopped walk is not set going by a stray
  // call.
  if (!m_isPause) return;
  m_startMove = true;
  m_isPause = false;
}

// Leaves m_arrived as it is, because Update sets it just before calling this and
// SimpleMoveBase::Step reads it later.
void SimpleNavigate::Stop() {
  m_startMove = false;
  m_pointList.clear();
  m_endIndex = 0;
  m_pointCount = 0;
  m_curIndex = 0;
}

void SimpleNavigate::InitParm() {
  m_startMove = false;
  m_curIndex = 0;
  m_arrived = false;
}

engine::Vec3 SimpleNavigate::GetTargetPoint() const {
  if (m_pointList.empty()) {
    engine::Log::Error(kNoPoints);
    // The zero vector looks the same as a real point at the origin; only the log entry tells them
    // apart.
    return engine::Vec3::zero;
  }
  return m_pointList.back();
}

engine::Vec3 SimpleNavigate::GetCurIndexPostion(int index) const {
  if (index < 0 || index >= static_cast<int>(m_pointList.size())) {
    engine::Log::Error("下标越界！");
    return engine::Vec3::zero;
  }
  return m_pointList[static_cast<size_t>(index)];
}

// Includes the leg from the object to the first point: standing at 0 with points at 3 and 7 on one
// axis, the total is 3 + 4 = 7.
float SimpleNavigate::GetTotalDistanc(const std::vector<engine::Vec3>& pointList) const {
  if (pointList.empty()) return 0.0f;
  float total = engine::Vec3::Distance(transform()->position(), pointList.front());
  for (size_t i = 1; i < pointList.size(); ++i) total += engine::Vec3::Distance(pointList[i - 1], pointList[i]);
  return total;
}

// Measures the straight line to the last point, not the path through those between. The time has
// to be above zero, as it is divided by directly.
void SimpleNavigate::ResetMoveByTimeSpeed(float time) {
  m_moveByTime_Speed = engine::Vec3::Distance(transform()->position(), GetTargetPoint()) / time;
}

engine::Vec3 SimpleNavigate::GetNextPoint() {
  if (m_pointList.empty()) {
    engine::Log::Error(kNoPoints);
    return engine::Vec3::zero;
  }
  // Reached when the end index lies beyond the list: the walk is switched off, and the last point
  // serves for the current frame.
  if (m_curIndex >= static_cast<int>(m_pointList.size())) {
    m_startMove = false;
    return m_pointList.back();
  }
  if (m_endIndex >= 0 && m_curIndex > m_endIndex) m_curIndex = 0;
  return m_pointList[static_cast<size_t>(m_curIndex)];
}

// Gives a direction of length 1 with no speed in it, based on the point chosen by the latest
// moving Update. Within 1e-5 of that point it gives zero instead of dividing by a tiny length.
engine::Vec3 SimpleNavigate::GetDesiredVelocity() {
  const engine::Vec3 d = m_nextPoint - transform()->position();
  const float length = d.magnitude();
  return length <= 1e-5f ? engine::Vec3::zero : d / length;
}

void SimpleNavigate::Update() {
  if (!m_startMove) return;
  m_nextPoint = GetNextPoint();
  engine::Transform* t = transform();
  const engine::Vec3 p0 = t->position();
  const float speed = simpleNavigateMoveModel == SimpleNavigateMoveModel::MoveBySpeed ? MoveSpeed : m_moveByTime_Speed;
  const float dt = engine::Time::deltaTime();
  const engine::Vec3 pos = engine::Vec3::MoveTowards(p0, m_nextPoint, speed * dt);
  t->SetPosition(pos);
  const engine::Vec3 d = m_nextPoint - pos;
  if (EnableRotation && d.sqrMagnitude() >= 1e-10f) {
    newRotatinForward = d;
    // d is not normalised, so a distant point pulls harder. With a blend of 0.01, a point 10 units
    // away adds 0.1 against the 0.99 left of the old forward.
    const engine::Vec3 forward = engine::Vec3::Lerp(t->forward(), d, engine::Mathf::Clamp01(dt * RotationSpeed));
    // Opposite vectors can cancel out in the blend, leaving no direction to look along.
    if (forward.sqrMagnitude() >= 1e-10f) t->SetRotation(engine::Quat::LookRotation(forward));
  }
  // Measured from where this frame began: a point counts one frame late.
  if (engine::Vec3::Distance(p0, m_nextPoint) >= StopDistanc) return;
  if (m_curIndex == m_endIndex) {
    m_arrived = true;
    Stop();
  } else {
    ++m_curIndex;
  }
}

void SimpleMoveBase::Init() {
  simpleNavigate = GetComponent<SimpleNavigate>();
  m_isInit = true;
}

// A move without an action adds no entry, so its arrival runs the oldest action still waiting, if
// there is one.
void SimpleMoveBase::EnqueueArrivedAction(Action action) {
  if (action) arrivedActionList.push_back(std::move(action));
  m_arrivedActionCount = static_cast<int>(arrivedActionList.size());
}

void SimpleMoveBase::DequeueArrivedAction() {
  if (arrivedActionList.empty()) {
    engine::Log::Error(object()->name + ": 移动逻辑出错-1");
    return;
  }
  // Taken out of the queue before it runs, so an action that starts another move can append to the
  // queue freely.
  const Action action = std::move(arrivedActionList.front());
  arrivedActionList.pop_front();
  try {
    action();
    // Counted again after the call, since the action may have queued more.
    m_arrivedActionCount = static_cast<int>(arrivedActionList.size());
  } catch (const std::exception& e) {
    engine::Log::Error(object()->name + ": 移动逻辑出错-2:" + e.what());
    // Holds back the actions still in the queue; the next EnqueueArrivedAction counts them in
    // again.
    m_arrivedActionCount = 0;
  }
}

void SimpleMoveBase::MoveToTarget(const engine::Vec3& point, Action action) {
  EnqueueArrivedAction(std::move(action));
  if (SimpleNavigate* nav = simpleNavigate.Resolve()) nav->MoveToTarget(point);
}

void SimpleMoveBase::MoveToTarget(const std::vector<engine::Vec3>& points, Action action) {
  EnqueueArrivedAction(std::move(action));
  if (SimpleNavigate* nav = simpleNavigate.Resolve()) nav->MoveToTarget(points);
}

void SimpleMoveBase::MoveToTargetByTime(const engine::Vec3& point, float time, Action action) {
  EnqueueArrivedAction(std::move(action));
  if (SimpleNavigate* nav = simpleNavigate.Resolve()) nav->MoveToTargetByTime(point, time);
}

void SimpleMoveBase::MoveToTargetByTime(const std::vector<engine::Vec3>& points, float time, Action action) {
  EnqueueArrivedAction(std::move(action));
  if (SimpleNavigate* nav = simpleNavigate.Resolve()) nav->MoveToTargetByTime(points, time);
}

void SimpleMoveBase::SetMoveSpeed(float speed) {
  if (SimpleNavigate* nav = simpleNavigate.Resolve()) nav->SetMoveSpeed(speed);
}
void SimpleMoveBase::Pause() {
  if (SimpleNavigate* nav = simpleNavigate.Resolve()) nav->Pause();
}
void SimpleMoveBase::Resume() {
  if (SimpleNavigate* nav = simpleNavigate.Resolve()) nav->Resume();
}
void SimpleMoveBase::Stop() {
  if (SimpleNavigate* nav = simpleNavigate.Resolve()) nav->Stop();
}

// m_arrived stays set after a walk, so waiting actions run on successive frames until one of them
// starts a new move and clears it.
void SimpleMoveBase::Step() {
  const SimpleNavigate* nav = simpleNavigate.Resolve();
  if (m_isInit && nav && nav->IsArrived() && m_arrivedActionCount > 0) DequeueArrivedAction();
}

ENGINE_COMPONENT_DEFINE(SimpleNavigate, engine::Component, "Tovik")
ENGINE_COMPONENT_DEFINE(SimpleMoveBase, engine::Component, "Tovik")

}  // namespace Tovik
