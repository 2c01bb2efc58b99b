#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Handle.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/TypeInfo.hpp"
#include "engine/time/CallScheduler.hpp"
#include "engine/time/Coroutine.hpp"

namespace engine {

class Object;
class Transform;
class World;

// The base of every behaviour attached to an Object. Override only the
// callbacks you need: the engine calls a callback only on types that have it.
class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  Handle handle() const { return handle_; }
  Object* object() const { return object_; }
  // Kept beside the object pointer (an object's transform never changes), so
  // per-frame code reaches it without a load through the object.
  Transform* transform() const { return transform_; }
  // The registered type it was created as; components are made by the engine only.
  const TypeInfo& type() const { return *type_; }
  bool hasType() const { return type_ != nullptr; }
  // Creation order; Update and LateUpdate run in it.
  uint64_t creationIndex() const { return seq_; }

  bool enabled() const { return (flags_ & kEnabled) != 0; }
  void SetEnabled(bool value);
  // Awake, enabled, alive and on an object active in hierarchy.
  bool isActiveAndEnabled() const {
    return (flags_ & kIsTransform) != 0 ? TransformActiveAndEnabled() : (flags_ & kEligible) != 0;
  }
  bool IsPendingDestroy() const;

  template <class T>
  T* GetComponent() const;

  // Calls on the scaled clock owned by this component: they keep running while
  // it is disabled or inactive and are cancelled when it is destroyed.
  CallId CallLater(float delay, std::function<void()> fn);
  CallId CallRepeating(float first, float period, std::function<void()> fn);
  void CancelCalls();
  void CancelCalls(CallId id);
  bool IsCalling() const;
  bool IsCalling(CallId id) const;
  // Runs the body to its first suspension; refused (error log, null id) while
  // the object is inactive. Routines stop when the object goes inactive in
  // hierarchy or the component is destroyed, not when it is only disabled.
  RoutineId StartCoroutine(Routine routine);
  void StopCoroutine(RoutineId id);
  void StopAllCoroutines();

 protected:
  // Takes the component out of the Update pass (asleep) or puts it back: for
  // a component whose Update has nothing to do until one of its own calls
  // gives it work. An asleep component is not visited at all.
  void SetUpdateAsleep(bool asleep);

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationFocus(bool focus) {}
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationQuit() {}

 private:
  friend class World;
  friend class Object;

  enum Flag : uint32_t {
    kEnabled = 1u << 0,
    kAwake = 1u << 1,
    kEligible = 1u << 2,  // OnEnable ran and OnDisable has not
    kStarted = 1u << 3,
    kStartQueued = 1u << 4,
    kDestroyRequested = 1u << 5,
    kDying = 1u << 6,        // in a destroy batch
    kDestroyDone = 1u << 7,  // OnDestroy ran (or was not due)
    kDetached = 1u << 8,
    kOwnsCalls = 1u << 9,      // has scheduled a call: cancel its calls when it dies
    kOwnsRoutines = 1u << 10,  // has started a routine: stop them on deactivation and death
    kUiCounted = 1u << 11,     // counted in its object's and ancestors' uiBelow_
    kUpdateAsleep = 1u << 12,  // out of the Update pass until woken
    kUpdateListed = 1u << 13,  // has an entry in the Update pass (updateSlot_)
    kHeldCounted = 1u << 14,   // counted in its object's and ancestors' heldBelow_
    kIsTransform = 1u << 15,   // its object's own transform
  };
  bool Has(uint32_t f) const { return (flags_ & f) != 0; }
  // A lazy object's transform keeps no eligibility: it is read from the object.
  bool TransformActiveAndEnabled() const;

  Object* object_ = nullptr;
  Transform* transform_ = nullptr;
  const TypeInfo* type_ = nullptr;
  Handle handle_;
  uint64_t seq_ = 0;
  uint64_t stamp_ = 0;  // the frame in which it last became eligible
  uint32_t flags_ = kEnabled;
  uint32_t updateSlot_ = 0;  // its entry in the world's Update pass, while listed
};

inline const TypeInfo& EngineTypeInfo(TypeTag<Component>) {
  static const TypeInfo info = [] {
    TypeInfo t;
    t.name = "Component";
    t.fullName = "engine.Component";
    t.cast = [](Component* c) -> void* { return c; };
    return t;
  }();
  return info;
}

namespace detail {

// True when the component is, or derives from, T. Registered types compare
// by registry chain; anything else (interfaces) falls back to dynamic_cast.
template <class T>
T* As(Component* c) {
  if constexpr (std::is_same_v<T, Component>) {
    return c;
  } else if constexpr (RegisteredComponent<T>) {
    return c->type().IsA(TypeOf<T>()) ? static_cast<T*>(c) : nullptr;
  } else {
    return dynamic_cast<T*>(c);
  }
}

}  // namespace detail

}  // namespace engine
