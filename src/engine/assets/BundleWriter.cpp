/*
 * Collects named payloads in memory and serialises them as one container. The typed functions
 * check a value, encode it into a temporary ByteWriter and pass the bytes to Add, which applies
 * the name and table-size rules and keeps a copy. assets_ and keys_ grow in step, and tableBytes_
 * tracks the table's size; a refused call leaves all three unchanged. Finish only reads this
 * state, so it can be called repeatedly and between additions.
 */
#include "engine/assets/BundleWriter.hpp"

#include <algorithm>
#include <cstdint>

#include "engine/assets/AssetName.hpp"
#include "engine/assets/BundleCodec.hpp"
#include "engine/assets/ByteIo.hpp"

namespace engine::assets {

namespace {

bool Refuse(std::string* error, std::string_view name, const std::string& why) {
  if (error) *error = "asset '" + std::string(name) + "': " + why;
  return false;
}

}  // namespace

bool BundleWriter::Add(std::string_view name, AssetKind kind, std::span<const uint8_t> payload, std::string* error) {
  std::string why;
  if (!detail::CheckAssetName(name, why)) return Refuse(error, name, why);
  std::string key = LowerInvariant(name);
  // A linear search, so the cost of each addition grows with the number of assets held.
  if (std::find(keys_.begin(), keys_.end(), key) != keys_.end())
    return Refuse(error, name, "name already in the bundle (names ignore case)");
  // Bytes this entry will take in the table: a 5-byte name needs 2 + 5 + 1 + 8 + 8 = 24. The limit
  // lets Finish narrow the table size to u32, and the asset count fits too, as each entry takes at
  // least 20 bytes.
  const uint64_t entryBytes = 2 + name.size() + 1 + 8 + 8;
  if (tableBytes_ + entryBytes > UINT32_MAX) return Refuse(error, name, "the asset table would pass 4 GiB");
  // State changes start only after the last refusal.
  tableBytes_ += entryBytes;
  keys_.push_back(std::move(key));
  assets_.push_back({std::string(name), kind, std::vector<uint8_t>(payload.begin(), payload.end())});
  return true;
}

// The view's length decides what is stored, so no terminator is added and embedded NULs are kept.
bool BundleWriter::AddText(std::string_view name, std::string_view text, AssetKind kind, std::string* error) {
  const auto* p = reinterpret_cast<const uint8_t*>(text.data());
  return Add(name, kind, std::span<const uint8_t>(p, text.size()), error);
}

bool BundleWriter::AddTexture(std::string_view name, const TextureData& value, std::string* error) {
  std::string why;
  // The check comes first because the encoder returns nothing and could not report a failure. The
  // name is examined later in Add, so a bad value is reported before a bad name. The other typed
  // functions follow the same order.
  if (!detail::CheckTexture(value, why)) return Refuse(error, name, why);
  detail::ByteWriter w;
  detail::EncodeTexture(w, value);
  return Add(name, AssetKind::Texture, w.Out(), error);
}

bool BundleWriter::AddSprite(std::string_view name, const SpriteData& value, std::string* error) {
  std::string why;
  if (!detail::CheckSprite(value, why)) return Refuse(error, name, why);
  detail::ByteWriter w;
  detail::EncodeSprite(w, value);
  return Add(name, AssetKind::Sprite, w.Out(), error);
}

bool BundleWriter::AddSpriteFrames(std::string_view name, const SpriteFramesData& value, std::string* error) {
  std::string why;
  if (!detail::CheckSpriteFrames(value, why)) return Refuse(error, name, why);
  detail::ByteWriter w;
  detail::EncodeSpriteFrames(w, value);
  return Add(name, AssetKind::SpriteFrames, w.Out(), error);
}

bool BundleWriter::AddAudioClip(std::string_view name, const AudioClipData& value, std::string* error) {
  std::string why;
  if (!detail::CheckAudioClip(value, why)) return Refuse(error, name, why);
  detail::ByteWriter w;
  detail::EncodeAudioClip(w, value);
  return Add(name, AssetKind::AudioClip, w.Out(), error);
}

bool BundleWriter::AddMaterial(std::string_view name, const MaterialData& value, std::string* error) {
  std::string why;
  if (!detail::CheckMaterial(value, why)) return Refuse(error, name, why);
  detail::ByteWriter w;
  detail::EncodeMaterial(w, value);
  return Add(name, AssetKind::Material, w.Out(), error);
}

// Same check and encoding as AddAudioClip; only the kind differs, and the reader uses it to keep
// the two apart.
bool BundleWriter::AddAnimationClip(std::string_view name, const AudioClipData& value, std::string* error) {
  std::string why;
  if (!detail::CheckAudioClip(value, why)) return Refuse(error, name, why);
  detail::ByteWriter w;
  detail::EncodeAudioClip(w, value);
  return Add(name, AssetKind::AnimationClip, w.Out(), error);
}

bool BundleWriter::AddManifest(std::string_view name, const ManifestData& value, std::string* error) {
  std::string why;
  if (!detail::CheckManifest(value, why)) return Refuse(error, name, why);
  detail::ByteWriter w;
  detail::EncodeManifest(w, value);
  return Add(name, AssetKind::Manifest, w.Out(), error);
}

// The table is built first because the header states its size and the payload total. Payloads of
// 10, 0 and 5 bytes get offsets 0, 10 and 10, and offset ends at 15.
std::vector<uint8_t> BundleWriter::Finish(uint64_t leadingBytes) const {
  detail::ByteWriter table;
  uint64_t offset = 0;
  for (const auto& a : assets_) {
    table.Str(a.name);
    table.U8(static_cast<uint8_t>(a.kind));
    table.U64(offset);
    table.U64(a.payload.size());
    offset += a.payload.size();
  }
  detail::ByteWriter out;
  // assign replaces the buffer's contents, so it has to come before the first write. Stored
  // offsets do not count these bytes.
  out.Out().assign(static_cast<size_t>(leadingBytes), 0);
  out.Bytes(std::string_view(kBundleMagic, 4));
  out.U16(kBundleVersion);
  out.U16(0);
  out.U32(static_cast<uint32_t>(assets_.size()));
  out.U32(static_cast<uint32_t>(table.Out().size()));
  out.U64(offset);
  out.Bytes(table.Out());
  // Must follow the order of the table loop, since the offsets were summed in that order.
  for (const auto& a : assets_) out.Bytes(a.payload);
  // The buffer belongs to out, so without the move the whole container would be copied.
  return std::move(out.Out());
}

}  // namespace engine::assets
