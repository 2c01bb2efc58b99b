#pragma once

#include <string>

#include "engine/math/Vector.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"

namespace engine {

// A sprite asset: data only. An asset is an object outside every scene, so it
// has a handle like any other object; unloading it makes every Ref<Sprite> null.
class Sprite : public Component {
 public:
  const std::string& name() const;
  std::string textureName;
  float width = 0.0f;   // pixels
  float height = 0.0f;  // pixels
  Vec2 pivot{0.5f, 0.5f};

  // A new asset each call, even for the same name.
  static Sprite* Create(std::string name, float width, float height, std::string textureName = {});
};
ENGINE_COMPONENT(Sprite, Component, "engine")

// Invalidates an asset at once: every handle to it resolves to null.
void UnloadAsset(Component* asset);

}  // namespace engine
