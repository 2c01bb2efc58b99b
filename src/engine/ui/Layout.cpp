/*
 * Measures and positions UI children in rows, columns and grids, and resizes rects to fit their
 * content. A group gathers its eligible children, works out the size of the whole block, and gives
 * each child a top-left offset that Place turns into anchors and an anchored position. Fitters
 * read the same measurements through PreferredSizeOf. ForceRebuildLayout runs both over a subtree,
 * fitters first, because groups align against the rect sizes that fitters write.
 */
#include "engine/ui/Layout.hpp"

#include <algorithm>
#include <cmath>

#include "engine/ui/Graphic.hpp"

namespace engine {

namespace {

// Disabled matches are passed over, so a later enabled one can still be returned; null when there
// is none.
template <class T>
T* Enabled(const Object* o) {
  for (Component* c : o->components())
    if (T* t = detail::As<T>(c); t && t->enabled()) return t;
  return nullptr;
}

// Reading anchoredPosition() syncs the child first, so a local position written through its
// Transform is adopted, seen as a difference and overwritten with the slot. Children already in
// place get no writes, which spares the subtree sync that an anchor or size change triggers.
void SetIfChanged(RectTransform& rt, Vec2 anchorMin, Vec2 anchorMax, Vec2 sizeDelta, Vec2 anchored) {
  auto differs = [](Vec2 a, Vec2 b) { return a.x != b.x || a.y != b.y; };
  if (differs(rt.anchorMin(), anchorMin)) rt.SetAnchorMin(anchorMin);
  if (differs(rt.anchorMax(), anchorMax)) rt.SetAnchorMax(anchorMax);
  if (differs(rt.sizeDelta(), sizeDelta)) rt.SetSizeDelta(sizeDelta);
  if (differs(rt.anchoredPosition(), anchored)) rt.SetAnchoredPosition(anchored);
}

// Pre-order, so ancestors come before descendants, which ForceRebuildLayout's two passes rely on.
// An inactive object cuts off its whole subtree.
void CollectActive(Transform* t, std::vector<Object*>& out) {
  Object* o = t->object();
  if (!o->activeInHierarchy()) return;
  out.push_back(o);
  for (size_t i = 0; i < t->childCount(); ++i) CollectActive(t->GetChild(i), out);
}

}  // namespace

// ---------------------------------------------------------------- LayoutGroup

std::vector<RectTransform*> LayoutGroup::LaidOutChildren() const {
  std::vector<RectTransform*> out;
  const Transform* t = transform();
  for (size_t i = 0; i < t->childCount(); ++i) {
    Object* child = t->GetChild(i)->object();
    RectTransform* rt = RectOf(child);
    if (!rt || !child->activeSelf()) continue;
    // A disabled LayoutElement cannot exclude its child, since Enabled skips it.
    if (const auto* le = Enabled<LayoutElement>(child); le && le->ignoreLayout) continue;
    out.push_back(rt);
  }
  return out;
}

void LayoutGroup::Place(RectTransform& child, float x, float y, Vec2 size) const {
  const Vec2 pivot = child.pivot();
  // With both anchors on one point the anchor span is zero, so sizeDelta is the size itself. The
  // pivot term moves from corner to pivot, and y is negated because rect space grows upward: x 10,
  // y 20, size (100, 40) and pivot (0.5, 0.5) give (60, -40).
  SetIfChanged(child, {0.0f, 1.0f}, {0.0f, 1.0f}, size, {x + pivot.x * size.x, -(y + (1.0f - pivot.y) * size.y)});
}

// ---------------------------------------------------------------- rows and columns

void HorizontalOrVerticalLayoutGroup::Lay(bool vertical) {
  const RectTransform* self = RectOf(object());
  if (!self) return;
  const auto kids = LaidOutChildren();
  const Rect r = self->rect();
  const float innerW = r.width - static_cast<float>(padding.left + padding.right);
  const float innerH = r.height - static_cast<float>(padding.top + padding.bottom);
  // A child with stretched anchors is frozen at the size measured here, because Place collapses
  // its anchors to a point.
  std::vector<Vec2> sizes;
  sizes.reserve(kids.size());
  float total = 0.0f;
  for (const RectTransform* k : kids) {
    sizes.push_back(k->size());
    total += vertical ? sizes.back().y : sizes.back().x;
  }
  // The guard matters: size() - 1 is unsigned and would wrap for an empty list.
  if (!kids.empty()) total += spacing * static_cast<float>(kids.size() - 1);
  const float ax = AnchorX(childAlignment), ay = AnchorY(childAlignment);
  const float left = static_cast<float>(padding.left), top = static_cast<float>(padding.top);
  // The slack is shared out by the alignment factor. With left 10, innerW 300, two children 100
  // wide and spacing 20, total is 220, so an ax of 0.5 starts the row at 50 and puts the second
  // child at 170.
  float along = vertical ? top + (innerH - total) * ay : left + (innerW - total) * ax;
  for (size_t i = 0; i < kids.size(); ++i) {
    const Vec2 s = sizes[i];
    if (vertical) {
      Place(*kids[i], left + (innerW - s.x) * ax, along, s);
      along += s.y + spacing;
    } else {
      Place(*kids[i], along, top + (innerH - s.y) * ay, s);
      along += s.x + spacing;
    }
  }
}

// Sums the children along the main axis and takes the largest across it. It reads their current
// sizes, not their preferred ones, so fitters on the children must have run before.
Vec2 HorizontalOrVerticalLayoutGroup::Preferred(bool vertical) const {
  float along = 0.0f, across = 0.0f;
  const auto kids = LaidOutChildren();
  for (const RectTransform* k : kids) {
    const Vec2 s = k->size();
    along += vertical ? s.y : s.x;
    across = std::max(across, vertical ? s.x : s.y);
  }
  if (!kids.empty()) along += spacing * static_cast<float>(kids.size() - 1);
  const float padX = static_cast<float>(padding.left + padding.right);
  const float padY = static_cast<float>(padding.top + padding.bottom);
  return vertical ? Vec2{padX + across, padY + along} : Vec2{padX + along, padY + across};
}

// ---------------------------------------------------------------- grid

int GridLayoutGroup::Columns(size_t n) const {
  // At least 1, because the fixed row case divides by it.
  const int count = std::max(1, constraintCount);
  switch (constraint) {
    case GridConstraint::FixedColumnCount:
      return count;
    case GridConstraint::FixedRowCount:
      // Rounds up so that the children fit in the given rows: 7 children in 3 rows need (7 + 2) /
      // 3 = 3 columns.
      return std::max(1, static_cast<int>((n + static_cast<size_t>(count) - 1) / static_cast<size_t>(count)));
    case GridConstraint::Flexible:
      break;
  }
  const RectTransform* self = RectOf(object());
  const float inner = (self ? self->rect().width : 0.0f) - static_cast<float>(padding.left + padding.right);
  const float step = cellSize.x + spacing.x;
  // Written as a negation so that a NaN step also ends up with one column.
  if (!(step > 0.0f)) return 1;
  // The last column needs no spacing after it, so one spacing is added to the width: inner 320,
  // cell 100 and spacing 10 give 330 / 110 = 3. The small extra keeps rounding from losing a
  // column on an exact fit.
  return std::max(1, static_cast<int>(std::floor((inner + spacing.x + 0.001f) / step)));
}

void GridLayoutGroup::SetLayout() {
  const RectTransform* self = RectOf(object());
  if (!self) return;
  const auto kids = LaidOutChildren();
  if (kids.empty()) return;
  const int cols = Columns(kids.size());
  // Removing the padding leaves the bare grid, which is aligned as one block; a part-filled last
  // row therefore still starts at the block's left edge.
  const Vec2 block = PreferredSize() - Vec2{static_cast<float>(padding.left + padding.right),
                                            static_cast<float>(padding.top + padding.bottom)};
  const Rect r = self->rect();
  const float innerW = r.width - static_cast<float>(padding.left + padding.right);
  const float innerH = r.height - static_cast<float>(padding.top + padding.bottom);
  const float x0 = static_cast<float>(padding.left) + (innerW - block.x) * AnchorX(childAlignment);
  const float y0 = static_cast<float>(padding.top) + (innerH - block.y) * AnchorY(childAlignment);
  for (size_t i = 0; i < kids.size(); ++i) {
    // With 3 columns, index 4 lands in column 1 of row 1, counting from 0.
    const auto col = static_cast<float>(i % static_cast<size_t>(cols));
    const auto row = static_cast<float>(i / static_cast<size_t>(cols));
    Place(*kids[i], x0 + col * (cellSize.x + spacing.x), y0 + row * (cellSize.y + spacing.y), cellSize);
  }
}

Vec2 GridLayoutGroup::PreferredSize() const {
  const size_t n = LaidOutChildren().size();
  const float padX = static_cast<float>(padding.left + padding.right);
  const float padY = static_cast<float>(padding.top + padding.bottom);
  // Returning here also keeps rows - 1 and usedCols - 1 below from wrapping.
  if (n == 0) return {padX, padY};
  const auto cols = static_cast<size_t>(Columns(n));
  // With room for 5 columns but only 3 children, the width covers 3.
  const size_t usedCols = std::min(cols, n);
  const size_t rows = (n + cols - 1) / cols;
  return {padX + static_cast<float>(usedCols) * cellSize.x + static_cast<float>(usedCols - 1) * spacing.x,
          padY + static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y};
}

// ---------------------------------------------------------------- sizes

Vec2 PreferredSizeOf(const RectTransform& rect) {
  const Object* o = rect.object();
  // The current size stands when nothing below supplies one, as for an image without a sprite.
  Vec2 size = rect.size();
  if (const auto* group = Enabled<LayoutGroup>(o)) {
    size = group->PreferredSize();
  } else if (const auto* text = Enabled<Text>(o)) {
    size = {text->preferredWidth(), text->preferredHeight()};
  } else if (const auto* image = Enabled<Image>(o)) {
    if (const Sprite* s = image->activeSprite()) size = Vec2(s->width(), s->height());
  }
  // Each axis is overridden on its own, and 0 counts as a set value.
  if (const auto* le = Enabled<LayoutElement>(o)) {
    if (le->preferredWidth >= 0.0f) size.x = le->preferredWidth;
    if (le->preferredHeight >= 0.0f) size.y = le->preferredHeight;
  }
  return size;
}

void ContentSizeFitter::Fit() {
  RectTransform* rt = RectOf(object());
  if (!rt || !isActiveAndEnabled()) return;
  const Vec2 preferred = PreferredSizeOf(*rt);
  Vec2 minimum;
  // For a group, MinSize means its padding alone; the children are not counted.
  if (const auto* group = Enabled<LayoutGroup>(object()))
    minimum = {static_cast<float>(group->padding.left + group->padding.right),
               static_cast<float>(group->padding.top + group->padding.bottom)};
  auto fit = [&](FitMode mode, RectAxis axis, float pref, float min, float now) {
    if (mode == FitMode::Unconstrained) return;
    const float want = mode == FitMode::PreferredSize ? pref : min;
    // SetSizeWithCurrentAnchors invalidates cached sizes and syncs the subtree even for an equal
    // value, hence the test.
    if (want != now) rt->SetSizeWithCurrentAnchors(axis, want);
  };
  fit(horizontalFit, RectAxis::Horizontal, preferred.x, minimum.x, rt->size().x);
  fit(verticalFit, RectAxis::Vertical, preferred.y, minimum.y, rt->size().y);
}

void ForceRebuildLayout(RectTransform& rect) {
  std::vector<Object*> objects;
  CollectActive(&rect, objects);
  // Both lists run parents first. Walking fitters backwards lets a parent's fitter measure
  // children that are already fitted. Each Ref is resolved just before use, so a component gone by
  // then is skipped.
  std::vector<Ref<Component>> fitters, groups;
  for (Object* o : objects)
    for (Component* c : o->components()) {
      if (detail::As<ContentSizeFitter>(c)) fitters.emplace_back(c);
      if (detail::As<LayoutGroup>(c)) groups.emplace_back(c);
    }
  // Sizes from the leaves up, then places from the root down.
  for (auto it = fitters.rbegin(); it != fitters.rend(); ++it)
    if (auto* f = static_cast<ContentSizeFitter*>(it->Resolve()); f && f->isActiveAndEnabled()) f->Fit();
  // A grid resizes its children to cellSize, so a group nested in one must run after it to see its
  // final rect.
  for (const Ref<Component>& ref : groups)
    if (auto* g = static_cast<LayoutGroup*>(ref.Resolve()); g && g->isActiveAndEnabled()) g->SetLayout();
}

ENGINE_COMPONENT_DEFINE(LayoutElement, Component, "engine")
ENGINE_COMPONENT_DEFINE(LayoutGroup, Component, "engine")
ENGINE_COMPONENT_DEFINE(HorizontalOrVerticalLayoutGroup, LayoutGroup, "engine")
ENGINE_COMPONENT_DEFINE(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup, "engine")
ENGINE_COMPONENT_DEFINE(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup, "engine")
ENGINE_COMPONENT_DEFINE(GridLayoutGroup, LayoutGroup, "engine")
ENGINE_COMPONENT_DEFINE(ContentSizeFitter, Component, "engine")

}  // namespace engine
