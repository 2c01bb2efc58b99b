#include "engine/media/ParticleSystem.hpp"

#include "engine/scene/Transform.hpp"

namespace engine {

void ParticleSystem::Play() {
  log_.push_back("Play");
  playing_ = true;
  ++playCount_;
  lastScale_ = transform()->lossyScale();
  lastPosition_ = transform()->position();
}

void ParticleSystem::Stop() {
  log_.push_back("Stop");
  playing_ = false;
}

void ParticleSystem::Clear() { log_.push_back("Clear"); }

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

// An inactive emitter emits nothing; it starts over when it comes back.
void ParticleSystem::OnDisable() { playing_ = false; }

}  // namespace engine
