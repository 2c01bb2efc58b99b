#include "engine/base/MainThread.hpp"
#include "engine/media/Font.hpp"
#include "engine/media/Material.hpp"
#include "engine/media/Sprite.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"

namespace engine {

namespace {

template <class T>
T* NewAsset(std::string name) {
  ENGINE_ASSERT_MAIN();
  Object* holder = Object::CreateDetached(std::move(name), TypeOf<Transform>());
  return holder->AddComponent<T>();
}

}  // namespace

const std::string& Sprite::name() const { return object()->name; }

Sprite* Sprite::Create(std::string name, float width, float height, std::string textureName) {
  Sprite* s = NewAsset<Sprite>(std::move(name));
  s->width = width;
  s->height = height;
  s->textureName = std::move(textureName);
  return s;
}

const std::string& Font::name() const { return object()->name; }

Font* Font::Create(std::string name) { return NewAsset<Font>(std::move(name)); }

const std::string& Material::name() const { return object()->name; }

Material* Material::Create(std::string name, std::string shaderName) {
  Material* m = NewAsset<Material>(std::move(name));
  m->shaderName = std::move(shaderName);
  return m;
}

int Material::GetInt(std::string_view property) const {
  auto it = ints_.find(property);
  return it == ints_.end() ? 0 : it->second;
}

float Material::GetFloat(std::string_view property) const {
  auto it = floats_.find(property);
  return it == floats_.end() ? 0.0f : it->second;
}

bool Material::HasProperty(std::string_view property) const {
  return ints_.find(property) != ints_.end() || floats_.find(property) != floats_.end();
}

void UnloadAsset(Component* asset) {
  if (asset) DestroyImmediate(asset->object());
}

}  // namespace engine
