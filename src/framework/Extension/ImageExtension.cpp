#include "framework/Extension/ImageExtension.hpp"

#include "engine/base/Log.hpp"
#include "engine/media/Material.hpp"
#include "engine/scene/World.hpp"
#include "framework/Singleton/WorldRef.hpp"

namespace Tovik {

engine::Shader* ImageExtension::GrayShader() {
  // Kept with the world it was found in: a handle of an earlier engine may name a reused slot.
  static WorldRef<engine::Shader> cached;
  const engine::World& world = engine::World::Require();
  if (engine::Shader* shader = cached.Resolve(world)) return shader;
  engine::Shader* found = engine::Shader::Find(kGrayShaderName);
  cached.Store(world, found);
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
