/*
 * Finds tag names by number in the table made by ENGINE_ENUM, so a new tag needs an entry there
 * and a kTagCount that covers it.
 */
#include "mall/Scene/TagMgr.hpp"

namespace Tovik {

std::string TagMgr::GetTag(TagType tagType) {
  const auto v = static_cast<int64_t>(tagType);
  for (const auto& [name, value] : EngineEnumInfo(engine::TypeTag<TagType>{}).values)
    if (value == v) return name;
  return {};
}

std::array<std::string, TagMgr::kTagCount> TagMgr::ConverTagToArray() {
  std::array<std::string, kTagCount> names;
  for (int i = 0; i < kTagCount; ++i) names[i] = GetTag(static_cast<TagType>(i));
  return names;
}

ENGINE_COMPONENT_DEFINE(TagMgr, engine::Component, "Tovik")
SINGLETON_DEFINE(TagMgr)

}  // namespace Tovik
