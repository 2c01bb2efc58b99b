#include "engine/ui/UiSystem.hpp"

#include <algorithm>
#include <exception>

#include "engine/base/Log.hpp"
#include "engine/base/MainThread.hpp"
#include "engine/scene/Find.hpp"
#include "engine/scene/World.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Layout.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Text.hpp"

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

void RebuildUi() {
  World* world = World::Current();
  if (!world) return;
  CallbackDepth depth(*world);
  std::vector<Ref<RectTransform>> roots;
  for (Canvas* c : FindAll<Canvas>())
    if (c->enabled() && c->isRootCanvas())
      if (RectTransform* rt = RectOf(c->object())) roots.emplace_back(rt);
  for (const auto& ref : roots)
    if (RectTransform* rt = ref.Resolve()) {
      rt->SyncTree();
      ForceRebuildLayout(*rt);
    }
  std::vector<Ref<ScrollRect>> scrolls;
  for (ScrollRect* s : FindAll<ScrollRect>()) scrolls.emplace_back(s);
  for (const auto& ref : scrolls)
    if (ScrollRect* s = ref.Resolve()) s->ClampContent();
  std::vector<Ref<Text>> texts;
  for (Text* t : FindAll<Text>()) texts.emplace_back(t);
  for (const auto& ref : texts)
    if (Text* t = ref.Resolve()) t->RebuildIfDirty();
}

void Canvas::ForceUpdateCanvases() { RebuildUi(); }

}  // namespace engine
