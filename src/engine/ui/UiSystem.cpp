#include "engine/ui/UiSystem.hpp"

#include <algorithm>
#include <cstring>
#include <exception>

#include "engine/base/Log.hpp"
#include "engine/base/MainThread.hpp"
#include "engine/scene/Find.hpp"
#include "engine/scene/UiListsVersion.hpp"
#include "engine/scene/World.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Layout.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiKinds.hpp"

namespace engine {

namespace {

template <class T>
T* EnabledOn(const Object* o) {
  for (Component* c : o->components())
    if (T* t = detail::As<T>(c); t && t->enabled()) return t;
  return nullptr;
}

// Screen-space root canvases in hit and draw order: sortingOrder, then find order.
std::vector<Canvas*> ScreenCanvases() {
  std::vector<Canvas*> out;
  for (Canvas* c : FindAll<Canvas>())
    if (c->enabled() && c->isScreenSpace() && c->isRootCanvas() && RectOf(c->object())) out.push_back(c);
  std::stable_sort(out.begin(), out.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

void CollectTargets(const Transform* t, std::vector<Graphic*>& out) {
  const Object* o = t->object();
  if (!o->activeInHierarchy()) return;
  for (Component* c : o->components())
    if (auto* g = detail::As<Graphic>(c); g && g->raycastTarget && g->isActiveAndEnabled()) out.push_back(g);
  for (size_t i = 0; i < t->childCount(); ++i) CollectTargets(t->GetChild(i), out);
}

bool Reaches(const Graphic& g, Vec2 point) {
  const RectTransform* rt = g.rectTransform();
  if (!rt || !EffectiveGroup(*g.object()).blocksRaycasts) return false;
  if (!RectTransformUtility::RectangleContainsScreenPoint(*rt, point)) return false;
  for (const Object* o = g.object(); o; o = o->ParentObject())
    if (EnabledOn<Mask>(o)) {
      const RectTransform* m = RectOf(o);
      if (!m || !RectTransformUtility::RectangleContainsScreenPoint(*m, point)) return false;
    }
  return true;
}

template <class I>
bool HasHandler(const Object* o) {
  for (Component* c : o->components())
    if (dynamic_cast<I*>(c) && c->isActiveAndEnabled()) return true;
  return false;
}

template <class I>
Object* FindHandler(Object* from) {
  for (Object* o = from; o; o = o->ParentObject())
    if (HasHandler<I>(o)) return o;
  return nullptr;
}

// Every enabled I on the target, in attach order; stops once the target is
// gone or inactive, so a handler that destroys or hides it ends the delivery.
template <class I, class Fn>
void Execute(const Ref<Object>& target, const char* name, Fn&& fn) {
  const Object* o = target.Resolve();
  if (!o || !o->activeInHierarchy()) return;
  std::vector<Ref<Component>> handlers;
  for (Component* c : o->components())
    if (dynamic_cast<I*>(c)) handlers.emplace_back(c);
  for (const Ref<Component>& ref : handlers) {
    o = target.Resolve();
    if (!o || !o->activeInHierarchy()) return;
    Component* c = ref.Resolve();
    if (!c || !c->isActiveAndEnabled()) continue;
    try {
      fn(*dynamic_cast<I*>(c));
    } catch (...) {
      World::ReportException(*c, name, std::current_exception());
    }
  }
}

}  // namespace

// ---------------------------------------------------------------- setup

UiSystem::UiSystem(Engine& engine, Input& input) : engine_(engine), input_(input) {
  ENGINE_ASSERT_MAIN();
  if (current_) Log::Error("UiSystem: a second UI system replaces the first");
  current_ = this;
  hooks_.push_back(
      engine_.AddFrameHook(FrameHook::Input, [this] { input_.ApplyPending(engine_.clocks().frameCount); }));
  hooks_.push_back(engine_.AddFrameHook(FrameHook::UiRebuild, [] { RebuildUi(); }));
  input_.SetPointerListener([this](const PointerEvent& e) { Dispatch(e); });
  input_.SetPointerOverUIHook([this](int pointerId) { return IsPointerOverUI(pointerId); });
}

UiSystem::~UiSystem() {
  if (Engine::Current() == &engine_)
    for (int id : hooks_) engine_.RemoveFrameHook(id);
  input_.SetPointerListener(nullptr);
  input_.SetPointerOverUIHook(nullptr);
  if (current_ == this) current_ = nullptr;
}

// ---------------------------------------------------------------- hit test

std::vector<Graphic*> UiSystem::RaycastAll(Vec2 screenPoint) const {
  std::vector<Graphic*> hits;
  const auto canvases = ScreenCanvases();
  std::vector<Graphic*> drawn;
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    drawn.clear();
    CollectTargets(RectOf((*it)->object()), drawn);
    for (auto g = drawn.rbegin(); g != drawn.rend(); ++g)
      if (Reaches(**g, screenPoint)) hits.push_back(*g);
  }
  return hits;
}

Graphic* UiSystem::Raycast(Vec2 screenPoint) const {
  const auto canvases = ScreenCanvases();
  std::vector<Graphic*> drawn;
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    drawn.clear();
    CollectTargets(RectOf((*it)->object()), drawn);
    for (auto g = drawn.rbegin(); g != drawn.rend(); ++g)
      if (Reaches(**g, screenPoint)) return *g;
  }
  return nullptr;
}

bool UiSystem::IsPointerOverUI(int pointerId) const {
  if (pointerId == Input::kMousePointerId) return Raycast(input_.mousePosition()) != nullptr;
  for (int i = 0; i < input_.touchCount(); ++i) {
    const Touch t = input_.GetTouch(i);
    if (t.fingerId == pointerId) return Raycast(t.position) != nullptr;
  }
  return false;
}

// ---------------------------------------------------------------- dispatch

void UiSystem::Dispatch(const PointerEvent& e) {
  ENGINE_ASSERT_MAIN();
  CallbackDepth depth(engine_.world());
  switch (e.kind) {
    case PointerEvent::Kind::Down:
      Down(e);
      return;
    case PointerEvent::Kind::Move:
      Move(e);
      return;
    case PointerEvent::Kind::Up:
      Up(e, false);
      return;
    case PointerEvent::Kind::Cancel:
      Up(e, true);
      return;
  }
}

void UiSystem::Down(const PointerEvent& e) {
  Pointer p;
  p.data.pointerId = e.pointerId;
  p.data.position = p.data.pressPosition = e.position;
  Graphic* hit = Raycast(e.position);
  Object* h = hit ? hit->object() : nullptr;
  Object* down = h ? FindHandler<IPointerDown>(h) : nullptr;
  Object* click = h ? FindHandler<IPointerClick>(h) : nullptr;
  p.data.rawPointerPress = Ref<Object>(h);
  p.data.pointerPress = Ref<Object>(down ? down : click);
  p.data.pointerDrag = Ref<Object>(h ? FindHandler<IDrag>(h) : nullptr);
  p.clickTarget = Ref<Object>(click);
  pointers_[e.pointerId] = p;

  Object* focused = selected();
  if (focused && focused != p.data.pointerPress.Resolve()) {
    const Ref<Object> old(focused);
    selected_ = {};
    Execute<IDeselect>(old, "OnDeselect", [](IDeselect& d) { d.OnDeselect(); });
  }
  PointerEventData data = p.data;
  Execute<IPointerDown>(Ref<Object>(down), "OnPointerDown", [&](IPointerDown& d) { d.OnPointerDown(data); });
}

void UiSystem::Move(const PointerEvent& e) {
  auto it = pointers_.find(e.pointerId);
  if (it == pointers_.end()) return;
  Pointer& p = it->second;
  p.data.delta = e.position - p.data.position;
  p.data.position = e.position;
  const Ref<Object> drag = p.data.pointerDrag;
  bool begin = false;
  if (!p.data.dragging && drag.Resolve() && Vec2::Distance(e.position, p.data.pressPosition) > dragThreshold) {
    p.data.dragging = true;
    p.eligibleForClick = false;
    begin = true;
  }
  if (!p.data.dragging) return;
  PointerEventData data = p.data;  // handlers may send further events
  if (begin) Execute<IBeginDrag>(drag, "OnBeginDrag", [&](IBeginDrag& d) { d.OnBeginDrag(data); });
  Execute<IDrag>(drag, "OnDrag", [&](IDrag& d) { d.OnDrag(data); });
}

void UiSystem::Up(const PointerEvent& e, bool cancelled) {
  auto it = pointers_.find(e.pointerId);
  if (it == pointers_.end()) return;
  Pointer p = it->second;
  pointers_.erase(it);
  p.data.delta = e.position - p.data.position;
  p.data.position = e.position;
  PointerEventData data = p.data;
  Execute<IPointerUp>(p.data.pointerPress, "OnPointerUp", [&](IPointerUp& u) { u.OnPointerUp(data); });
  if (!cancelled && p.eligibleForClick && !p.data.dragging && p.clickTarget.Resolve()) {
    Graphic* hit = Raycast(e.position);
    Object* click = hit ? FindHandler<IPointerClick>(hit->object()) : nullptr;
    if (click && Ref<Object>(click) == p.clickTarget)
      Execute<IPointerClick>(p.clickTarget, "OnPointerClick", [&](IPointerClick& c) { c.OnPointerClick(data); });
  }
  if (p.data.dragging) Execute<IEndDrag>(p.data.pointerDrag, "OnEndDrag", [&](IEndDrag& d) { d.OnEndDrag(data); });
}

// ---------------------------------------------------------------- rebuild

namespace {

// What the rebuild walks, found once per change of the world's structure (the
// same finds as FindAll, in find order) instead of every frame.
struct RebuildLists {
  uint64_t serial = 0;
  uint64_t version = 0;
  uint64_t uiVersion = 0;
  std::vector<Ref<Canvas>> canvases;  // every canvas on an active object
  std::vector<Ref<RectTransform>> roots;
  std::vector<Ref<ScrollRect>> scrolls;
  std::vector<Ref<Text>> texts;
  // The same canvases and texts as pointers: good while the structure version
  // is the one they were found at (nothing was freed since), when they save
  // the handle lookups of the every-frame checks.
  std::vector<Canvas*> canvasPtrs;
  std::vector<Text*> textPtrs;
  // Layout settings are plain fields: each pass compares what they were.
  std::vector<std::pair<Ref<Component>, uint64_t>> layouts;
  // The fitters and groups below each root, in find order (a root's subtree
  // is one run of it), as a layout pass of that root collects them.
  struct RootLayout {
    size_t root;
    bool fitter;
    Ref<Component> part;
  };
  std::vector<RootLayout> rootLayouts;
  // The geometry epoch as the last pass's layout left it: while it stands, no rect's
  // size changed and a marked tree syncs only its moved nodes.
  uint64_t epochAfter = 0;
  std::vector<const Transform*> tops;  // scratch: hierarchy roots to rebuild
  std::vector<bool> rejoined;          // scratch: roots the last layout pass did not list
  std::vector<Ref<Text>> changed;      // scratch: texts whose mesh is due
  std::vector<Object*> walk;           // scratch: the objects the lists are found on
  std::vector<uint32_t> place, other;  // scratch: find-order places compared by the mend
};

RebuildLists& Lists() {
  static RebuildLists lists;
  return lists;
}

// Fitters read texts' preferred sizes, on their own node or through the groups below them.
bool FitterAbove(const Object& o) {
  for (const Object* p = &o; p; p = p->ParentObject())
    if (p->GetComponent<ContentSizeFitter>()) return true;
  return false;
}

// The settings a layout component lays out by, folded into one number.
uint64_t Fingerprint(Component& c) {
  uint64_t h = 1469598103934665603ull;
  const auto mix = [&h](const auto& v) {
    unsigned char bytes[sizeof v];
    std::memcpy(bytes, &v, sizeof v);
    for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
  };
  if (const auto* g = detail::As<LayoutGroup>(&c)) {
    mix(g->padding.left), mix(g->padding.right), mix(g->padding.top), mix(g->padding.bottom);
    mix(g->childAlignment);
  }
  if (const auto* g = detail::As<HorizontalOrVerticalLayoutGroup>(&c)) mix(g->spacing);
  if (const auto* g = detail::As<GridLayoutGroup>(&c)) {
    mix(g->cellSize.x), mix(g->cellSize.y), mix(g->spacing.x), mix(g->spacing.y);
    mix(g->constraint), mix(g->constraintCount);
  }
  if (const auto* f = detail::As<ContentSizeFitter>(&c)) mix(f->horizontalFit), mix(f->verticalFit);
  if (const auto* e = detail::As<LayoutElement>(&c)) {
    mix(e->ignoreLayout), mix(e->preferredWidth), mix(e->preferredHeight);
  }
  return h;
}

// What a component type is to the rebuild, found once per type: most of a
// world's components are none of these, and the type chains are deep.
using detail::kCanvasKind, detail::kScrollKind, detail::kTextKind, detail::kLayoutKind;

uint8_t UiKindsOf(const TypeInfo& type) {
  if (type.uiKinds >= 0) return static_cast<uint8_t>(type.uiKinds);
  uint8_t kinds = 0;
  if (type.IsA(TypeOf<Canvas>())) kinds |= kCanvasKind;
  if (type.IsA(TypeOf<ScrollRect>())) kinds |= kScrollKind;
  if (type.IsA(TypeOf<Text>())) kinds |= kTextKind;
  if (type.IsA(TypeOf<LayoutGroup>()) || type.IsA(TypeOf<ContentSizeFitter>()) || type.IsA(TypeOf<LayoutElement>()))
    kinds |= kLayoutKind;
  type.uiKinds = kinds;
  return kinds;
}

// The world sorts each type as it first attaches one, so it can tell which
// subtrees hold UI at all.
[[maybe_unused]] const bool kKindsInstalled = (detail::sortUiKinds = &UiKindsOf, true);

void Refill(World& world, RebuildLists& l) {
  l.serial = world.serial();
  l.version = world.structureVersion();
  l.uiVersion = detail::uiListsVersion;
  l.canvases.clear();
  l.roots.clear();
  l.scrolls.clear();
  l.texts.clear();
  l.canvasPtrs.clear();
  l.textPtrs.clear();
  l.layouts.clear();
  // Only the subtrees that hold UI are walked, in find order.
  l.walk.clear();
  world.CollectActiveUi(l.walk);
  for (Object* o : l.walk) {
    for (Component* c : o->components()) {
      const uint8_t kinds = UiKindsOf(c->type());
      if (kinds == 0) continue;
      if (kinds & kCanvasKind) {
        auto* canvas = static_cast<Canvas*>(c);
        l.canvases.emplace_back(canvas);
        l.canvasPtrs.push_back(canvas);
      }
      if (kinds & kScrollKind) l.scrolls.emplace_back(static_cast<ScrollRect*>(c));
      if (kinds & kTextKind) {
        auto* text = static_cast<Text*>(c);
        l.texts.emplace_back(text);
        l.textPtrs.push_back(text);
      }
      if (kinds & kLayoutKind) l.layouts.emplace_back(Ref<Component>(c), Fingerprint(*c));
    }
  }
  for (const auto& ref : l.canvases)
    if (Canvas* c = ref.Resolve(); c->enabled() && c->isRootCanvas())
      if (RectTransform* rt = RectOf(c->object())) l.roots.emplace_back(rt);
  // Roots do not nest (a root has no enabled canvas above it), so a part
  // belongs to the first root found among its ancestors.
  l.rootLayouts.clear();
  for (const auto& [ref, seen] : l.layouts) {
    Component* c = ref.Resolve();
    const bool fitter = detail::As<ContentSizeFitter>(c) != nullptr;
    if (!fitter && !detail::As<LayoutGroup>(c)) continue;
    for (const Transform* t = c->object()->transform(); t; t = t->parent()) {
      size_t i = 0;
      while (i < l.roots.size() && l.roots[i].Resolve() != t) ++i;
      if (i < l.roots.size()) {
        l.rootLayouts.push_back({i, fitter, ref});
        break;
      }
    }
  }
}

// The lists brought up to date from the noted switches, when those account
// for every step of the version since the lists were found and each object
// switched holds no UI component but texts: its texts leave the list, or
// come in at their place in find order, as a walk would find them. False
// (the lists then found afresh) on anything else.
bool MendSwitchedTexts(World& world, RebuildLists& l) {
  const std::vector<detail::UiSwitch>& log = detail::uiSwitches;
  size_t first = 0;
  while (first < log.size() && log[first].version <= l.uiVersion) ++first;
  if (log.size() - first != detail::uiListsVersion - l.uiVersion) return false;
  for (size_t i = first; i < log.size(); ++i)
    if (log[i].version != l.uiVersion + 1 + (i - first)) return false;
  // No UI component was freed since (that moves the version unnoted), so the pointers stand.
  for (size_t i = first; i < log.size(); ++i) {
    const Object* o = Ref<Object>::FromHandle(log[i].object).Resolve();
    if (!o) return false;
    size_t texts = 0;
    for (const Component* c : o->components()) {
      const uint8_t kinds = UiKindsOf(c->type());
      if (kinds != 0 && kinds != kTextKind) return false;
      if (kinds != 0) ++texts;
    }
    const bool listed = world.InActiveUi(*o);
    size_t at = 0;
    while (at < l.textPtrs.size() && l.textPtrs[at]->object() != o) ++at;
    if (listed == (at < l.textPtrs.size())) continue;
    if (!listed) {
      if (at + texts > l.textPtrs.size()) return false;
      for (size_t k = at; k < at + texts; ++k)
        if (l.textPtrs[k]->object() != o) return false;
      const auto from = static_cast<std::ptrdiff_t>(at);
      const auto to = static_cast<std::ptrdiff_t>(at + texts);
      l.textPtrs.erase(l.textPtrs.begin() + from, l.textPtrs.begin() + to);
      l.texts.erase(l.texts.begin() + from, l.texts.begin() + to);
      continue;
    }
    // The first listed text found after the object. Nothing moved in the
    // tree since the list was found, so it is in find order still, though
    // a switch not yet mended may have left some of it inactive.
    if (!world.FindPlace(*o, l.place)) return false;
    size_t lo = 0, hi = l.textPtrs.size();
    while (lo < hi) {
      const size_t mid = lo + (hi - lo) / 2;
      if (!world.FindPlace(*l.textPtrs[mid]->object(), l.other)) return false;
      if (l.other < l.place)
        lo = mid + 1;
      else
        hi = mid;
    }
    for (Component* c : o->components())
      if (UiKindsOf(c->type()) != 0) {
        auto* text = static_cast<Text*>(c);
        l.textPtrs.insert(l.textPtrs.begin() + static_cast<std::ptrdiff_t>(lo), text);
        l.texts.insert(l.texts.begin() + static_cast<std::ptrdiff_t>(lo), Ref<Text>(text));
        ++lo;
      }
  }
  l.uiVersion = detail::uiListsVersion;
  l.version = world.structureVersion();
  return true;
}

// What ForceRebuildLayout does for root i, from the kept lists: sizes from the
// leaves up, then places from the root down.
void LayOut(const RebuildLists& l, size_t root) {
  for (auto it = l.rootLayouts.rbegin(); it != l.rootLayouts.rend(); ++it)
    if (it->root == root && it->fitter)
      if (auto* f = static_cast<ContentSizeFitter*>(it->part.Resolve()); f && f->isActiveAndEnabled()) f->Fit();
  for (const auto& entry : l.rootLayouts)
    if (entry.root == root && !entry.fitter)
      if (auto* g = static_cast<LayoutGroup*>(entry.part.Resolve()); g && g->isActiveAndEnabled()) g->SetLayout();
}

}  // namespace

void RebuildUi() {
  World* world = World::Current();
  if (!world) return;
  CallbackDepth depth(*world);
  // A listener or hook may force a rebuild from inside this one: that one
  // walks lists of its own, leaving the outer pass's lists as they are.
  static int nesting = 0;
  struct Nest {
    Nest() { ++nesting; }
    ~Nest() { --nesting; }
  } nest;
  RebuildLists inner;
  RebuildLists& l = nesting > 1 ? inner : Lists();
  if (l.serial != world->serial())
    Refill(*world, l);
  else if (l.uiVersion != detail::uiListsVersion) {
    if (&l == &inner || !MendSwitchedTexts(*world, l)) Refill(*world, l);
  } else {
    l.version = world->structureVersion();  // nothing the lists hold was freed or moved
  }
  // The kept lists have caught up with every switch noted.
  if (&l != &inner) detail::uiSwitches.clear();
  // Nothing freed since the lists were found: their pointers stand for the handles.
  // The checks below change no structure, so that holds through all of them.
  const bool fresh = world->structureVersion() == l.version;
  // Plain fields a canvas's placement reads: a change counts as a change of everything.
  const auto checkCanvas = [](const Canvas* c) {
    if (c->NoticeModeChange()) detail::UiEverythingChanged();
    if (c->isScreenSpace()) c->scaleFactor();
  };
  if (fresh)
    for (const Canvas* c : l.canvasPtrs) checkCanvas(c);
  else
    for (const auto& ref : l.canvases)
      if (const Canvas* c = ref.Resolve()) checkCanvas(c);
  for (auto& [ref, seen] : l.layouts)
    if (Component* c = ref.Resolve())
      if (const uint64_t now = Fingerprint(*c); now != seen) {
        seen = now;
        c->object()->transform()->MarkUiDirty();
      }
  // A text feeds the layout through fitters: a changed one under a fitter asks for its tree.
  l.changed.clear();
  const auto noteText = [&l](const Text* t, size_t i) {
    if (FitterAbove(*t->object())) t->MarkTreeForRebuild();
    l.changed.push_back(l.texts[i]);
  };
  if (fresh) {
    for (size_t i = 0; i < l.textPtrs.size(); ++i)
      if (const Text* t = l.textPtrs[i]; t->IsMeshDirty()) noteText(t, i);
  } else {
    for (size_t i = 0; i < l.texts.size(); ++i)
      if (const Text* t = l.texts[i].Resolve(); t && t->IsMeshDirty()) noteText(t, i);
  }
  const bool laidOut = detail::uiChanged;
  if (laidOut) {
    const bool all = detail::uiAllChanged;
    const bool movesOnly = !all && detail::uiGeometryEpoch == l.epochAfter;
    detail::uiChanged = false;
    detail::uiAllChanged = false;
    // Activity moves no epoch, so a root back from a pass it sat out is synced in full.
    static uint64_t layoutPass = 0;
    ++layoutPass;
    // Marks are cleared before the work, so whatever the layout moves asks for one more rebuild.
    l.tops.clear();
    l.rejoined.clear();
    for (const auto& ref : l.roots)
      if (RectTransform* rt = ref.Resolve()) {
        const Transform* top = rt->root();
        const bool rejoined = !rt->ListedSince(layoutPass);
        l.tops.push_back(all || rejoined || top->uiDirty() ? top : nullptr);
        l.rejoined.push_back(rejoined);
      } else {
        l.tops.push_back(nullptr);
        l.rejoined.push_back(false);
      }
    for (const Transform* top : l.tops)
      if (top) top->ClearUiDirty();
    for (size_t i = 0; i < l.roots.size() && i < l.tops.size(); ++i)
      if (l.tops[i])
        if (RectTransform* rt = l.roots[i].Resolve()) {
          if (movesOnly && !l.rejoined[i])
            rt->SyncTreeMoved();
          else
            rt->SyncTree();
          LayOut(l, i);
        }
    for (const auto& ref : l.scrolls)
      if (ScrollRect* s = ref.Resolve()) s->ClampContent();
  }
  // Without a layout pass no rect moved, so only the texts found changed are due.
  // Taken before the mesh hooks run: whatever they change moves the epoch past it,
  // so the next pass syncs the trees it marks in full.
  l.epochAfter = detail::uiGeometryEpoch;
  if (laidOut) {
    // A mesh hook may free objects: the pointers stand only while nothing was.
    for (size_t i = 0; i < l.texts.size(); ++i)
      if (Text* t = world->structureVersion() == l.version ? l.textPtrs[i] : l.texts[i].Resolve();
          t && t->IsMeshDirty())
        t->RebuildIfDirty();
  } else {
    for (const auto& ref : l.changed)
      if (Text* t = ref.Resolve()) t->RebuildIfDirty();
  }
}

void Canvas::ForceUpdateCanvases() { RebuildUi(); }

}  // namespace engine
