#pragma once

#include <string_view>
#include <vector>

#include "engine/math/Mat4.hpp"
#include "engine/math/Quat.hpp"
#include "engine/math/Vector.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/Object.hpp"

namespace engine {

enum class Space { World, Self };

namespace detail {
// The UI rebuild's change tracking, shared by the scene and the UI modules.
// The epoch moves on anything that can change a UI rect's size (sizes,
// anchors, the hierarchy, the screen, a canvas's scale); cached rects compare
// against it. uiChanged says that something the rebuild reads may have moved
// since it last ran; a frame that finds it clear costs the rebuild nothing more.
// uiAllChanged (the hierarchy, the screen, a canvas's scale) asks for every
// canvas to be rebuilt; other changes mark only their own hierarchy root.
inline uint64_t uiGeometryEpoch = 1;
inline bool uiChanged = true;
inline bool uiAllChanged = true;
inline void UiGeometryChanged() {
  ++uiGeometryEpoch;
  uiChanged = true;
}
inline void UiEverythingChanged() {
  UiGeometryChanged();
  uiAllChanged = true;
}
inline bool SameBits(const Vec3& a, const Vec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
// v - v is 0 for a finite coordinate and NaN for an infinite or NaN one, and
// NaN stays in the sum: one compare for the three.
inline bool Finite(const Vec3& v) { return (v.x - v.x) + (v.y - v.y) + (v.z - v.z) == 0.0f; }
// What the identity's point product makes of finite coordinates: the zeros it
// adds leave every bit alone but the sign of a -0.0.
inline Vec3 PlusZero(const Vec3& v) { return {v.x + 0.0f, v.y + 0.0f, v.z + 0.0f}; }
}  // namespace detail

// Component 0 of every object: its place in the hierarchy and in space. Child
// order is data (sibling index). The local-to-world matrix is cached and
// recomputed after a local change of this transform or an ancestor (parent's
// world matrix times the local one), so world reads after no change are loads.
// A move (a position change of this transform or an ancestor) leaves the
// rotation-and-scale columns standing and recomputes only the translation
// column, with the same operations on the same values as the whole product.
class Transform : public Component {
 public:
  // --- hierarchy
  Transform* parent() const { return parent_; }
  Transform* root() const;
  size_t childCount() const { return children_.size(); }
  // Null (and an error log) when out of range.
  // Inline: the UI's moved-node walk reads every child through it.
  Transform* GetChild(size_t index) const {
    if (index < children_.size()) [[likely]]
      return children_[index];
    return ChildOutOfRange(index);
  }
  // Exact direct-child names level by level ("A/B"), first match per level,
  // inactive children included; "" is this transform.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform* ancestor) const;
  // The last child of parent (null: a root of this object's scene). With
  // worldPositionStays the world position and rotation are kept, and the scale
  // as far as the lossy scale allows; otherwise the local values are.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  size_t GetSiblingIndex() const;
  // Clamped to the last place.
  void SetSiblingIndex(size_t index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

  // --- local values
  const Vec3& localPosition() const { return localPosition_; }
  void SetLocalPosition(const Vec3& p) {
    if (detail::SameBits(p, localPosition_)) return;
    localPosition_ = p;
    if (translationValid_) InvalidateTranslation();
    if (isRect_) MarkUiDirty();
  }
  const Quat& localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quat& q) {
    if (q.x == localRotation_.x && q.y == localRotation_.y && q.z == localRotation_.z && q.w == localRotation_.w)
      return;
    localRotation_ = q;
    LocalChanged();
  }
  const Vec3& localScale() const { return localScale_; }
  void SetLocalScale(const Vec3& s) {
    if (detail::SameBits(s, localScale_)) return;
    localScale_ = s;
    LocalChanged();
  }
  // Degrees, each in [0, 360).
  Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(Quat::Euler(degrees)); }

  // --- world values
  // The parent's cached matrix applied, without a call while the cache is clean.
  // Under a parent that is the identity (a pool or a scene's holder at the
  // origin) the product is skipped for what it would give.
  Vec3 position() const {
    if (!parent_) return localPosition_;
    const Mat4& above = parent_->localToWorldMatrix();
    if (parent_->identityKept() && detail::Finite(localPosition_)) return detail::PlusZero(localPosition_);
    return above.MultiplyPoint3x4(localPosition_);
  }
  void SetPosition(const Vec3& world) {
    if (!parent_)
      SetLocalPosition(world);
    else if (parent_->translationValid_ && parent_->identityKept() && detail::Finite(world))
      SetLocalPosition(detail::PlusZero(world));
    else
      SetPositionUnderParent(world);
  }
  // SetPosition then position(), the parent's tests made once (a walker's step).
  Vec3 SetPositionAndRead(const Vec3& world) {
    if (parent_ && parent_->translationValid_ && parent_->identityKept() && detail::Finite(world)) {
      // A write kept back as equal by value differs at most in a zero's sign,
      // which the identity's read turns to +0.0 as it did here.
      const Vec3 local = detail::PlusZero(world);
      SetLocalPosition(local);
      return local;
    }
    SetPosition(world);
    return position();
  }
  Quat rotation() const;
  void SetRotation(const Quat& world);
  Vec3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(const Vec3& degrees) { SetRotation(Quat::Euler(degrees)); }
  // World scale seen along this transform's own axes (exact without skew).
  Vec3 lossyScale() const;
  const Mat4& localToWorldMatrix() const { return translationValid_ ? world_ : ComputeWorld(); }
  // Kept beside the world matrix and inverted again only after it changed.
  const Mat4& worldToLocalMatrix() const;
  // The cached world matrix and its kept inverse are both the identity to the
  // bit; known only once the inverse was made for the current matrix, so a
  // caller brings the matrix up to date first.
  bool identityKept() const { return inverseValid_ && identity_; }
  // The same matrix recomputed through the parent chain, ignoring every cache (tests compare the two).
  Mat4 ComputeWorldUncached() const;
  Vec3 forward() const { return rotation() * Vec3::forward; }
  Vec3 up() const { return rotation() * Vec3::up; }
  Vec3 right() const { return rotation() * Vec3::right; }

  Vec3 TransformPoint(const Vec3& local) const { return localToWorldMatrix().MultiplyPoint3x4(local); }
  Vec3 InverseTransformPoint(const Vec3& world) const { return worldToLocalMatrix().MultiplyPoint3x4(world); }
  // Rotation only: directions keep their length.
  Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }
  Vec3 InverseTransformDirection(const Vec3& world) const { return Quat::Inverse(rotation()) * world; }
  // Rotation and scale, no translation.
  Vec3 TransformVector(const Vec3& local) const { return localToWorldMatrix().MultiplyVector(local); }
  Vec3 InverseTransformVector(const Vec3& world) const { return worldToLocalMatrix().MultiplyVector(world); }

  void Translate(const Vec3& delta, Space relativeTo = Space::Self);
  // Euler degrees applied about this transform's axes (Self) or the world's.
  void Rotate(const Vec3& eulerDegrees, Space relativeTo = Space::Self);
  void Rotate(const Vec3& axis, float degrees, Space relativeTo = Space::Self);
  // Turns the transform about a world axis through a world point: position and rotation both move.
  void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
  // +Z towards the target, +Y leaning to worldUp; no change for a target at the position.
  void LookAt(const Vec3& target, const Vec3& worldUp = Vec3::up);
  void LookAt(const Transform& target, const Vec3& worldUp = Vec3::up) { LookAt(target.position(), worldUp); }

  FIELDS(Transform, field("localPosition", &Transform::localPosition_),
         field("localRotation", &Transform::localRotation_), field("localScale", &Transform::localScale_))

 protected:
  // A RectTransform says so, so its moves reach the UI rebuild.
  void MarkAsRect() { isRect_ = true; }
  // Set on the hierarchy root of a changed UI node; the rebuild clears it.
  mutable bool uiDirty_ = true;
  // Set on a marked node and every ancestor: the rebuild's pass over moved
  // nodes goes down only the marked ones and clears what it has seen.
  mutable bool uiMarked_ = false;

 public:
  bool isRect() const { return isRect_; }
  // Tells the UI rebuild that this node's tree needs it (the hierarchy root keeps the mark).
  void MarkUiDirty() const;
  // The UI rebuild reads and clears the mark of a hierarchy root.
  bool uiDirty() const { return uiDirty_; }
  void ClearUiDirty() const { uiDirty_ = false; }
  // Whether this node or one below was marked since the moved-nodes pass last
  // saw it; that pass clears it and sets it again where it must look again.
  bool uiMarked() const { return uiMarked_; }
  void SetUiMarked(bool value) const { uiMarked_ = value; }

 private:
  friend class World;
  [[gnu::cold]] Transform* ChildOutOfRange(size_t index) const;  // logs, then no child
  void LocalChanged() {
    if (worldValid_) InvalidateWorld();
    if (isRect_) MarkUiDirty();
  }
  void SetPositionUnderParent(const Vec3& world);
  // This transform and every descendant recompute their world matrix at the next read.
  void InvalidateWorld() const;
  // Only the translation column of this transform and every descendant; the
  // children are visited only when one of them was read since the last visit.
  void InvalidateTranslation() const {
    translationValid_ = false;
    if (translationBelow_) InvalidateTranslationBelow();
  }
  void InvalidateTranslationBelow() const;
  const Mat4& ComputeWorld() const;

  // What a walk down the hierarchy reads sits together, ahead of the values.
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  // Each valid only while every ancestor's is: invalidating stops at an
  // invalid node. worldValid_: the rotation-and-scale columns of world_ (and
  // any cached value at all); translationValid_ (never without it): the whole.
  mutable bool worldValid_ = false;
  mutable bool translationValid_ = false;
  // Some child may hold a valid cache (worldBelow_) or translation
  // (translationBelow_): set by a child's read, cleared by the walks that
  // invalidate the children, so a walk skips children none of which was read.
  mutable bool worldBelow_ = false;
  mutable bool translationBelow_ = false;
  // The standing columns were made under a finite parent translation, which
  // adds only zeros to them; under an infinite or NaN one they are recomputed.
  mutable bool linearClean_ = false;
  bool isRect_ = false;
  // The inverse of world_, good while set (cleared whenever world_ is recomputed).
  mutable bool inverseValid_ = false;
  // Set with the inverse: world_ and inverse_ are the identity to the bit.
  mutable bool identity_ = false;
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_ = Vec3::one;
  mutable Mat4 world_;
  mutable Mat4 inverse_;
};

ENGINE_COMPONENT_DECL(Transform)

}  // namespace engine
