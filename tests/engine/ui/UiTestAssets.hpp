#pragma once

#include <string>

#include "engine/media/Material.hpp"
#include "engine/media/Sprite.hpp"

// The few assets the widget tests need, made in one place.
namespace uitest {

inline engine::Sprite* MakeSprite(std::string name, float width, float height) {
  return engine::Sprite::Create(std::move(name), width, height);
}

// A material from the grey shader, switched to grey the way the game's greying helper does.
inline engine::Material* MakeGreyMaterial(const char* shaderName) {
  engine::Material* m = engine::Material::Create("grey", shaderName);
  m->SetInt("_IsGray", -1);
  return m;
}

inline void Unload(engine::Sprite* sprite) { engine::UnloadAsset(sprite); }

}  // namespace uitest
