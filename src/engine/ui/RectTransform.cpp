#include "engine/ui/RectTransform.hpp"

#include <vector>

#include "engine/input/Screen.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/UiKinds.hpp"

namespace engine {

namespace {

using detail::SameBits;

bool SameBits2(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }

// The canvas that places this node itself, when it is a screen-space root.
// A type the UI rebuild has sorted says at once whether it is a canvas.
const Canvas* ScreenRootCanvas(const RectTransform& rt) {
  const Canvas* c = nullptr;
  for (Component* part : rt.object()->components()) {
    const int kinds = part->type().uiKinds;
    if (kinds >= 0 && !(kinds & detail::kCanvasKind)) continue;
    if ((c = detail::As<Canvas>(part))) break;
  }
  return c && c->enabled() && c->isScreenSpace() && c->isRootCanvas() ? c : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- geometry

Rect RectTransform::parentRect() const {
  const Transform* p = parent();
  const RectTransform* prt = p && p->isRect() ? static_cast<const RectTransform*>(p) : nullptr;
  return prt ? prt->rect() : Rect{};
}

void RectTransform::Refresh() const {
  // The epoch is read first: computing may itself move it (a canvas noticing a new scale).
  const uint64_t epoch = detail::uiGeometryEpoch;
  placing_ = ScreenRootCanvas(*this);
  if (!placing_) size_ = SizeIn(parentRect());
  sizeEpoch_ = epoch;
}

const Canvas* RectTransform::PlacingCanvas() const {
  if (sizeEpoch_ != detail::uiGeometryEpoch) Refresh();
  return placing_;
}

Vec2 RectTransform::SizeIn(const Rect& parent) const {
  const Vec2 span = anchorMax_ - anchorMin_;
  return {parent.width * span.x + sizeDelta_.x, parent.height * span.y + sizeDelta_.y};
}

Vec2 RectTransform::size() const {
  if (sizeEpoch_ != detail::uiGeometryEpoch) Refresh();
  if (const Canvas* c = placing_) {
    // Not cached: the scale factor notices a changed scaler on its own.
    const float s = c->scaleFactor();
    return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
  }
  return size_;
}

Rect RectTransform::rect() const {
  const Vec2 s = size();
  return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Vec3 RectTransform::AnchorPivotPoint(const Rect& p) const {
  const float minX = p.x + p.width * anchorMin_.x;
  const float minY = p.y + p.height * anchorMin_.y;
  const float spanX = p.width * (anchorMax_.x - anchorMin_.x);
  const float spanY = p.height * (anchorMax_.y - anchorMin_.y);
  return {minX + spanX * pivot_.x, minY + spanY * pivot_.y, 0.0f};
}

// ---------------------------------------------------------------- sync

void RectTransform::Sync() const {
  auto* self = const_cast<RectTransform*>(this);
  if (const Canvas* c = PlacingCanvas()) {
    // UI world coordinates are screen pixels: the canvas centre sits at the
    // screen centre and one canvas unit is scaleFactor pixels.
    const float s = c->scaleFactor();
    const Vec3 centre{static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f, 0.0f};
    if (const Transform* p = parent()) {
      const Vec3 ps = p->lossyScale();
      self->SetLocalPosition(p->InverseTransformPoint(centre));
      self->SetLocalRotation(Quat::Inverse(p->rotation()));
      self->SetLocalScale({ps.x != 0.0f ? s / ps.x : s, ps.y != 0.0f ? s / ps.y : s, ps.z != 0.0f ? s / ps.z : s});
    } else {
      self->SetLocalPosition(centre);
      self->SetLocalRotation(Quat::identity);
      self->SetLocalScale({s, s, s});
    }
    written_ = localPosition();
    synced_ = true;
    adopted_ = false;
    return;
  }
  const Vec3 base = AnchorPivotPoint(parentRect());
  const Vec3& lp = localPosition();
  if (synced_ && !SameBits(lp, written_)) {
    // Someone moved the node through its Transform: that becomes its anchored position.
    anchoredPosition_ = {lp.x - base.x, lp.y - base.y, lp.z};
    written_ = lp;
    adopted_ = true;
    return;
  }
  const Vec3 next = base + anchoredPosition_;
  self->SetLocalPosition(next);
  written_ = next;
  synced_ = true;
  adopted_ = false;
}

void RectTransform::SyncChain() const {
  for (const Transform* t = parent(); t; t = t->parent())
    if (t->isRect()) {
      static_cast<const RectTransform*>(t)->SyncChain();
      break;
    }
  Sync();
}

namespace {
// Pre-order, as the rebuild has always synced a tree: each rect below t
// syncs its own tree.
void SyncTreesBelow(const Transform& t) {
  for (size_t i = 0; i < t.childCount(); ++i) {
    const Transform* c = t.GetChild(i);
    if (c->isRect())
      static_cast<const RectTransform*>(c)->SyncTree();
    else
      SyncTreesBelow(*c);
  }
}
}  // namespace

void RectTransform::SyncTree() const {
  Sync();
  SyncTreesBelow(*this);
}

namespace {
// The marked nodes below t in pre-order, each cleared as it is reached;
// true when one of them must be looked at again by the next pass.
bool SyncMarkedBelow(const Transform& t) {
  bool again = false;
  for (size_t i = 0; i < t.childCount(); ++i) {
    const Transform* c = t.GetChild(i);
    if (!c->uiMarked()) continue;
    if (c->isRect()) {
      again |= static_cast<const RectTransform*>(c)->SyncMovedNode();
    } else {
      c->SetUiMarked(false);
      if (SyncMarkedBelow(*c)) {
        c->SetUiMarked(true);
        again = true;
      }
    }
  }
  return again;
}
}  // namespace

void RectTransform::SyncTreeMoved() const {
  // A root canvas that places itself follows the screen and its parent, so
  // it is synced as always; below it only what was marked.
  if (uiMarked() || placing_ || sizeEpoch_ != detail::uiGeometryEpoch) SyncMovedNode();
}

bool RectTransform::SyncMovedNode() const {
  // Any node not marked since the last pass would write back the position it
  // holds: its parent's rect, its anchors and its anchored position are as
  // they were (a stale size cache refreshes itself on read). A marked one
  // syncs as every node did, and a write of its own marks it again.
  SetUiMarked(false);
  if (sizeEpoch_ != detail::uiGeometryEpoch || placing_ || !synced_ || adopted_ || !SameBits(localPosition(), written_))
    Sync();
  // An adopted position is derived again by the next pass.
  bool again = adopted_ || !synced_;
  again |= SyncMarkedBelow(*this);
  if (again) SetUiMarked(true);
  return again;
}

void RectTransform::Changed(bool sizeChanged) {
  if (sizeChanged) detail::UiGeometryChanged();
  MarkUiDirty();
  synced_ = false;  // the stored values are the truth now
  if (sizeChanged)
    SyncTree();
  else
    Sync();
}

// ---------------------------------------------------------------- values

Vec2 RectTransform::anchoredPosition() const {
  Sync();
  return {anchoredPosition_.x, anchoredPosition_.y};
}

Vec3 RectTransform::anchoredPosition3D() const {
  Sync();
  return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
  Sync();
  if (anchoredPosition_.x == v.x && anchoredPosition_.y == v.y) return;
  anchoredPosition_.x = v.x;
  anchoredPosition_.y = v.y;
  Changed(false);
}

void RectTransform::SetAnchoredPosition3D(const Vec3& v) {
  Sync();
  if (SameBits(anchoredPosition_, v)) return;
  anchoredPosition_ = v;
  Changed(false);
}

void RectTransform::SetAnchorMin(Vec2 v) {
  Sync();
  if (SameBits2(anchorMin_, v)) return;
  anchorMin_ = v;
  Changed(true);
}

void RectTransform::SetAnchorMax(Vec2 v) {
  Sync();
  if (SameBits2(anchorMax_, v)) return;
  anchorMax_ = v;
  Changed(true);
}

void RectTransform::SetPivot(Vec2 v) {
  Sync();
  if (SameBits2(pivot_, v)) return;
  pivot_ = v;
  Changed(true);
}

void RectTransform::SetSizeDelta(Vec2 v) {
  Sync();
  if (SameBits2(sizeDelta_, v)) return;
  sizeDelta_ = v;
  Changed(true);
}

Vec2 RectTransform::offsetMin() const {
  const Vec2 ap = anchoredPosition();
  return {ap.x - sizeDelta_.x * pivot_.x, ap.y - sizeDelta_.y * pivot_.y};
}

Vec2 RectTransform::offsetMax() const {
  const Vec2 ap = anchoredPosition();
  return {ap.x + sizeDelta_.x * (1.0f - pivot_.x), ap.y + sizeDelta_.y * (1.0f - pivot_.y)};
}

void RectTransform::SetOffsetMin(Vec2 v) {
  const Vec2 d = v - offsetMin();
  sizeDelta_ -= d;
  anchoredPosition_.x += d.x * (1.0f - pivot_.x);
  anchoredPosition_.y += d.y * (1.0f - pivot_.y);
  Changed(true);
}

void RectTransform::SetOffsetMax(Vec2 v) {
  const Vec2 d = v - offsetMax();
  sizeDelta_ += d;
  anchoredPosition_.x += d.x * pivot_.x;
  anchoredPosition_.y += d.y * pivot_.y;
  Changed(true);
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float value) {
  Sync();
  const Rect p = parentRect();
  if (axis == RectAxis::Horizontal)
    sizeDelta_.x = value - p.width * (anchorMax_.x - anchorMin_.x);
  else
    sizeDelta_.y = value - p.height * (anchorMax_.y - anchorMin_.y);
  Changed(true);
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
  SyncChain();
  const Rect r = rect();
  return {TransformPoint({r.xMin(), r.yMin(), 0.0f}), TransformPoint({r.xMin(), r.yMax(), 0.0f}),
          TransformPoint({r.xMax(), r.yMax(), 0.0f}), TransformPoint({r.xMax(), r.yMin(), 0.0f})};
}

Canvas* RectTransform::rootCanvas() const {
  Canvas* found = nullptr;
  for (const Transform* t = this; t; t = t->parent())
    for (Component* c : t->object()->components())
      if (auto* canvas = detail::As<Canvas>(c); canvas && canvas->enabled()) {
        found = canvas;
        break;
      }
  return found;
}

ENGINE_COMPONENT_DEFINE(RectTransform, Transform, "engine")

}  // namespace engine
