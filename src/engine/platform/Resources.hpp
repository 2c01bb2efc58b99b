#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Built-in data under Paths::resourcesRoot(). Files keep their extension on disk;
// game code names them without it ("Config/ShopConfig").
class Resources {
 public:
  // Tried in this order; the first regular file found wins.
  static constexpr std::string_view kExtensions[] = {".json", ".txt", ".bytes", ".asset"};

  // Empty when the name is unsafe (see files::SafeJoin), the root is not set or no file matches.
  static std::optional<std::filesystem::path> FindFile(std::string_view pathWithoutExtension);
  static std::optional<std::vector<uint8_t>> LoadBytes(std::string_view pathWithoutExtension);
  static std::optional<std::string> LoadText(std::string_view pathWithoutExtension);
};

}  // namespace engine
