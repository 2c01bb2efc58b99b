#pragma once

#include <string>

#include "engine/media/Asset.hpp"

namespace engine::assets {
struct AudioClipData;
}

namespace engine {

// A sound: its name and length. No samples headless.
class AudioClip : public Asset {
 public:
  static constexpr AssetType kType = AssetType::AudioClip;
  AssetType assetType() const override { return kType; }

  // A negative or non-finite length is stored as 0.
  static AudioClip* Create(std::string name, float lengthSeconds);
  static AudioClip* FromData(const assets::AudioClipData& data);

  float length() const { return length_; }

 private:
  friend class AssetStore;
  AudioClip() = default;
  float length_ = 0.0f;
};

}  // namespace engine
