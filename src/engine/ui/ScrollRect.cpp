/*
 * Scrolls a content rect behind a view rect, by dragging or by normalized position. Bounds
 * measures both in the view's local space, and MoveContent turns a shift in that space into a new
 * anchored position for the content. Dragging may pull the content past the edges; once it ends,
 * ClampContent can bring it back. Moves are reported through Notify.
 */
#include "engine/ui/ScrollRect.hpp"

#include <algorithm>

#include "engine/math/Mathf.hpp"
#include "engine/scene/World.hpp"
#include "engine/ui/Canvas.hpp"

namespace engine {

// Falls back to this object's own rect when no viewport resolves; null if that is a plain
// Transform.
RectTransform* ScrollRect::View() const {
  if (RectTransform* v = viewport.Resolve()) return v;
  return RectOf(object());
}

bool ScrollRect::Bounds(Rect& contentBounds, Rect& viewBounds) const {
  const RectTransform* c = content.Resolve();
  const RectTransform* v = View();
  if (!c || !v) return false;
  const auto corners = c->GetWorldCorners();
  // GetWorldCorners has synced only the content's chain, so the view's must be brought up to date
  // before its transform is used.
  v->SyncChain();
  Vec2 lo{Mathf::Infinity, Mathf::Infinity}, hi{-Mathf::Infinity, -Mathf::Infinity};
  for (const Vec3& w : corners) {
    const Vec3 p = v->InverseTransformPoint(w);
    lo = Vec2::Min(lo, {p.x, p.y});
    hi = Vec2::Max(hi, {p.x, p.y});
  }
  contentBounds = Rect(lo, hi - lo);
  viewBounds = v->rect();
  return true;
}

void ScrollRect::MoveContent(Vec2 viewDelta) {
  RectTransform* c = content.Resolve();
  RectTransform* v = View();
  if (!c || !v || (viewDelta.x == 0.0f && viewDelta.y == 0.0f)) return;
  // The shift goes from view space through world space into the content's parent space, where
  // anchored positions are measured.
  Vec3 delta = v->TransformVector({viewDelta.x, viewDelta.y, 0.0f});
  if (const Transform* p = c->parent()) delta = p->InverseTransformVector(delta);
  c->SetAnchoredPosition(c->anchoredPosition() + Vec2{delta.x, delta.y});
}

float ScrollRect::horizontalNormalizedPosition() const {
  Rect cb, vb;
  if (!Bounds(cb, vb)) return 0.0f;
  const float range = cb.width - vb.width;
  // Content that fits leaves no range to divide by, so the result snaps to 0 or 1.
  if (range <= 0.0f) return vb.xMin() > cb.xMin() ? 1.0f : 0.0f;
  return (vb.xMin() - cb.xMin()) / range;
}

float ScrollRect::verticalNormalizedPosition() const {
  Rect cb, vb;
  if (!Bounds(cb, vb)) return 0.0f;
  const float range = cb.height - vb.height;
  if (range <= 0.0f) return vb.yMin() > cb.yMin() ? 1.0f : 0.0f;
  return (vb.yMin() - cb.yMin()) / range;
}

void ScrollRect::SetHorizontalNormalizedPosition(float n) {
  Rect cb, vb;
  if (!Bounds(cb, vb)) return;
  // With content 500 wide, a view of 200 and n 0.5, wanted is 150; from an offset of 100 the
  // content moves by -50.
  const float wanted = std::max(0.0f, cb.width - vb.width) * n;
  MoveContent({-(wanted - (vb.xMin() - cb.xMin())), 0.0f});
  Notify();
}

void ScrollRect::SetVerticalNormalizedPosition(float n) {
  Rect cb, vb;
  if (!Bounds(cb, vb)) return;
  // Measured from the top edges, so n 1 shows the top and n 0 the bottom.
  const float wanted = std::max(0.0f, cb.height - vb.height) * (1.0f - n);
  MoveContent({0.0f, wanted - (cb.yMax() - vb.yMax())});
  Notify();
}

void ScrollRect::SetNormalizedPosition(Vec2 n) {
  // Each setter notifies, so listeners are called once per axis.
  SetHorizontalNormalizedPosition(n.x);
  SetVerticalNormalizedPosition(n.y);
}

void ScrollRect::ClampContent() {
  if (movementType == MovementType::Unrestricted || dragging_ || !isActiveAndEnabled()) return;
  Rect cb, vb;
  if (!Bounds(cb, vb)) return;
  Vec2 move;
  if (horizontal) {
    const float offset = vb.xMin() - cb.xMin();
    // Content dragged 30 too far right has offset -30, which clamps to 0 and gives a move of -30.
    // Content narrower than the view has an upper limit of 0, so it aligns left.
    move.x = -(Mathf::Clamp(offset, 0.0f, std::max(0.0f, cb.width - vb.width)) - offset);
  }
  if (vertical) {
    const float offset = cb.yMax() - vb.yMax();
    move.y = Mathf::Clamp(offset, 0.0f, std::max(0.0f, cb.height - vb.height)) - offset;
  }
  if (move.x != 0.0f || move.y != 0.0f) {
    MoveContent(move);
    Notify();
  }
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  const RectTransform* v = View();
  if (!isActiveAndEnabled() || !v) return;
  const auto p = RectTransformUtility::ScreenPointToLocalPointInRectangle(*v, e.position);
  if (!p) return;
  dragging_ = true;
  dragStartPointer = lastPointer = *p;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  const RectTransform* v = View();
  if (!dragging_ || !v) return;
  const auto p = RectTransformUtility::ScreenPointToLocalPointInRectangle(*v, e.position);
  if (!p) return;
  Vec2 d = *p - lastPointer;
  // Stored before the axis locks, so movement along a locked axis is dropped, not saved up.
  lastPointer = *p;
  if (!horizontal) d.x = 0.0f;
  if (!vertical) d.y = 0.0f;
  MoveContent(d);
  Notify();
}

void ScrollRect::OnEndDrag(PointerEventData&) {
  dragging_ = false;
  detail::uiChanged = true;  // the next rebuild clamps the content back
}

void ScrollRect::Notify() { onValueChanged.Invoke(World::Describe(*this, "onValueChanged"), normalizedPosition()); }

ENGINE_COMPONENT_DEFINE(ScrollRect, Component, "engine")

}  // namespace engine
