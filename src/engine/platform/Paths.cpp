#include "engine/platform/Paths.hpp"

#include <atomic>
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

std::atomic<uint64_t> g_generation{0};

}  // namespace

void Paths::Configure(PathConfig config) {
  std::lock_guard lock(PathsMutex());
  Current() = std::move(config);
  Configured() = true;
  g_generation.fetch_add(1, std::memory_order_release);
}

uint64_t Paths::Generation() { return g_generation.load(std::memory_order_acquire); }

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
