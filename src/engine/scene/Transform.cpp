#include "engine/scene/Transform.hpp"

#include <cmath>
#include <cstring>

#include "engine/base/Log.hpp"
#include "engine/scene/World.hpp"

namespace engine {

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

Transform* Transform::ChildOutOfRange(size_t index) const {
  Log::Error("GetChild: index " + std::to_string(index) + " out of range for '" + object()->Path() + "' with " +
             std::to_string(children_.size()) + " children");
  return nullptr;
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* t = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (const Transform* child : t->children_)
      if (child->object()->name == part) {
        next = child;
        break;
      }
    if (!next) return nullptr;
    t = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
    if (path.empty()) return nullptr;  // a trailing '/' names nothing
  }
  return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

size_t Transform::GetSiblingIndex() const {
  const std::vector<Transform*>* list = parent_ ? &parent_->children_ : nullptr;
  if (!list) {
    Scene* scene = object()->scene();
    if (!scene) return 0;
    for (size_t i = 0; i < scene->roots_.size(); ++i)
      if (scene->roots_[i] == this) return i;
    return 0;
  }
  for (size_t i = 0; i < list->size(); ++i)
    if ((*list)[i] == this) return i;
  return 0;
}

void Transform::SetSiblingIndex(size_t index) { World::Require().SetSiblingIndex(*object(), index); }

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<size_t>(-1)); }

}  // namespace engine

namespace engine {

void Transform::MarkUiDirty() const {
  detail::uiChanged = true;
  // Every ancestor of a marked node is marked, so the climb stops at the
  // first marked one above this node. It starts above it even when this one
  // is marked: a subtree moved under new parents is marked here as it comes.
  uiMarked_ = true;
  const Transform* t = this;
  while (t->parent_ && !t->parent_->uiMarked_) {
    t = t->parent_;
    t->uiMarked_ = true;
  }
  while (t->parent_) t = t->parent_;
  t->uiDirty_ = true;
}

void Transform::InvalidateWorld() const {
  worldValid_ = false;
  translationValid_ = false;
  if (!worldBelow_) return;
  worldBelow_ = false;
  translationBelow_ = false;
  for (const Transform* c : children_)
    if (c->worldValid_) c->InvalidateWorld();
}

// Not inlined into itself: the walk rarely goes two levels down, and the
// unrolled levels would cost every call their register saves.
__attribute__((noinline)) void Transform::InvalidateTranslationBelow() const {
  translationBelow_ = false;
  for (const Transform* c : children_)
    if (c->translationValid_) {
      c->translationValid_ = false;
      if (c->translationBelow_) [[unlikely]]
        c->InvalidateTranslationBelow();
    }
}

namespace {

typedef float Lanes __attribute__((vector_size(16)));

inline Lanes LoadColumn(const Mat4& m, int c) {
  Lanes v;
  std::memcpy(&v, m.m + c * 4, sizeof v);
  return v;
}

inline void StoreColumn(Mat4& out, int c, Lanes v) { std::memcpy(out.m + c * 4, &v, sizeof v); }

// All four lanes finite: v - v is 0 for a finite lane and NaN for an infinite or NaN one.
inline bool FiniteColumn(const Mat4& m, int c) {
  const Lanes v = LoadColumn(m, c);
  const auto zero = (v - v) == Lanes{0.0f, 0.0f, 0.0f, 0.0f};
#if defined(__SSE__)
  return __builtin_ia32_movmskps(reinterpret_cast<Lanes>(zero)) == 0xf;
#else
  return zero[0] & zero[1] & zero[2] & zero[3];
#endif
}

}  // namespace

// The steady frame's read after a move is the translation column alone; it
// stays free of the whole product's calls and register saves, which sit in
// the out-of-line lambda below.
const Mat4& Transform::ComputeWorld() const {
  const auto whole = [this](const Mat4* above) __attribute__((noinline))->const Mat4& {
    if (above) {
      parent_->worldBelow_ = true;
      parent_->translationBelow_ = true;
      Mat4 local;
      Mat4::TRSInto(local, localPosition_, localRotation_, localScale_);
      Mat4::MultiplyInto(world_, *above, local);
      linearClean_ = FiniteColumn(*above, 3);
    } else {
      Mat4::TRSInto(world_, localPosition_, localRotation_, localScale_);
      linearClean_ = true;
    }
    worldValid_ = true;
    translationValid_ = true;
    inverseValid_ = false;
    return world_;
  };
  // A root whose columns stand takes its position as its translation.
  const auto moveRoot = [](const Transform& t) {
    StoreColumn(t.world_, 3, Lanes{t.localPosition_.x, t.localPosition_.y, t.localPosition_.z, 1.0f});
    t.translationValid_ = true;
    t.inverseValid_ = false;
  };
  const Transform* p = parent_;
  if (!p) {
    if (!worldValid_) return whole(nullptr);
    moveRoot(*this);
    return world_;
  }
  // A moved root parent is brought up to date here rather than through a call.
  if (!p->translationValid_) {
    if (!p->parent_ && p->worldValid_)
      moveRoot(*p);
    else
      p->ComputeWorld();
  }
  const Mat4& above = p->world_;
  // The product's other columns add the parent's translation times zero: a
  // signed zero onto sums that start at +0 changes no bit while it is finite.
  if (!(worldValid_ && linearClean_) || !FiniteColumn(above, 3)) return whole(&above);
  // Column 3 of parent times local, summed in the order (and so with the
  // bits) of Mat4::MultiplyInto; the local column is (position, 1).
  Lanes sum = {0.0f, 0.0f, 0.0f, 0.0f};
  sum += LoadColumn(above, 0) * localPosition_.x;
  sum += LoadColumn(above, 1) * localPosition_.y;
  sum += LoadColumn(above, 2) * localPosition_.z;
  sum += LoadColumn(above, 3) * 1.0f;
  StoreColumn(world_, 3, sum);
  translationValid_ = true;
  inverseValid_ = false;
  p->translationBelow_ = true;  // its columns stood, so worldBelow_ is set already
  return world_;
}

const Mat4& Transform::worldToLocalMatrix() const {
  const Mat4& world = localToWorldMatrix();
  if (!inverseValid_) {
    inverse_ = world.Inverse();
    identity_ = std::memcmp(&world, &Mat4::identity, sizeof world) == 0 &&
                std::memcmp(&inverse_, &Mat4::identity, sizeof inverse_) == 0;
    inverseValid_ = true;
  }
  return inverse_;
}

Mat4 Transform::ComputeWorldUncached() const {
  const Mat4 local = Mat4::TRS(localPosition_, localRotation_, localScale_);
  return parent_ ? parent_->ComputeWorldUncached() * local : local;
}

void Transform::SetPositionUnderParent(const Vec3& world) {
  SetLocalPosition(parent_->worldToLocalMatrix().MultiplyPoint3x4(world));
}

Quat Transform::rotation() const {
  Quat q = localRotation_;
  for (const Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
  return q;
}

void Transform::SetRotation(const Quat& world) {
  SetLocalRotation(parent_ ? Quat::Normalize(Quat::Inverse(parent_->rotation()) * world) : world);
}

Vec3 Transform::lossyScale() const { return localToWorldMatrix().LossyScale(rotation()); }

void Transform::Translate(const Vec3& delta, Space relativeTo) {
  SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vec3& eulerDegrees, Space relativeTo) {
  const Quat q = Quat::Euler(eulerDegrees);
  if (relativeTo == Space::Self)
    SetLocalRotation(Quat::Normalize(localRotation_ * q));
  else
    SetRotation(Quat::Normalize(q * rotation()));
}

void Transform::Rotate(const Vec3& axis, float degrees, Space relativeTo) {
  const Quat q = Quat::AngleAxis(degrees, axis);
  if (relativeTo == Space::Self)
    SetLocalRotation(Quat::Normalize(localRotation_ * q));
  else
    SetRotation(Quat::Normalize(q * rotation()));
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
  const Quat q = Quat::AngleAxis(degrees, axis);
  SetPosition(point + q * (position() - point));
  SetRotation(Quat::Normalize(q * rotation()));
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
  const Vec3 dir = target - position();
  if (dir.sqrMagnitude() == 0.0f) return;
  SetRotation(Quat::LookRotation(dir, worldUp));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (!worldPositionStays) {
    World::Require().SetParent(*object(), parent ? parent->object() : nullptr);
    return;
  }
  const Mat4 world = localToWorldMatrix();
  const Quat worldRotation = rotation();
  World::Require().SetParent(*object(), parent ? parent->object() : nullptr);
  if (parent_ != parent) return;  // refused
  // The local matrix that keeps the world one, read back as position, rotation and scale.
  const Mat4 local = parent_ ? parent_->worldToLocalMatrix() * world : world;
  const Quat localRot = parent_ ? Quat::Normalize(Quat::Inverse(parent_->rotation()) * worldRotation) : worldRotation;
  SetLocalPosition(local.GetPosition());
  SetLocalRotation(localRot);
  SetLocalScale(local.LossyScale(localRot));
}

ENGINE_COMPONENT_DEFINE(Transform, Component, "engine")

}  // namespace engine
