#pragma once

#include <cstdint>

#include "engine/scene/Ref.hpp"
#include "engine/scene/World.hpp"

namespace Tovik {

// A handle plus the world it was taken in. Framework state outlives an
// engine (statics, installed callbacks), and a handle of an earlier engine
// may name a reused slot of the next one: this one resolves only in its own
// world.
template <class T>
struct WorldRef {
  engine::Ref<T> ref;
  uint64_t world = 0;

  T* Resolve(const engine::World& w) const { return world == w.serial() ? ref.Resolve() : nullptr; }
  // In the running world; null when none runs.
  T* Resolve() const {
    const engine::World* w = engine::World::Current();
    return w ? Resolve(*w) : nullptr;
  }
  void Store(const engine::World& w, const T* instance) {
    ref = instance;
    world = w.serial();
  }
  // Taken in the running world; with none running it resolves to nothing.
  void Store(const T* instance) {
    if (const engine::World* w = engine::World::Current())
      Store(*w, instance);
    else
      Reset();
  }
  void Reset() {
    ref = nullptr;
    world = 0;
  }
};

}  // namespace Tovik
