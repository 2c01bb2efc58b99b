#include "mall/Actors/AiBase_Move.hpp"

#include <cmath>
#include <optional>

#include "engine/core/Time.hpp"
#include "engine/media/Animation.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/scene/World.hpp"
#include "mall/Actors/AiBase_Col.hpp"
#include "mall/Actors/CarAi.hpp"
#include "playerdata/PlayerDataMgr.hpp"

namespace Tovik {

namespace {

constexpr float kArriveDistance = 0.1f;
constexpr float kTutorialSpeed = 7.0f;
constexpr float kBaseSpeed = 3.0f;

// A float square root is correctly rounded and never falls as its argument
// grows, so a root's test against a bound is the argument's test against the
// least (or greatest) square that passes it: the same answer without the root.
float LeastSquareWithRootAtLeast(float bound) {
  float s = bound * bound;
  while (s > 0.0f && std::sqrt(std::nextafter(s, 0.0f)) >= bound) s = std::nextafter(s, 0.0f);
  while (std::sqrt(s) < bound) s = std::nextafter(s, INFINITY);
  return s;
}
float GreatestSquareWithRootAtMost(float bound) {
  float s = bound * bound;
  while (std::sqrt(std::nextafter(s, INFINITY)) <= bound) s = std::nextafter(s, INFINITY);
  while (s > 0.0f && std::sqrt(s) > bound) s = std::nextafter(s, 0.0f);
  return s;
}
const float kArriveSquare = LeastSquareWithRootAtLeast(kArriveDistance);  // sqrt(s) >= 0.1 iff s >= this
const float kStillSquare = GreatestSquareWithRootAtMost(1e-5f);           // sqrt(s) <= 1e-5 iff s <= this

// Where the quotients' roundings cannot decide FacingOf(d / |d|): both sides
// of its comparison scaled by one length keep their order when they stand
// this far apart, and a quotient of a coordinate this far above zero keeps
// its sign. None on a close call, a tiny or huge coordinate, or NaN.
inline std::optional<AiDir> ClearFacing(const engine::Vec3& d, float square) {
  constexpr float kApart = 1.0001f;
  constexpr float kTiny = 1e-20f;
  if (!(square > kStillSquare && square < 1e20f)) return std::nullopt;
  const float ax = std::fabs(d.x);
  const float az = std::fabs(d.z);
  if ((ax != 0.0f && ax < kTiny) || (az != 0.0f && az < kTiny)) return std::nullopt;
  const float side = 0.7f * az;
  if (ax > side * kApart) return d.x > 0.0f ? AiDir::Left : AiDir::Right;
  if (ax * kApart < side) return d.z < 0.0f ? AiDir::Up : AiDir::Down;
  return std::nullopt;
}

// FacingOf(d / |d|, or zero within 1e-5) with the root and the quotients.
AiDir ExactFacing(const engine::Vec3& d, float square) {
  const float length = std::sqrt(square);
  return AiBase_Move::FacingOf(length <= 1e-5f ? engine::Vec3::zero : d / length);
}

// The unit direction from at to target, zero within 1e-5.
inline engine::Vec3 DesiredVelocity(const engine::Vec3& target, const engine::Vec3& at) {
  const engine::Vec3 d = target - at;
  const float length = d.magnitude();
  if (length <= 1e-5f) return engine::Vec3::zero;
  return d / length;
}

constexpr size_t kOwnWalkReserved = 16;

}  // namespace

AiBase_Move::AiBase_Move() : oneTarget(std::make_shared<PointList>(1)), copyList_(std::make_shared<PointList>()) {
  // The rooms' own walks are a few points (five at most in the full mall's
  // hour): the buffer holds them from the start, so a walk in a long game
  // allocates nothing when a pooled shell first meets its longest one.
  copyList_->reserve(kOwnWalkReserved);
  SetUpdateAsleep(aiState != AiState::move);
}

AiBase_Col* AiBase_Move::GetAiBase_Col() const { return aiBaseCol_.Resolve(); }
void AiBase_Move::SetAiBase_Col(AiBase_Col* col) { aiBaseCol_ = col; }

namespace {

// Read once a frame for every walker: the tutorial step and the bonus only
// change between frames, and the look-ups would cost more than the walk.
struct SpeedCache {
  uint64_t world = 0;
  uint64_t frame = 0;
  float speed = 0.0f;
};
SpeedCache speedCache;

// The frame's first reader fills the cache; out of line, so that the other
// readers' path saves no registers.
[[gnu::noinline, gnu::cold]] float FillSpeedCache() {
  const engine::World& world = engine::World::Require();
  PlayerDataMgr* data = PlayerDataMgr::Ins();
  const GuideStep step = data->GetCurGuideRate();
  const float speed = step == GuideStep::FirstSigninGame || step == GuideStep::FirstSigninGame_2
                          ? kTutorialSpeed
                          : kBaseSpeed * (1.0f + 0.01f * data->GetSkillBonusCount(TechType::skill2));
  speedCache = {world.serial(), world.frame(), speed};
  return speed;
}

}  // namespace

float AiBase_Move::MoveSpeed() const {
  // The world is read without Require's call (it throws only when none runs).
  const engine::World* world = engine::World::Current();
  if (world && speedCache.frame == world->frame() && speedCache.world == world->serial()) [[likely]]
    return speedCache.speed;
  return FillSpeedCache();
}

void AiBase_Move::ResetVisitState(CarAi* car) {
  carAi = car;
  classRoomIndex = 0;
  promoteSucc = false;
  isMonster = false;
  liveRoomIndex = -1;
  sourceType = SourceType::walk;
  superTourist = false;
  VisitedAllStores = true;
}

void AiBase_Move::BindDirectionModels(engine::Transform* model, const char* up, const char* right, const char* down,
                                      const char* left) {
  auto bind = [&](const char* path, engine::Ref<engine::Object>& obj, engine::Ref<engine::Animation>& anim) {
    engine::Transform* t = model ? model->Find(path) : nullptr;
    obj = t ? t->object() : nullptr;
    anim = t ? t->GetComponent<engine::Animation>() : nullptr;
  };
  bind(up, dirUpObj, walkUpAnim);
  bind(right, dirRightObj, walkRightAnim);
  bind(down, dirDownObj, walkDownAnim);
  bind(left, dirLeftObj, walkLeftAnim);
  curAni = walkUpAnim;
}

void AiBase_Move::Init(engine::Transform* model, CarAi* car) {
  ResetVisitState(car);
  m_curIndex = 0;
  arrivedCheckPos = true;
  m_modelTrans = model;
  engine::Transform* shell = transform();
  uiPos = shell->childCount() > 0 ? shell->GetChild(0) : nullptr;
  aiBaseCol_ = GetComponent<AiBase_Col>();
  if (AiBase_Col* col = aiBaseCol_.Resolve()) col->Init();
  BindDirectionModels(model, "UpAndRight/back", "UpAndRight/front", "DownAndLeft/front", "DownAndLeft/back");
}

void AiBase_Move::OnDisable_Init() {
  arrivedAction = nullptr;
  ForgetNextPoint();
  targetLineList.reset();
  m_curIndex = 0;
}

void AiBase_Move::OnDisable() { OnDisable_Init(); }

void AiBase_Move::Walk(ArrivedAction action) {
  SetAiState(AiState::move);
  arrivedAction = std::move(action);
  SetAiAnimator(AiState::move);
}

void AiBase_Move::SetAiTarget(std::shared_ptr<const PointList> points, ArrivedAction action) {
  ForgetNextPoint();
  targetLineList = std::move(points);
  Walk(std::move(action));
}

void AiBase_Move::SetAiTarget(std::span<const engine::Ref<engine::Transform>> nodes, ArrivedAction action) {
  // The buffer is the actor's own; once it has grown no walk allocates.
  ForgetNextPoint();
  copyList_->clear();
  for (const engine::Ref<engine::Transform>& node : nodes)
    if (const engine::Transform* t = node.Resolve()) copyList_->push_back(t->position());
  targetLineList = copyList_;
  m_curIndex = 0;
  Walk(std::move(action));
}

void AiBase_Move::SetAiTarget(ArrivedAction action, std::span<const engine::Ref<engine::Transform>> nodes) {
  SetAiTarget(nodes, std::move(action));
}

void AiBase_Move::SetAiTarget(ArrivedAction action, std::span<const engine::Vec3> points) {
  ForgetNextPoint();
  if (points.data() != copyList_->data()) copyList_->assign(points.begin(), points.end());
  targetLineList = copyList_;
  m_curIndex = 0;
  Walk(std::move(action));
}

void AiBase_Move::SetAiTarget(const engine::Vec3& point, ArrivedAction action) {
  ForgetNextPoint();
  (*oneTarget)[0] = point;
  targetLineList = oneTarget;
  m_curIndex = 0;
  Walk(std::move(action));
}

void AiBase_Move::SetAiTarget(const engine::Transform* node, ArrivedAction action) {
  SetAiTarget(node ? node->position() : transform()->position(), std::move(action));
}

engine::Vec3 AiBase_Move::GetNextTargetPos() {
  const PointList& list = *targetLineList;
  if (m_curIndex >= static_cast<int>(list.size())) m_curIndex = static_cast<int>(list.size()) - 1;
  if (m_curIndex < 0) m_curIndex = 0;
  return list[static_cast<size_t>(m_curIndex)];
}

void AiBase_Move::Update() {
  if (aiState != AiState::move || !targetLineList) return;
  // A list the step keeps a point of is not empty (and never changes), so it
  // is loaded only when the step moved on from what it keeps.
  const PointList* list = targetLineList.get();
  if ((list != nextOf_ || m_curIndex != nextIndex_) && list->empty()) return;
  MoveToTarget();
}

void AiBase_Move::MoveToTarget() {
  // The step ends on the list it started on, as long as it was then: the
  // facing change below runs the models' callbacks. Only its length is kept,
  // not a second owner of the list (a count change a frame for every walker).
  // The target and the facing are GetNextTargetPos and SetPlayerDir written
  // out: the same float operations in the same order, one call each fewer.
  // A walker keeps its target for many frames: the list (two loads away,
  // its points elsewhere again) is read only when the list or index moved.
  const PointList* listAt = targetLineList.get();
  size_t size;
  engine::Vec3 next;
  if (listAt == nextOf_ && m_curIndex == nextIndex_) {
    size = nextSize_;
    next = m_nextPoint;
  } else {
    size = listAt->size();
    int index = m_curIndex;
    if (index >= static_cast<int>(size)) index = static_cast<int>(size) - 1;
    if (index < 0) index = 0;
    m_curIndex = index;
    next = (*listAt)[static_cast<size_t>(index)];
    m_nextPoint = next;
    nextOf_ = listAt;
    nextIndex_ = index;
    nextSize_ = size;
  }
  engine::Transform* t = transform();
  const engine::Vec3 pos = engine::Vec3::MoveTowards(t->position(), next, MoveSpeed() * engine::Time::deltaTime());
  // The facing is read from where the transform now says it is, which under
  // a parent may differ from pos in the last bits.
  const engine::Vec3 now = t->SetPositionAndRead(pos);
  const engine::Vec3 d = next - now;
  // The length itself is taken only on a close call: the tests below read
  // its square against the squares that pass the same bounds.
  const float square = d.sqrMagnitude();
  const std::optional<AiDir> clear = ClearFacing(d, square);
  const AiDir facing = clear ? *clear : ExactFacing(d, square);
  bool far;
  if (facing != _aiDir) {
    // The models' callbacks may have written the target.
    SetPlayDir(facing);
    far = engine::Vec3::Distance(pos, m_nextPoint) >= kArriveDistance;
  } else if (now.x == pos.x && now.y == pos.y && now.z == pos.z) {
    // Equal coordinates (a zero's sign aside) square alike either way round,
    // so the distance from pos to next is the length of d.
    far = !WithinArrival(square);
  } else {
    far = engine::Vec3::Distance(pos, next) >= kArriveDistance;
  }
  if (far) return;
  if (m_curIndex < static_cast<int>(size) - 1) {
    ++m_curIndex;
    return;
  }
  SetAiState(AiState::stop);
  m_curIndex = 0;
  if (arrivedAction) {
    const ArrivedAction action = arrivedAction;
    action(this);
    SetAiAnimator(aiState);
  } else {
    SetAiAnimator(AiState::stop);
  }
}

void AiBase_Move::SetAiAnimator(AiState state) {
  const char* clip = nullptr;
  switch (state) {
    case AiState::move:
      clip = "walk";
      break;
    case AiState::stop:
      clip = "idle";
      break;
    case AiState::sit:
      clip = "sit";
      break;
    case AiState::pose1:
    case AiState::pose2:
    case AiState::pose3:
      clip = "Pose1";
      break;
    default:
      return;
  }
  if (engine::Animation* anim = curAni.Resolve()) anim->Play(clip);
}

engine::Vec3 AiBase_Move::GetDesiredVelocity() const { return DesiredVelocity(m_nextPoint, transform()->position()); }

AiDir AiBase_Move::FacingOf(const engine::Vec3& d) {
  if (std::fabs(d.x) > 0.7f * std::fabs(d.z)) return d.x > 0.0f ? AiDir::Left : AiDir::Right;
  return d.z < 0.0f ? AiDir::Up : AiDir::Down;
}

AiDir AiBase_Move::FacingAlong(const engine::Vec3& d, float square) {
  const std::optional<AiDir> clear = ClearFacing(d, square);
  return clear ? *clear : ExactFacing(d, square);
}

bool AiBase_Move::WithinArrival(float square) { return !(square >= kArriveSquare); }

void AiBase_Move::SetPlayerDir() {
  const AiDir facing = FacingOf(GetDesiredVelocity());
  if (facing != _aiDir) SetPlayDir(facing);
}

void AiBase_Move::SetPlayDir(AiDir dir) {
  _aiDir = dir;
  if (dir == AiDir::None) return;
  engine::Object* models[] = {dirUpObj.Resolve(), dirDownObj.Resolve(), dirLeftObj.Resolve(), dirRightObj.Resolve()};
  const int wanted = static_cast<int>(dir) - 1;
  bool change = !models[wanted] || !models[wanted]->activeSelf();
  for (int i = 0; i < 4; ++i)
    if (i != wanted && models[i] && models[i]->activeSelf()) change = true;
  if (change) SetAiDir(dir);
}

void AiBase_Move::SetAiDir(AiDir dir) {
  if (dir != AiDir::None) {
    // In AiDir order: Up, Down, Left, Right. A switch runs the models'
    // callbacks, so each model is read when its turn comes, and one already
    // as wanted is left alone (switching it would change nothing).
    const engine::Ref<engine::Object>* models[] = {&dirUpObj, &dirDownObj, &dirLeftObj, &dirRightObj};
    const engine::Ref<engine::Animation>* anims[] = {&walkUpAnim, &walkDownAnim, &walkLeftAnim, &walkRightAnim};
    const int wanted = static_cast<int>(dir) - 1;
    for (int i = 0; i < 4; ++i) {
      if (i == wanted) continue;
      if (engine::Object* o = models[i]->Resolve(); o && o->activeSelf()) o->SetActive(false);
    }
    if (engine::Object* o = models[wanted]->Resolve(); o && !o->activeSelf()) o->SetActive(true);
    curAni = *anims[wanted];
  }
  SetAiAnimator(AiState::move);
}

void AiBase_Move::MergeAiData(const AiBase_Move& other) {
  carAi = other.carAi;
  sourceType = other.sourceType;
  VisitedAllStores = other.VisitedAllStores;
  superTourist = other.superTourist;
  promoteSucc = other.promoteSucc;
  queueIndex = other.queueIndex;
  liveRoomIndex = other.liveRoomIndex;
  roomIndex = other.roomIndex;
  classRoomIndex = other.classRoomIndex;
  sitIndex = other.sitIndex;
  inRoomType = other.inRoomType;
}

AiDir GetPlayerDir::SetPlayerDir(const engine::Vec3& v) {
  if (v.x >= 0.0f) {
    if (v.z >= 0.15f) return AiDir::Down;
    if (v.x < 0.3f && v.z >= 0.0f) return AiDir::Down;
    if (v.x >= 0.3f) return AiDir::Left;
    return AiDir::Up;
  }
  if (v.z >= 0.0f && v.x > -0.25f) return AiDir::Down;
  if (v.x <= -0.25f && v.z >= -0.25f) return AiDir::Right;
  return AiDir::Up;
}

ENGINE_COMPONENT_DEFINE(AiBase_Move, engine::Component, "Tovik")

}  // namespace Tovik
