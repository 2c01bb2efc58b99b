#include "engine/scene/World.hpp"

#include <algorithm>
#include <atomic>
#include <stdexcept>

#include "engine/base/Log.hpp"
#include "engine/base/MainThread.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/scene/UiListsVersion.hpp"

namespace engine {

namespace {

std::string WhatOf(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}

// Searched from the back: destroys take children last first and pools take
// back what they handed out last, so the entry is usually at the end and
// nothing after it moves.
template <class T>
void EraseOne(std::vector<T*>& v, T* item) {
  auto it = std::find(v.rbegin(), v.rend(), item);
  if (it != v.rend()) v.erase(std::next(it).base());
}

// A buffer of a lifecycle walk taken from the world's spares and given back
// with its capacity, so switching objects on and off allocates nothing once
// the spares have grown; callbacks may start further walks meanwhile.
template <class T>
class Scratch {
 public:
  explicit Scratch(std::vector<std::vector<T*>>& spares) : spares_(spares) {
    if (!spares_.empty()) {
      v_ = std::move(spares_.back());
      spares_.pop_back();
    }
  }
  ~Scratch() {
    v_.clear();
    spares_.push_back(std::move(v_));
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  std::vector<T*>& operator*() { return v_; }

 private:
  std::vector<std::vector<T*>>& spares_;
  std::vector<T*> v_;
};

// Past this many dead entries a safe point frees them at once rather than at the frame's end.
constexpr size_t kGraveyardLimit = 256;

}  // namespace

World::World() {
  static std::atomic<uint64_t> nextSerial{1};
  serial_ = nextSerial.fetch_add(1);
  current_ = this;
  detail::gSlots = &slots_;
  keepAlive_ = NewScene("KeepAlive");
  keepAlive_->keepAlive_ = true;
  activeScene_ = NewScene("");  // named by Boot's first scene
}

World::~World() {
  // Teardown runs no callbacks: every object and component is simply freed.
  for (Object* obj : objects_) {
    for (Component* c : obj->components_) delete c;
    delete obj;
  }
  objects_.clear();
  if (current_ == this) current_ = nullptr;
  if (detail::gSlots == &slots_) detail::gSlots = nullptr;
}

void World::NoEngine() { throw std::logic_error("no engine is running"); }

// ---------------------------------------------------------------- errors

std::string World::Describe(const Component& c, const char* callback) {
  return c.type().name + "." + callback + " on '" + (c.object_ ? c.object_->Path() : std::string()) + "'";
}

void World::ReportException(const Component& c, const char* callback, std::exception_ptr error) {
  Log::Error("Exception in " + Describe(c, callback) + ": " + WhatOf(error));
}

template <class Fn>
void World::Invoke(Component* c, const char* name, Fn&& fn) {
  try {
    fn();
  } catch (...) {
    ReportException(*c, name, std::current_exception());
  }
}

// ---------------------------------------------------------------- creation

void World::StructureChanged() {
  ++structureVersion_;
  ++detail::uiListsVersion;
  detail::UiEverythingChanged();
}

namespace {
// Types the UI rebuild has not sorted (no UI module) count as UI.
bool MaybeUi(const Component& c) {
  const TypeInfo& type = c.type();
  if (type.uiKinds < 0 && detail::sortUiKinds) detail::sortUiKinds(type);
  return type.uiKinds != 0;
}

bool MaybeUiOn(const Object& o) {
  for (const Component* c : o.components())
    if (MaybeUi(*c)) return true;
  return false;
}

// Kept finds of the component's type and its bases are due again.
void FindsChanged(const Component& c) {
  for (const TypeInfo* t = &c.type(); t; t = t->base) ++t->findVersion;
}

// A UI object switched on or off: the lists move, and the switch is noted
// for the rebuild while there is room.
void NoteUiSwitch(const Object& o) {
  ++detail::uiListsVersion;
  std::vector<detail::UiSwitch>& log = detail::uiSwitches;
  if (log.capacity() == 0) log.reserve(detail::kUiSwitchesKept);
  if (log.size() < detail::kUiSwitchesKept) log.push_back({detail::uiListsVersion, o.handle()});
}

// A change to one object's place, activity or components moves no UI outside
// its hierarchy root (a rect reads only its ancestors, a layout its children),
// so that root alone is marked; cached rect sizes are recomputed all the same.
void UiTreeChanged(const Transform& where) {
  detail::UiGeometryChanged();
  where.MarkUiDirty();
}
}  // namespace

void World::AddUiBelow(Object& from, int32_t delta) {
  for (Object* o = &from; o; o = o->ParentObject())
    o->uiBelow_ = static_cast<uint32_t>(static_cast<int32_t>(o->uiBelow_) + delta);
}

void World::AddHooksBelow(Object& from, int32_t wake, int32_t sleep) {
  // The transform is attached before the object names it: its own count stops at the object.
  for (Object* o = &from;;) {
    o->wakeHooksBelow_ += static_cast<uint32_t>(wake);
    o->sleepHooksBelow_ += static_cast<uint32_t>(sleep);
    const Transform* t = o->transform_;
    if (!t || !t->parent_) return;
    o = t->parent_->object();
  }
}

void World::MarkRoutineOwner(Component& c) {
  const bool counted = SleepHook(c) != 0;
  c.flags_ |= Component::kOwnsRoutines;
  // A detached component left every count with its last one.
  if (!counted && !c.Has(Component::kDetached)) AddHooksBelow(*c.object_, 0, 1);
  // A transform whose routines stop when it switches off is walked like any component.
  if (!c.Has(Component::kDetached)) CountHeld(c);
}

void World::CountHeld(Component& c) {
  if (c.Has(Component::kHeldCounted)) return;
  c.flags_ |= Component::kHeldCounted;
  AddHeldBelow(*c.object_, 1);
}

void World::UncountHeld(Component& c) {
  if (!c.Has(Component::kHeldCounted)) return;
  c.flags_ &= ~Component::kHeldCounted;
  AddHeldBelow(*c.object_, -1);
}

void World::AddHeldBelow(Object& from, int32_t delta) {
  if (delta == 0) return;
  if (delta < 0) {
    for (Object* o = &from; o; o = o->ParentObject()) {
      o->heldBelow_ = static_cast<uint32_t>(static_cast<int32_t>(o->heldBelow_) + delta);
      if (o->heldBelow_ == 0 && !o->lazy_ && o->ParentObject()) {
        FlipListsStale(o->ParentObject());
        o->lazy_ = true;
      }
    }
    return;
  }
  // The objects leaving zero are from and the ancestors next above it. Each
  // keeps its activity from now on, read as it is while lazy: from its own
  // flag and those above it, which the climb has not changed yet.
  Object* top = nullptr;
  for (Object* o = &from; o; o = o->ParentObject()) {
    if (o->heldBelow_ == 0) {
      top = o;
      if (o->lazy_) KeepActivity(*o);
    }
    o->heldBelow_ += static_cast<uint32_t>(delta);
  }
  if (top) FlipListsStale(top->ParentObject() ? top->ParentObject() : top);
}

void World::KeepActivity(Object& obj) {
  const bool active = obj.DerivedActive();
  obj.lazy_ = false;
  obj.activeInHierarchy_ = active;
  Transform* t = obj.transform_;
  if (!t) return;
  if (!t->Has(Component::kDetached | Component::kDying) && IsLiveActive(obj)) {
    t->flags_ |= Component::kAwake;
    if (!t->Has(Component::kEligible)) MarkEligible(t);
  } else {
    t->flags_ &= ~Component::kEligible;
  }
}

Object* World::NewObject(std::string name, const TypeInfo& transformType, Transform* parent, bool detached,
                         size_t components) {
  ENGINE_ASSERT_MAIN();
  const TypeInfo* ttype = &transformType;
  if (!ttype->IsA(TypeOf<Transform>()) || !ttype->create) {
    Log::Error("Object::Create: '" + ttype->fullName + "' is not a transform type; using Transform");
    ttype = &TypeOf<Transform>();
  }
  Object* parentObj = parent ? parent->object() : nullptr;
  if (parentObj && parentObj->destroyed_) parentObj = nullptr;

  auto* obj = new Object();
  obj->components_.reserve(components);
  obj->name = std::move(name);
  obj->handle_ = slots_.Allocate(obj);
  obj->registryIndex_ = objects_.size();
  objects_.push_back(obj);
  ++liveObjects_;

  Component* t = ttype->create();
  Attach(*obj, t, *ttype);
  obj->transform_ = static_cast<Transform*>(t);

  if (parentObj) {
    LinkUnder(*obj, parentObj, parentObj->scene_);
    obj->activeInHierarchy_ = parentObj->activeInHierarchy();
  } else {
    LinkUnder(*obj, nullptr, detached ? nullptr : activeScene_);
    obj->activeInHierarchy_ = true;
  }
  // A fresh object holds only its transform: its activation batch is that one component.
  if (IsLiveActive(*obj) && !suspended_) {
    CallbackDepth depth(*this);
    t->flags_ |= Component::kAwake;
    if (ttype->Has(Callback::Awake)) Invoke(t, "Awake", [t] { t->Awake(); });
    EnableIfEligible(t);
  }
  return obj->destroyed_ ? nullptr : obj;
}

void World::Attach(Object& obj, Component* c, const TypeInfo& type) {
  c->object_ = &obj;
  // The transform itself is component 0: it is attached before the object names it.
  c->transform_ = obj.transform_ ? obj.transform_ : static_cast<Transform*>(c);
  c->type_ = &type;
  c->handle_ = slots_.Allocate(c);
  c->seq_ = nextSeq_++;
  obj.components_.push_back(c);
  ++structureVersion_;
  FindsChanged(*c);
  if (c == c->transform_) c->flags_ |= Component::kIsTransform;
  // Anything beyond a plain transform makes the object walked when it switches.
  if (c != c->transform_ || c->type_ != &TypeOf<Transform>()) CountHeld(*c);
  const bool ui = MaybeUi(*c);
  if (ui) ++detail::uiListsVersion;
  if (ui || c->transform_->isRect()) {
    c->flags_ |= Component::kUiCounted;
    AddUiBelow(obj, 1);
    UiTreeChanged(*c->transform_);
  }
  if (const int32_t wake = WakeHook(*c), sleep = SleepHook(*c); (wake | sleep) != 0) AddHooksBelow(obj, wake, sleep);
  ++liveComponents_;
  if (suspended_ && IsLiveActive(obj)) heldComponents_.push_back(c->handle_);
  // Creation order is append order, so each list stays sorted by sequence.
  if (type.Has(Callback::FixedUpdate)) fixedList_.push_back(c);
  if (type.Has(Callback::Update)) {
    c->updateSlot_ = static_cast<uint32_t>(updateList_.size());
    c->flags_ |= Component::kUpdateListed;
    updateList_.push_back(c);
    if (updateAwake_.size() * 64 < updateList_.size()) updateAwake_.push_back(0);
  }
  if (type.Has(Callback::LateUpdate)) lateList_.push_back(c);
  if (type.Has(Callback::OnApplicationFocus)) focusList_.push_back(c);
  if (type.Has(Callback::OnApplicationPause)) pauseList_.push_back(c);
  if (type.Has(Callback::OnApplicationQuit)) quitList_.push_back(c);
}

Component* World::AddComponent(Object& obj, const TypeInfo& type) {
  ENGINE_ASSERT_MAIN();
  if (obj.destroyed_) return nullptr;
  if (!type.create) {
    Log::Error("AddComponent: '" + type.fullName + "' cannot be created");
    return nullptr;
  }
  if (type.IsA(TypeOf<Transform>())) {
    Log::Error("AddComponent: '" + obj.Path() + "' already has its transform");
    return nullptr;
  }
  Component* c = type.create();
  Attach(obj, c, type);

  if (!suspended_ && IsLiveActive(obj)) {
    CallbackDepth depth(*this);
    c->flags_ |= Component::kAwake;
    if (type.Has(Callback::Awake)) Invoke(c, "Awake", [c] { c->Awake(); });
    EnableIfEligible(c);
    if (c->Has(Component::kDetached)) return nullptr;
  }
  return c;
}

void World::WakeHeldComponents() {
  if (suspended_ || heldComponents_.empty()) return;
  CallbackDepth depth(*this);
  std::vector<Handle> held;
  held.swap(heldComponents_);
  for (Handle h : held) {
    auto* c = static_cast<Component*>(slots_.Get(h));
    if (!c || c->Has(Component::kAwake | Component::kDying) || !IsLiveActive(*c->object_)) continue;
    c->flags_ |= Component::kAwake;
    if (c->type_->Has(Callback::Awake)) Invoke(c, "Awake", [c] { c->Awake(); });
    EnableIfEligible(c);
  }
}

// ---------------------------------------------------------------- lifecycle

void World::MarkEligible(Component* c) {
  c->flags_ |= Component::kEligible;
  c->stamp_ = frame_;
  if (c->Has(Component::kUpdateListed) && !c->Has(Component::kUpdateAsleep)) SetUpdateMark(*c, true);
  if (c->Has(Component::kStarted)) return;
  if (!c->type_->Has(Callback::Start)) {
    // Nothing to run: the frame stamp alone holds back the first Update.
    c->flags_ |= Component::kStarted;
  } else if (!c->Has(Component::kStartQueued)) {
    c->flags_ |= Component::kStartQueued;
    startQueue_.push_back(c);
  }
}

void World::EnableIfEligible(Component* c) {
  constexpr uint32_t kBlocked = Component::kEligible | Component::kDetached | Component::kDying;
  if (c->Has(kBlocked) || !c->Has(Component::kAwake) || !c->Has(Component::kEnabled)) return;
  if (!IsLiveActive(*c->object_)) return;
  MarkEligible(c);
  if (c->type_->Has(Callback::OnEnable)) Invoke(c, "OnEnable", [c] { c->OnEnable(); });
}

void World::DisableIfEligible(Component* c) {
  if (!c->Has(Component::kEligible)) return;
  c->flags_ &= ~Component::kEligible;
  if (c->Has(Component::kUpdateListed)) SetUpdateMark(*c, false);
  if (c->type_->Has(Callback::OnDisable)) Invoke(c, "OnDisable", [c] { c->OnDisable(); });
}

void World::CollectActive(Object* obj, std::vector<Object*>& out) const {
  if (!obj->activeInHierarchy()) return;
  CollectActiveBelow(obj, out);
}

void World::CollectActiveBelow(Object* obj, std::vector<Object*>& out) const {
  out.push_back(obj);
  for (Transform* child : obj->transform_->children_)
    if (child->object()->ActiveUnderActive()) CollectActiveBelow(child->object(), out);
}

namespace {

// Component 0 is the transform, which the object already holds: an object
// with nothing else (a model's bones) is handled without reading its list.
template <class Fn>
inline void ForEachComponent(Transform* transform, const std::vector<Component*>& list, Fn&& fn) {
  fn(static_cast<Component*>(transform));
  const size_t n = list.size();
  Component* const* p = list.data();
  for (size_t i = 1; i < n; ++i) fn(p[i]);
}

// The change walk's stack, kept between walks. The walk runs no game code,
// but should anything it calls start another one, that one takes its own.
std::vector<Object*> activityStack;
std::vector<Object*> activityReached;
bool activityWalking = false;

}  // namespace

template <class Visit>
void World::ChangeActive(Object& root, bool parentActive, const TypeInfo*& lastType, Visit& visit, bool keep) {
  // Every object the change reaches takes the root's new value. Below an
  // object whose value stands, every value stands too: each is its parent's
  // and its own flag (a clone's are set so as it is built).
  const bool now = parentActive && root.activeSelf_;
  if (root.lazy_) {
    // Transforms alone below and no flag kept: only the finds learn of it.
    ++structureVersion_;
    FindsChanged(*root.transform_);
    return;
  }
  if (root.activeInHierarchy_ == now) return;
  auto change = [this, now, &lastType, &visit](Object& obj) {
    ++structureVersion_;
    // No code runs during the walk, so a type met again right after itself
    // (a model's bones) need not mark its kept finds again.
    ForEachComponent(obj.transform_, obj.components_, [&lastType](const Component* c) {
      if (c->type_ == lastType) return;
      lastType = c->type_;
      FindsChanged(*c);
    });
    // Only a node the UI reads moves UI: a walker's models switching leave it alone.
    if (obj.uiBelow_ != 0) {
      const bool lists = MaybeUiOn(obj);
      if (lists) NoteUiSwitch(obj);
      // Activity sizes no rect: the tree is marked, the geometry epoch stands.
      if (lists || obj.transform_->isRect()) obj.transform_->MarkUiDirty();
    }
    obj.activeInHierarchy_ = now;
    visit(obj);
  };
  if (keep && root.flipListValid_) {
    // The reached set depends only on the flags and links below, which have
    // not changed: the same objects in the same order. The nodes lie apart
    // in memory, so each is fetched a few turns ahead.
    const std::vector<Object*>& list = *root.flipList_;
    const size_t n = list.size();
    constexpr size_t kAhead = 4;
    for (size_t i = 0; i < n; ++i) {
      if (i + 2 * kAhead < n) {
        const char* far = reinterpret_cast<const char*>(list[i + 2 * kAhead]);
        __builtin_prefetch(far);
        __builtin_prefetch(far + 64);
      }
      if (i + kAhead < n) __builtin_prefetch(list[i + kAhead]->transform_);
      change(*list[i]);
    }
    return;
  }
  std::vector<Object*> own, ownReached;
  std::vector<Object*>& stack = activityWalking ? own : activityStack;
  std::vector<Object*>& reached = activityWalking ? ownReached : activityReached;
  const bool outer = !activityWalking;
  activityWalking = true;
  reached.clear();
  stack.clear();
  stack.push_back(&root);
  // Pre-order: the children go on the stack last first, and only those that change.
  while (!stack.empty()) {
    Object& obj = *stack.back();
    stack.pop_back();
    if (keep) reached.push_back(&obj);
    change(obj);
    const std::vector<Transform*>& children = obj.transform_->children_;
    for (size_t i = children.size(); i-- > 0;) {
      Object* child = children[i]->object();
      // A lazy child's subtree holds transforms alone: their flags are not
      // kept, and the root's transform already told the finds.
      if (child->lazy_) continue;
      if (child->activeInHierarchy_ != (now && child->activeSelf_)) stack.push_back(child);
    }
  }
  if (outer) activityWalking = false;
  // Kept from an object's second switch on, and only where the walk reached
  // more than the object itself: most objects switch once or rarely (a popup,
  // an effect), and a list costs memory. A walker's model reaches a handful
  // (its bones are left out), but the walk reads every child to find them.
  constexpr size_t kKeptAtLeast = 2;
  if (!keep || reached.size() < kKeptAtLeast) return;
  if (!root.flipList_ && !std::exchange(root.switchedBefore_, true)) return;
  if (!root.flipList_) root.flipList_ = std::make_unique<std::vector<Object*>>();
  root.flipList_->assign(reached.begin(), reached.end());
  for (size_t i = 1; i < reached.size(); ++i) reached[i]->inListAbove_ = true;
  root.flipListValid_ = true;
}

void World::FlipListsStale(Object* from) {
  // A list that holds an object holds every object between it and its
  // owner, each marked when it was taken in: the first unmarked one ends the
  // climb. The marks passed are cleared, as every list above them now is.
  for (Object* o = from; o;) {
    o->flipListValid_ = false;
    if (!o->inListAbove_) return;
    o->inListAbove_ = false;
    const Transform* up = o->transform_->parent_;
    o = up ? up->object_ : nullptr;
  }
}

template <class Visit>
void World::VisitActive(Object& obj, Visit& visit) {
  if (!obj.activeInHierarchy()) return;
  VisitActiveBelow(obj, visit);
}

template <class Visit>
void World::VisitActiveBelow(Object& obj, Visit& visit) {
  visit(obj);
  for (Transform* child : obj.transform_->children_)
    if (child->object()->ActiveUnderActive()) VisitActiveBelow(*child->object(), visit);
}

void World::WakeQuietly(Object& obj) {
  ForEachComponent(obj.transform_, obj.components_, [this](Component* c) {
    if (!c->Has(kNoAwake)) c->flags_ |= Component::kAwake;
    EnableIfEligible(c);
  });
}

void World::SleepQuietly(Object& obj) {
  ForEachComponent(obj.transform_, obj.components_, [this](Component* c) { DisableIfEligible(c); });
}

void World::ActivateTrees(const std::vector<Object*>& roots) { ActivateRoots(roots.data(), roots.size()); }

void World::ActivateRoots(Object* const* roots, size_t count) {
  if (suspended_) return;
  bool quiet = true;
  for (size_t i = 0; i < count; ++i)
    if (IsLive(*roots[i]) && roots[i]->wakeHooksBelow_ != 0) quiet = false;
  if (quiet) {
    auto wake = [this](Object& o) { WakeQuietly(o); };
    for (size_t i = 0; i < count; ++i)
      if (IsLive(*roots[i])) VisitActive(*roots[i], wake);
    return;
  }
  Scratch<Object> objectsLease(objectSpares_);
  std::vector<Object*>& objects = *objectsLease;
  for (size_t i = 0; i < count; ++i)
    if (IsLive(*roots[i])) CollectActive(roots[i], objects);
  RunActivation(objects, true);
}

// Each pass over an object goes through the components it held when the pass
// reached it. Until the first callback runs that is its own list, so only
// what follows the first component with the pass's callback is copied.
namespace {
// Calls `each` on an object's components in order. Until the first one whose
// call may run code the live list is read; from it on a copy, since that code
// may add or remove components.
template <class RunsCode, class Each>
void EachCopiedFromFirstCall(const std::vector<Component*>& list, std::vector<Component*>& rest, RunsCode runsCode,
                             Each each) {
  const size_t n = list.size();
  size_t i = 0;
  for (; i < n && !runsCode(list[i]); ++i) each(list[i]);
  if (i == n) return;
  Component* first = list[i];
  rest.assign(list.begin() + static_cast<std::ptrdiff_t>(i + 1), list.end());
  each(first);
  for (Component* c : rest) each(c);
}

}  // namespace

void World::RunActivation(const std::vector<Object*>& objects, bool awakePass) {
  CallbackDepth depth(*this);
  Scratch<Component> restLease(componentSpares_);
  std::vector<Component*>& rest = *restLease;
  // Every Awake of the batch, then every OnEnable; each call re-checks that
  // its object is still alive and active, since earlier callbacks may change that.
  const size_t awakeCount = awakePass ? objects.size() : 0;
  for (size_t k = 0; k < awakeCount; ++k) {
    Object* obj = objects[k];
    if (!IsLiveActive(*obj)) continue;
    const std::vector<Component*>& list = obj->components_;
    const size_t n = list.size();
    size_t i = 0;
    for (; i < n; ++i) {
      Component* c = list[i];
      if (c->Has(kNoAwake)) continue;
      c->flags_ |= Component::kAwake;
      if (c->type_->Has(Callback::Awake)) break;
    }
    if (i == n) continue;
    Component* first = list[i];
    rest.assign(list.begin() + static_cast<std::ptrdiff_t>(i + 1), list.end());
    Invoke(first, "Awake", [first] { first->Awake(); });
    for (Component* c : rest) {
      if (!IsLiveActive(*obj)) break;
      if (c->Has(kNoAwake)) continue;
      c->flags_ |= Component::kAwake;
      if (c->type_->Has(Callback::Awake)) Invoke(c, "Awake", [c] { c->Awake(); });
    }
  }
  for (Object* obj : objects) {
    if (!IsLiveActive(*obj)) continue;
    EachCopiedFromFirstCall(
        obj->components_, rest, [](const Component* c) { return c->type_->Has(Callback::OnEnable); },
        [this](Component* c) { EnableIfEligible(c); });
  }
}

void World::RunDeactivation(const std::vector<Object*>& objects) {
  CallbackDepth depth(*this);
  Scratch<Component> restLease(componentSpares_);
  std::vector<Component*>& rest = *restLease;
  // The same rule as RunActivation: stopping an owner's routines frees their
  // frames, and what those hold may run code.
  if (onOwnerDeactivated) {
    for (Object* obj : objects) {
      const auto owns = [](const Component* c) { return c->Has(Component::kOwnsRoutines); };
      EachCopiedFromFirstCall(obj->components_, rest, owns, [this, &owns](Component* c) {
        if (owns(c)) onOwnerDeactivated(c->handle_);
      });
    }
  }
  for (Object* obj : objects) {
    if (IsLiveActive(*obj)) continue;  // switched back on by an earlier OnDisable
    EachCopiedFromFirstCall(
        obj->components_, rest, [](const Component* c) { return c->type_->Has(Callback::OnDisable); },
        [this](Component* c) { DisableIfEligible(c); });
  }
}

void World::RecomputeActive(Object& obj, bool parentActive) {
  const TypeInfo* lastType = nullptr;
  auto none = [](Object&) {};
  ChangeActive(obj, parentActive, lastType, none);
}

void World::SetActive(Object& obj, bool value) {
  ENGINE_ASSERT_MAIN();
  if (obj.destroyed_ || obj.activeSelf_ == value) return;
  Object* parent = obj.ParentObject();
  obj.activeSelf_ = value;
  FlipListsStale(parent);
  if (parent && !parent->activeInHierarchy()) return;  // the hierarchy stays inactive either way
  // Outside every scene (a template) and while activation is held nothing is called back.
  if (!IsLive(obj) || (value && suspended_)) {
    RecomputeActive(obj, true);
    return;
  }
  const TypeInfo* lastType = nullptr;
  if (value ? obj.wakeHooksBelow_ == 0 : obj.sleepHooksBelow_ == 0) {
    auto flip = [this, value](Object& o) { value ? WakeQuietly(o) : SleepQuietly(o); };
    ChangeActive(obj, true, lastType, flip, true);
    return;
  }
  // The objects that changed, in pre-order: all of them before any callback.
  // A model switched on again has nothing left to wake, so the Awake pass is
  // skipped when the walk met no component that still needs it.
  Scratch<Object> lease(objectSpares_);
  std::vector<Object*>& changed = *lease;
  bool unawake = false;
  auto collect = [&changed, &unawake, value](Object& o) {
    changed.push_back(&o);
    if (value && !unawake)
      ForEachComponent(o.transform_, o.components_, [&unawake](const Component* c) {
        if (!c->Has(kNoAwake)) unawake = true;
      });
  };
  ChangeActive(obj, true, lastType, collect, true);
  if (value)
    RunActivation(changed, unawake);
  else
    RunDeactivation(changed);
}

void World::SetEnabled(Component& c, bool value) {
  ENGINE_ASSERT_MAIN();
  if (c.enabled() == value || c.Has(Component::kDetached)) return;
  CallbackDepth depth(*this);
  ++structureVersion_;
  // A component on a plain transform that is no UI kind feeds no rect, layout or text.
  const bool ui = MaybeUi(c);
  if (ui) ++detail::uiListsVersion;
  if (ui || c.transform_->isRect()) UiTreeChanged(*c.transform_);
  if (value) {
    c.flags_ |= Component::kEnabled;
    EnableIfEligible(&c);
  } else {
    c.flags_ &= ~Component::kEnabled;
    DisableIfEligible(&c);
  }
}

// ---------------------------------------------------------------- destroy

void World::RequestDestroy(Object& obj) {
  ENGINE_ASSERT_MAIN();
  if (obj.destroyed_ || obj.dying_ || obj.pendingDestroy_) return;
  obj.pendingDestroy_ = true;
  destroyQueue_.push_back({obj.handle_, true});
}

void World::RequestDestroy(Component& c) {
  ENGINE_ASSERT_MAIN();
  if (c.Has(Component::kDestroyRequested | Component::kDying | Component::kDetached)) return;
  if (&c == c.object_->transform_) {
    Log::Error("Destroy: the transform of '" + c.object_->Path() + "' goes only with its object");
    return;
  }
  c.flags_ |= Component::kDestroyRequested;
  destroyQueue_.push_back({c.handle_, false});
}

void World::DestroyNow(Object& obj) {
  ENGINE_ASSERT_MAIN();
  if (obj.destroyed_ || obj.dying_) return;  // a running batch finishes it
  DestroyBatch({{obj.handle_, true}});
  if (depth_ == 0 && deadComponents_.size() > kGraveyardLimit) ReleaseGraveyard();
}

void World::DestroyNow(Component& c) {
  ENGINE_ASSERT_MAIN();
  if (c.Has(Component::kDying | Component::kDetached)) return;
  if (&c == c.object_->transform_) {
    Log::Error("DestroyImmediate: the transform of '" + c.object_->Path() + "' goes only with its object");
    return;
  }
  DestroyBatch({{c.handle_, false}});
  if (depth_ == 0 && deadComponents_.size() > kGraveyardLimit) ReleaseGraveyard();
}

void World::FlushDestroyed() {
  // Anything destroyed during a round joins the next one.
  while (!destroyQueue_.empty()) {
    std::vector<Request> batch;
    batch.swap(destroyQueue_);
    DestroyBatch(batch);
  }
}

void World::DestroyBatch(const std::vector<Request>& requests) {
  CallbackDepth depth(*this);
  std::vector<Object*> objects;
  std::vector<Component*> comps;
  auto take = [&](auto& self, Object* obj) -> void {
    if (obj->dying_ || obj->destroyed_) return;
    obj->dying_ = true;
    objects.push_back(obj);
    for (Component* c : obj->components_) {
      if (c->Has(Component::kDying)) continue;
      c->flags_ |= Component::kDying;
      comps.push_back(c);
    }
    for (Transform* child : obj->transform_->children_) self(self, child->object());
  };
  for (const Request& r : requests) {
    void* ptr = slots_.Get(r.handle);
    if (!ptr) continue;
    if (r.isObject) {
      take(take, static_cast<Object*>(ptr));
    } else {
      auto* c = static_cast<Component*>(ptr);
      if (c->Has(Component::kDying | Component::kDetached)) continue;
      c->flags_ |= Component::kDying;
      comps.push_back(c);
    }
  }
  // 1: OnDisable over the batch, 2: OnDestroy over the batch, 3: detach.
  for (Component* c : comps)
    if (!c->Has(Component::kDetached)) DisableIfEligible(c);
  for (Component* c : comps) {
    if (c->Has(Component::kDetached | Component::kDestroyDone)) continue;
    c->flags_ |= Component::kDestroyDone;
    if (c->Has(Component::kAwake) && c->type_->Has(Callback::OnDestroy))
      Invoke(c, "OnDestroy", [c] { c->OnDestroy(); });
  }
  for (Component* c : comps) {
    if (c->Has(Component::kDetached) || c->object_->dying_) continue;
    EraseOne(c->object_->components_, c);
    FreeComponent(c);
  }
  // Children before parents, so every parent is still there to unlink from.
  for (auto it = objects.rbegin(); it != objects.rend(); ++it)
    if (!(*it)->destroyed_) FinishObject(*it);
}

void World::FinishObject(Object* obj) {
  // Whatever was attached during the flush, outside the batch, goes now with its callbacks.
  std::vector<Transform*> strays;
  for (Transform* child : obj->transform_->children_)
    if (!child->object()->dying_) strays.push_back(child);
  for (Transform* child : strays) DestroyNow(*child->object());
  std::vector<Component*> lateComps;
  for (Component* c : obj->components_)
    if (!c->Has(Component::kDying)) lateComps.push_back(c);
  for (Component* c : lateComps) {
    c->flags_ |= Component::kDying;
    DisableIfEligible(c);
    c->flags_ |= Component::kDestroyDone;
    if (c->Has(Component::kAwake) && c->type_->Has(Callback::OnDestroy))
      Invoke(c, "OnDestroy", [c] { c->OnDestroy(); });
  }
  // Children still attached here were finished already; only unlink this object.
  for (Transform* child : obj->transform_->children_) child->parent_ = nullptr;
  obj->transform_->children_.clear();
  obj->flipListValid_ = false;
  UnlinkFromParent(*obj);
  for (Component* c : obj->components_) FreeComponent(c);
  obj->components_.clear();
  FreeObject(obj);
}

void World::FreeComponent(Component* c) {
  ++structureVersion_;
  FindsChanged(*c);
  UncountHeld(*c);
  if (c->Has(Component::kUiCounted)) {
    if (MaybeUi(*c)) ++detail::uiListsVersion;
    AddUiBelow(*c->object_, -1);
    UiTreeChanged(*c->transform_);
  }
  if (const int32_t wake = WakeHook(*c), sleep = SleepHook(*c); (wake | sleep) != 0)
    AddHooksBelow(*c->object_, -wake, -sleep);
  c->flags_ |= Component::kDetached;
  c->flags_ &= ~Component::kEligible;
  if (c->Has(Component::kUpdateListed)) SetUpdateMark(*c, false);
  if (onOwnerDestroyed && c->Has(Component::kOwnsCalls | Component::kOwnsRoutines)) onOwnerDestroyed(c->handle_);
  slots_.Release(c->handle_);
  listsDirty_ = true;
  --liveComponents_;
  deadComponents_.emplace_back(c);
}

void World::FreeObject(Object* obj) {
  obj->destroyed_ = true;
  obj->scene_ = nullptr;
  slots_.Release(obj->handle_);
  Object* last = objects_.back();
  last->registryIndex_ = obj->registryIndex_;
  objects_[obj->registryIndex_] = last;
  objects_.pop_back();
  --liveObjects_;
  deadObjects_.emplace_back(obj);
}

void World::CompactLists() {
  auto dead = [](const Component* c) { return c->Has(Component::kDetached); };
  for (auto* list : {&fixedList_, &updateList_, &lateList_, &focusList_, &pauseList_, &quitList_, &startQueue_})
    std::erase_if(*list, dead);
  RebuildUpdateMarks();
  listsDirty_ = false;
}

void World::RebuildUpdateMarks() {
  updateAwake_.assign((updateList_.size() + 63) / 64, 0);
  for (size_t i = 0; i < updateList_.size(); ++i) {
    Component* c = updateList_[i];
    c->updateSlot_ = static_cast<uint32_t>(i);
    if (c->Has(Component::kEligible) && !c->Has(Component::kUpdateAsleep)) SetUpdateMark(*c, true);
  }
}

void World::SetUpdateAsleep(Component& c, bool asleep) {
  if (c.Has(Component::kUpdateAsleep) == asleep) return;
  if (asleep)
    c.flags_ |= Component::kUpdateAsleep;
  else
    c.flags_ &= ~Component::kUpdateAsleep;
  if (c.Has(Component::kUpdateListed) && c.Has(Component::kEligible)) SetUpdateMark(c, !asleep);
}

void World::ReleaseGraveyard() {
  if (depth_ > 0) return;
  if (listsDirty_) CompactLists();
  // Moved out first: a destructor must not find a half-cleared list.
  auto comps = std::move(deadComponents_);
  auto objs = std::move(deadObjects_);
  auto scenes = std::move(deadScenes_);
  deadComponents_.clear();
  deadObjects_.clear();
  deadScenes_.clear();
}

// ---------------------------------------------------------------- passes

template <void (Component::*Method)()>
void World::RunPass(std::vector<Component*>& list, const char* name) {
  CallbackDepth depth(*this);
  const uint64_t frame = frame_;
  constexpr uint32_t kRunnable = Component::kEligible | Component::kStarted;
  // Entries are only appended during a pass (removal waits for a safe point),
  // so the first n entries are this pass's snapshot; each is re-checked here.
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if ((c->flags_ & kRunnable) != kRunnable || c->stamp_ >= frame) continue;
    try {
      (c->*Method)();
    } catch (...) {
      ReportException(*c, name, std::current_exception());
    }
  }
}

void World::RunStart() {
  if (startQueue_.empty()) return;
  CallbackDepth depth(*this);
  std::vector<Component*> pending;
  pending.swap(startQueue_);
  std::sort(pending.begin(), pending.end(), [](const Component* a, const Component* b) { return a->seq_ < b->seq_; });
  for (Component* c : pending) c->flags_ &= ~Component::kStartQueued;
  for (Component* c : pending) {
    if (c->Has(Component::kDetached | Component::kStarted)) continue;
    if (!c->Has(Component::kEligible)) continue;  // its next OnEnable queues it again
    if (c->stamp_ >= frame_) {
      if (!c->Has(Component::kStartQueued)) {
        c->flags_ |= Component::kStartQueued;
        startQueue_.push_back(c);
      }
      continue;
    }
    c->flags_ |= Component::kStarted;  // a throwing Start counts as done
    Invoke(c, "Start", [c] { c->Start(); });
  }
}

void World::RunFixedUpdate() { RunPass<&Component::FixedUpdate>(fixedList_, "FixedUpdate"); }
void World::RunUpdate() {
  CallbackDepth depth(*this);
  const uint64_t frame = frame_;
  constexpr uint32_t kRunnable = Component::kEligible | Component::kStarted;
  // The same snapshot as RunPass (entries appended meanwhile wait), visiting
  // only marked entries in list order. The word is read again after every
  // call, since a call may mark or unmark entries further on.
  const size_t n = updateList_.size();
  const size_t words = (n + 63) / 64;
  for (size_t w = 0; w < words; ++w) {
    const size_t base = w * 64;
    const uint64_t inSnapshot = n - base >= 64 ? ~uint64_t{0} : (uint64_t{1} << (n - base)) - 1;
    uint64_t seen = 0;
    for (;;) {
      const uint64_t pending = updateAwake_[w] & inSnapshot & ~seen;
      if (pending == 0) break;
      const unsigned bit = static_cast<unsigned>(__builtin_ctzll(pending));
      seen |= (uint64_t{2} << bit) - 1;  // this entry and every one before it
      // The components live apart on the heap, and each call's body hides the
      // next one's load from the processor: ask for the line of the component
      // three entries on now.
      if (uint64_t ahead = pending & (pending - 1); ahead != 0) {
        ahead &= ahead - 1;
        if (ahead != 0) ahead &= ahead - 1;
        if (ahead != 0) __builtin_prefetch(updateList_[base + static_cast<unsigned>(__builtin_ctzll(ahead))]);
      }
      Component* c = updateList_[base + bit];
      if ((c->flags_ & kRunnable) != kRunnable || c->stamp_ >= frame) continue;
      try {
        c->Update();
      } catch (...) {
        ReportException(*c, "Update", std::current_exception());
      }
    }
  }
}
void World::RunLateUpdate() { RunPass<&Component::LateUpdate>(lateList_, "LateUpdate"); }

template <class Fn>
void World::Broadcast(std::vector<Component*>& list, const char* name, Fn&& fn) {
  CallbackDepth depth(*this);
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!c->Has(Component::kEligible)) continue;
    Invoke(c, name, [&] { fn(c); });
  }
}

void World::BroadcastFocus(bool focus) {
  Broadcast(focusList_, "OnApplicationFocus", [focus](Component* c) { c->OnApplicationFocus(focus); });
}
void World::BroadcastPause(bool paused) {
  Broadcast(pauseList_, "OnApplicationPause", [paused](Component* c) { c->OnApplicationPause(paused); });
}
void World::BroadcastQuit() {
  Broadcast(quitList_, "OnApplicationQuit", [](Component* c) { c->OnApplicationQuit(); });
}

// ---------------------------------------------------------------- hierarchy

// The walk runs no code, so a type met again right after itself is marked
// once; component 0 is the object's own transform, so an object with nothing
// else is handled without reading its list, and a lazy subtree (transforms
// alone, a model's bones) is marked through its top's transform alone.
void World::FindsChangedBelow(const Object& o) {
  const TypeInfo* last = nullptr;
  const auto mark = [&last](const Component& c) {
    const TypeInfo* type = &c.type();
    if (type == last) return;
    last = type;
    FindsChanged(c);
  };
  static std::vector<const Object*> stack;  // kept: relinks come every frame
  stack.assign(1, &o);
  while (!stack.empty()) {
    const Object* at = stack.back();
    stack.pop_back();
    const Transform* t = at->transform_;
    mark(*t);
    if (at->heldBelow_ == 0) continue;
    const std::vector<Component*>& list = at->components_;
    for (size_t i = 1; i < list.size(); ++i) mark(*list[i]);
    for (size_t i = t->childCount(); i-- > 0;) stack.push_back(t->GetChild(i)->object());
  }
}

void World::UnlinkFromParent(Object& obj) {
  Transform* t = obj.transform_;
  ++structureVersion_;
  // Without a parent it keeps its own activity, the one it has now.
  if (obj.lazy_) KeepActivity(obj);
  if (obj.uiBelow_ != 0) {
    ++detail::uiListsVersion;
    UiTreeChanged(*t);  // the tree it leaves
  }
  if (t->worldValid_) t->InvalidateWorld();
  if (t->parent_) {
    if (obj.uiBelow_ != 0) AddUiBelow(*t->parent_->object(), -static_cast<int32_t>(obj.uiBelow_));
    if ((obj.wakeHooksBelow_ | obj.sleepHooksBelow_) != 0)
      AddHooksBelow(*t->parent_->object(), -static_cast<int32_t>(obj.wakeHooksBelow_),
                    -static_cast<int32_t>(obj.sleepHooksBelow_));
    FlipListsStale(t->parent_->object());
    if (obj.heldBelow_ != 0) AddHeldBelow(*t->parent_->object(), -static_cast<int32_t>(obj.heldBelow_));
    EraseOne(t->parent_->children_, t);
    t->parent_ = nullptr;
  } else if (obj.scene_) {
    EraseOne(obj.scene_->roots_, t);
  }
}

void World::LinkUnder(Object& obj, Object* parent, Scene* scene) {
  ++structureVersion_;
  Transform* t = obj.transform_;
  if (t->worldValid_) t->InvalidateWorld();
  if (parent) {
    t->parent_ = parent->transform_;
    parent->transform_->children_.push_back(t);
    FlipListsStale(parent);
    if (obj.uiBelow_ != 0) AddUiBelow(*parent, static_cast<int32_t>(obj.uiBelow_));
    if ((obj.wakeHooksBelow_ | obj.sleepHooksBelow_) != 0)
      AddHooksBelow(*parent, static_cast<int32_t>(obj.wakeHooksBelow_), static_cast<int32_t>(obj.sleepHooksBelow_));
    if (obj.heldBelow_ != 0) AddHeldBelow(*parent, static_cast<int32_t>(obj.heldBelow_));
    // New or just unlinked, it keeps its activity; under a parent it need not when it holds transforms alone.
    obj.lazy_ = obj.heldBelow_ == 0;
  } else if (scene) {
    scene->roots_.push_back(t);
  }
  if (obj.uiBelow_ != 0) {
    ++detail::uiListsVersion;
    UiTreeChanged(*t);  // the tree it joins
  }
  FindsChangedBelow(obj);  // a new place in find order (leaving one always ends in joining or freeing)
  if (obj.scene_ != scene) SetSceneRecursive(obj, scene);
}

void World::SetSceneRecursive(Object& obj, Scene* scene) {
  obj.scene_ = scene;
  for (Transform* child : obj.transform_->children_) SetSceneRecursive(*child->object(), scene);
}

void World::SetParent(Object& obj, Object* parent) {
  ENGINE_ASSERT_MAIN();
  if (obj.destroyed_ || (parent && parent->destroyed_)) return;
  if (obj.ParentObject() == parent) return;
  if (parent && (parent == &obj || parent->transform_->IsChildOf(obj.transform_))) {
    Log::Error("SetParent: '" + obj.Path() + "' cannot go under itself or its own descendant");
    return;
  }
  const bool wasLiveActive = IsLiveActive(obj);
  Scratch<Object> lease(objectSpares_);
  std::vector<Object*>& wasActive = *lease;
  if (wasLiveActive) CollectActive(&obj, wasActive);
  UnlinkFromParent(obj);
  // Unparenting keeps the object's scene; parenting moves it into the parent's.
  LinkUnder(obj, parent, parent ? parent->scene_ : obj.scene_);
  RecomputeActive(obj, parent ? parent->activeInHierarchy() : true);
  const bool isLiveActive = IsLiveActive(obj);
  Object* root = &obj;
  if (!wasLiveActive && isLiveActive)
    ActivateRoots(&root, 1);
  else if (wasLiveActive && !isLiveActive)
    RunDeactivation(wasActive);
}

void World::SetSiblingIndex(Object& obj, size_t index) {
  ENGINE_ASSERT_MAIN();
  if (obj.destroyed_) return;
  Transform* t = obj.transform_;
  std::vector<Transform*>* list = t->parent_ ? &t->parent_->children_ : obj.scene_ ? &obj.scene_->roots_ : nullptr;
  if (!list || list->empty()) return;
  auto it = std::find(list->begin(), list->end(), t);
  if (it == list->end()) return;
  list->erase(it);
  index = std::min(index, list->size());
  list->insert(list->begin() + static_cast<std::ptrdiff_t>(index), t);
  if (t->parent_) FlipListsStale(t->parent_->object());
  ++structureVersion_;
  if (obj.uiBelow_ != 0) {
    ++detail::uiListsVersion;
    UiTreeChanged(*t);
  }
  FindsChangedBelow(obj);
}

// ---------------------------------------------------------------- finds

Object* World::FirstObject(const std::function<bool(Object*)>& fn) const {
  std::vector<Transform*> stack;
  for (Scene* scene : sceneOrder_) {
    for (Transform* root : scene->roots_) {
      stack.assign(1, root);
      while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        if (fn(t->object())) return t->object();
        for (auto it = t->children_.rbegin(); it != t->children_.rend(); ++it) stack.push_back(*it);
      }
    }
  }
  return nullptr;
}

const std::vector<Object*>& World::ActiveObjects() const {
  if (activeVersion_ != structureVersion_) {
    // The same order as FirstObject; an inactive object's subtree is inactive
    // too, so the walk skips it (the pools keep most of a mall's objects there).
    active_.clear();
    WalkActive(activeWalk_, active_, false);
    activeVersion_ = structureVersion_;
  }
  return active_;
}

void World::CollectActiveUi(std::vector<Object*>& out) const { WalkActive(uiWalk_, out, true); }

void World::WalkActive(std::vector<Transform*>& stack, std::vector<Object*>& out, bool uiOnly) const {
  for (Scene* scene : sceneOrder_) {
    for (Transform* root : scene->roots_) {
      stack.assign(1, root);
      while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        const Object* o = t->object();
        // Pushed only below an active object (or a root): its own flag decides.
        if (!o->ActiveUnderActive() || (uiOnly && o->uiBelow_ == 0)) continue;
        out.push_back(t->object());
        for (auto it = t->children_.rbegin(); it != t->children_.rend(); ++it) stack.push_back(*it);
      }
    }
  }
}

bool World::InActiveUi(const Object& obj) const {
  // An active object's ancestors are active, and each counts at least what it does.
  if (obj.uiBelow_ == 0 || !obj.activeInHierarchy()) return false;
  const Transform* root = obj.transform_;
  while (root->parent_) root = root->parent_;
  const Scene* home = root->object_->scene_;
  return home && std::find(sceneOrder_.begin(), sceneOrder_.end(), home) != sceneOrder_.end();
}

bool World::FindPlace(const Object& obj, std::vector<uint32_t>& place) const {
  place.clear();
  const Transform* t = obj.transform_;
  for (; t->parent_; t = t->parent_) {
    const std::vector<Transform*>& siblings = t->parent_->children_;
    const auto at = std::find(siblings.begin(), siblings.end(), t);
    if (at == siblings.end()) return false;
    place.push_back(static_cast<uint32_t>(at - siblings.begin()));
  }
  const Scene* home = t->object_->scene_;
  if (!home) return false;
  const auto root = std::find(home->roots_.begin(), home->roots_.end(), t);
  if (root == home->roots_.end()) return false;
  place.push_back(static_cast<uint32_t>(root - home->roots_.begin()));
  const auto scene = std::find(sceneOrder_.begin(), sceneOrder_.end(), home);
  if (scene == sceneOrder_.end()) return false;
  place.push_back(static_cast<uint32_t>(scene - sceneOrder_.begin()));
  std::reverse(place.begin(), place.end());
  return true;
}

// Names and tags are plain fields, so they are compared at each call; the
// walk itself is the kept list of active objects.
Object* World::Find(std::string_view name) const {
  for (Object* o : ActiveObjects())
    if (o->name == name) return o;
  return nullptr;
}

Object* World::FindWithTag(std::string_view tag) const {
  for (Object* o : ActiveObjects())
    if (o->tag == tag) return o;
  return nullptr;
}

// ---------------------------------------------------------------- scenes

Scene* World::NewScene(std::string name) {
  auto scene = std::make_unique<Scene>();
  scene->name_ = std::move(name);
  scene->loadIndex_ = nextLoadIndex_++;
  Scene* raw = scene.get();
  sceneStore_.push_back(std::move(scene));
  sceneOrder_.push_back(raw);
  StructureChanged();
  return raw;
}

void World::KeepAlive(Object& obj) {
  ENGINE_ASSERT_MAIN();
  if (!IsLive(obj)) return;
  Object* root = &obj;
  while (Object* p = root->ParentObject()) root = p;
  if (root != &obj) Log::Warning("KeepAlive on non-root '" + obj.name + "': keeping root '" + root->name + "'");
  if (root->scene_ == keepAlive_) return;
  UnlinkFromParent(*root);
  LinkUnder(*root, nullptr, keepAlive_);
}

void World::RegisterScene(std::string name, SceneSource source) {
  for (auto& [n, s] : sources_)
    if (n == name) {
      s = std::move(source);
      return;
    }
  sources_.emplace_back(std::move(name), std::move(source));
}

const SceneSource* World::FindSource(std::string_view name) const {
  for (const auto& [n, s] : sources_)
    if (n == name) return &s;
  return nullptr;
}

bool World::HasScene(std::string_view name) const { return FindSource(name) != nullptr; }

void World::RequestLoad(std::string_view name, std::shared_ptr<AsyncOperation> op) {
  ENGINE_ASSERT_MAIN();
  if (!HasScene(name)) {
    Log::Error("LoadScene: no scene named '" + std::string(name) + "'");
    return;
  }
  if (hasPendingScene_)
    Log::Warning("LoadScene('" + pendingScene_ + "') replaced by LoadScene('" + std::string(name) + "')");
  pendingScene_ = std::string(name);
  pendingOp_ = std::move(op);
  hasPendingScene_ = true;
}

std::shared_ptr<AsyncOperation> World::RequestLoadAsync(std::string_view name) {
  if (!HasScene(name)) {
    Log::Error("LoadSceneAsync: no scene named '" + std::string(name) + "'");
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  RequestLoad(name, op);
  return op;
}

void World::ProcessSceneRequest() {
  if (!hasPendingScene_) return;
  if (pendingOp_ && !pendingOp_->allowSceneActivation) {
    pendingOp_->progress = 0.9f;
    return;
  }
  std::string name = std::move(pendingScene_);
  std::shared_ptr<AsyncOperation> op = std::move(pendingOp_);
  pendingScene_.clear();
  pendingOp_.reset();
  hasPendingScene_ = false;
  SwitchTo(name);
  if (op) {
    op->progress = 1.0f;
    op->isDone = true;
  }
}

void World::SwitchTo(const std::string& name) {
  const SceneSource* found = FindSource(name);
  if (!found) return;
  SceneSource source = *found;  // a callback may re-register it meanwhile
  CallbackDepth depth(*this);
  Scene* outgoing = activeScene_;
  // 1: the incoming scene is active (and empty) before anything of the old one dies,
  // so objects created by the old scene's OnDisable/OnDestroy land in it.
  Scene* incoming = NewScene(name);
  activeScene_ = incoming;
  // 2: the outgoing scene goes as one flush batch (and any rounds it causes).
  while (!outgoing->roots_.empty()) {
    std::vector<Request> batch;
    for (Transform* root : outgoing->roots_) batch.push_back({root->object()->handle_, true});
    DestroyBatch(batch);
    FlushDestroyed();
  }
  EraseOne(sceneOrder_, outgoing);
  StructureChanged();
  for (auto& s : sceneStore_)
    if (s.get() == outgoing) {
      deadScenes_.push_back(std::move(s));
      std::erase(sceneStore_, nullptr);
      break;
    }
  // 3 to 6.
  BuildAndActivate(*incoming, source);
}

void World::BuildAndActivate(Scene& scene, const SceneSource& source) {
  CallbackDepth depth(*this);
  SuspendActivation();
  try {
    if (source) source();
  } catch (...) {
    Log::Error("Exception in scene source '" + scene.name_ + "': " + WhatOf(std::current_exception()));
  }
  ResumeActivation();
  StructureChanged();  // fields were set from data after the objects were made
  std::vector<Object*> roots;
  for (Transform* t : scene.roots_) roots.push_back(t->object());
  ActivateTrees(roots);
  WakeHeldComponents();
  // A hook added from here on runs from the next load.
  auto hooks = hooks_;
  for (auto& [id, hook] : hooks) {
    try {
      hook(scene.name_, LoadSceneMode::Single);
    } catch (...) {
      Log::Error("Exception in scene-loaded hook for '" + scene.name_ + "': " + WhatOf(std::current_exception()));
    }
  }
}

bool World::LoadFirstScene(std::string_view name) {
  const SceneSource* found = FindSource(name);
  if (!found) {
    Log::Error("LoadScene: no scene named '" + std::string(name) + "'");
    return false;
  }
  SceneSource source = *found;
  activeScene_->name_ = std::string(name);
  BuildAndActivate(*activeScene_, source);
  return true;
}

int World::AddSceneLoaded(SceneLoadedHook hook) {
  int id = nextHookId_++;
  hooks_.emplace_back(id, std::move(hook));
  return id;
}

void World::RemoveSceneLoaded(int id) {
  std::erase_if(hooks_, [id](const auto& h) { return h.first == id; });
}

}  // namespace engine
