#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/base/DateTime.hpp"

namespace engine {

struct EngineConfig {
  std::filesystem::path contentRoot;       // built-in data, templates, text (loaded by path without extension)
  std::filesystem::path persistentFolder;  // saves and the key-value store
  std::string firstScene;                  // loaded by Boot; empty boots into an empty scene
  int screenWidth = 720;
  int screenHeight = 1280;
  uint64_t seed = 0;                   // the global random generator's seed
  std::optional<DateTime> clockEpoch;  // UTC start of the simulated clock; unset keeps SimClock's default
  int clockOffsetSeconds = 0;          // the simulated local time zone
  int workerCount = 4;
};

}  // namespace engine
