#pragma once

#include <cstdint>
#include <string>

#include "engine/media/Asset.hpp"
#include "engine/scene/Fields.hpp"

namespace engine {

enum class WrapMode : uint8_t { Default, Once, Loop, PingPong, ClampForever };
ENGINE_ENUM(WrapMode, {"Default", WrapMode::Default}, {"Once", WrapMode::Once}, {"Loop", WrapMode::Loop},
            {"PingPong", WrapMode::PingPong}, {"ClampForever", WrapMode::ClampForever})

// A named clip of a given length for the clip player; the curves themselves
// are not kept headless.
class AnimationClip : public Asset {
 public:
  static constexpr AssetType kType = AssetType::AnimationClip;
  AssetType assetType() const override { return kType; }

  // A negative or non-finite length is stored as 0.
  static AnimationClip* Create(std::string name, float lengthSeconds, WrapMode wrapMode = WrapMode::Default);

  float length() const { return length_; }
  WrapMode wrapMode = WrapMode::Default;

 private:
  friend class AssetStore;
  AnimationClip() = default;
  float length_ = 0.0f;
};

}  // namespace engine
