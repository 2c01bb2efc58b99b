#include "engine/media/ParticleSystem.hpp"

#include "engine/media/CallRecord.hpp"
#include "engine/scene/Transform.hpp"

namespace engine {

void ParticleSystem::Play() {
  RecordCall(log_, "Play");
  playing_ = true;
  ++playCount_;
  lastScale_ = transform()->lossyScale();
  lastPosition_ = transform()->position();
}

void ParticleSystem::Stop() {
  RecordCall(log_, "Stop");
  playing_ = false;
}

void ParticleSystem::Clear() { RecordCall(log_, "Clear"); }

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

// An inactive emitter emits nothing; it starts over when it comes back.
void ParticleSystem::OnDisable() { playing_ = false; }

ENGINE_COMPONENT_DEFINE(ParticleSystem, Component, "engine")

}  // namespace engine
