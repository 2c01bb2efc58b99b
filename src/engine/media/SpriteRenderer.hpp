#pragma once

#include <string>
#include <vector>

#include "engine/math/Color.hpp"
#include "engine/media/Material.hpp"
#include "engine/media/Sprite.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"

namespace engine {

// Draws a sprite in the scene (headless: keeps what it would draw with).
class SpriteRenderer : public Component {
 public:
  Ref<Sprite> sprite;
  Color color = Color::white;
  bool flipX = false;
  bool flipY = false;
  int32_t sortingOrder = 0;

  // The material it draws with: its own, else the engine's sprite material.
  Material* sharedMaterial() const;
  // Null restores the default; any per-renderer copy is dropped.
  void SetSharedMaterial(const Material* material);
  // This renderer's own copy of its material, made on first access (and
  // drawn with from then on), so changes do not reach other renderers.
  Material* material();

  FIELDS(SpriteRenderer, field("sprite", &SpriteRenderer::sprite), field("color", &SpriteRenderer::color),
         field("flipX", &SpriteRenderer::flipX), field("flipY", &SpriteRenderer::flipY),
         field("sortingOrder", &SpriteRenderer::sortingOrder), field("material", &SpriteRenderer::material_))

 protected:
  void OnDestroy() override;

 private:
  Ref<Material> material_;
  Ref<Material> instance_;  // the copy material() made, unloaded with the renderer
};
ENGINE_COMPONENT_DECL(SpriteRenderer)

// Steps a SpriteRenderer on the same object through frames on scaled time.
class SpriteFrameAnimation : public Component {
 public:
  std::vector<Ref<Sprite>> frames;
  float secondsPerFrame = 0.05f;
  bool loop = true;
  bool playOnEnable = true;

  // Stopped until played: out of the Update pass meanwhile.
  SpriteFrameAnimation() { SetUpdateAsleep(true); }

  void Play();  // from frame 0
  void Stop();
  bool isPlaying() const { return playing_; }
  int currentFrame() const { return frame_; }

  FIELDS(SpriteFrameAnimation, field("frames", &SpriteFrameAnimation::frames),
         field("secondsPerFrame", &SpriteFrameAnimation::secondsPerFrame), field("loop", &SpriteFrameAnimation::loop),
         field("playOnEnable", &SpriteFrameAnimation::playOnEnable))

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void Show();
  bool playing_ = false;
  int frame_ = 0;
  double elapsed_ = 0.0;
};
ENGINE_COMPONENT_DECL(SpriteFrameAnimation)

}  // namespace engine
