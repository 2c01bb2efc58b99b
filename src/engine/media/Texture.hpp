#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/math/Color.hpp"
#include "engine/media/Asset.hpp"

namespace engine::assets {
struct TextureData;
}

namespace engine {

// Pixel data is not kept headless: a texture is its size and, for a solid
// texture, its colour (enough to lay out and to draw labelled boxes).
class Texture : public Asset {
 public:
  static constexpr AssetType kType = AssetType::Texture;
  AssetType assetType() const override { return kType; }

  // Negative sizes are stored as 0.
  static Texture* Create(std::string name, int width, int height, std::optional<Color> solidColor = std::nullopt);
  static Texture* FromData(std::string name, const assets::TextureData& data);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::optional<Color>& solidColor() const { return solidColor_; }

 private:
  friend class AssetStore;
  Texture() = default;
  int width_ = 0;
  int height_ = 0;
  std::optional<Color> solidColor_;
};

}  // namespace engine
