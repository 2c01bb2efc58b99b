/*
 * Finds built-in data by a name without extension and loads it as bytes or text. Both loaders go
 * through FindFile, so the same name checks and extension order apply to them.
 */
#include "engine/platform/Resources.hpp"

#include <system_error>

#include "engine/platform/Files.hpp"
#include "engine/platform/Paths.hpp"

namespace engine {

std::optional<std::filesystem::path> Resources::FindFile(std::string_view pathWithoutExtension) {
  std::filesystem::path root = Paths::resourcesRoot();
  // An unset root would make the names relative to the working directory.
  if (root.empty()) return std::nullopt;
  auto base = files::SafeJoin(root, pathWithoutExtension);
  if (!base) return std::nullopt;
  for (std::string_view ext : kExtensions) {
    std::filesystem::path candidate = *base;
    // Appends to the last component, so "v1.2" becomes "v1.2.json"; replacing the extension would
    // lose ".2".
    candidate += std::string(ext);
    std::error_code ec;
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

std::optional<std::vector<uint8_t>> Resources::LoadBytes(std::string_view pathWithoutExtension) {
  auto file = FindFile(pathWithoutExtension);
  if (!file) return std::nullopt;
  return files::ReadAll(*file);
}

std::optional<std::string> Resources::LoadText(std::string_view pathWithoutExtension) {
  auto file = FindFile(pathWithoutExtension);
  if (!file) return std::nullopt;
  return files::ReadAllText(*file);
}

}  // namespace engine
