/*
 * Writes a sample room as scrambled JSON text, directly or through the queue, and reads it back
 * field by field. The text is made during the call, so a queued save needs a Flush before the read
 * but does not follow later changes to the object. The last test feeds the reader bad files and
 * checks the success flag, the null result and the log.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.hpp"
#include "engine/nrbf/SampleSchema.hpp"
#include "engine/platform/Files.hpp"
#include "framework/Encrypt/EncryptHelp.hpp"
#include "framework/Serializ/JsonSerializ.hpp"
#include "support/TempDir.hpp"

using Tovik::JsonSerializ;

namespace {

// The title mixes three-byte and four-byte UTF-8 characters with ASCII. The flags stay unset, so
// the round trip also covers a null member.
sample::Room ContentList() {
  sample::Room r;
  r.id = 42;
  r.title = "\xe5\x86\x85\xe5\xae\xb9 list \xf0\x9f\x93\xa6";
  r.worker = std::make_shared<sample::Worker>(sample::Worker{3, 0});
  r.skills = std::make_shared<engine::nrbf::Array<int32_t>>(engine::nrbf::Array<int32_t>{-1, 2});
  r.speed = 0.1f;
  r.mood = sample::Mood::Happy;
  return r;
}

}  // namespace

TEST(JsonSerializ, ScrambledRoundTripKeepsNonAsciiText) {
  testsupport::TempDir dir;
  auto path = (dir.path() / "GameVersion.data").string();
  sample::Room in = ContentList();
  JsonSerializ::SerializeObj(path, in);
  std::vector<uint8_t> bytes = engine::files::ReadAll(path).value();
  ASSERT_FALSE(bytes.empty());
  // JSON text of an object starts with a brace, so the first byte on disk must be that brace XORed
  // with the key.
  EXPECT_EQ(bytes[0], static_cast<uint8_t>('{' ^ Tovik::EncryptHelp::GetKey()));

  bool ok = false;
  auto out = JsonSerializ::DeserializeObj<sample::Room>(path, ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(out->id, 42);
  EXPECT_EQ(out->title, in.title);
  EXPECT_EQ(out->worker->id, 3);
  EXPECT_EQ(out->worker->lv, 0);
  EXPECT_EQ(*out->skills, *in.skills);
  // Exact equality holds only if the text carries enough digits to restore the same float.
  EXPECT_EQ(out->speed, 0.1f);
  EXPECT_EQ(out->mood, sample::Mood::Happy);
  EXPECT_EQ(out->flags, nullptr);
}

TEST(JsonSerializ, ThreadedWriteThenRead) {
  testsupport::TempDir dir;
  auto path = (dir.path() / "list.data").string();
  sample::Room in = ContentList();
  JsonSerializ::SerializeObjUseThread(path, in);
  in.id = 7;  // the text was made at the call
  JsonSerializ::Flush();
  bool ok = false;
  EXPECT_EQ(JsonSerializ::DeserializeObj<sample::Room>(path, ok)->id, 42);
  EXPECT_TRUE(ok);
}

TEST(JsonSerializ, BadFilesLogAndFail) {
  testsupport::TempDir dir;
  // Scrambles the text by hand and skips the serializer, so text it would not produce still
  // reaches the parser after unscrambling.
  auto write = [&](const char* name, std::string text) {
    auto bytes = Tovik::EncryptHelp::SimpleEncypt(text, Tovik::EncryptHelp::GetKey());
    engine::files::WriteAtomic(dir.path() / name, bytes);
    return (dir.path() / name).string();
  };
  struct Case {
    std::string path;
    bool logged;
  };
  // The text null is valid JSON but yields no object, so it fails without a log entry, unlike the
  // other three.
  const Case cases[] = {
      {(dir.path() / "missing").string(), true},
      {write("broken", "{\"id\": 4"), true},
      {write("wrongtype", "{\"id\": \"four\"}"), true},
      {write("null", "null"), false},
  };
  for (const Case& c : cases) {
    engine::LogCapture log;
    bool ok = true;
    EXPECT_EQ(JsonSerializ::DeserializeObj<sample::Room>(c.path, ok), nullptr) << c.path;
    EXPECT_FALSE(ok) << c.path;
    EXPECT_EQ(log.ContainsSubstring(engine::LogType::Error, "读取Tovik.Room数据失败:"), c.logged)
        << c.path << log.Describe();
  }
}
