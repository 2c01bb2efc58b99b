#pragma once

#include <cstdint>

#include "engine/media/Material.hpp"
#include "engine/media/Shader.hpp"
#include "engine/media/SpriteRenderer.hpp"
#include "engine/ui/Graphic.hpp"

namespace Tovik {

// A sprite sheet played by the "UI/SequenceFrameAnimation" shader: the
// operations only set its material values ("_RowCount", "_Speed" as floats,
// "_Pause", "_Stop" as integers). An image or sprite renderer drawing with
// another shader first gets a new material of this one. Without the shader
// each operation logs "找不到UI动画材质" and changes nothing; a null target
// changes nothing.
class SequenceFrameAnimation {
 public:
  static constexpr const char* kShaderName = "UI/SequenceFrameAnimation";

  // Looked up by name on first use and kept while it stays loaded.
  static engine::Shader* UIAnimationShader();

  static void PlayUISecqueAnimation(engine::Image* image, float rowCount, float speed);
  static void PlayUISecqueAnimation(engine::SpriteRenderer* spriteRenderer, float rowCount, float speed);
  static void PlayUISecqueAnimation(engine::Material* material, float rowCount, float speed);
  static void PauseUISecqueAnimation(engine::SpriteRenderer* spriteRenderer);
  static void PauseUISecqueAnimation(engine::Material* material);
  static void ResumeUISecqueAnimation(engine::SpriteRenderer* spriteRenderer);
  static void ResumeUISecqueAnimation(engine::Material* material);
  static void StopUISecqueAnimation(engine::SpriteRenderer* spriteRenderer);
  static void StopUISecqueAnimation(engine::Material* material);

 private:
  // The material to write, after giving the target one of the shader when
  // needed; null (logged when the shader is missing) when nothing is to be done.
  static engine::Material* MaterialOf(engine::Image* image);
  static engine::Material* MaterialOf(engine::SpriteRenderer* spriteRenderer);
  static engine::Material* Checked(engine::Material* material);
};

}  // namespace Tovik
