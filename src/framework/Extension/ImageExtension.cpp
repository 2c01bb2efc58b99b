#include "framework/Extension/ImageExtension.hpp"

#include "engine/base/Log.hpp"
#include "engine/media/Material.hpp"
#include "engine/scene/World.hpp"

namespace Tovik {

engine::Shader* ImageExtension::GrayShader() {
  // Kept with the world it was found in: a handle of an earlier engine may name a reused slot.
  static engine::Ref<engine::Shader> cached;
  static uint64_t cachedWorld = 0;
  const uint64_t world = engine::World::Require().serial();
  if (cachedWorld == world)
    if (engine::Shader* shader = cached.Resolve()) return shader;
  engine::Shader* found = engine::Shader::Find(kGrayShaderName);
  cached = found;
  cachedWorld = world;
  return found;
}

engine::Image* ImageExtension::SetSpriteGray(engine::Image* image) {
  if (!image) {
    engine::Log::Error("图片丢失！");
    return image;
  }
  engine::Shader* grey = GrayShader();
  if (!grey) {
    engine::Log::Error("找不到置灰材质");
    return image;
  }
  engine::Material* material = image->material().Resolve();
  if (!material || material->shader().Resolve() != grey) {
    material = engine::Material::Create(grey);
    image->SetMaterial(material);
  }
  // Masking is recalculated by the renderer; headless there is nothing to redo.
  if (material->GetInt("_IsGray") != -1) material->SetInt("_IsGray", -1);
  return image;
}

engine::Image* ImageExtension::SetSpriteNormal(engine::Image* image) {
  if (!image) {
    engine::Log::Error("图片丢失！");
    return image;
  }
  image->SetMaterial(nullptr);
  return image;
}

}  // namespace Tovik
