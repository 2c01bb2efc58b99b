#pragma once

#include <vector>

#include "engine/scene/Object.hpp"
#include "engine/scene/World.hpp"

namespace engine {

// Components of type T (or derived) on objects active in hierarchy, enabled or
// not and pending destroy included: the keep-alive scene first, then loaded
// scenes in load order, each in pre-order, components in attach order.
template <class T>
std::vector<T*> FindAll() {
  std::vector<T*> out;
  World::Require().FirstObject([&](Object* o) {
    if (o->activeInHierarchy())
      for (Component* c : o->components())
        if (T* t = detail::As<T>(c)) out.push_back(t);
    return false;
  });
  return out;
}

// The first of FindAll<T>(), or null.
template <class T>
T* FindFirst() {
  T* found = nullptr;
  World::Require().FirstObject([&](Object* o) {
    if (!o->activeInHierarchy()) return false;
    for (Component* c : o->components())
      if ((found = detail::As<T>(c))) return true;
    return false;
  });
  return found;
}

}  // namespace engine
