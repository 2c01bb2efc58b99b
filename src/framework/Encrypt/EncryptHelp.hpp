#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Tovik {

// The one key byte: XOR key of the scrambled text files and the number of
// bytes in front of every asset-bundle file. The packer reads the same value.
inline constexpr int kEncryptKey = 23;

class EncryptHelp {
 public:
  static int GetKey() { return kEncryptKey; }

  // XOR in place with the low byte of key; the same call undoes it.
  static void SimpleEncypt(std::vector<uint8_t>& targetData, int key);
  // The UTF-8 bytes of s, XORed.
  static std::vector<uint8_t> SimpleEncypt(std::string_view s, int key);
  // XORed and read back as text; only exact when the result is valid UTF-8,
  // so file readers XOR the stored bytes before decoding instead.
  static std::string GetSimpleEncyptString(std::string_view contens, int key);

  // 32 lower-case hex digits of the MD5 digest of the file's whole content;
  // "" with an error log when the file is missing. A read error throws.
  static std::string GetMD5Hash(const std::string& filePath);
  static std::string GetMD5Hash(const std::vector<uint8_t>& bytes);
  static std::string GetMD5HashFromString(std::string_view contens);
};

}  // namespace Tovik
