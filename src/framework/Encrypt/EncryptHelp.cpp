#include "framework/Encrypt/EncryptHelp.hpp"

#include <fstream>
#include <memory>
#include <stdexcept>
#include <system_error>

#include <openssl/evp.h>

#include "engine/base/Log.hpp"

namespace Tovik {

namespace {

std::string HexDigest(const unsigned char* data, size_t size) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(data, size, digest, &length, EVP_md5(), nullptr) != 1) throw std::runtime_error("MD5 failed");
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    out += kHex[digest[i] >> 4];
    out += kHex[digest[i] & 15];
  }
  return out;
}

const EVP_CIPHER* CipherForKey(std::string_view key) {
  switch (key.size()) {
    case 16:
      return EVP_aes_128_ecb();
    case 24:
      return EVP_aes_192_ecb();
    case 32:
      return EVP_aes_256_ecb();
    default:
      throw std::invalid_argument("AES key must be 16, 24 or 32 bytes");
  }
}

std::vector<uint8_t> RunCipher(const std::vector<uint8_t>& input, std::string_view key, bool encrypt) {
  const EVP_CIPHER* cipher = CipherForKey(key);
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  if (!ctx) throw std::runtime_error("AES context");
  const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.data());
  if (EVP_CipherInit_ex(ctx.get(), cipher, nullptr, keyBytes, nullptr, encrypt ? 1 : 0) != 1)
    throw std::runtime_error("AES init failed");
  std::vector<uint8_t> out(input.size() + 16);
  int written = 0;
  int tail = 0;
  if (EVP_CipherUpdate(ctx.get(), out.data(), &written, input.data(), static_cast<int>(input.size())) != 1 ||
      EVP_CipherFinal_ex(ctx.get(), out.data() + written, &tail) != 1)
    throw std::runtime_error(encrypt ? "AES encryption failed" : "AES decryption failed (bad padding or key)");
  out.resize(static_cast<size_t>(written + tail));
  return out;
}

}  // namespace

void EncryptHelp::SimpleEncypt(std::vector<uint8_t>& targetData, int key) {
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
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw std::system_error(std::make_error_code(std::errc::io_error), "read failed: " + filePath);
  return GetMD5Hash(bytes);
}

std::string EncryptHelp::GetMD5Hash(const std::vector<uint8_t>& bytes) { return HexDigest(bytes.data(), bytes.size()); }

std::string EncryptHelp::GetMD5HashFromString(std::string_view contens) {
  return HexDigest(reinterpret_cast<const unsigned char*>(contens.data()), contens.size());
}

std::vector<uint8_t> EncryptHelp::AES_Encrypt(const std::vector<uint8_t>& array, std::string_view key) {
  return RunCipher(array, key, true);
}

std::vector<uint8_t> EncryptHelp::AES_Decrypt(const std::vector<uint8_t>& array, std::string_view key) {
  return RunCipher(array, key, false);
}

}  // namespace Tovik
