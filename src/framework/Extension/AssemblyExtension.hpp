#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace Tovik {

// C++ has no run-time list of a program's classes, so the game's own module
// is a registry: a class or interface is registered once under its name, and
// the lookups answer what was registered. Derivation is tested by throwing a
// null pointer of the registered type and catching it as the asked base, the
// one portable run-time base-class test that needs no list of bases.
enum class TypeKind { Class, Interface };

struct TypeEntry {
  std::string name;
  std::type_index type;
  TypeKind kind;
  void (*throwPointer)();
};

struct Assembly {
  std::string name;
  std::vector<TypeEntry> types;  // registration order
};

class AssemblyExtension {
 public:
  static constexpr std::string_view kGameAssemblyName = "PlazaKeeper";

  // The module of the game's own classes.
  static Assembly& DefaultAssembly();

  // Registers T under its class name; registering a name again replaces the entry.
  template <class T>
  static void RegisterType(std::string name, TypeKind kind = TypeKind::Class) {
    AddType(TypeEntry{std::move(name), std::type_index(typeid(T)), kind, [] { throw static_cast<T*>(nullptr); }});
  }

  // From the module cache, which nothing fills: always none.
  static const Assembly* GetAssembly(std::string_view name);
  // The class of that name in the game's module.
  static std::optional<TypeEntry> GetDefaultAssemblyType(std::string_view typeName);
  // The classes of GetAssembly(assemblyName): empty while the cache stays empty.
  static std::vector<TypeEntry> GetTypeList(std::string_view assemblyName);

  // Registered interfaces that are or derive from T.
  template <class T>
  static std::vector<TypeEntry> GetAllInheritInterFace() {
    return Matching<T>(TypeKind::Interface);
  }
  // Registered classes that are or derive from T.
  template <class T>
  static std::vector<TypeEntry> GetInheritClass() {
    return Matching<T>(TypeKind::Class);
  }

  // t1 viewed as TinterFace, or null when its run-time class does not
  // implement it. The view is for the current call only.
  template <class Tclass, class TinterFace>
  static TinterFace* GetInterFaceInstance(Tclass* t1) {
    return dynamic_cast<TinterFace*>(t1);
  }

 private:
  static void AddType(TypeEntry entry);

  template <class T>
  static bool DerivesFrom(const TypeEntry& entry) {
    try {
      entry.throwPointer();
    } catch (T*) {
      return true;
    } catch (...) {
      return false;
    }
    return false;
  }

  template <class T>
  static std::vector<TypeEntry> Matching(TypeKind kind) {
    std::vector<TypeEntry> out;
    for (const TypeEntry& entry : DefaultAssembly().types) {
      if (entry.kind == kind && DerivesFrom<T>(entry)) out.push_back(entry);
    }
    return out;
  }
};

}  // namespace Tovik
