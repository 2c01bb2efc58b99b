#pragma once

namespace engine {

namespace detail {
void* WorldLocalSlot(const void* key, void* (*make)(), void (*destroy)(void*));
}

// One T per running world, made on first use and destroyed with the world, so
// a later engine starts with a fresh one. Main thread only; throws when no
// engine runs.
template <class T>
T& WorldLocal() {
  static const char key = 0;
  return *static_cast<T*>(detail::WorldLocalSlot(
      &key, []() -> void* { return new T(); }, [](void* p) { delete static_cast<T*>(p); }));
}

}  // namespace engine
