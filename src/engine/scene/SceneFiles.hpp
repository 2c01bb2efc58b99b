#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/scene/Template.hpp"

namespace engine {

// Registers every "<Name>.json" of the folder as the scene Name. Each load
// reads the file again and builds it; a scene file that is missing, unreadable
// or has an error is logged with every finding and leaves the scene empty.
// Answers the registered names, sorted.
std::vector<std::string> RegisterSceneFiles(const std::filesystem::path& folder, AssetResolver resolveAsset = {});

}  // namespace engine
