#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/media/Asset.hpp"

namespace engine {

// The parts of a skeleton-animation data asset the headless skeletal view
// needs: skin names and each animation's length. Read from the JSON text a
// bundle stores for the asset:
//
//   { "skins": ["default", "red"],
//     "animations": { "Idle": { "duration": 1.5 }, "Run": { "duration": 0.8 } } }
//
// Both members are optional; an animation without "duration" lasts 0 s.
class SkeletonData : public Asset {
 public:
  static constexpr AssetType kType = AssetType::SkeletonData;
  AssetType assetType() const override { return kType; }

  struct Animation {
    std::string name;
    float duration = 0.0f;
  };

  static SkeletonData* Create(std::string name, std::vector<std::string> skins, std::vector<Animation> animations);
  // Null, with the reason in *error, for text that is not such a document
  // (bad JSON, wrong member types, a negative or non-finite duration).
  static SkeletonData* FromJson(std::string name, std::string_view json, std::string* error = nullptr);

  const std::vector<std::string>& skins() const { return skins_; }
  const std::vector<Animation>& animations() const { return animations_; }
  const Animation* FindAnimation(std::string_view name) const;
  bool HasSkin(std::string_view name) const;

 private:
  friend class AssetStore;
  SkeletonData() = default;
  std::vector<std::string> skins_;
  std::vector<Animation> animations_;
};

}  // namespace engine
