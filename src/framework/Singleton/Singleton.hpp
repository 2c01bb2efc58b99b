#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Log.hpp"
#include "engine/scene/Find.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/World.hpp"
#include "framework/Singleton/WorldRef.hpp"

namespace Tovik {

namespace detail {

// Finds the active instances of T in find order. With more than one, logs
// the content fault and destroys the surplus at once, last found first,
// keeping the first. Null when none is found.
template <class T>
T* FindSingleInstance(bool& wasSingle) {
  for (;;) {
    // Kept between changes of the world's structure: a lookup that finds
    // nothing new (an uncached instance's every access) walks nothing.
    std::vector<T*> found = engine::FindAllCached<T>();
    wasSingle = found.size() == 1;
    if (found.size() <= 1) return found.empty() ? nullptr : found.front();
    engine::Log::Error("场景出现多个单例实例：" + engine::TypeName<T>() + "，请修复该问题，否则会造成不可预估的后果");
    std::vector<engine::Ref<T>> refs(found.begin(), found.end());
    for (size_t i = refs.size() - 1; i >= 1; --i)
      if (T* surplus = refs[i].Resolve()) engine::DestroyImmediate(surplus->object());
    // A surplus object may have held the first one below it; then look again.
    if (T* first = refs.front().Resolve()) {
      wasSingle = false;
      return first;
    }
  }
}

// A new object in the current scene carrying a T, named after the type. The
// component wakes before the object gets its name, as on any AddComponent.
template <class T>
T* CreateInstance() {
  engine::Object* obj = engine::Object::Create();
  T* instance = obj ? obj->AddComponent<T>() : nullptr;
  if (!instance) {
    engine::Log::Error("Singleton: could not create the " + engine::TypeName<T>() + " instance");
    return nullptr;
  }
  obj->name = engine::TypeName<T>();
  return instance;
}

}  // namespace detail

// Base of the game's managers: one instance of T, reached through Ins(). T
// derives from Singleton<T> and is registered with ENGINE_COMPONENT (with
// engine::Component as its base: this class adds no fields). Main thread.
template <class T>
class Singleton : public engine::Component {
 public:
  // Never null while an engine runs: the cached instance while its object
  // lives; otherwise the one active instance of the loaded scenes (surplus
  // ones are logged and destroyed, and the first is returned uncached); or a
  // new object in the current scene, not kept alive across scene loads.
  static T* Ins() {
    engine::World& world = engine::World::Require();
    // The cached instance without the lock: it is written only on the main
    // thread, the one thread that may use engine objects, and read there on
    // every access of the game's hot paths.
    if (T* cached = _ins.Resolve(world)) return cached;
    std::lock_guard guard(_lock);
    if (T* cached = _ins.Resolve(world)) return cached;
    bool single = false;
    if (T* found = detail::FindSingleInstance<T>(single)) {
      if (single) _ins.Store(world, found);
      return found;
    }
    T* created = detail::CreateInstance<T>();
    if (created) _ins.Store(world, created);
    return created;
  }

 private:
  static inline WorldRef<T> _ins;
  // Re-entrant: a manager's creation may reach another manager's Ins().
  static inline std::recursive_mutex _lock;
};

// Base of the managers that face the platform services. Differs from
// Singleton<T> in two ways: an instance found in a scene is never cached (each
// access searches again), and an instance Ins() creates is kept alive across
// scene loads.
template <class T>
class SDKSingleton : public engine::Component {
 public:
  static T* Ins() {
    engine::World& world = engine::World::Require();
    if (T* cached = _ins.Resolve(world)) return cached;  // as in Singleton<T>::Ins
    std::lock_guard guard(_lock);
    if (T* cached = _ins.Resolve(world)) return cached;
    bool single = false;
    if (T* found = detail::FindSingleInstance<T>(single)) return found;
    T* created = detail::CreateInstance<T>();
    if (!created) return nullptr;
    _ins.Store(world, created);
    engine::KeepAlive(created->object());
    return created;
  }

 protected:
  SDKSingleton() = default;

 private:
  static inline WorldRef<T> _ins;
  static inline std::recursive_mutex _lock;
};

}  // namespace Tovik

// A manager's header declares its lookup with SINGLETON_DECL(T) beside
// ENGINE_COMPONENT_DECL(T), and its own unit compiles it once with
// SINGLETON_DEFINE(T) beside ENGINE_COMPONENT_DEFINE: otherwise every unit that
// calls T::Ins() compiles its own copy of the search and the creation.
#define SINGLETON_DECL(T)                                           \
  extern template T* ::Tovik::detail::FindSingleInstance<T>(bool&); \
  extern template T* ::Tovik::detail::CreateInstance<T>();
#define SINGLETON_DEFINE(T)                                  \
  template T* ::Tovik::detail::FindSingleInstance<T>(bool&); \
  template T* ::Tovik::detail::CreateInstance<T>();
