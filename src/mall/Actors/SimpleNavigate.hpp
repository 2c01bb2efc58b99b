/*
 * Declares a point-to-point walker and, on top of it, a mover that ties callbacks to arrivals.
 * SimpleNavigate owns the points, the progress and the arrived flag; SimpleMoveBase holds a
 * reference to it, found by Init on the same object, and forwards its calls there. Moves made
 * before Init only queue their callbacks, as there is no navigator to start yet.
 */
#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "engine/math/Vector.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"

namespace Tovik {

// Selects the speed Update uses: MoveSpeed itself, or m_moveByTime_Speed worked out when the move
// began.
enum class SimpleNavigateMoveModel : int32_t { MoveBySpeed = 0, MoveByTime = 1 };
ENGINE_ENUM(SimpleNavigateMoveModel, {"MoveBySpeed", SimpleNavigateMoveModel::MoveBySpeed},
            {"MoveByTime", SimpleNavigateMoveModel::MoveByTime})

// A self-contained mover for scripted walks: through a list of points at a
// speed, or so that the whole list takes a given time, optionally turning
// toward the point ahead.
class SimpleNavigate : public engine::Component {
 public:
  float MoveSpeed = 1.0f;
  bool EnableRotation = true;
  // Share of the turn blended in per second, clamped to a full turn per frame.
  float RotationSpeed = 0.5f;
  // A point counts as reached below this distance, so the object may stop short of it by up to
  // that much.
  float StopDistanc = 0.1f;
  // World positions, in walking order.
  std::vector<engine::Vec3> m_pointList;
  int m_pointCount = 0;
  int m_curIndex = 0;
  // Index of the last point to walk to, itself included; -1 until a move sets it.
  int m_endIndex = -1;
  bool m_startMove = false;
  SimpleNavigateMoveModel simpleNavigateMoveModel = SimpleNavigateMoveModel::MoveBySpeed;
  // Refreshed by Update only while moving, so it is out of date between walks.
  engine::Vec3 m_nextPoint;
  engine::Vec3 newRotatinForward;
  float m_moveByTime_Speed = 0.0f;
  // Stays true after the walk until the next move or InitParm clears it.
  bool m_arrived = false;
  bool m_isPause = false;

  void MoveToTarget(const engine::Vec3& point);
  void MoveToTarget(const std::vector<engine::Vec3>& points);
  void MoveToTargetByTime(const engine::Vec3& point, float time);
  void MoveToTargetByTime(const std::vector<engine::Vec3>& points, float time);
  void MoveToIndex(int index);
  // Only lifts the stop flag: the points, the indices and m_arrived stay as they are.
  void StartMove() { m_startMove = true; }
  void Pause();
  void Resume();
  void Stop();
  // Rewinds to point 0 without dropping the list, unlike Stop.
  void InitParm();
  // Marks an arrival by hand, which lets SimpleMoveBase::Step run a queued callback while the walk
  // itself goes on.
  void Arrived() { m_arrived = true; }
  bool IsArrived() const { return m_arrived; }
  void SetMoveSpeed(float speed) { MoveSpeed = speed; }
  void SetEnableRotate(bool enableRotation) { EnableRotation = enableRotation; }
  engine::Vec3 GetTargetPoint() const;
  engine::Vec3 GetCurIndexPostion(int index) const;
  float GetTotalDistanc(const std::vector<engine::Vec3>& pointList) const;
  void ResetMoveByTimeSpeed(float time);
  engine::Vec3 GetDesiredVelocity();

  // Only the settings are listed as fields; the points and the progress are runtime state.
  FIELDS(SimpleNavigate, field("MoveSpeed", &SimpleNavigate::MoveSpeed),
         field("EnableRotation", &SimpleNavigate::EnableRotation),
         field("RotationSpeed", &SimpleNavigate::RotationSpeed), field("StopDistanc", &SimpleNavigate::StopDistanc),
         field("simpleNavigateMoveModel", &SimpleNavigate::simpleNavigateMoveModel))

 protected:
  void Update() override;

 private:
  engine::Vec3 GetNextPoint();
  void Begin(SimpleNavigateMoveModel model);
  static float ByTimeDivisor(float time);
};
ENGINE_COMPONENT_DECL(SimpleNavigate)

// A mover with a queue of arrival callbacks: each move queues its callback,
// and each arrival runs the oldest, one per frame.
class SimpleMoveBase : public engine::Component {
 public:
  using Action = std::function<void()>;

  engine::Ref<SimpleNavigate> simpleNavigate;
  // Follows the queue's size, except that a callback that throws sets it to 0 while entries may
  // remain.
  int m_arrivedActionCount = 0;
  std::deque<Action> arrivedActionList;
  bool m_isInit = false;

  virtual void Init();
  virtual void MoveToTarget(const engine::Vec3& point, Action action);
  virtual void MoveToTarget(const std::vector<engine::Vec3>& points, Action action);
  virtual void MoveToTargetByTime(const engine::Vec3& point, float time, Action action);
  virtual void MoveToTargetByTime(const std::vector<engine::Vec3>& points, float time, Action action);
  virtual void SetMoveSpeed(float speed);
  virtual void Pause();
  virtual void Resume();
  virtual void Stop();
  // The per-frame step: one queued callback per frame while arrived.
  virtual void Step();
  void EnqueueArrivedAction(Action action);
  void DequeueArrivedAction();

 protected:
  // Subclasses extend the frame by overriding Step and have to call the base version, or no
  // callback runs.
  void Update() override { Step(); }
};
ENGINE_COMPONENT_DECL(SimpleMoveBase)

}  // namespace Tovik
