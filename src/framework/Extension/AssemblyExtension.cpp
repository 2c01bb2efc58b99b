/*
 * Stores the registered types and answers lookups by name. There are two separate stores: the game
 * module, filled through AddType, and a cache keyed by module name. GetTypeList reads only the
 * cache, so even the game module's own name yields no registered types there.
 */
#include "framework/Extension/AssemblyExtension.hpp"

#include <map>

namespace Tovik {

namespace {

// Created empty and never filled: modules other than the game's are not looked up.
std::map<std::string, Assembly, std::less<>>& assemblyCache() {
  static std::map<std::string, Assembly, std::less<>> cache;
  return cache;
}

}  // namespace

Assembly& AssemblyExtension::DefaultAssembly() {
  static Assembly assembly{std::string(kGameAssemblyName), {}};
  return assembly;
}

void AssemblyExtension::AddType(TypeEntry entry) {
  auto& types = DefaultAssembly().types;
  for (TypeEntry& existing : types) {
    if (existing.name == entry.name) {
      // Replacing in place keeps the position: registering A, B and then A again leaves A first.
      existing = std::move(entry);
      return;
    }
  }
  types.push_back(std::move(entry));
}

const Assembly* AssemblyExtension::GetAssembly(std::string_view name) {
  auto& cache = assemblyCache();
  // The transparent std::less<> lets the map search by string_view without building a string.
  auto found = cache.find(name);
  return found == cache.end() ? nullptr : &found->second;
}

std::optional<TypeEntry> AssemblyExtension::GetDefaultAssemblyType(std::string_view typeName) {
  for (const TypeEntry& entry : DefaultAssembly().types) {
    // Hands out a copy, so growth of the list or a later replacement doesn't affect the caller's
    // entry.
    if (entry.name == typeName) return entry;
  }
  return std::nullopt;
}

std::vector<TypeEntry> AssemblyExtension::GetTypeList(std::string_view assemblyName) {
  const Assembly* assembly = GetAssembly(assemblyName);
  return assembly == nullptr ? std::vector<TypeEntry>{} : assembly->types;
}

}  // namespace Tovik
