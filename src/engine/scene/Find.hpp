#pragma once

#include <vector>

#include "engine/scene/Object.hpp"
#include "engine/scene/World.hpp"

namespace engine {

// Components of type T (or derived) on objects active in hierarchy, enabled or
// not and pending destroy included: the keep-alive scene first, then loaded
// scenes in load order, each in pre-order, components in attach order.
// Both walk the world's kept list of active objects (the same order), so a
// find between two changes of the world's structure walks no hierarchy.
template <class T>
std::vector<T*> FindAll() {
  std::vector<T*> out;
  for (Object* o : World::Require().ActiveObjects())
    for (Component* c : o->components())
      if (T* t = detail::As<T>(c)) out.push_back(t);
  return out;
}

// FindAll<T>() kept between calls and found again only after a component of
// type T (or derived) may have come, gone, switched activity or moved in find
// order (TypeInfo::findVersion; World::structureVersion for types outside the
// registry). The pointers are good until then; read anything that can change
// without it (enabled flags, tags, names, layers) at each use.
template <class T>
const std::vector<T*>& FindAllCached() {
  struct Cache {
    uint64_t serial = 0;
    uint64_t version = 0;
    std::vector<T*> found;
  };
  static Cache cache;
  const World& world = World::Require();
  uint64_t version = 0;
  if constexpr (RegisteredComponent<T>)
    version = TypeOf<T>().findVersion;
  else
    version = world.structureVersion();
  if (cache.serial != world.serial() || cache.version != version) {
    cache.found = FindAll<T>();
    cache.serial = world.serial();
    cache.version = version;
  }
  return cache.found;
}

// The first of FindAll<T>(), or null.
template <class T>
T* FindFirst() {
  for (Object* o : World::Require().ActiveObjects())
    for (Component* c : o->components())
      if (T* t = detail::As<T>(c)) return t;
  return nullptr;
}

}  // namespace engine
