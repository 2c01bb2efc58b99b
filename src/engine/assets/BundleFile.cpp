/*
 * Turns the bytes of one container into a BundleFile whose entry table, decoded values and name
 * index agree. Open sizes and reads a file, then hands the buffer to FromBytes, which checks the
 * header, walks the table, decodes the typed payloads and finally moves the buffer into the
 * result. entries_ and decoded_ run in parallel, and index_ maps a lower-case name to a position
 * in both. Typed reads go through DecodedOf, which compares the kind before the stored value is
 * touched.
 */
#include "engine/assets/BundleFile.hpp"

#include <cstring>
#include <fstream>
#include <functional>
#include <system_error>

#include "engine/assets/AssetName.hpp"
#include "engine/assets/BundleCodec.hpp"
#include "engine/assets/ByteIo.hpp"

namespace engine::assets {

namespace {

// Smallest possible entry: u16 name length, one name byte, kind, offset and size, 20 bytes in all.
constexpr size_t kMinEntryBytes = 2 + 1 + 1 + 8 + 8;

struct KindName {
  AssetKind kind;
  const char* name;
};
// Both directions of the mapping read this table, so a new kind needs a row here as well as a
// higher bound in IsKnownKind.
constexpr KindName kKindNames[] = {
    {AssetKind::Template, "template"},
    {AssetKind::Texture, "texture"},
    {AssetKind::Sprite, "sprite"},
    {AssetKind::SpriteFrames, "spriteframes"},
    {AssetKind::AudioClip, "audioclip"},
    {AssetKind::Font, "font"},
    {AssetKind::Skeleton, "skeleton"},
    {AssetKind::Text, "text"},
    {AssetKind::Manifest, "manifest"},
    {AssetKind::Material, "material"},
    {AssetKind::AnimationClip, "animationclip"},
};

// Relies on the AssetKind values running from 1 to 11 without a gap; 0 and 12 are refused.
bool IsKnownKind(uint8_t v) { return v >= 1 && v <= 11; }

// Kinds that FromBytes does not decode: their slot in decoded_ stays monostate and ReadText copies
// the raw bytes.
bool IsBytesKind(AssetKind k) {
  return k == AssetKind::Template || k == AssetKind::Skeleton || k == AssetKind::Text || k == AssetKind::Font;
}

// Returning nullopt_t lets a function with any optional result write "return Fail(...)". A null
// error drops the message.
std::nullopt_t Fail(std::string* error, std::string message) {
  if (error) *error = "asset bundle: " + std::move(message);
  return std::nullopt;
}

}  // namespace

const char* AssetKindName(AssetKind kind) {
  for (const auto& k : kKindNames)
    if (k.kind == kind) return k.name;
  return "unknown";
}

// The comparison is exact, so "Texture" gives nullopt, and so does the "unknown" that
// AssetKindName falls back to.
std::optional<AssetKind> ParseAssetKind(std::string_view word) {
  for (const auto& k : kKindNames)
    if (word == k.name) return k.kind;
  return std::nullopt;
}

BundleFile::BundleFile() = default;
BundleFile::~BundleFile() = default;
// A copy owns its own entries_, so an entry pointer taken from the source lies outside the range
// that the copy's Payload accepts.
BundleFile::BundleFile(const BundleFile& other) = default;
BundleFile::BundleFile(BundleFile&& other) noexcept = default;
BundleFile& BundleFile::operator=(const BundleFile& other) = default;
BundleFile& BundleFile::operator=(BundleFile&& other) noexcept = default;

std::optional<BundleFile> BundleFile::Open(const std::filesystem::path& path, uint64_t offset, std::string* error) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::is_regular_file(status))
    return Fail(error, "cannot open '" + path.string() + "'" + (ec ? ": " + ec.message() : ""));
  const uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return Fail(error, "cannot size '" + path.string() + "': " + ec.message());
  // A file of exactly 2^30 bytes still passes. The test comes before the allocation, and it also
  // keeps the casts to size_t and streamsize below from losing bits.
  if (size > kMaxBundleFileBytes)
    return Fail(error, "'" + path.string() + "' is " + std::to_string(size) + " bytes, more than the limit of " +
                           std::to_string(kMaxBundleFileBytes));
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(error, "cannot open '" + path.string() + "'");
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A file that shrank after it was sized shows up here as a lower gcount. An empty file passes
  // with 0 == 0 and is refused by FromBytes.
  if (static_cast<uintmax_t>(in.gcount()) != size) return Fail(error, "short read of '" + path.string() + "'");
  // A file that grew while being read is not the file that was sized.
  if (in.peek() != std::char_traits<char>::eof()) return Fail(error, "'" + path.string() + "' changed while read");
  std::string why;
  auto bundle = FromBytes(std::move(bytes), offset, &why);
  // why already carries the "asset bundle: " prefix, so the path is appended directly instead of
  // going through Fail again.
  if (!bundle && error) *error = why + " (" + path.string() + ")";
  return bundle;
}

std::optional<BundleFile> BundleFile::FromBytes(std::vector<uint8_t> bytes, uint64_t offset, std::string* error) {
  // Keeps subspan within its precondition. An offset equal to the size passes and leaves zero
  // bytes, which then fail as a truncated header.
  if (offset > bytes.size())
    return Fail(error, "file of " + std::to_string(bytes.size()) + " bytes is shorter than its offset of " +
                           std::to_string(offset));
  const std::span<const uint8_t> all(bytes);
  const auto container = all.subspan(static_cast<size_t>(offset));
  detail::ByteReader header(container);
  std::span<const uint8_t> magic;
  uint16_t version = 0, reserved = 0;
  uint32_t count = 0, tableSize = 0;
  uint64_t payloadSize = 0;
  // Reads the fields in file order, 4 + 2 + 2 + 4 + 4 + 8 = 24 bytes; the first one that does not
  // fit stops the chain.
  if (!header.Bytes(4, magic) || !header.U16(version) || !header.U16(reserved) || !header.U32(count) ||
      !header.U32(tableSize) || !header.U64(payloadSize))
    return Fail(error, "truncated header (" + std::to_string(container.size()) + " of " +
                           std::to_string(kBundleHeaderSize) + " bytes)");
  if (std::memcmp(magic.data(), kBundleMagic, 4) != 0) return Fail(error, "not a bundle (bad magic)");
  if (version != kBundleVersion) return Fail(error, "unsupported version " + std::to_string(version));
  if (reserved != 0) return Fail(error, "reserved header field is " + std::to_string(reserved));

  const uint64_t available = header.Remaining();
  // Subtracting instead of adding keeps a payloadSize near 2^64 from wrapping. With 100 bytes
  // available and a table of 40, a payload of 60 passes and 61 fails.
  if (tableSize > available || payloadSize > available - tableSize)
    return Fail(error, "truncated: header declares " + std::to_string(tableSize) + " table and " +
                           std::to_string(payloadSize) + " payload bytes, " + std::to_string(available) +
                           " follow the header");
  // Both sizes are known to fit by now, so the sum cannot wrap. 40 + 50 against 100 available
  // reports 10 extra bytes.
  if (tableSize + payloadSize != available)
    return Fail(error, std::to_string(available - tableSize - payloadSize) + " bytes past the declared end");
  // A table of 50 bytes holds at most 50 / 20 = 2 entries, so a count of 3 fails. This bounds the
  // reserves below by bytes that are present.
  if (count > tableSize / kMinEntryBytes)
    return Fail(error, "asset count " + std::to_string(count) + " does not fit a table of " +
                           std::to_string(tableSize) + " bytes");

  std::span<const uint8_t> tableBytes;
  header.Bytes(tableSize, tableBytes);
  BundleFile file;
  // Position in the whole buffer, leading bytes included: offset 16 and a table of 44 give 16 + 24
  // + 44 = 84.
  file.payloadStart_ = offset + kBundleHeaderSize + tableSize;
  file.entries_.reserve(count);
  file.decoded_.reserve(count);
  file.index_.reserve(count);

  detail::ByteReader table(tableBytes);
  // Sum of the sizes accepted so far, never above payloadSize, so the subtraction in the size
  // check cannot wrap. Sizes 10 and 20 must be stored at offsets 0 and 10, which rules out gaps
  // and overlaps.
  uint64_t expectedOffset = 0;
  std::string why;
  for (uint32_t i = 0; i < count; ++i) {
    AssetEntry e;
    uint8_t kind = 0;
    if (!table.Str(e.name) || !table.U8(kind) || !table.U64(e.offset) || !table.U64(e.size))
      return Fail(error, "entry " + std::to_string(i) + " truncated");
    if (!detail::CheckAssetName(e.name, why)) return Fail(error, "entry " + std::to_string(i) + ": " + why);
    if (!IsKnownKind(kind)) return Fail(error, "asset '" + e.name + "' has unknown kind " + std::to_string(kind));
    e.kind = static_cast<AssetKind>(kind);
    if (e.offset != expectedOffset)
      return Fail(error, "asset '" + e.name + "' starts at " + std::to_string(e.offset) + ", expected " +
                             std::to_string(expectedOffset));
    if (e.size > payloadSize - expectedOffset)
      return Fail(error, "asset '" + e.name + "' of " + std::to_string(e.size) + " bytes runs past the payload area");
    expectedOffset += e.size;
    // The stored value is the position the entry is about to take, so this has to run before
    // push_back, which also moves the name away. emplace reports false when the lower-case key
    // exists.
    if (!file.index_.emplace(LowerInvariant(e.name), file.entries_.size()).second)
      return Fail(error, "asset name '" + e.name + "' repeats (names ignore case)");
    file.entries_.push_back(std::move(e));
  }
  // A count that is too small for its table is caught here, since the loop stops after count
  // entries.
  if (!table.AtEnd()) return Fail(error, std::to_string(table.Remaining()) + " bytes left over in the table");
  if (expectedOffset != payloadSize)
    return Fail(error, std::to_string(payloadSize - expectedOffset) + " payload bytes belong to no asset");

  // Runs after the whole table has passed, so each subspan lies inside the payload area. Each pass
  // appends one Decoded, even an empty one, to keep decoded_[i] paired with entries_[i].
  for (const auto& e : file.entries_) {
    const auto payload = all.subspan(static_cast<size_t>(file.payloadStart_ + e.offset), static_cast<size_t>(e.size));
    Decoded d;
    bool ok = true;
    switch (e.kind) {
      case AssetKind::Texture:
        ok = detail::DecodeTexture(payload, d.emplace<TextureData>(), why);
        break;
      case AssetKind::Sprite:
        ok = detail::DecodeSprite(payload, d.emplace<SpriteData>(), why);
        break;
      case AssetKind::SpriteFrames:
        ok = detail::DecodeSpriteFrames(payload, d.emplace<SpriteFramesData>(), why);
        break;
      // The two kinds share a layout and a C++ type; only the entry's kind tells them apart later.
      case AssetKind::AudioClip:
      case AssetKind::AnimationClip:
        ok = detail::DecodeAudioClip(payload, d.emplace<AudioClipData>(), why);
        break;
      case AssetKind::Manifest:
        ok = detail::DecodeManifest(payload, d.emplace<ManifestData>(), why);
        break;
      case AssetKind::Material:
        ok = detail::DecodeMaterial(payload, d.emplace<MaterialData>(), why);
        break;
      // Byte kinds keep monostate. A typed kind without a case would also land here, and std::get
      // in its reader would throw.
      default:
        break;
    }
    if (!ok) return Fail(error, "asset '" + e.name + "' (" + AssetKindName(e.kind) + "): " + why);
    file.decoded_.push_back(std::move(d));
  }
  // Moved last, because all, container and the payload spans view this buffer up to here.
  file.bytes_ = std::move(bytes);
  return file;
}

// Lower-cases the query just as the index keys were. The pointer refers into entries_, which
// DecodedOf and Payload depend on.
const AssetEntry* BundleFile::Find(std::string_view name) const {
  const auto it = index_.find(LowerInvariant(name));
  return it == index_.end() ? nullptr : &entries_[it->second];
}

// std::less orders even pointers into unrelated arrays, where a plain < is unspecified. A copied
// AssetEntry or one from another bundle yields an empty span, as does an asset of zero bytes.
std::span<const uint8_t> BundleFile::Payload(const AssetEntry& entry) const {
  // Only entries of this bundle carry offsets that were checked against it.
  const std::less<const AssetEntry*> before;
  const AssetEntry* first = entries_.data();
  if (before(&entry, first) || !before(&entry, first + entries_.size())) return {};
  return std::span<const uint8_t>(bytes_).subspan(static_cast<size_t>(payloadStart_ + entry.offset),
                                                  static_cast<size_t>(entry.size));
}

// The length is passed explicitly, so NUL bytes survive. A zero-byte asset gives an empty string,
// not nullopt.
std::optional<std::string> BundleFile::ReadText(std::string_view name) const {
  const AssetEntry* e = Find(name);
  if (!e || !IsBytesKind(e->kind)) return std::nullopt;
  const auto p = Payload(*e);
  return std::string(reinterpret_cast<const char*>(p.data()), p.size());
}

// Asking for a typed kind such as Texture gives nullopt even if the asset has that kind.
std::optional<std::string> BundleFile::ReadText(std::string_view name, AssetKind kind) const {
  const AssetEntry* e = Find(name);
  if (!e || e->kind != kind || !IsBytesKind(kind)) return std::nullopt;
  const auto p = Payload(*e);
  return std::string(reinterpret_cast<const char*>(p.data()), p.size());
}

// Recovers the position by pointer subtraction, valid because Find points into entries_. The kind
// match guarantees which alternative the variant holds.
const BundleFile::Decoded* BundleFile::DecodedOf(std::string_view name, AssetKind kind) const {
  const AssetEntry* e = Find(name);
  if (!e || e->kind != kind) return nullptr;
  return &decoded_[static_cast<size_t>(e - entries_.data())];
}

// std::get cannot throw here, because FromBytes stored the alternative that belongs to the kind;
// the typed readers below rely on the same pairing.
std::optional<TextureData> BundleFile::ReadTexture(std::string_view name) const {
  const Decoded* d = DecodedOf(name, AssetKind::Texture);
  return d ? std::optional(std::get<TextureData>(*d)) : std::nullopt;
}

std::optional<SpriteData> BundleFile::ReadSprite(std::string_view name) const {
  const Decoded* d = DecodedOf(name, AssetKind::Sprite);
  return d ? std::optional(std::get<SpriteData>(*d)) : std::nullopt;
}

std::optional<SpriteFramesData> BundleFile::ReadSpriteFrames(std::string_view name) const {
  const Decoded* d = DecodedOf(name, AssetKind::SpriteFrames);
  return d ? std::optional(std::get<SpriteFramesData>(*d)) : std::nullopt;
}

// An asset stored as AudioClip gives nullopt here, although the returned type is the same.
std::optional<AudioClipData> BundleFile::ReadAnimationClip(std::string_view name) const {
  const Decoded* d = DecodedOf(name, AssetKind::AnimationClip);
  return d ? std::optional(std::get<AudioClipData>(*d)) : std::nullopt;
}

std::optional<AudioClipData> BundleFile::ReadAudioClip(std::string_view name) const {
  const Decoded* d = DecodedOf(name, AssetKind::AudioClip);
  return d ? std::optional(std::get<AudioClipData>(*d)) : std::nullopt;
}

std::optional<ManifestData> BundleFile::ReadManifest(std::string_view name) const {
  const Decoded* d = DecodedOf(name, AssetKind::Manifest);
  return d ? std::optional(std::get<ManifestData>(*d)) : std::nullopt;
}

std::optional<MaterialData> BundleFile::ReadMaterial(std::string_view name) const {
  const Decoded* d = DecodedOf(name, AssetKind::Material);
  return d ? std::optional(std::get<MaterialData>(*d)) : std::nullopt;
}

// Scans the whole table on each call. The pointers refer into entries_, so this bundle's Payload
// accepts them.
std::vector<const AssetEntry*> BundleFile::EntriesOfKind(AssetKind kind) const {
  std::vector<const AssetEntry*> out;
  for (const auto& e : entries_)
    if (e.kind == kind) out.push_back(&e);
  return out;
}

}  // namespace engine::assets
