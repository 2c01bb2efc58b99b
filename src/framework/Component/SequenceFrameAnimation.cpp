/*
 * Controls sprite sheet playback by writing values into a material, while the shader does the
 * drawing. Calls given an image or a renderer go through MaterialOf, which may install a new
 * material, and calls given a material go through Checked. Both yield null when nothing can be
 * written, and the callers then stop. The only state kept here is the cached shader, tied to the
 * current world.
 */
#include "framework/Component/SequenceFrameAnimation.hpp"

#include "engine/base/Log.hpp"
#include "engine/scene/World.hpp"
#include "framework/Singleton/WorldRef.hpp"

namespace Tovik {

namespace {

// Sets the caller's pointer and reports whether it is usable; the error is logged on each failed
// call, not just the first.
bool FindShader(engine::Shader*& shader) {
  shader = SequenceFrameAnimation::UIAnimationShader();
  if (!shader) engine::Log::Error("找不到UI动画材质");
  return shader != nullptr;
}

void SetPlay(engine::Material* m, float rowCount, float speed) {
  // Null arrives here from MaterialOf or Checked, so the play functions need no test of their own.
  if (!m) return;
  m->SetFloat("_RowCount", rowCount);
  m->SetFloat("_Speed", speed);
}

}  // namespace

engine::Shader* SequenceFrameAnimation::UIAnimationShader() {
  // Kept with the world it was found in: a handle of an earlier engine may name a reused slot.
  static WorldRef<engine::Shader> uiAnimationShader;
  const engine::World& world = engine::World::Require();
  // A stored shader that no longer resolves in this world falls through to a new search by name,
  // whose result replaces it.
  if (engine::Shader* shader = uiAnimationShader.Resolve(world)) return shader;
  engine::Shader* found = engine::Shader::Find(kShaderName);
  uiAnimationShader.Store(world, found);
  return found;
}

engine::Material* SequenceFrameAnimation::MaterialOf(engine::Image* image) {
  engine::Shader* shader = nullptr;
  if (!FindShader(shader) || !image) return nullptr;
  engine::Material* material = image->material().Resolve();
  // A material that already uses the shader is reused, so values set by earlier calls survive; a
  // replacement starts without them.
  if (!material || material->shader().Resolve() != shader) {
    material = engine::Material::Create(shader);
    image->SetMaterial(material);
  }
  return material;
}

engine::Material* SequenceFrameAnimation::MaterialOf(engine::SpriteRenderer* spriteRenderer) {
  engine::Shader* shader = nullptr;
  if (!FindShader(shader) || !spriteRenderer) return nullptr;
  // This is the shared material, so when it is reused, other renderers drawing with it show the
  // new values too.
  engine::Material* material = spriteRenderer->sharedMaterial();
  if (!material || material->shader().Resolve() != shader) {
    material = engine::Material::Create(shader);
    spriteRenderer->SetSharedMaterial(material);
  }
  return material;
}

// Tests only that the shader can be found, not that this material uses it; the caller's material
// is passed back as it is and never replaced.
engine::Material* SequenceFrameAnimation::Checked(engine::Material* material) {
  engine::Shader* shader = nullptr;
  return FindShader(shader) ? material : nullptr;
}

void SequenceFrameAnimation::PlayUISecqueAnimation(engine::Image* image, float rowCount, float speed) {
  SetPlay(MaterialOf(image), rowCount, speed);
}

void SequenceFrameAnimation::PlayUISecqueAnimation(engine::SpriteRenderer* spriteRenderer, float rowCount,
                                                   float speed) {
  SetPlay(MaterialOf(spriteRenderer), rowCount, speed);
}

void SequenceFrameAnimation::PlayUISecqueAnimation(engine::Material* material, float rowCount, float speed) {
  SetPlay(Checked(material), rowCount, speed);
}

void SequenceFrameAnimation::PauseUISecqueAnimation(engine::SpriteRenderer* spriteRenderer) {
  // Pausing also goes through MaterialOf, so a renderer with another shader has its material
  // replaced even though nothing was playing.
  if (engine::Material* m = MaterialOf(spriteRenderer)) m->SetInt("_Pause", 1);
}

void SequenceFrameAnimation::PauseUISecqueAnimation(engine::Material* material) {
  if (engine::Material* m = Checked(material)) m->SetInt("_Pause", 1);
}

void SequenceFrameAnimation::ResumeUISecqueAnimation(engine::SpriteRenderer* spriteRenderer) {
  if (engine::Material* m = MaterialOf(spriteRenderer)) m->SetInt("_Pause", 0);
}

void SequenceFrameAnimation::ResumeUISecqueAnimation(engine::Material* material) {
  if (engine::Material* m = Checked(material)) {
    // Both flags are cleared because stopping through a material sets both; clearing one would
    // leave the other at 1.
    m->SetInt("_Stop", 0);
    m->SetInt("_Pause", 0);
  }
}

void SequenceFrameAnimation::StopUISecqueAnimation(engine::SpriteRenderer* spriteRenderer) {
  if (engine::Material* m = MaterialOf(spriteRenderer)) m->SetInt("_Stop", 1);
}

void SequenceFrameAnimation::StopUISecqueAnimation(engine::Material* material) {
  if (engine::Material* m = Checked(material)) {
    m->SetInt("_Pause", 1);
    m->SetInt("_Stop", 1);
  }
}

}  // namespace Tovik
