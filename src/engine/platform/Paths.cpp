#include "engine/platform/Paths.hpp"

#include <mutex>
#include <utility>

namespace engine {

namespace {

// Workers read the paths (a save written off the main thread), so reads copy under a lock.
std::mutex& PathsMutex() {
  static std::mutex m;
  return m;
}

PathConfig& Current() {
  static PathConfig config;
  return config;
}

bool& Configured() {
  static bool configured = false;
  return configured;
}

}  // namespace

void Paths::Configure(PathConfig config) {
  std::lock_guard lock(PathsMutex());
  Current() = std::move(config);
  Configured() = true;
}

bool Paths::IsConfigured() {
  std::lock_guard lock(PathsMutex());
  return Configured();
}

PathConfig Paths::config() {
  std::lock_guard lock(PathsMutex());
  return Current();
}

// Each copies only its own path: a save names its file at every write.
std::filesystem::path Paths::persistentDataPath() {
  std::lock_guard lock(PathsMutex());
  return Current().persistentDataPath;
}
std::filesystem::path Paths::streamingAssetsPath() {
  std::lock_guard lock(PathsMutex());
  return Current().streamingAssetsPath;
}
std::filesystem::path Paths::temporaryCachePath() {
  std::lock_guard lock(PathsMutex());
  return Current().temporaryCachePath;
}
std::filesystem::path Paths::resourcesRoot() {
  std::lock_guard lock(PathsMutex());
  return Current().resourcesRoot;
}

}  // namespace engine
