#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/Handle.hpp"
#include "engine/math/Color.hpp"
#include "engine/math/Quat.hpp"
#include "engine/math/Vector.hpp"
#include "engine/scene/EnumInfo.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/TypeInfo.hpp"

namespace engine {

template <class T>
class VersionedList;

// What a registered field holds. Loading, cloning, remapping, validation and
// dumps all work from this one description of a component's data.
enum class FieldKind : uint8_t {
  Bool,
  Int32,
  Int64,
  Float,
  Double,
  String,
  Enum,
  Vec2,
  Vec3,
  Vec4,
  Color,
  Quat,  // transforms keep their rotation as one
  ObjectRef,
  ComponentRef,
  AssetRef,
  List,
  Record,
};

const char* FieldKindName(FieldKind kind);

// A C++ value type a field can have, with the operations the generic code needs.
struct ValueType {
  FieldKind kind;
  void (*assign)(void* dst, const void* src) = nullptr;
  // List
  const ValueType* element = nullptr;
  size_t (*size)(const void* list) = nullptr;
  void (*resize)(void* list, size_t n) = nullptr;
  void* (*at)(void* list, size_t i) = nullptr;
  // Record
  const FieldTable* (*record)() = nullptr;
  // Enum
  const EnumInfo* (*enumInfo)() = nullptr;
  int64_t (*getInt)(const void* value) = nullptr;
  void (*setInt)(void* value, int64_t v) = nullptr;
  // ObjectRef, ComponentRef, AssetRef
  Handle (*getHandle)(const void* value) = nullptr;
  void (*setHandle)(void* value, Handle h) = nullptr;
  const TypeInfo* (*componentType)() = nullptr;  // ComponentRef to a registered type
  // AssetRef: the referenced type's asset-type code (its kType as an int), or
  // -1 for an untyped asset reference; loaders ask for an asset of this type.
  int assetType = -1;
};

template <class M>
const ValueType& ValueTypeOf();

struct FieldInfo {
  std::string name;
  const ValueType* type = nullptr;
  void* (*address)(const FieldInfo& self, void* owner) = nullptr;
  alignas(8) unsigned char member[16] = {};  // the member pointer, type-erased

  FieldKind kind() const { return type->kind; }
  void* Address(void* owner) const { return address(*this, owner); }
  // Typed access; null when the field does not hold exactly a V.
  template <class V>
  V* Get(void* owner) const {
    return type == &ValueTypeOf<V>() ? static_cast<V*>(Address(owner)) : nullptr;
  }
};

class FieldTable {
 public:
  FieldTable() = default;
  explicit FieldTable(std::vector<FieldInfo> fields) : fields_(std::move(fields)) {}
  const std::vector<FieldInfo>& fields() const { return fields_; }
  const FieldInfo* Find(std::string_view name) const;

 private:
  std::vector<FieldInfo> fields_;
};

// A field of one live component (or record), ready for typed access.
struct BoundField {
  const FieldInfo* info = nullptr;
  void* owner = nullptr;

  explicit operator bool() const { return info != nullptr; }
  void* Address() const { return info->Address(owner); }
  template <class V>
  V* Get() const {
    return info ? info->Get<V>(owner) : nullptr;
  }
};

// Every registered field of a component, base types' fields first. The
// one-argument forms read the type the component was created as, and see
// nothing on a component the engine did not create.
std::vector<BoundField> FieldsOf(Component& component);
std::vector<BoundField> FieldsOf(Component& component, const TypeInfo& type);
BoundField FindField(Component& component, std::string_view name);
BoundField FindField(Component& component, const TypeInfo& type, std::string_view name);

// Copies a value of the given type registered field by registered field
// (records and lists of records copy only their registered fields).
void CopyValue(const ValueType& type, void* dst, const void* src);
// Calls remap on every reference inside the value (lists and records included)
// and stores what it returns.
void RemapRefs(const ValueType& type, void* value, const std::function<Handle(Handle)>& remap);

namespace detail {

struct FieldAccess {
  template <class T>
  static constexpr bool HasOwnTable() {
    if constexpr (requires { typename T::EngineFieldsOwner_; })
      return std::is_same_v<typename T::EngineFieldsOwner_, T>;
    else
      return false;
  }
  template <class T>
  static const FieldTable& Table() {
    return T::EngineFieldTable_();
  }
};

template <class T>
const FieldTable* OwnFields() {
  if constexpr (FieldAccess::HasOwnTable<T>())
    return &FieldAccess::Table<T>();
  else
    return nullptr;
}

template <class C, class M>
struct FieldSpec {
  const char* name;
  M C::*member;
};

template <class Owner, class M>
void* AddressOf(const FieldInfo& self, void* owner) {
  M Owner::*member;
  std::memcpy(&member, self.member, sizeof member);
  return &(static_cast<Owner*>(owner)->*member);
}

template <class Owner, class C, class M>
FieldInfo MakeField(const FieldSpec<C, M>& spec) {
  static_assert(std::is_base_of_v<C, Owner>, "field: the member must belong to the registered type");
  M Owner::*member = spec.member;
  static_assert(sizeof member <= sizeof(FieldInfo::member));
  FieldInfo info;
  info.name = spec.name;
  info.type = &ValueTypeOf<M>();
  info.address = &AddressOf<Owner, M>;
  std::memcpy(info.member, &member, sizeof member);
  return info;
}

template <class Owner, class... Specs>
FieldTable MakeFieldTable(const Specs&... specs) {
  return FieldTable(std::vector<FieldInfo>{MakeField<Owner>(specs)...});
}

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {
  using Element = E;
};
template <class E>
struct IsVector<VersionedList<E>> : std::true_type {
  using Element = E;
};

template <class E>
constexpr bool HasEnumInfo = requires {
  EngineEnumInfo(TypeTag<E>{});
};

template <class M>
ValueType BuildValueType() {
  ValueType t{};
  t.assign = [](void* dst, const void* src) { *static_cast<M*>(dst) = *static_cast<const M*>(src); };
  if constexpr (std::is_same_v<M, bool>) {
    t.kind = FieldKind::Bool;
  } else if constexpr (std::is_same_v<M, int32_t>) {
    t.kind = FieldKind::Int32;
  } else if constexpr (std::is_same_v<M, int64_t>) {
    t.kind = FieldKind::Int64;
  } else if constexpr (std::is_same_v<M, float>) {
    t.kind = FieldKind::Float;
  } else if constexpr (std::is_same_v<M, double>) {
    t.kind = FieldKind::Double;
  } else if constexpr (std::is_same_v<M, std::string>) {
    t.kind = FieldKind::String;
  } else if constexpr (std::is_same_v<M, Vec2>) {
    t.kind = FieldKind::Vec2;
  } else if constexpr (std::is_same_v<M, Vec3>) {
    t.kind = FieldKind::Vec3;
  } else if constexpr (std::is_same_v<M, Vec4>) {
    t.kind = FieldKind::Vec4;
  } else if constexpr (std::is_same_v<M, Color>) {
    t.kind = FieldKind::Color;
  } else if constexpr (std::is_same_v<M, Quat>) {
    t.kind = FieldKind::Quat;
  } else if constexpr (std::is_enum_v<M>) {
    t.kind = FieldKind::Enum;
    t.getInt = [](const void* v) { return static_cast<int64_t>(*static_cast<const M*>(v)); };
    t.setInt = [](void* v, int64_t i) { *static_cast<M*>(v) = static_cast<M>(i); };
    if constexpr (HasEnumInfo<M>) t.enumInfo = []() -> const EnumInfo* { return &EngineEnumInfo(TypeTag<M>{}); };
  } else if constexpr (IsRef<M>::value) {
    using Target = typename IsRef<M>::Target;
    if constexpr (std::is_same_v<Target, Object>) {
      t.kind = FieldKind::ObjectRef;
    } else if constexpr (std::is_base_of_v<Component, Target>) {
      t.kind = FieldKind::ComponentRef;
      if constexpr (RegisteredComponent<Target>)
        t.componentType = []() -> const TypeInfo* { return &TypeOf<Target>(); };
    } else {
      t.kind = FieldKind::AssetRef;
      if constexpr (requires { Target::kType; }) t.assetType = static_cast<int>(Target::kType);
    }
    t.getHandle = [](const void* v) { return static_cast<const M*>(v)->handle(); };
    t.setHandle = [](void* v, Handle h) { *static_cast<M*>(v) = M::FromHandle(h); };
  } else if constexpr (IsVector<M>::value) {
    using E = typename IsVector<M>::Element;
    t.kind = FieldKind::List;
    t.element = &ValueTypeOf<E>();
    t.size = [](const void* l) { return static_cast<const M*>(l)->size(); };
    t.resize = [](void* l, size_t n) { static_cast<M*>(l)->resize(n); };
    t.at = [](void* l, size_t i) -> void* { return &(*static_cast<M*>(l))[i]; };
  } else if constexpr (FieldAccess::HasOwnTable<M>()) {
    t.kind = FieldKind::Record;
    t.record = []() -> const FieldTable* { return &FieldAccess::Table<M>(); };
  } else {
    static_assert(sizeof(M) == 0, "field: unsupported member type");
  }
  return t;
}

}  // namespace detail

template <class M>
const ValueType& ValueTypeOf() {
  static const ValueType type = detail::BuildValueType<M>();
  return type;
}

// Used inside FIELDS(...): field("name", &Type::member).
template <class C, class M>
detail::FieldSpec<C, M> field(const char* name, M C::*member) {
  return {name, member};
}

}  // namespace engine

// Declares the registered fields of a component or plain record, inside its
// class: FIELDS(Panel, field("animType", &Panel::animType), ...). Private
// members may be listed. Only these fields are loaded, cloned and remapped.
#define FIELDS(T, ...)                                                                                 \
  friend struct ::engine::detail::FieldAccess;                                                         \
  using EngineFieldsOwner_ = T;                                                                        \
  static const ::engine::FieldTable& EngineFieldTable_() {                                             \
    using ::engine::field;                                                                             \
    static const ::engine::FieldTable engineTable_ = ::engine::detail::MakeFieldTable<T>(__VA_ARGS__); \
    return engineTable_;                                                                               \
  }
