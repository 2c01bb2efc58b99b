/*
 * Converts each asset kind between its in-memory struct and a binary payload, and validates both
 * sides. The Encode functions write fields without testing them, so the matching Check function
 * has to pass first. The Decode functions read the same fields in the same order, bound each count
 * by the bytes left before reserving memory, and refuse leftover bytes. Failures return false with
 * a reason in why; a failed decode may leave out partly filled.
 */
#include "engine/assets/BundleCodec.hpp"

#include <cmath>
#include <limits>
#include <unordered_set>

#include "engine/assets/AssetName.hpp"

namespace engine::assets::detail {

namespace {

// Smallest encoded size of one list element, with empty strings: a 2-byte string length plus the
// fixed 4-byte fields. Decoders divide the remaining bytes by these to reject impossible counts,
// so they must follow any change to the layout.
constexpr size_t kMinSpriteBytes = 2 + 6 * 4;
constexpr size_t kMinManifestBundleBytes = 2 + 4;
constexpr size_t kMinMaterialFloatBytes = 2 + 4;

bool Finite(std::initializer_list<float> values) {
  for (float f : values)
    if (!std::isfinite(f)) return false;
  return true;
}

bool CheckString(std::string_view s, const char* what, std::string& why) {
  // The length has to fit the 16-bit prefix of an encoded string.
  if (s.size() > std::numeric_limits<uint16_t>::max()) {
    why = std::string(what) + " longer than 65535 bytes";
    return false;
  }
  return true;
}

bool ReadSpriteFrom(ByteReader& r, SpriteData& out, std::string& why) {
  if (!r.Str(out.texture)) {
    why = "sprite texture name truncated";
    return false;
  }
  // Same field order as EncodeSprite; the two must change together.
  if (!r.F32(out.rect.x) || !r.F32(out.rect.y) || !r.F32(out.rect.width) || !r.F32(out.rect.height) ||
      !r.F32(out.pivotX) || !r.F32(out.pivotY)) {
    why = "sprite rect or pivot truncated or not finite";
    return false;
  }
  return true;
}

bool Finish(const ByteReader& r, const char* what, std::string& why) {
  // Leftover bytes mean the payload does not have the expected layout, even if each field could be
  // read.
  if (!r.AtEnd()) {
    why = std::string(what) + " payload has " + std::to_string(r.Remaining()) + " bytes left over";
    return false;
  }
  return true;
}

}  // namespace

bool CheckAssetName(std::string_view name, std::string& why) {
  if (name.empty()) {
    why = "empty asset name";
    return false;
  }
  if (name.size() > std::numeric_limits<uint16_t>::max()) {
    why = "asset name longer than 65535 bytes";
    return false;
  }
  // NUL is valid UTF-8, so the encoding test further down would let it through.
  if (name.find('\0') != std::string_view::npos) {
    why = "asset name holds a NUL byte";
    return false;
  }
  if (!IsValidUtf8(name)) {
    why = "asset name is not valid UTF-8";
    return false;
  }
  return true;
}

void EncodeTexture(ByteWriter& w, const TextureData& v) {
  w.U32(v.width);
  w.U32(v.height);
  // The flag tells the decoder whether four colour floats follow; a texture without colour ends
  // here, after 9 bytes.
  w.U8(v.color ? 1 : 0);
  if (v.color) {
    w.F32(v.color->r);
    w.F32(v.color->g);
    w.F32(v.color->b);
    w.F32(v.color->a);
  }
}

void EncodeSprite(ByteWriter& w, const SpriteData& v) {
  w.Str(v.texture);
  w.F32(v.rect.x);
  w.F32(v.rect.y);
  w.F32(v.rect.width);
  w.F32(v.rect.height);
  w.F32(v.pivotX);
  w.F32(v.pivotY);
}

void EncodeSpriteFrames(ByteWriter& w, const SpriteFramesData& v) {
  // The cast would silently drop high bits of a larger size; CheckSpriteFrames rules that out. The
  // other list encoders rely on their checks in the same way.
  w.U32(static_cast<uint32_t>(v.frames.size()));
  for (const auto& s : v.frames) EncodeSprite(w, s);
}

void EncodeAudioClip(ByteWriter& w, const AudioClipData& v) {
  w.Str(v.name);
  w.F32(v.length);
}

void EncodeManifest(ByteWriter& w, const ManifestData& v) {
  w.U32(static_cast<uint32_t>(v.bundles.size()));
  for (const auto& b : v.bundles) {
    w.Str(b.key);
    w.U32(static_cast<uint32_t>(b.dependencies.size()));
    // Dependencies are stored as positions in the bundle list, so reordering the bundles changes
    // what these numbers mean.
    for (uint32_t d : b.dependencies) w.U32(d);
  }
}

void EncodeMaterial(ByteWriter& w, const MaterialData& v) {
  w.Str(v.shader);
  w.U32(static_cast<uint32_t>(v.floats.size()));
  for (const auto& [name, value] : v.floats) {
    w.Str(name);
    w.F32(value);
  }
}

bool CheckTexture(const TextureData& v, std::string& why) {
  // A missing colour is valid; a present one needs four finite components.
  if (v.color && !Finite({v.color->r, v.color->g, v.color->b, v.color->a})) {
    why = "texture colour is not finite";
    return false;
  }
  return true;
}

bool CheckSprite(const SpriteData& v, std::string& why) {
  if (!CheckString(v.texture, "sprite texture name", why)) return false;
  if (!Finite({v.rect.x, v.rect.y, v.rect.width, v.rect.height, v.pivotX, v.pivotY})) {
    why = "sprite rect or pivot is not finite";
    return false;
  }
  return true;
}

bool CheckSpriteFrames(const SpriteFramesData& v, std::string& why) {
  if (v.frames.size() > std::numeric_limits<uint32_t>::max()) {
    why = "too many frames";
    return false;
  }
  // Stops at the first bad frame, whose reason is already in why.
  for (const auto& s : v.frames)
    if (!CheckSprite(s, why)) return false;
  return true;
}

bool CheckAudioClip(const AudioClipData& v, std::string& why) {
  if (!CheckString(v.name, "clip name", why)) return false;
  // The finite test is needed beside the sign test, because NaN < 0 is false and a NaN length
  // would pass. Zero is accepted.
  if (!std::isfinite(v.length) || v.length < 0) {
    why = "clip length must be finite and not negative";
    return false;
  }
  return true;
}

bool CheckMaterial(const MaterialData& v, std::string& why) {
  if (!CheckString(v.shader, "shader name", why)) return false;
  if (v.floats.size() > std::numeric_limits<uint32_t>::max()) {
    why = "too many material properties";
    return false;
  }
  std::unordered_set<std::string> seen;
  for (const auto& [name, value] : v.floats) {
    if (name.empty()) {
      why = "a material property needs a name";
      return false;
    }
    if (!CheckString(name, "property name", why)) return false;
    // insert reports false for a name already in the set. Names are compared byte for byte, so two
    // that differ in letter case count as different.
    if (!seen.insert(name).second) {
      why = "material property '" + name + "' repeats";
      return false;
    }
    if (!std::isfinite(value)) {
      why = "material property '" + name + "' must be finite";
      return false;
    }
  }
  return true;
}

bool CheckManifest(const ManifestData& v, std::string& why) {
  const size_t n = v.bundles.size();
  if (n > std::numeric_limits<uint32_t>::max()) {
    why = "too many bundles";
    return false;
  }
  // The set holds views into v.bundles, which stays unchanged for the whole check.
  std::unordered_set<std::string_view> keys;
  for (size_t i = 0; i < n; ++i) {
    const auto& b = v.bundles[i];
    // An empty key skips CheckString, so its reason is filled in separately below.
    if (b.key.empty() || !CheckString(b.key, "bundle key", why)) {
      if (b.key.empty()) why = "empty bundle key";
      return false;
    }
    // Lookups lower the case of the key they are given, so a stored key with capitals could never
    // be found.
    if (LowerInvariant(b.key) != b.key) {
      why = "bundle key '" + b.key + "' is not lower case";
      return false;
    }
    if (!keys.insert(b.key).second) {
      why = "bundle '" + b.key + "' listed twice";
      return false;
    }
    if (b.dependencies.size() > std::numeric_limits<uint32_t>::max()) {
      why = "too many dependencies";
      return false;
    }
    std::unordered_set<uint32_t> seen;
    for (uint32_t d : b.dependencies) {
      // Must come before the repeat test, whose message indexes v.bundles with d. With 3 bundles
      // the valid numbers are 0 to 2.
      if (d >= n) {
        why = "bundle '" + b.key + "' names dependency " + std::to_string(d) + " of " + std::to_string(n);
        return false;
      }
      if (d == i) {
        why = "bundle '" + b.key + "' depends on itself";
        return false;
      }
      if (!seen.insert(d).second) {
        why = "bundle '" + b.key + "' lists dependency '" + v.bundles[d].key + "' twice";
        return false;
      }
    }
  }
  // Iterative depth-first search: a loader that follows a cycle never ends,
  // and a deep chain must not exhaust the stack.
  enum : uint8_t { kNew, kOpen, kDone };
  // kNew is unvisited, kOpen is on the current path, and kDone is finished with everything below
  // it. Meeting an open bundle again means a cycle; meeting a finished one is just sharing.
  std::vector<uint8_t> state(n, kNew);
  std::vector<std::pair<size_t, size_t>> stack;  // bundle, next dependency
  // Each bundle is tried as a root, since a cycle may be unreachable from the first one.
  for (size_t root = 0; root < n; ++root) {
    if (state[root] != kNew) continue;
    stack.push_back({root, 0});
    state[root] = kOpen;
    while (!stack.empty()) {
      auto& [b, next] = stack.back();
      const auto& deps = v.bundles[b].dependencies;
      if (next == deps.size()) {
        state[b] = kDone;
        stack.pop_back();
        continue;
      }
      // b and next refer into the stack, so they must not be used after the push_back below, which
      // may reallocate it.
      const uint32_t d = deps[next++];
      // With 0 needing 1 and 1 needing 0, both are open when 1 reaches 0, and the check fails. If
      // 1 and 2 both need 3, then 3 is done by the time 2 reaches it, and is skipped.
      if (state[d] == kOpen) {
        why = "dependency cycle through '" + v.bundles[d].key + "'";
        return false;
      }
      if (state[d] == kNew) {
        state[d] = kOpen;
        stack.push_back({d, 0});
      }
    }
  }
  return true;
}

bool DecodeTexture(std::span<const uint8_t> payload, TextureData& out, std::string& why) {
  ByteReader r(payload);
  uint8_t hasColor = 0;
  if (!r.U32(out.width) || !r.U32(out.height) || !r.U8(hasColor)) {
    why = "texture payload truncated";
    return false;
  }
  // Only the two values EncodeTexture writes are accepted.
  if (hasColor > 1) {
    why = "texture colour flag is " + std::to_string(hasColor);
    return false;
  }
  // Clears a colour left in a reused out, since the payload may carry none.
  out.color.reset();
  if (hasColor) {
    Color c;
    if (!r.F32(c.r) || !r.F32(c.g) || !r.F32(c.b) || !r.F32(c.a)) {
      why = "texture colour truncated or not finite";
      return false;
    }
    out.color = c;
  }
  return Finish(r, "texture", why);
}

bool DecodeSprite(std::span<const uint8_t> payload, SpriteData& out, std::string& why) {
  ByteReader r(payload);
  // Finish runs only after a successful read, so the reason for a failed read is kept.
  return ReadSpriteFrom(r, out, why) && Finish(r, "sprite", why);
}

bool DecodeSpriteFrames(std::span<const uint8_t> payload, SpriteFramesData& out, std::string& why) {
  ByteReader r(payload);
  uint32_t count = 0;
  if (!r.U32(count)) {
    why = "sprite frames count truncated";
    return false;
  }
  // Tested before reserve, so a corrupt count cannot request a huge allocation: with 100 bytes
  // left and 26 per sprite, at most 3 frames are possible.
  if (count > r.Remaining() / kMinSpriteBytes) {
    why = "sprite frames count " + std::to_string(count) + " exceeds the payload";
    return false;
  }
  out.frames.clear();
  out.frames.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    SpriteData s;
    if (!ReadSpriteFrom(r, s, why)) {
      // Prefixes the inner reason with the position, as in "frame 2: sprite texture name
      // truncated".
      why = "frame " + std::to_string(i) + ": " + why;
      return false;
    }
    out.frames.push_back(std::move(s));
  }
  return Finish(r, "sprite frames", why);
}

bool DecodeAudioClip(std::span<const uint8_t> payload, AudioClipData& out, std::string& why) {
  ByteReader r(payload);
  if (!r.Str(out.name) || !r.F32(out.length)) {
    why = "audio clip payload truncated or not finite";
    return false;
  }
  // A negative length is a readable float, so it needs its own test here.
  if (out.length < 0) {
    why = "audio clip length is negative";
    return false;
  }
  return Finish(r, "audio clip", why);
}

bool DecodeMaterial(std::span<const uint8_t> payload, MaterialData& out, std::string& why) {
  ByteReader r(payload);
  uint32_t count = 0;
  if (!r.Str(out.shader) || !r.U32(count)) {
    why = "material payload truncated";
    return false;
  }
  if (count > r.Remaining() / kMinMaterialFloatBytes) {
    why = "material property count " + std::to_string(count) + " exceeds the payload";
    return false;
  }
  out.floats.clear();
  out.floats.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    std::pair<std::string, float> p;
    if (!r.Str(p.first) || !r.F32(p.second)) {
      why = "material property " + std::to_string(i) + " truncated or not finite";
      return false;
    }
    out.floats.push_back(std::move(p));
  }
  // Reading proves only the layout; this adds the rules on content, such as no empty or repeated
  // property names.
  if (!CheckMaterial(out, why)) return false;
  return Finish(r, "material", why);
}

bool DecodeManifest(std::span<const uint8_t> payload, ManifestData& out, std::string& why) {
  ByteReader r(payload);
  uint32_t count = 0;
  if (!r.U32(count)) {
    why = "manifest bundle count truncated";
    return false;
  }
  // A bundle takes at least 6 bytes, a key length and a dependency count, so 60 remaining bytes
  // allow at most 10.
  if (count > r.Remaining() / kMinManifestBundleBytes) {
    why = "manifest bundle count " + std::to_string(count) + " exceeds the payload";
    return false;
  }
  out.bundles.clear();
  out.bundles.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    ManifestData::Bundle b;
    uint32_t deps = 0;
    if (!r.Str(b.key) || !r.U32(deps)) {
      why = "manifest bundle " + std::to_string(i) + " truncated";
      return false;
    }
    // Guards the resize below against a corrupt count; each dependency number takes 4 bytes.
    if (deps > r.Remaining() / 4) {
      why = "manifest bundle " + std::to_string(i) + " dependency count exceeds the payload";
      return false;
    }
    b.dependencies.resize(deps);
    // The results can be ignored because the test above ensured that enough bytes remain.
    for (auto& d : b.dependencies) r.U32(d);
    out.bundles.push_back(std::move(b));
  }
  if (!Finish(r, "manifest", why)) return false;
  // Runs once the whole list is read, because a dependency may name a bundle that comes later in
  // it.
  if (!CheckManifest(out, why)) return false;
  return true;
}

}  // namespace engine::assets::detail
