#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/media/Asset.hpp"

namespace engine {

// A font: its name and, when it came from content, the font file's bytes
// (kept for tools that rasterise text). Text layout headless uses a monospace
// metric and never reads the bytes.
class Font : public Asset {
 public:
  static constexpr AssetType kType = AssetType::Font;
  AssetType assetType() const override { return kType; }

  static Font* Create(std::string name, std::vector<uint8_t> fileBytes = {});
  // The engine's built-in font ("Default"), one per engine, made on first use.
  // Text without a font of its own uses it.
  static Font* Default();

  // Shared and immutable; empty for the built-in font.
  const std::shared_ptr<const std::vector<uint8_t>>& fileBytes() const { return bytes_; }

 private:
  friend class AssetStore;
  Font() = default;
  std::shared_ptr<const std::vector<uint8_t>> bytes_;
};

}  // namespace engine
