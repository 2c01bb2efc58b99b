#pragma once

#include <array>

#include "engine/math/Rect.hpp"
#include "engine/math/Vector.hpp"
#include "engine/scene/Transform.hpp"

namespace engine {

class Canvas;

enum class RectAxis { Horizontal, Vertical };

// The transform of a UI node. Within the parent's rect P the anchor box is
// A = [P.min + P.size * anchorMin, P.min + P.size * anchorMax]; the size is
// A.size + sizeDelta and the pivot sits at A.min + A.size * pivot +
// anchoredPosition, in the parent's local space. A root canvas instead takes
// the screen size divided by its scale factor (Canvas).
//
// The size is cached until something that can change a rect does (a size,
// anchor or pivot, the hierarchy, the screen, a canvas's scale). The local
// position the Transform keeps is derived from the values above; a write to it
// through the Transform (a tween moving the local y, SetPosition) is taken
// back into anchoredPosition at the next read.
class RectTransform : public Transform {
 public:
  RectTransform() { MarkAsRect(); }

  Vec2 anchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vec2 v);
  Vec2 anchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vec2 v);
  Vec2 pivot() const { return pivot_; }
  void SetPivot(Vec2 v);
  Vec2 anchoredPosition() const;
  void SetAnchoredPosition(Vec2 v);
  Vec3 anchoredPosition3D() const;
  void SetAnchoredPosition3D(const Vec3& v);
  Vec2 sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vec2 v);
  // The lower-left and upper-right corners relative to the anchor box's corners.
  Vec2 offsetMin() const;
  void SetOffsetMin(Vec2 v);
  Vec2 offsetMax() const;
  void SetOffsetMax(Vec2 v);
  // Keeps the anchors and pivot; sizeDelta takes what the size needs.
  void SetSizeWithCurrentAnchors(RectAxis axis, float size);

  // In local space: (-pivot * size, size).
  Rect rect() const;
  Vec2 size() const;
  // The parent's rect in the parent's local space; empty without a RectTransform parent.
  Rect parentRect() const;
  // Bottom-left, top-left, top-right, bottom-right.
  std::array<Vec3, 4> GetWorldCorners() const;
  // Refreshes the Transform's local position (and, for a root canvas, its
  // placement) from this node up; world reads through the Transform are then current.
  void SyncChain() const;
  // Refreshes this node and its whole subtree (after a screen or scale change).
  void SyncTree() const;
  // The same, for a subtree in which no rect's size can have changed since its
  // nodes were last synced: only the nodes marked since this pass last saw
  // them are visited (a node moved through its Transform, one whose last
  // sync took over such a move), besides a screen root canvas; the others stand.
  void SyncTreeMoved() const;
  // SyncTreeMoved's step at one marked node; true when the next pass must look here again.
  bool SyncMovedNode() const;

  // For the UI rebuild, on a root canvas's node: whether the layout pass
  // before `pass` (or `pass` itself) listed it too; records that `pass` does.
  // A root that sat a pass out (inactive) may have missed a sync, a screen
  // change for one.
  bool ListedSince(uint64_t pass) const {
    const bool was = listedPass_ + 1 == pass || listedPass_ == pass;
    listedPass_ = pass;
    return was;
  }

  // The root canvas this node draws in: the topmost enabled Canvas on it or an ancestor.
  Canvas* rootCanvas() const;

  FIELDS(RectTransform, field("anchorMin", &RectTransform::anchorMin_), field("anchorMax", &RectTransform::anchorMax_),
         field("pivot", &RectTransform::pivot_), field("anchoredPosition", &RectTransform::anchoredPosition_),
         field("sizeDelta", &RectTransform::sizeDelta_))

 private:
  void Sync() const;
  void Changed(bool sizeChanged);
  // The enabled screen-space root canvas on this node, if any (cached with the size).
  const Canvas* PlacingCanvas() const;
  void Refresh() const;
  Vec3 AnchorPivotPoint(const Rect& parent) const;
  Vec2 SizeIn(const Rect& parent) const;

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  // mutable: a local position written through the Transform is adopted on read.
  mutable Vec3 anchoredPosition_;
  Vec2 sizeDelta_{100.0f, 100.0f};
  // The local position this node last wrote; anything else there came from outside.
  mutable Vec3 written_;
  mutable bool synced_ = false;  // not a field: a clone derives its own
  // The last sync took a Transform write over as the anchored position, so
  // the next one derives the local position again (it may differ in its last bit).
  mutable bool adopted_ = false;
  mutable uint64_t sizeEpoch_ = 0;
  mutable Vec2 size_;
  mutable const Canvas* placing_ = nullptr;
  mutable uint64_t listedPass_ = 0;
};
ENGINE_COMPONENT_DECL(RectTransform)

// The RectTransform of an object, or null for a plain Transform.
inline RectTransform* RectOf(const Object* object) {
  Transform* t = object ? object->transform() : nullptr;
  return t && t->isRect() ? static_cast<RectTransform*>(t) : nullptr;
}

}  // namespace engine
