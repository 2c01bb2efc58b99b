/*
 * Holds one process-wide table of component types and answers lookups by full or simple name.
 * Registration stores pointers, not copies, and nothing removes them, so each TypeInfo must
 * outlive its use here.
 */
#include "engine/scene/TypeInfo.hpp"

#include <algorithm>
#include <unordered_map>

#include "engine/base/Log.hpp"

namespace engine {

namespace {

struct Registry {
  std::vector<const TypeInfo*> types;  // registration order
  std::unordered_map<std::string, const TypeInfo*> byFullName;
  std::unordered_map<std::string, std::vector<const TypeInfo*>> bySimpleName;
};

// Filled during static initialisation from many translation units.
Registry& Types() {
  // Built on the first call, so registrations work whichever unit initialises first.
  static Registry registry;
  return registry;
}

}  // namespace

std::vector<const TypeInfo*> TypeInfo::Chain() const {
  std::vector<const TypeInfo*> chain;
  for (const TypeInfo* t = this; t; t = t->base) chain.push_back(t);
  std::reverse(chain.begin(), chain.end());
  return chain;
}

void TypeRegistry::Register(const TypeInfo& type) {
  Registry& r = Types();
  // emplace keeps an earlier entry: the same object again is ignored silently, a different one is
  // logged and enters none of the containers.
  auto [it, inserted] = r.byFullName.emplace(type.fullName, &type);
  if (!inserted) {
    if (it->second != &type) Log::Error("TypeRegistry: two component types named '" + type.fullName + "'");
    return;
  }
  r.types.push_back(&type);
  r.bySimpleName[type.name].push_back(&type);
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
  Registry& r = Types();
  if (auto it = r.byFullName.find(std::string(name)); it != r.byFullName.end()) return it->second;
  // With both A.Door and B.Door registered, "Door" gives null and only the full names resolve.
  if (auto it = r.bySimpleName.find(std::string(name)); it != r.bySimpleName.end() && it->second.size() == 1)
    return it->second.front();
  return nullptr;
}

std::vector<const TypeInfo*> TypeRegistry::All() { return Types().types; }

namespace detail {

std::string_view SimpleName(std::string_view spelled) {
  // Cuts after the last "::", so "game::ui::Panel" becomes "Panel".
  size_t colon = spelled.rfind("::");
  if (colon != std::string_view::npos) spelled.remove_prefix(colon + 2);
  while (!spelled.empty() && spelled.front() == ' ') spelled.remove_prefix(1);
  return spelled;
}

}  // namespace detail
}  // namespace engine
