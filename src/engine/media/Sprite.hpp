#pragma once

#include <string>

#include "engine/math/Rect.hpp"
#include "engine/math/Vector.hpp"
#include "engine/media/Asset.hpp"
#include "engine/media/Texture.hpp"

namespace engine::assets {
struct SpriteData;
}

namespace engine {

// An area of a texture with a pivot given as a fraction of that area. Data
// only: width and height are the area's size in pixels.
class Sprite : public Asset {
 public:
  static constexpr AssetType kType = AssetType::Sprite;
  AssetType assetType() const override { return kType; }

  // A new sprite on every call, even for the same texture and area (callers
  // that compare sprites compare objects, not areas). Negative sizes become 0.
  static Sprite* Create(std::string name, Ref<Texture> texture, const Rect& rect, Vec2 pivot = {0.5f, 0.5f});
  // A sprite of that pixel size on no texture (tests, placeholders).
  static Sprite* Create(std::string name, float width, float height);
  // The whole texture, pivot at the centre, named after the texture.
  static Sprite* WholeTexture(const Texture& texture);
  // texture may be null (a sprite whose texture is missing still lays out).
  static Sprite* FromData(std::string name, const assets::SpriteData& data, Ref<Texture> texture);

  Ref<Texture> texture() const { return texture_; }
  const Rect& rect() const { return rect_; }
  // Fraction of the rect, (0.5, 0.5) is the centre.
  Vec2 pivot() const { return pivot_; }
  float width() const { return rect_.width; }
  float height() const { return rect_.height; }

 private:
  friend class AssetStore;
  Sprite() = default;
  Ref<Texture> texture_;
  Rect rect_;
  Vec2 pivot_{0.5f, 0.5f};
};

}  // namespace engine
