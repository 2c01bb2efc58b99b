#pragma once

#include <string>
#include <vector>

#include "engine/math/Vector.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"

namespace engine {

// A particle emitter, headless: it keeps whether it plays, how often it was
// started, and where and how large it stood at the last start.
class ParticleSystem : public Component {
 public:
  // Plays each time the object becomes active.
  bool playOnAwake = true;
  bool loop = true;

  void Play();
  void Stop();
  void Clear();
  bool isPlaying() const { return playing_; }
  int playCount() const { return playCount_; }
  // Lossy scale and world position of the object at the last Play.
  Vec3 lastPlayScale() const { return lastScale_; }
  Vec3 lastPlayPosition() const { return lastPosition_; }
  // "Play", "Stop", "Clear".
  const std::vector<std::string>& CallLog() const { return log_; }

  FIELDS(ParticleSystem, field("playOnAwake", &ParticleSystem::playOnAwake), field("loop", &ParticleSystem::loop))

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool playing_ = false;
  int playCount_ = 0;
  Vec3 lastScale_ = Vec3::one;
  Vec3 lastPosition_;
  std::vector<std::string> log_;
};
ENGINE_COMPONENT_DECL(ParticleSystem)

}  // namespace engine
