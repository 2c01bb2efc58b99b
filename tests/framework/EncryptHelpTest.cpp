/*
 * Checks the XOR scrambling and the MD5 helpers against fixed results. XOR undoes itself, so the
 * same call with the same key both scrambles and restores. The digests are lowercase hex and must
 * agree whether the input comes as a string, as bytes or from a file.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/base/Log.hpp"
#include "framework/Encrypt/EncryptHelp.hpp"
#include "support/TempDir.hpp"

using Tovik::EncryptHelp;

TEST(EncryptHelp, XorRoundTripsEveryKeyOnNonAsciiText) {
  const std::string text = "表格：Worker 中找不到ID： 12 \x01\x7f é";
  for (int key = 0; key < 256; ++key) {
    // The text overload returns new bytes, while the vector overload below changes its argument in
    // place.
    auto bytes = EncryptHelp::SimpleEncypt(text, key);
    ASSERT_EQ(bytes.size(), text.size());
    EncryptHelp::SimpleEncypt(bytes, key);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), text) << key;
  }
  // Only the low byte of the key counts.
  EXPECT_EQ(EncryptHelp::SimpleEncypt("abc", 0x141), EncryptHelp::SimpleEncypt("abc", 0x41));
  std::vector<uint8_t> empty;
  EncryptHelp::SimpleEncypt(empty, 7);
  EXPECT_TRUE(empty.empty());
  EXPECT_EQ(EncryptHelp::GetSimpleEncyptString("", 7), "");
}

TEST(EncryptHelp, Md5DigestText) {
  struct Case {
    std::string input;
    const char* digest;
  };
  const Case cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncryptHelp::GetMD5HashFromString(c.input), c.digest);
    EXPECT_EQ(EncryptHelp::GetMD5Hash(std::vector<uint8_t>(c.input.begin(), c.input.end())), c.digest);
  }
}

TEST(EncryptHelp, Md5OfFileAndMissingFile) {
  testsupport::TempDir dir;
  auto path = (dir.path() / "a.txt").string();
  // The temporary stream closes at the end of this statement, so the bytes are on disk before they
  // are hashed.
  std::ofstream(path, std::ios::binary) << "abc";
  EXPECT_EQ(EncryptHelp::GetMD5Hash(path), "900150983cd24fb0d6963f7d28e17f72");

  engine::LogCapture capture;
  EXPECT_EQ(EncryptHelp::GetMD5Hash((dir.path() / "missing").string()), "");
  EXPECT_TRUE(capture.Contains(engine::LogType::Error, "想要获取的MD5文件不存在！"));
}
