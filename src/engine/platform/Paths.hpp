#pragma once

#include <cstdint>
#include <filesystem>

namespace engine {

// The folders the game may touch. The app (or each test engine) sets them from
// its own configuration; they are never derived from outside input.
struct PathConfig {
  std::filesystem::path persistentDataPath;
  std::filesystem::path streamingAssetsPath;
  std::filesystem::path temporaryCachePath;
  // Built-in data (tables, templates, texts and bytes), loaded by path without extension.
  std::filesystem::path resourcesRoot;
};

class Paths {
 public:
  // Called at engine start, before any worker runs; a later engine (a new test) sets them anew.
  static void Configure(PathConfig config);
  static bool IsConfigured();
  // Changes at every Configure: what caches a name built from the folders
  // builds it again when this moved.
  static uint64_t Generation();
  static std::filesystem::path persistentDataPath();
  static std::filesystem::path streamingAssetsPath();
  static std::filesystem::path temporaryCachePath();
  static std::filesystem::path resourcesRoot();
  static PathConfig config();
};

}  // namespace engine
