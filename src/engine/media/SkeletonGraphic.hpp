#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/media/SkeletonData.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"

namespace engine {

// The skeletal-animation widget, headless: it keeps the data asset, the skin
// and the animation on each track, and completes a track's animation after
// the animation's length from the data, on scaled time times its timeScale.
class SkeletonGraphic : public Component {
 public:
  struct Track {
    std::string animation;  // empty: the track is clear
    bool loop = false;
    float time = 0.0f;
    float duration = 0.0f;
    bool complete = false;  // a non-looping animation reached its end
    int completions = 0;    // ends reached (each loop counts)
  };

  Ref<SkeletonData> skeletonDataAsset;
  std::string initialSkinName = "default";
  std::string startingAnimation;
  bool startingLoop = false;
  float timeScale = 1.0f;

  // Builds the skeleton from the data; a valid one is kept unless overwrite.
  // Clears the tracks, sets the initial skin and starts the starting animation.
  void Initialize(bool overwrite);
  // A skeleton was built from live data.
  bool IsValid() const { return valid_ && skeletonDataAsset.IsAlive(); }

  // False (and an error log) for a skin the data does not have.
  bool SetSkin(std::string_view name);
  const std::string& skin() const { return skin_; }
  // False (and an error log) without a valid skeleton, for a negative track
  // or for an animation the data does not have.
  bool SetAnimation(int track, std::string_view name, bool loop);
  void ClearTrack(int track);
  void ClearTracks();
  // The animation on the track, empty when none.
  std::string CurrentAnimation(int track = 0) const;
  // Null when the track was never used.
  const Track* GetTrack(int track) const;

  // "Initialize(true)", "SetSkin(red)", "SetAnimation(0,Idle,true)", ...
  const std::vector<std::string>& CallLog() const { return log_; }

  FIELDS(SkeletonGraphic, field("skeletonDataAsset", &SkeletonGraphic::skeletonDataAsset),
         field("initialSkinName", &SkeletonGraphic::initialSkinName),
         field("startingAnimation", &SkeletonGraphic::startingAnimation),
         field("startingLoop", &SkeletonGraphic::startingLoop), field("timeScale", &SkeletonGraphic::timeScale))

 protected:
  void Awake() override;
  void Update() override;

 private:
  bool valid_ = false;
  std::string skin_;
  std::vector<Track> tracks_;
  std::vector<std::string> log_;
};
ENGINE_COMPONENT_DECL(SkeletonGraphic)

}  // namespace engine
