#pragma once

// Typed payload encoding shared by the reader and the writer.

#include <span>
#include <string>
#include <string_view>

#include "engine/assets/BundleFile.hpp"
#include "engine/assets/ByteIo.hpp"

namespace engine::assets::detail {

// Name rules of the table: 1 to 65535 bytes of UTF-8, no NUL.
bool CheckAssetName(std::string_view name, std::string& why);

void EncodeTexture(ByteWriter& w, const TextureData& v);
void EncodeSprite(ByteWriter& w, const SpriteData& v);
void EncodeSpriteFrames(ByteWriter& w, const SpriteFramesData& v);
void EncodeAudioClip(ByteWriter& w, const AudioClipData& v);
void EncodeManifest(ByteWriter& w, const ManifestData& v);
void EncodeMaterial(ByteWriter& w, const MaterialData& v);

// What the encoders cannot write (over-long strings, non-finite floats, a
// count past u32) or the reader would refuse.
bool CheckTexture(const TextureData& v, std::string& why);
bool CheckSprite(const SpriteData& v, std::string& why);
bool CheckSpriteFrames(const SpriteFramesData& v, std::string& why);
bool CheckAudioClip(const AudioClipData& v, std::string& why);
// Keys non-empty and unique, indexes in range, no self-dependency, no repeat,
// no cycle.
bool CheckManifest(const ManifestData& v, std::string& why);
// Property names non-empty and unique, values finite.
bool CheckMaterial(const MaterialData& v, std::string& why);

// Each decoder consumes the whole payload or fails with a reason.
bool DecodeTexture(std::span<const uint8_t> payload, TextureData& out, std::string& why);
bool DecodeSprite(std::span<const uint8_t> payload, SpriteData& out, std::string& why);
bool DecodeSpriteFrames(std::span<const uint8_t> payload, SpriteFramesData& out, std::string& why);
bool DecodeAudioClip(std::span<const uint8_t> payload, AudioClipData& out, std::string& why);
bool DecodeManifest(std::span<const uint8_t> payload, ManifestData& out, std::string& why);
bool DecodeMaterial(std::span<const uint8_t> payload, MaterialData& out, std::string& why);

}  // namespace engine::assets::detail
