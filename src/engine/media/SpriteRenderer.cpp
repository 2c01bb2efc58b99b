/*
 * Chooses a sprite renderer's material and steps through sprite frames over time. A renderer uses
 * its assigned material or the default one until material() makes a private copy, which then takes
 * the assigned one's place. The animation derives its frame from total elapsed time, so a long
 * update can skip frames, and it leaves the update pass while stopped.
 */
#include "engine/media/SpriteRenderer.hpp"

#include <cmath>

#include "engine/core/Time.hpp"
#include "engine/scene/Object.hpp"

namespace engine {

Material* SpriteRenderer::sharedMaterial() const {
  if (Material* own = material_.Resolve()) return own;
  return Material::DefaultSprite();
}

void SpriteRenderer::SetSharedMaterial(const Material* material) {
  // Passing the current copy back in must not unload it, since it becomes the assigned material.
  if (instance_.IsAlive() && !(Ref<Material>(material) == instance_)) UnloadAsset(instance_);
  instance_ = nullptr;
  material_ = Ref<Material>(material);
}

Material* SpriteRenderer::material() {
  if (Material* copy = instance_.Resolve(); copy && material_ == instance_) return copy;
  Material* copy = Material::Instance(*sharedMaterial());
  instance_ = Ref<Material>(copy);
  material_ = instance_;
  return copy;
}

void SpriteRenderer::OnDestroy() {
  // The copy belongs to this renderer alone.
  if (instance_.IsAlive()) UnloadAsset(instance_);
}

void SpriteFrameAnimation::Play() {
  playing_ = true;
  SetUpdateAsleep(false);
  frame_ = 0;
  elapsed_ = 0.0;
  Show();
}

void SpriteFrameAnimation::Stop() {
  playing_ = false;
  SetUpdateAsleep(true);
}

void SpriteFrameAnimation::OnEnable() {
  if (playOnEnable) Play();
}

void SpriteFrameAnimation::Show() {
  if (frames.empty()) return;
  if (auto* r = GetComponent<SpriteRenderer>()) r->sprite = frames[static_cast<size_t>(frame_)];
}

void SpriteFrameAnimation::Update() {
  if (!playing_ || frames.empty() || !(secondsPerFrame > 0.0f)) return;
  elapsed_ += static_cast<double>(Time::deltaTime());
  const double step = static_cast<double>(secondsPerFrame);
  const auto count = static_cast<int64_t>(frames.size());
  // With a step of 0.05 and 0.12 elapsed, the index is 2.
  auto index = static_cast<int64_t>(std::floor((elapsed_ + Time::kTolerance) / step));
  if (index >= count) {
    if (!loop) {
      frame_ = static_cast<int>(count - 1);
      playing_ = false;
      SetUpdateAsleep(true);
      Show();
      return;
    }
    index %= count;
    // Dropping whole cycles keeps elapsed_ small without shifting the position within the cycle.
    elapsed_ = std::fmod(elapsed_, step * static_cast<double>(count));
  }
  frame_ = static_cast<int>(index);
  Show();
}

ENGINE_COMPONENT_DEFINE(SpriteRenderer, Component, "engine")
ENGINE_COMPONENT_DEFINE(SpriteFrameAnimation, Component, "engine")

}  // namespace engine
