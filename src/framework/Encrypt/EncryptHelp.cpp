/*
 * Scrambles data by XOR with one key byte and turns MD5 digests into hex text. The text overloads
 * copy their input into a byte vector and hand it to the in-place XOR, so there is one scrambling
 * loop. The digest calls all end in HexDigest; the file version first loads the whole file into
 * memory. No state is kept between calls.
 */
#include "framework/Encrypt/EncryptHelp.hpp"

#include <fstream>
#include <stdexcept>
#include <system_error>

// The one-shot digest runs without the library's algorithm providers: a
// first EVP call sets them all up, some 2 MB of resident code and tables.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/md5.h>

#include "engine/base/Log.hpp"

namespace Tovik {

namespace {

std::string HexDigest(const unsigned char* data, size_t size) {
  unsigned char digest[MD5_DIGEST_LENGTH];
  constexpr unsigned int length = MD5_DIGEST_LENGTH;
  if (!MD5(data, size, digest)) throw std::runtime_error("MD5 failed");
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    // The high half of the byte comes first: 0x3A gives '3', then 'a'.
    out += kHex[digest[i] >> 4];
    out += kHex[digest[i] & 15];
  }
  return out;
}

}  // namespace

void EncryptHelp::SimpleEncypt(std::vector<uint8_t>& targetData, int key) {
  // Only the low byte counts: key 279 (0x117) acts as 23, and a multiple of 256 leaves the data
  // unchanged.
  const auto k = static_cast<uint8_t>(key & 0xFF);
  for (auto& b : targetData) b ^= k;
}

std::vector<uint8_t> EncryptHelp::SimpleEncypt(std::string_view s, int key) {
  std::vector<uint8_t> bytes(s.begin(), s.end());
  SimpleEncypt(bytes, key);
  return bytes;
}

std::string EncryptHelp::GetSimpleEncyptString(std::string_view contens, int key) {
  auto bytes = SimpleEncypt(contens, key);
  return std::string(bytes.begin(), bytes.end());
}

std::string EncryptHelp::GetMD5Hash(const std::string& filePath) {
  std::ifstream in(filePath, std::ios::binary);
  if (!in.is_open()) {
    engine::Log::Error("想要获取的MD5文件不存在！");
    return "";
  }
  // Binary mode and stream-buffer iterators skip no whitespace and translate no line ends, either
  // of which would change the digest.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw std::system_error(std::make_error_code(std::errc::io_error), "read failed: " + filePath);
  return GetMD5Hash(bytes);
}

std::string EncryptHelp::GetMD5Hash(const std::vector<uint8_t>& bytes) { return HexDigest(bytes.data(), bytes.size()); }

std::string EncryptHelp::GetMD5HashFromString(std::string_view contens) {
  return HexDigest(reinterpret_cast<const unsigned char*>(contens.data()), contens.size());
}

}  // namespace Tovik
