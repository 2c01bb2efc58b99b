#pragma once

// Asset bundle container, version 1. Every integer is little-endian; a float
// is its IEEE-754 single-precision bit pattern and must be finite.
//
//   [offset bytes]  leading bytes, skipped unread (the packer writes zeros);
//                   offset is the key byte's value for every shipped bundle
//   header, 24 bytes:
//     char[4] magic "PKAB"
//     u16     version (1)
//     u16     reserved, 0
//     u32     asset count N
//     u32     table size T in bytes
//     u64     payload size P in bytes
//   table, T bytes: N entries of
//     u16     name length L (at least 1), then L bytes of UTF-8 name (no NUL)
//     u8      kind (AssetKind)
//     u64     payload offset, from the start of the payload area
//     u64     payload size
//   payloads, P bytes: each entry's payload starts where the previous one
//     ends, in table order; the last ends at P, and the file ends there too.
//
// Names are unique ignoring case (LowerInvariant). Payload by kind
// (str = u16 length + UTF-8 bytes; each payload is consumed exactly):
//   Template, Skeleton: JSON text. Text: any bytes. Font: the font file's bytes.
//   Texture:      u32 width, u32 height, u8 hasColor (0 or 1), [f32 r, g, b, a]
//   Sprite:       str texture, f32 rect x, y, width, height, f32 pivot x, y
//   SpriteFrames: u32 count, count x Sprite
//   AudioClip:    str clip name, f32 length in seconds (>= 0)
//   Material:     str shader name, u32 count, count x (str property name,
//                 f32 value); property names non-empty and unique
//   AnimationClip: as AudioClip (the clip player's clip: name and length)
//   Manifest:     u32 bundle count B, B x (str bundle key, u32 D, D x u32
//                 index of a direct dependency in this list; no self, no
//                 repeat, no cycle)
//
// The reader trusts nothing in the file: every length is checked against the
// bytes that are really there before anything is read or allocated, and a
// container that is truncated, longer than it says, or inconsistent is
// refused with an error text for the caller to log.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace engine::assets {

inline constexpr char kBundleMagic[4] = {'P', 'K', 'A', 'B'};
inline constexpr uint16_t kBundleVersion = 1;
inline constexpr size_t kBundleHeaderSize = 24;
// Open() refuses larger files before reading them.
inline constexpr uint64_t kMaxBundleFileBytes = uint64_t{1} << 30;

enum class AssetKind : uint8_t {
  Template = 1,  // template or scene description
  Texture = 2,
  Sprite = 3,
  SpriteFrames = 4,
  AudioClip = 5,
  Font = 6,
  Skeleton = 7,  // skeleton-animation data
  Text = 8,      // text asset (any bytes)
  Manifest = 9,  // the bundle manifest
  Material = 10,
  AnimationClip = 11,
};

// "template", "texture", "sprite", "spriteframes", "audioclip", "font",
// "skeleton", "text", "manifest", "material"; ParseAssetKind takes the same words.
const char* AssetKindName(AssetKind kind);
std::optional<AssetKind> ParseAssetKind(std::string_view word);

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

struct TextureData {
  uint32_t width = 0;
  uint32_t height = 0;
  std::optional<Color> color;  // a solid colour, when the texture is one
  friend bool operator==(const TextureData&, const TextureData&) = default;
};

struct SpriteData {
  std::string texture;  // texture asset name
  Rect rect;
  float pivotX = 0.5f, pivotY = 0.5f;
  friend bool operator==(const SpriteData&, const SpriteData&) = default;
};

struct SpriteFramesData {
  std::vector<SpriteData> frames;
  friend bool operator==(const SpriteFramesData&, const SpriteFramesData&) = default;
};

struct AudioClipData {
  std::string name;
  float length = 0;  // seconds
  friend bool operator==(const AudioClipData&, const AudioClipData&) = default;
};

// A shader by name and the float properties a material starts with.
struct MaterialData {
  std::string shader;
  std::vector<std::pair<std::string, float>> floats;
  friend bool operator==(const MaterialData&, const MaterialData&) = default;
};

struct ManifestData {
  struct Bundle {
    std::string key;                     // "name.ab"
    std::vector<uint32_t> dependencies;  // indexes into bundles, in load order
    friend bool operator==(const Bundle&, const Bundle&) = default;
  };
  std::vector<Bundle> bundles;
  friend bool operator==(const ManifestData&, const ManifestData&) = default;
};

struct AssetEntry {
  std::string name;  // as stored
  AssetKind kind = AssetKind::Text;
  uint64_t offset = 0;  // within the payload area
  uint64_t size = 0;
};

// One opened container: the bytes are held in memory and every entry has been
// checked (typed payloads decoded) by Open/FromBytes, so the reads below only
// fail for a missing name or a different kind.
class BundleFile {
 public:
  // Defined where the payload types are, so that a unit holding a bundle does
  // not instantiate the decoded-payload variant's copies and destructor.
  BundleFile();
  ~BundleFile();
  BundleFile(const BundleFile& other);
  BundleFile(BundleFile&& other) noexcept;
  BundleFile& operator=(const BundleFile& other);
  BundleFile& operator=(BundleFile&& other) noexcept;

  // Reads the file and parses the container that starts offset bytes in.
  static std::optional<BundleFile> Open(const std::filesystem::path& path, uint64_t offset,
                                        std::string* error = nullptr);
  static std::optional<BundleFile> FromBytes(std::vector<uint8_t> bytes, uint64_t offset, std::string* error = nullptr);

  const std::vector<AssetEntry>& Entries() const { return entries_; }
  size_t Count() const { return entries_.size(); }
  // Case-insensitive (LowerInvariant); null when absent. Valid while this
  // bundle lives.
  const AssetEntry* Find(std::string_view name) const;
  bool Contains(std::string_view name) const { return Find(name) != nullptr; }

  // The entry's payload bytes; a view valid while this bundle lives.
  std::span<const uint8_t> Payload(const AssetEntry& entry) const;

  // Copies out of the bundle; nullopt when the name is missing or the asset
  // has another kind. ReadText takes any kind whose payload is bytes
  // (Template, Skeleton, Text, Font).
  std::optional<std::string> ReadText(std::string_view name) const;
  std::optional<std::string> ReadText(std::string_view name, AssetKind kind) const;
  std::optional<TextureData> ReadTexture(std::string_view name) const;
  std::optional<SpriteData> ReadSprite(std::string_view name) const;
  std::optional<SpriteFramesData> ReadSpriteFrames(std::string_view name) const;
  std::optional<AudioClipData> ReadAudioClip(std::string_view name) const;
  std::optional<AudioClipData> ReadAnimationClip(std::string_view name) const;
  std::optional<ManifestData> ReadManifest(std::string_view name) const;
  std::optional<MaterialData> ReadMaterial(std::string_view name) const;

  // All assets of one kind, in table order.
  std::vector<const AssetEntry*> EntriesOfKind(AssetKind kind) const;

 private:
  using Decoded = std::variant<std::monostate, TextureData, SpriteData, SpriteFramesData, AudioClipData, ManifestData,
                               MaterialData>;

  const Decoded* DecodedOf(std::string_view name, AssetKind kind) const;

  std::vector<uint8_t> bytes_;
  uint64_t payloadStart_ = 0;
  std::vector<AssetEntry> entries_;
  std::vector<Decoded> decoded_;
  std::unordered_map<std::string, size_t> index_;  // lower-case name -> entry
};

}  // namespace engine::assets
