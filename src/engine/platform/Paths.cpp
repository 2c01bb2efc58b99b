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

std::filesystem::path CopyOf(std::filesystem::path PathConfig::*member) {
  std::lock_guard lock(PathsMutex());
  return Current().*member;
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
std::filesystem::path Paths::persistentDataPath() { return CopyOf(&PathConfig::persistentDataPath); }
std::filesystem::path Paths::streamingAssetsPath() { return CopyOf(&PathConfig::streamingAssetsPath); }
std::filesystem::path Paths::temporaryCachePath() { return CopyOf(&PathConfig::temporaryCachePath); }
std::filesystem::path Paths::resourcesRoot() { return CopyOf(&PathConfig::resourcesRoot); }

}  // namespace engine
