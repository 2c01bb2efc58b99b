#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/base/Handle.hpp"

namespace engine {

class Object;
class Component;

namespace detail {

// One table of versioned slots for everything a Ref can name. Slots never
// move meaning: a released slot bumps its generation, so handles issued for
// the previous occupant stop resolving.
class SlotTable {
 public:
  struct Slot {
    void* ptr = nullptr;
    uint32_t generation = 0;
  };

  Handle Allocate(void* ptr);
  void Release(Handle handle);
  void* Get(Handle handle) const {
    if (handle.index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[handle.index];
    return slot.generation == handle.generation ? slot.ptr : nullptr;
  }
  size_t LiveCount() const { return slots_.size() - free_.size() - retired_; }

 private:
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  size_t retired_ = 0;
};

// The engine that is running installs its table here, so a Ref resolves
// without naming the engine.
inline SlotTable* gSlots = nullptr;

// The pointer stored in a slot is the root class of its kind (Object or
// Component; assets name theirs through a RefRoot member type).
template <class T>
struct RefRoot {
  using type = std::conditional_t<std::is_base_of_v<Component, T>, Component, Object>;
};
template <class T>
requires requires { typename T::RefRoot; }
struct RefRoot<T> {
  using type = typename T::RefRoot;
};

}  // namespace detail

// A typed handle to an object, component or asset. Store these, never the
// pointer Resolve() gives: that one is good until the current callback returns.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const T* target) : handle_(target ? target->handle() : Handle{}) {}
  template <class U>
  requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : handle_(other.handle()) {}
  // The caller vouches that the handle was issued for a T.
  static Ref FromHandle(Handle handle) {
    Ref ref;
    ref.handle_ = handle;
    return ref;
  }

  T* Resolve() const {
    const detail::SlotTable* table = detail::gSlots;
    if (!table) return nullptr;
    void* ptr = table->Get(handle_);
    if (!ptr) return nullptr;
    using Root = typename detail::RefRoot<T>::type;
    return static_cast<T*>(static_cast<Root*>(ptr));
  }
  // Resolve() for a caller that keeps the pointer it got last time: while
  // that is still the answer, what the caller reads through it need not wait
  // for the slot's load (the processor goes on along the predicted branch).
  T* ResolveExpecting(T* expected) const {
    T* found = Resolve();
    if (found == expected) [[likely]] {
      asm("" : "+r"(expected));  // kept apart from found, which it equals
      return expected;
    }
    return found;
  }
  bool IsNull() const { return handle_.IsNull(); }
  bool IsAlive() const { return Resolve() != nullptr; }
  Handle handle() const { return handle_; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.handle_ == b.handle_; }

 private:
  Handle handle_;
};

}  // namespace engine
