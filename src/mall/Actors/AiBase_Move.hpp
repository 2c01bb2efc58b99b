#pragma once

#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "engine/math/Vector.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"
#include "mall/Actors/AiEnums.hpp"
#include "mall/RoomType.hpp"

namespace engine {
class Animation;
class Object;
class Transform;
}  // namespace engine

namespace Tovik {

class AiBase_Col;
class CarAi;

// The walking person of the mall (customer, monster, worker, runway model):
// follows the waypoint list it is given and calls back at its last point,
// shows the direction model of its heading and carries the visit state the
// rooms read and write. It never decides where to go.
class AiBase_Move : public engine::Component {
 public:
  using ArrivedAction = std::function<void(AiBase_Move*)>;
  using PointList = std::vector<engine::Vec3>;

  AiBase_Move();

  // What a walking frame reads sits first, beside the component's own
  // fields: the state, the facing, the step's index and target, the list
  // and what the step keeps of it (below).
  AiState aiState = AiState::stop;  // written through SetAiState (the Update pass follows it)
  AiDir _aiDir = AiDir::None;
  int m_curIndex = 0;
  engine::Vec3 m_nextPoint;
  // The list walked: the caller's own (SetAiTarget with a shared list) or one
  // of the actor's two buffers, which outlive pool reuse. Set it through
  // SetAiTarget, which forgets the point the step keeps from it.
  std::shared_ptr<const PointList> targetLineList;

 private:
  // The step's kept target: m_nextPoint is point nextIndex_ of the list at
  // nextOf_, which had nextSize_ (at least one) points. A held list never
  // changes (shared ones are const, the own buffers are rewritten only by
  // SetAiTarget), so while the list and the index stand the step need not
  // load the list.
  const PointList* nextOf_ = nullptr;
  int nextIndex_ = 0;
  size_t nextSize_ = 0;

 public:
  engine::Ref<engine::Transform> uiPos;
  engine::Ref<CarAi> carAi;
  engine::Ref<engine::Transform> model2_room8;
  SourceType sourceType = SourceType::parking_down;
  bool superTourist = false;
  bool VisitedAllStores = false;
  int queueIndex = 0;
  int liveRoomIndex = 0;
  int roomIndex = 0;
  int classRoomIndex = 0;
  int sitIndex = 0;
  bool promoteSucc = false;
  RoomType inRoomType = RoomType::path;
  int m_RoleID = 1000;
  ArrivedAction arrivedAction;
  bool arrivedCheckPos = false;
  engine::Ref<engine::Object> dirUpObj, dirRightObj, dirDownObj, dirLeftObj;
  engine::Ref<engine::Animation> walkUpAnim, walkRightAnim, walkDownAnim, walkLeftAnim;
  engine::Ref<engine::Animation> curAni;
  engine::Ref<engine::Transform> m_modelTrans;
  float creatTime = 0.0f;
  bool isMonster = false;
  float addRevenue = 1.0f;
  engine::Ref<engine::Transform> cafe;
  std::shared_ptr<PointList> oneTarget;

  AiBase_Col* GetAiBase_Col() const;
  void SetAiBase_Col(AiBase_Col* col);

  // Units per second, read every frame: 7 in the opening tutorial steps,
  // else 3 raised by the walking-speed technology.
  virtual float MoveSpeed() const;
  virtual void Init(engine::Transform* model, CarAi* car);
  // The pool's deactivation: no old route survives reuse.
  virtual void OnDisable_Init();

  // Walks the caller's list itself, keeping m_curIndex.
  void SetAiTarget(std::shared_ptr<const PointList> points, ArrivedAction action);
  // The nodes' positions now, from index 0 (both argument orders).
  void SetAiTarget(std::span<const engine::Ref<engine::Transform>> nodes, ArrivedAction action);
  void SetAiTarget(ArrivedAction action, std::span<const engine::Ref<engine::Transform>> nodes);
  // A copy of the points, from index 0.
  void SetAiTarget(ArrivedAction action, std::span<const engine::Vec3> points);
  void SetAiTarget(const engine::Vec3& point, ArrivedAction action);
  void SetAiTarget(const engine::Transform* node, ArrivedAction action);

  engine::Vec3 GetNextTargetPos();
  void SetIsArrivedCheckPos(bool value) { arrivedCheckPos = value; }
  bool GetIsArrivedCheckPos() const { return arrivedCheckPos; }
  // One frame of walking.
  virtual void MoveToTarget();
  virtual void SetAiAnimator(AiState state);
  // Only a walker on the move has work in Update: one standing, sitting or
  // posing is out of the pass until a walk starts.
  void SetAiState(AiState state) {
    aiState = state;
    SetUpdateAsleep(state != AiState::move);
  }
  AiState GetAiState() const { return aiState; }
  void SetQueueIndex(int value) { queueIndex = value; }
  void SetSitIndex(int value) { sitIndex = value; }
  void SetRoomIndex(int value) { roomIndex = value; }
  void SetClassRoomIndex(int value) { classRoomIndex = value; }
  void SetRoomType(RoomType type) { inRoomType = type; }
  // Shows the model of dir (None keeps the model) and plays the walking clip;
  // never writes _aiDir.
  void SetAiDir(AiDir dir);
  // The facing of the direction of travel.
  void SetPlayerDir();
  virtual void SetBody(int part) {}
  // Takes over another actor's visit state (its eleven fields only).
  void MergeAiData(const AiBase_Move& other);
  virtual engine::Transform* GetAiHand() const { return nullptr; }

  void SetPlayDir(AiDir dir);
  engine::Vec3 GetDesiredVelocity() const;
  void VisitedAllStoresFaill() { VisitedAllStores = false; }
  void SetPromote(bool value) { promoteSucc = value; }
  void SetRoleID(int id) { m_RoleID = id; }

  // The facing of a direction: |x| > 0.7 |z| is sideways (+x Left), else Up
  // for z < 0 and Down otherwise.
  static AiDir FacingOf(const engine::Vec3& d);
  // FacingOf(d / |d|, or zero for |d| <= 1e-5) from d and its square, taking
  // the root and the quotients only where their roundings could decide it.
  static AiDir FacingAlong(const engine::Vec3& d, float square);
  // Whether a distance whose square this is falls short of the arrival
  // distance, decided as the root would be, without it.
  static bool WithinArrival(float square);

 protected:
  void Update() override;
  void OnDisable() override;
  // The visit state every Init resets.
  void ResetVisitState(CarAi* car);
  // The four direction models below the model and their clip players.
  void BindDirectionModels(engine::Transform* model, const char* up, const char* right, const char* down,
                           const char* left);
  void Walk(ArrivedAction action);

  // Whatever replaces or rewrites the walked list calls this first.
  void ForgetNextPoint() { nextOf_ = nullptr; }

  engine::Ref<AiBase_Col> aiBaseCol_;
  std::shared_ptr<PointList> copyList_;
};
ENGINE_COMPONENT_DECL(AiBase_Move)

// A second facing rule with other thresholds; nothing in the game calls it.
class GetPlayerDir {
 public:
  static AiDir SetPlayerDir(const engine::Vec3& v);
};

}  // namespace Tovik
