#pragma once

#include "engine/scene/Find.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Ref.hpp"

namespace Tovik::detail {

// Stands in for the singleton base until it lands: the cached instance while
// it lives, else the first one in the loaded scenes, else a new object named
// after the type. Main thread only.
template <class T>
T& ManagerInstance(const char* name) {
  // Checked by type too: a handle kept from an earlier engine may name a slot reused by another kind.
  static engine::Ref<engine::Component> cached;
  if (engine::Component* live = cached.Resolve(); live && !live->IsPendingDestroy())
    if (T* typed = engine::detail::As<T>(live)) return *typed;
  T* found = engine::FindFirst<T>();
  if (!found) found = engine::Object::Create(name)->template AddComponent<T>();
  cached = engine::Ref<engine::Component>(found);
  return *found;
}

}  // namespace Tovik::detail
