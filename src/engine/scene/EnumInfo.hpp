#pragma once

// The names of an enumeration's values, apart from the field machinery, so
// that a header declaring an enum need not pull in the whole field table.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/TypeInfo.hpp"

namespace engine {

// Names of an enumeration's values, declared once with ENGINE_ENUM.
struct EnumInfo {
  std::string name;
  std::vector<std::pair<std::string, int64_t>> values;

  const std::string* NameOf(int64_t value) const;
  std::optional<int64_t> ValueOf(std::string_view name) const;
};

template <class E>
EnumInfo MakeEnumInfo(std::string_view spelled, std::initializer_list<std::pair<const char*, E>> values) {
  EnumInfo info;
  info.name = std::string(detail::SimpleName(spelled));
  for (const auto& [name, value] : values) info.values.emplace_back(name, static_cast<int64_t>(value));
  return info;
}

}  // namespace engine

// Names an enumeration's values for loading and dumps, in the enum's namespace:
// ENGINE_ENUM(AnimType, {"None", AnimType::None}, {"DoFade", AnimType::DoFade}).
#define ENGINE_ENUM(E, ...)                                                              \
  inline const ::engine::EnumInfo& EngineEnumInfo(::engine::TypeTag<E>) {                \
    static const ::engine::EnumInfo info = ::engine::MakeEnumInfo<E>(#E, {__VA_ARGS__}); \
    return info;                                                                         \
  }
