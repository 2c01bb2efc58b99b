/*
 * Reads and writes a component's registered data without knowing its C++ type. FieldsOf and
 * FindField follow the type chain and pair each field description with the owner address it
 * applies to. CopyValue and RemapRefs work on the values themselves, recursing through lists and
 * records by ValueType until they reach a plain value or a reference.
 */
#include "engine/scene/Fields.hpp"

#include "engine/scene/Component.hpp"

namespace engine {

const char* FieldKindName(FieldKind kind) {
  switch (kind) {
    case FieldKind::Bool:
      return "bool";
    case FieldKind::Int32:
      return "int32";
    case FieldKind::Int64:
      return "int64";
    case FieldKind::Float:
      return "float";
    case FieldKind::Double:
      return "double";
    case FieldKind::String:
      return "string";
    case FieldKind::Enum:
      return "enum";
    case FieldKind::Vec2:
      return "Vec2";
    case FieldKind::Vec3:
      return "Vec3";
    case FieldKind::Vec4:
      return "Vec4";
    case FieldKind::Color:
      return "Color";
    case FieldKind::Quat:
      return "Quat";
    case FieldKind::ObjectRef:
      return "object ref";
    case FieldKind::ComponentRef:
      return "component ref";
    case FieldKind::AssetRef:
      return "asset ref";
    case FieldKind::List:
      return "list";
    case FieldKind::Record:
      return "record";
  }
  return "?";
}

// When two names share a value, the first declared is returned. The pointer leads into this
// EnumInfo and is good only while its list is unchanged.
const std::string* EnumInfo::NameOf(int64_t value) const {
  for (const auto& [name, v] : values)
    if (v == value) return &name;
  return nullptr;
}

std::optional<int64_t> EnumInfo::ValueOf(std::string_view name) const {
  for (const auto& [n, v] : values)
    if (n == name) return v;
  return std::nullopt;
}

const FieldInfo* FieldTable::Find(std::string_view name) const {
  for (const FieldInfo& f : fields_)
    if (f.name == name) return &f;
  return nullptr;
}

std::vector<BoundField> FieldsOf(Component& component) {
  // type() dereferences the type pointer, so a component without one has to stop here with an
  // empty result.
  return component.hasType() ? FieldsOf(component, component.type()) : std::vector<BoundField>{};
}

std::vector<BoundField> FieldsOf(Component& component, const TypeInfo& type) {
  std::vector<BoundField> out;
  // A field name reused by a derived type is listed once for each declaring type, while FindField
  // returns only the most derived one.
  for (const TypeInfo* t : type.Chain()) {
    const FieldTable* table = t->fields ? t->fields() : nullptr;
    if (!table) continue;
    // The field code casts this void pointer straight back to the owning type, so it must be the
    // address of that type's part of the object, which can differ from the Component address.
    void* owner = t->cast(&component);
    for (const FieldInfo& f : table->fields()) out.push_back(BoundField{&f, owner});
  }
  return out;
}

BoundField FindField(Component& component, std::string_view name) {
  return component.hasType() ? FindField(component, component.type(), name) : BoundField{};
}

BoundField FindField(Component& component, const TypeInfo& type, std::string_view name) {
  // The most derived declaration wins when a derived type reuses a base field's name.
  for (const TypeInfo* t = &type; t; t = t->base) {
    const FieldTable* table = t->fields ? t->fields() : nullptr;
    if (!table) continue;
    if (const FieldInfo* f = table->Find(name)) return BoundField{f, t->cast(&component)};
  }
  return {};
}

void CopyValue(const ValueType& type, void* dst, const void* src) {
  switch (type.kind) {
    case FieldKind::List: {
      const size_t n = type.size(src);
      // Resizing first gives each index a target and drops surplus elements: copying 2 over 5
      // leaves 2.
      type.resize(dst, n);
      void* srcList = const_cast<void*>(src);  // at() is non-const; the source is only read
      for (size_t i = 0; i < n; ++i) CopyValue(*type.element, type.at(dst, i), type.at(srcList, i));
      return;
    }
    case FieldKind::Record: {
      void* srcRecord = const_cast<void*>(src);
      // Members of the record that are not registered keep the value dst already had.
      for (const FieldInfo& f : type.record()->fields()) CopyValue(*f.type, f.Address(dst), f.Address(srcRecord));
      return;
    }
    default:
      // References are copied as they are, so a copy still points at the source's targets until
      // RemapRefs changes them.
      type.assign(dst, src);
      return;
  }
}

void RemapRefs(const ValueType& type, void* value, const std::function<Handle(Handle)>& remap) {
  switch (type.kind) {
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef:
    case FieldKind::AssetRef:
      // remap gets null handles too, and its result is stored unconditionally, so it must return
      // the old handle to keep a reference.
      type.setHandle(value, remap(type.getHandle(value)));
      return;
    case FieldKind::List: {
      // One look at the element kind spares a visit to each item of, say, a long float list. A new
      // kind that can hold references must be added to this test as well as to the switch.
      const FieldKind e = type.element->kind;
      if (e != FieldKind::ObjectRef && e != FieldKind::ComponentRef && e != FieldKind::AssetRef &&
          e != FieldKind::List && e != FieldKind::Record)
        return;
      const size_t n = type.size(value);
      for (size_t i = 0; i < n; ++i) RemapRefs(*type.element, type.at(value, i), remap);
      return;
    }
    case FieldKind::Record:
      for (const FieldInfo& f : type.record()->fields()) RemapRefs(*f.type, f.Address(value), remap);
      return;
    default:
      return;
  }
}

}  // namespace engine
