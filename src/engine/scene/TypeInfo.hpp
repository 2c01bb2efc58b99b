#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Component;
class FieldTable;

template <class T>
struct TypeTag {};

// Which lifecycle callbacks a type overrides; the engine keeps a dense list
// per callback, so a component costs nothing for callbacks it does not have.
enum class Callback : uint32_t {
  Awake = 1u << 0,
  OnEnable = 1u << 1,
  Start = 1u << 2,
  FixedUpdate = 1u << 3,
  Update = 1u << 4,
  LateUpdate = 1u << 5,
  OnDisable = 1u << 6,
  OnDestroy = 1u << 7,
  OnApplicationFocus = 1u << 8,
  OnApplicationPause = 1u << 9,
  OnApplicationQuit = 1u << 10,
};

struct TypeInfo {
  std::string name;      // simple name: singleton object names, panel keys
  std::string fullName;  // "Namespace.Name"
  const TypeInfo* base = nullptr;
  Component* (*create)() = nullptr;         // null for abstract types
  void* (*cast)(Component*) = nullptr;      // to this type's own address, for its field table
  const FieldTable* (*fields)() = nullptr;  // this type's own fields, base fields excluded
  uint32_t callbacks = 0;
  // What the UI rebuild takes this type for, found at its first sight (-1: not yet).
  mutable int16_t uiKinds = -1;
  // Moves whenever a component of this type or a derived one may have joined,
  // left or moved in the find order of active objects (kept finds compare it).
  mutable uint64_t findVersion = 1;

  bool Has(Callback cb) const { return (callbacks & static_cast<uint32_t>(cb)) != 0; }
  bool IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
      if (t == &other) return true;
    return false;
  }
  // This type and its bases, the root first.
  std::vector<const TypeInfo*> Chain() const;
};

class TypeRegistry {
 public:
  static void Register(const TypeInfo& type);
  // By full name, or by simple name when exactly one type has it.
  static const TypeInfo* Find(std::string_view name);
  static std::vector<const TypeInfo*> All();
};

namespace detail {

struct FieldAccess;

std::string_view SimpleName(std::string_view spelled);

// Reads which callbacks T overrides. The probe derives from T, so inside it
// protected overrides are visible too; an override it cannot see (private, or
// on a final type's protected section) is counted as present, which only costs
// a skipped call.
#define ENGINE_PROBE_CALLBACK_(S, Name, ...)                                             \
  if constexpr (requires { &S::Name; }) {                                                \
    if constexpr (!std::is_same_v<decltype(&S::Name), void (Component::*)(__VA_ARGS__)>) \
      mask |= static_cast<uint32_t>(Callback::Name);                                     \
  } else {                                                                               \
    mask |= static_cast<uint32_t>(Callback::Name);                                       \
  }
#define ENGINE_PROBE_MASK_(S)                         \
  uint32_t mask = 0;                                  \
  ENGINE_PROBE_CALLBACK_(S, Awake)                    \
  ENGINE_PROBE_CALLBACK_(S, OnEnable)                 \
  ENGINE_PROBE_CALLBACK_(S, Start)                    \
  ENGINE_PROBE_CALLBACK_(S, FixedUpdate)              \
  ENGINE_PROBE_CALLBACK_(S, Update)                   \
  ENGINE_PROBE_CALLBACK_(S, LateUpdate)               \
  ENGINE_PROBE_CALLBACK_(S, OnDisable)                \
  ENGINE_PROBE_CALLBACK_(S, OnDestroy)                \
  ENGINE_PROBE_CALLBACK_(S, OnApplicationFocus, bool) \
  ENGINE_PROBE_CALLBACK_(S, OnApplicationPause, bool) \
  ENGINE_PROBE_CALLBACK_(S, OnApplicationQuit)        \
  return mask;

template <class T, bool = std::is_final_v<T>>
struct CallbackProbe : T {
  static constexpr uint32_t EngineProbeMask_() { ENGINE_PROBE_MASK_(CallbackProbe) }
};
template <class T>
struct CallbackProbe<T, true> {
  static constexpr uint32_t EngineProbeMask_() { ENGINE_PROBE_MASK_(T) }
};
#undef ENGINE_PROBE_MASK_
#undef ENGINE_PROBE_CALLBACK_

template <class T>
constexpr uint32_t OverriddenCallbacks() {
  return CallbackProbe<T>::EngineProbeMask_();
}

template <class T>
const FieldTable* OwnFields();

template <class T>
const TypeInfo& MakeComponentType(std::string_view spelled, std::string_view ns, const TypeInfo* base) {
  static_assert(std::is_base_of_v<Component, T>, "ENGINE_COMPONENT needs a Component type");
  static const TypeInfo info = [&] {
    TypeInfo t;
    t.name = std::string(SimpleName(spelled));
    t.fullName = ns.empty() ? t.name : std::string(ns) + "." + t.name;
    t.base = base;
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
      t.create = []() -> Component* { return new T(); };
    t.cast = [](Component* c) -> void* { return static_cast<T*>(c); };
    t.fields = &OwnFields<T>;
    t.callbacks = OverriddenCallbacks<T>();
    return t;
  }();
  return info;
}

}  // namespace detail

// The registered type of T, found by argument-dependent lookup on the tag, so
// an unregistered type fails to compile instead of borrowing its base's entry.
template <class T>
const TypeInfo& TypeOf() {
  return EngineTypeInfo(TypeTag<T>{});
}

template <class T>
concept RegisteredComponent = requires {
  EngineTypeInfo(TypeTag<T>{});
};

template <class T>
const std::string& TypeName() {
  return TypeOf<T>().name;
}

}  // namespace engine

// Registers a component type: simple name, "Namespace.Name", base, factory,
// callbacks and field table. A type declared in a header is registered in two
// halves, so that only its own unit compiles the entry:
//   in the header, after the class:  ENGINE_COMPONENT_DECL(T)
//   in the type's own .cpp:          ENGINE_COMPONENT_DEFINE(T, Base, Namespace)
// both in the class's namespace, with the class's unqualified name. The by-name
// entry is made during static initialisation of the defining unit (and on
// first use); the game libraries are shared, so every unit of a linked library
// registers its types even when only data names them.
#define ENGINE_COMPONENT_DECL(T) const ::engine::TypeInfo& EngineTypeInfo(::engine::TypeTag<T>);

#define ENGINE_COMPONENT_DEFINE(T, Base, Namespace)                                          \
  const ::engine::TypeInfo& EngineTypeInfo(::engine::TypeTag<T>) {                           \
    static_assert(std::is_base_of_v<Base, T>, "ENGINE_COMPONENT: Base must be a base of T"); \
    static const ::engine::TypeInfo& info =                                                  \
        ::engine::detail::MakeComponentType<T>(#T, Namespace, &::engine::TypeOf<Base>());    \
    return info;                                                                             \
  }                                                                                          \
  [[maybe_unused]] static const bool engineRegistered_##T =                                  \
      (::engine::TypeRegistry::Register(::engine::TypeOf<T>()), true);

// The one-unit form, for a type that lives in a single .cpp (or a test
// header): the entry is inline, compiled by every unit that sees it.
#define ENGINE_COMPONENT(T, Base, Namespace)                                                 \
  inline const ::engine::TypeInfo& EngineTypeInfo(::engine::TypeTag<T>) {                    \
    static_assert(std::is_base_of_v<Base, T>, "ENGINE_COMPONENT: Base must be a base of T"); \
    static const ::engine::TypeInfo& info =                                                  \
        ::engine::detail::MakeComponentType<T>(#T, Namespace, &::engine::TypeOf<Base>());    \
    return info;                                                                             \
  }                                                                                          \
  inline const bool engineRegistered_##T = (::engine::TypeRegistry::Register(::engine::TypeOf<T>()), true);
