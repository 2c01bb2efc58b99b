#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/media/Asset.hpp"

namespace engine {

// Text or bytes shipped as content (config texts, language files). The bytes
// are kept as stored; text() is the same bytes read as UTF-8.
class TextAsset : public Asset {
 public:
  static constexpr AssetType kType = AssetType::TextAsset;
  AssetType assetType() const override { return kType; }

  static TextAsset* Create(std::string name, std::string bytes);

  const std::string& text() const { return *bytes_; }
  std::string_view bytes() const { return *bytes_; }

 private:
  friend class AssetStore;
  TextAsset() = default;
  std::shared_ptr<const std::string> bytes_;
};

}  // namespace engine
