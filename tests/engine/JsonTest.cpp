#include <gtest/gtest.h>

#include "engine/base/Json.hpp"

using engine::JsonValue;
using engine::ParseJson;

TEST(Json, BigIntegersKeepEveryDigit) {
  auto v = ParseJson(R"({"gold": 123456789012345678901234567890, "neg": -98765432109876543210987})");
  ASSERT_TRUE(v);
  EXPECT_EQ(v->Find("gold")->text, "123456789012345678901234567890");
  EXPECT_EQ(v->Find("neg")->text, "-98765432109876543210987");
  EXPECT_TRUE(v->Find("gold")->IsIntegerLiteral());
}

TEST(Json, StrictIntegerConversions) {
  struct Case {
    const char* literal;
    bool int32Ok;
    int32_t int32;
    bool int64Ok;
  };
  const Case cases[] = {
      {"0", true, 0, true},
      {"2147483647", true, 2147483647, true},
      {"-2147483648", true, INT32_MIN, true},
      {"2147483648", false, 0, true},
      {"3.0", false, 0, false},
      {"1e3", false, 0, false},
      {"9223372036854775808", false, 0, false},
  };
  for (const auto& c : cases) {
    auto v = ParseJson(std::string("[") + c.literal + "]");
    ASSERT_TRUE(v) << c.literal;
    const JsonValue& n = v->items.at(0);
    int32_t i32 = -7;
    int64_t i64 = -7;
    EXPECT_EQ(n.GetInt32(i32), c.int32Ok) << c.literal;
    if (c.int32Ok)
      EXPECT_EQ(i32, c.int32) << c.literal;
    else
      EXPECT_EQ(i32, -7) << c.literal;
    EXPECT_EQ(n.GetInt64(i64), c.int64Ok) << c.literal;
  }
}

TEST(Json, FloatsParseCorrectlyRounded) {
  auto v = ParseJson("[0.1, 1.5e2, 16777217]");
  ASSERT_TRUE(v);
  float f = 0;
  ASSERT_TRUE(v->items[0].GetFloat(f));
  EXPECT_EQ(f, 0.1f);
  ASSERT_TRUE(v->items[1].GetFloat(f));
  EXPECT_EQ(f, 150.0f);
  ASSERT_TRUE(v->items[2].GetFloat(f));
  EXPECT_EQ(f, 16777216.0f);
}

TEST(Json, ObjectsKeepOrderAndLastDuplicateWins) {
  auto v = ParseJson(R"({"b":1,"a":"x","b":2})");
  ASSERT_TRUE(v);
  ASSERT_EQ(v->members.size(), 3u);
  EXPECT_EQ(v->members[0].first, "b");
  EXPECT_EQ(v->members[1].first, "a");
  EXPECT_EQ(v->Find("b")->text, "2");
  EXPECT_EQ(v->Find("missing"), nullptr);
  EXPECT_EQ(v->Dump(), R"({"b":1,"a":"x","b":2})");
}

TEST(Json, RejectsMalformedTextAndDeepNesting) {
  std::string error;
  for (const char* bad : {"", "{", "[1,]", "{\"a\" 1}", "nul", "[1] 2", "\"\xff\""}) {
    EXPECT_FALSE(ParseJson(bad, &error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
  std::string deep(300, '[');
  deep += std::string(300, ']');
  EXPECT_FALSE(ParseJson(deep, &error));
  EXPECT_TRUE(ParseJson(std::string(100, '[') + std::string(100, ']')));
}

TEST(Json, StringsDecodeEscapesToUtf8) {
  auto v = ParseJson(R"(["\u8868\u683c", "a\"b\\n"])");
  ASSERT_TRUE(v);
  EXPECT_EQ(v->items[0].text, "表格");
  EXPECT_EQ(v->items[1].text, "a\"b\\n");
}
