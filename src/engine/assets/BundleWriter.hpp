#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/BundleFile.hpp"

namespace engine::assets {

// Builds a container in the layout described in BundleFile.hpp. Assets keep
// the order they were added in.
class BundleWriter {
 public:
  // Adds a payload as it is: the kind's encoding is not checked, so tests can
  // store broken payloads. False with a reason for a bad name or one already
  // present ignoring case.
  bool Add(std::string_view name, AssetKind kind, std::span<const uint8_t> payload, std::string* error = nullptr);
  bool AddText(std::string_view name, std::string_view text, AssetKind kind = AssetKind::Text,
               std::string* error = nullptr);
  // The typed forms refuse what the reader would refuse (non-finite floats,
  // strings past 65535 bytes, a manifest with bad indexes or a cycle).
  bool AddTexture(std::string_view name, const TextureData& value, std::string* error = nullptr);
  bool AddSprite(std::string_view name, const SpriteData& value, std::string* error = nullptr);
  bool AddSpriteFrames(std::string_view name, const SpriteFramesData& value, std::string* error = nullptr);
  bool AddAudioClip(std::string_view name, const AudioClipData& value, std::string* error = nullptr);
  bool AddAnimationClip(std::string_view name, const AudioClipData& value, std::string* error = nullptr);
  bool AddManifest(std::string_view name, const ManifestData& value, std::string* error = nullptr);
  bool AddMaterial(std::string_view name, const MaterialData& value, std::string* error = nullptr);

  size_t Count() const { return assets_.size(); }

  // leadingBytes zero bytes, then the container.
  std::vector<uint8_t> Finish(uint64_t leadingBytes) const;

 private:
  struct Pending {
    std::string name;
    AssetKind kind;
    std::vector<uint8_t> payload;
  };
  std::vector<Pending> assets_;
  std::vector<std::string> keys_;  // lower-case names
  uint64_t tableBytes_ = 0;
};

}  // namespace engine::assets
