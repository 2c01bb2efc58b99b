/*
 * Normalises names into lookup keys and validates UTF-8. LowerInvariant and IsValidUtf8 share one
 * strict decoder and differ in how they treat a bad byte: the first copies it and moves on, the
 * second fails. Code points are mapped by fixed ranges, so no locale is consulted.
 */
#include "engine/assets/AssetName.hpp"

#include "engine/base/Utf8.hpp"

#include <cstdint>

namespace engine::assets {

namespace {

char32_t LowerCodePoint(char32_t c) {
  // 0xD7 is the multiplication sign, which sits among the capitals but has no lower case.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
  if (c >= 0x100 && c <= 0x17F) {
    if (c == 0x130) return U'i';  // capital I with dot: simple mapping
    if (c == 0x178) return 0xFF;
    // In these two ranges the capitals are odd, the reverse of the rest of the block, so this test
    // must precede the even rule: 0x139 becomes 0x13A, while 0x100 becomes 0x101.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c + 1 : c;
    // 0x138 is even but not a capital; without this line it would turn into 0x139.
    if (c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
    return (c & 1) ? c : c + 1;
  }
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 0x20;
  if (c == 0x386) return 0x3AC;
  if (c >= 0x388 && c <= 0x38A) return c + 0x25;
  if (c == 0x38C) return 0x3CC;
  if (c == 0x38E || c == 0x38F) return c + 0x3F;
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;
  if (c >= 0xFF21 && c <= 0xFF3A) return c + 0x20;
  return c;
}

// Decodes one well-formed UTF-8 sequence at s[i]; 0 when there is none.
size_t DecodeUtf8(std::string_view s, size_t i, char32_t& out) {
  const auto b0 = static_cast<uint8_t>(s[i]);
  size_t len;
  char32_t cp;
  // Refuses continuation bytes and the leads 0xC0 and 0xC1, which could only start overlong forms.
  if (b0 < 0xC2) return 0;
  if (b0 < 0xE0)
    len = 2, cp = b0 & 0x1F;
  else if (b0 < 0xF0)
    len = 3, cp = b0 & 0x0F;
  else if (b0 < 0xF5)
    len = 4, cp = b0 & 0x07;
  else
    return 0;
  if (s.size() - i < len) return 0;
  for (size_t k = 1; k < len; ++k) {
    const auto b = static_cast<uint8_t>(s[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  // Catches what the lead byte alone cannot show: E0 80 80 decodes to 0, below 0x800, and is
  // overlong; ED A0 80 decodes to the surrogate 0xD800.
  if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
    return 0;
  out = cp;
  return len;
}

}  // namespace

std::string LowerInvariant(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const char ch = utf8[i];
    if (static_cast<uint8_t>(ch) < 0x80) {
      out += (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch + ('a' - 'A')) : ch;
      ++i;
      continue;
    }
    char32_t cp = 0;
    const size_t len = DecodeUtf8(utf8, i, cp);
    if (len == 0) {
      // Advancing a single byte lets decoding pick up again at the next valid sequence.
      out += ch;
      ++i;
      continue;
    }
    AppendUtf8(out, LowerCodePoint(cp));
    i += len;
  }
  return out;
}

bool IsValidUtf8(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    if (static_cast<uint8_t>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    char32_t cp = 0;
    const size_t len = DecodeUtf8(bytes, i, cp);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

std::string BundleKey(std::string_view bundleName) {
  // The extension is appended unconditionally, so pass the name without it: "UI" gives "ui.ab",
  // but "ui.ab" gives "ui.ab.ab".
  std::string key = LowerInvariant(bundleName);
  key += kBundleExtension;
  return key;
}

}  // namespace engine::assets
