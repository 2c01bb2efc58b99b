#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Handle.hpp"
#include "engine/base/MainThread.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/time/AsyncOperation.hpp"

namespace engine {

// Storage and lifecycle of every object and component of one engine: slots,
// hierarchy membership, activation batches, the callback passes and the
// destroy flush, and the scenes. Main thread only; the Engine drives it.
class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World* Current() { return current_; }
  // A load and a test: every Object and Component call that changes the world comes through here.
  static World& Require() {
    ENGINE_ASSERT_MAIN();
    World* w = current_;
    if (!w) [[unlikely]]
      NoEngine();
    return *w;
  }
  // Distinct for every world of the process, so a handle cached across
  // engines (a test's singleton) can tell that it belongs to an earlier one.
  uint64_t serial() const { return serial_; }

  // --- frame number, set by the frame loop (stamps and the Start rule use it)
  uint64_t frame() const { return frame_; }
  void SetFrame(uint64_t frame) { frame_ = frame; }

  // --- owner cleanup, installed by the Engine for its schedulers
  std::function<void(Handle)> onOwnerDestroyed;    // cancel calls, stop routines
  std::function<void(Handle)> onOwnerDeactivated;  // stop routines
  // The scheduler scans are skipped for components that never owned anything,
  // so owned calls and routines must be made through engine::CallLater and
  // engine::StartCoroutine (or the Component members), which mark the owner.
  void MarkOwner(Component& c, bool routine) {
    if (!routine)
      c.flags_ |= Component::kOwnsCalls;
    else if (!c.Has(Component::kOwnsRoutines))
      MarkRoutineOwner(c);
  }
  // See Component::SetUpdateAsleep.
  void SetUpdateAsleep(Component& c, bool asleep);

  // --- creation
  // components: how many the object will hold (its transform included), room made at once.
  Object* NewObject(std::string name, const TypeInfo& transformType, Transform* parent, bool detached,
                    size_t components = 1);
  Component* AddComponent(Object& obj, const TypeInfo& type);
  // While held, new objects and components get no callbacks (scene building, cloning).
  void SuspendActivation() { ++suspended_; }
  // Components attached while held to objects that were already live and
  // active, outside the batch the hold prepares: they wake after it.
  void WakeHeldComponents();
  void ResumeActivation() { --suspended_; }
  bool activationSuspended() const { return suspended_ > 0; }

  // Clones source's subtree: registered fields only, references into the
  // subtree remapped, active and enabled flags copied. place runs before the
  // activation batch (world placement). When counterpart names a component of
  // the source, it is replaced by the clone's matching component.
  Object* Instantiate(const Object& source, Object* parent, const std::function<void(Object&)>& place,
                      Handle* counterpart = nullptr);

  // --- lifecycle
  void SetActive(Object& obj, bool value);
  void SetEnabled(Component& c, bool value);
  // Awake for every component not yet awake, then OnEnable for every enabled
  // one, over the live active objects under the given roots, in pre-order.
  void ActivateTrees(const std::vector<Object*>& roots);
  void RequestDestroy(Object& obj);
  void RequestDestroy(Component& c);
  void DestroyNow(Object& obj);
  void DestroyNow(Component& c);
  // Phase 10: every request in call order, rounds until none is left.
  void FlushDestroyed();
  bool HasPendingDestroy() const { return !destroyQueue_.empty(); }

  // --- passes
  void RunStart();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  void BroadcastFocus(bool focus);
  void BroadcastPause(bool paused);
  void BroadcastQuit();

  // --- hierarchy (Transform forwards here)
  void SetParent(Object& obj, Object* parent);  // nullptr: a root of its current scene
  void SetSiblingIndex(Object& obj, size_t index);

  // --- scenes
  Scene* activeScene() const { return activeScene_; }
  Scene* keepAliveScene() const { return keepAlive_; }
  // Keep-alive first, then loaded scenes in load order.
  const std::vector<Scene*>& scenes() const { return sceneOrder_; }
  void KeepAlive(Object& obj);
  void RegisterScene(std::string name, SceneSource source);
  bool HasScene(std::string_view name) const;
  void RequestLoad(std::string_view name, std::shared_ptr<AsyncOperation> op);
  std::shared_ptr<AsyncOperation> RequestLoadAsync(std::string_view name);
  // Phase 11.
  void ProcessSceneRequest();
  // Boot: the named scene goes through construction, Awake, OnEnable and hooks now.
  bool LoadFirstScene(std::string_view name);
  int AddSceneLoaded(SceneLoadedHook hook);
  void RemoveSceneLoaded(int id);

  // --- finds, in find order
  // Pre-order over every loaded scene in find order, active or not, until fn returns true.
  Object* FirstObject(const std::function<bool(Object*)>& fn) const;
  Object* Find(std::string_view name) const;
  // Every object active in hierarchy, in find order; found again only after a structure change.
  const std::vector<Object*>& ActiveObjects() const;
  Object* FindWithTag(std::string_view tag) const;
  // The active objects, in find order, of the subtrees that hold a component
  // the UI reads (a UI kind or a rect transform): a superset of those carrying
  // UI components, walking none of the subtrees without any.
  void CollectActiveUi(std::vector<Object*>& out) const;
  // Whether CollectActiveUi lists the object now.
  bool InActiveUi(const Object& obj) const;
  // An object's place in find order: its scene's index, then the sibling
  // index of each object from the root down (a lexicographic compare of two
  // places is their find order). False outside the world's scenes.
  bool FindPlace(const Object& obj, std::vector<uint32_t>& place) const;

  // --- errors
  // "Exception in <Type>.<callback> on '<path>': <what>"
  static void ReportException(const Component& c, const char* callback, std::exception_ptr error);
  static std::string Describe(const Component& c, const char* callback);

  // Moves whenever the set of objects active in hierarchy, their order, their
  // components or their enabled flags may have changed: a cache of a find over
  // the world is good while it stays the same.
  uint64_t structureVersion() const { return structureVersion_; }

  size_t liveObjectCount() const { return liveObjects_; }
  size_t liveComponentCount() const { return liveComponents_; }
  detail::SlotTable& slots() { return slots_; }

  // Frees what destroys left behind once no pass holds a pointer to it.
  void ReleaseGraveyard();

 private:
  friend class CallbackDepth;
  [[noreturn]] static void NoEngine();
  struct Request {
    Handle handle;
    bool isObject;
  };

  template <class Fn>
  void Invoke(Component* c, const char* name, Fn&& fn);
  void Attach(Object& obj, Component* c, const TypeInfo& type);
  void EnableIfEligible(Component* c);
  void DisableIfEligible(Component* c);
  void MarkEligible(Component* c);
  void ActivateRoots(Object* const* roots, size_t count);
  // The Awake pass (unless none is due), then the OnEnable pass, over objects in the given order.
  void RunActivation(const std::vector<Object*>& objects, bool awakePass);
  void RunDeactivation(const std::vector<Object*>& objects);
  void CollectActive(Object* obj, std::vector<Object*>& out) const;
  void CollectActiveBelow(Object* obj, std::vector<Object*>& out) const;
  // Marks the kept finds of every type in the subtree as changed.
  static void FindsChangedBelow(const Object& o);
  // Sets activeInHierarchy below obj from parentActive as RecomputeActive
  // does, calling visit(o) for each object whose value changed, in pre-order,
  // right after it changed.
  // With keep, the objects reached are kept on obj for the next switch, which
  // then flips them from that list while nothing below has changed.
  template <class Visit>
  void ChangeActive(Object& obj, bool parentActive, const TypeInfo*& lastType, Visit& visit, bool keep = false);
  // Clears the kept switch lists of from and of every ancestor whose list
  // may hold it.
  static void FlipListsStale(Object* from);
  // Calls visit(o) for each live active object under obj, in pre-order.
  template <class Visit>
  void VisitActive(Object& obj, Visit& visit);
  template <class Visit>
  void VisitActiveBelow(Object& obj, Visit& visit);
  // A subtree without wake (sleep) hooks switched on (off) without a list:
  // nothing it holds runs code, so no callback can see the order of the flags.
  void WakeQuietly(Object& obj);
  void SleepQuietly(Object& obj);
  void MarkRoutineOwner(Component& c);
  // What leaves a component out of the Awake pass.
  static constexpr uint32_t kNoAwake = Component::kAwake | Component::kDetached | Component::kDying;
  static int32_t WakeHook(const Component& c) {
    return c.type_->Has(Callback::Awake) || c.type_->Has(Callback::OnEnable) ? 1 : 0;
  }
  static int32_t SleepHook(const Component& c) {
    return c.type_->Has(Callback::OnDisable) || c.Has(Component::kOwnsRoutines) ? 1 : 0;
  }
  // Adds the deltas to the hook counts of from and every ancestor.
  static void AddHooksBelow(Object& from, int32_t wake, int32_t sleep);
  // The active objects in find order (an inactive object's subtree is inactive
  // too, so it is skipped); with uiOnly, also skipping subtrees without UI.
  void WalkActive(std::vector<Transform*>& stack, std::vector<Object*>& out, bool uiOnly) const;
  void DestroyBatch(const std::vector<Request>& requests);
  void FinishObject(Object* obj);
  void FreeComponent(Component* c);
  void FreeObject(Object* obj);
  void UnlinkFromParent(Object& obj);
  void LinkUnder(Object& obj, Object* parent, Scene* scene);
  void SetSceneRecursive(Object& obj, Scene* scene);
  void StructureChanged();
  // Adds delta to the UI count of from and every ancestor.
  static void AddUiBelow(Object& from, int32_t delta);
  // Counts c in heldBelow_ of its object and every ancestor, once; and takes it out.
  void CountHeld(Component& c);
  void UncountHeld(Component& c);
  // Adds delta to heldBelow_ of from and every ancestor: an object whose count
  // leaves zero keeps its activity from then on, one whose count reaches zero
  // below a parent stops keeping it.
  void AddHeldBelow(Object& from, int32_t delta);
  // Makes a lazy object keep its activity again: its flag and its transform's
  // eligibility set from its ancestors', which must be kept.
  void KeepActivity(Object& obj);
  void RecomputeActive(Object& obj, bool parentActive);
  void CompactLists();
  void SwitchTo(const std::string& name);
  void BuildAndActivate(Scene& scene, const SceneSource& source);
  Scene* NewScene(std::string name);
  template <void (Component::*Method)()>
  void RunPass(std::vector<Component*>& list, const char* name);
  // The Update pass's mark of c: set while c is eligible and not asleep.
  void SetUpdateMark(const Component& c, bool on) {
    const uint32_t i = c.updateSlot_;
    const uint64_t bit = uint64_t{1} << (i & 63);
    uint64_t& word = updateAwake_[i >> 6];
    word = on ? (word | bit) : (word & ~bit);
  }
  void RebuildUpdateMarks();
  template <class Fn>
  void Broadcast(std::vector<Component*>& list, const char* name, Fn&& fn);
  bool IsLive(const Object& obj) const { return obj.scene_ != nullptr && !obj.destroyed_; }
  bool IsLiveActive(const Object& obj) const { return obj.activeInHierarchy() && IsLive(obj); }
  const SceneSource* FindSource(std::string_view name) const;

  static inline World* current_ = nullptr;

  detail::SlotTable slots_;
  uint64_t serial_ = 0;
  uint64_t frame_ = 0;
  uint64_t structureVersion_ = 1;
  uint64_t nextSeq_ = 1;
  int suspended_ = 0;
  int depth_ = 0;  // passes and callbacks on the stack that may hold raw pointers

  // Dense per-callback lists in creation order; destroyed entries are dropped
  // when no pass runs.
  std::vector<Component*> fixedList_, updateList_, lateList_, focusList_, pauseList_, quitList_;
  // One bit per updateList_ entry, set while the entry is eligible and not
  // asleep: the Update pass visits only the set bits, so the pools' inactive
  // objects and the sleeping players cost it a bit test per 64 entries.
  std::vector<uint64_t> updateAwake_;
  std::vector<Component*> startQueue_;
  bool listsDirty_ = false;

  std::vector<Object*> objects_;  // every object not yet destroyed, templates included
  std::vector<Handle> heldComponents_;
  std::vector<Request> destroyQueue_;
  std::vector<std::unique_ptr<Component>> deadComponents_;
  std::vector<std::unique_ptr<Object>> deadObjects_;
  size_t liveObjects_ = 0;
  size_t liveComponents_ = 0;

  std::vector<std::unique_ptr<Scene>> sceneStore_;
  std::vector<std::unique_ptr<Scene>> deadScenes_;
  std::vector<Scene*> sceneOrder_;
  Scene* keepAlive_ = nullptr;
  Scene* activeScene_ = nullptr;
  uint64_t nextLoadIndex_ = 0;

  std::vector<std::pair<std::string, SceneSource>> sources_;
  std::vector<std::pair<int, SceneLoadedHook>> hooks_;
  int nextHookId_ = 1;
  std::string pendingScene_;
  bool hasPendingScene_ = false;
  std::shared_ptr<AsyncOperation> pendingOp_;
  mutable std::vector<Object*> active_;
  mutable uint64_t activeVersion_ = 0;
  mutable std::vector<Transform*> activeWalk_;  // scratch of the walk above
  mutable std::vector<Transform*> uiWalk_;      // scratch of CollectActiveUi
  // Spare buffers of the activation and deactivation walks (see Scratch in World.cpp).
  std::vector<std::vector<Object*>> objectSpares_;
  std::vector<std::vector<Component*>> componentSpares_;
};

// Holds off freeing of destroyed objects while raw pointers may be on the stack.
class CallbackDepth {
 public:
  explicit CallbackDepth(World& w) : w_(w) { ++w_.depth_; }
  ~CallbackDepth() { --w_.depth_; }
  CallbackDepth(const CallbackDepth&) = delete;
  CallbackDepth& operator=(const CallbackDepth&) = delete;

 private:
  World& w_;
};

}  // namespace engine
