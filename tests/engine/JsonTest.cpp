/*
 * Checks how JSON text becomes values and which text is refused. ParseJson builds a whole tree in
 * which numbers keep their source text until a getter converts them, while ParseJsonItems hands
 * the elements of a top-level array to a callback one at a time. The later tests treat the
 * whole-document parse as the reference: the item reader must agree with it on success, error
 * message, elements and depth limit. Take and Handed are the callback and its record for those
 * comparisons.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Json.hpp"

using engine::JsonValue;
using engine::ParseJson;

// These literals are far beyond 64 bits, so the digits survive because the text is kept.
// IsIntegerLiteral judges the spelling and not whether the value fits a type.
TEST(Json, BigIntegersKeepEveryDigit) {
  auto v = ParseJson(R"({"gold": 123456789012345678901234567890, "neg": -98765432109876543210987})");
  ASSERT_TRUE(v);
  EXPECT_EQ(v->Find("gold")->text, "123456789012345678901234567890");
  EXPECT_EQ(v->Find("neg")->text, "-98765432109876543210987");
  EXPECT_TRUE(v->Find("gold")->IsIntegerLiteral());
}

// A literal with a fraction or an exponent is no integer here, even when its value is whole, as
// with 3.0 and 1e3. 2147483648 is one past INT32_MAX and fits 64 bits only, and
// 9223372036854775808 is one past INT64_MAX and fits neither.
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
    // No case has the value -7, so finding it afterwards proves that a failed conversion leaves
    // the output untouched.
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

// 16777217 is 2^24 + 1, halfway between two floats. Rounding to even gives 16777216.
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

// Duplicates all stay in members and in the dump, so the text round-trips. Only Find picks one of
// them, the last.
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
  // Well-formed text nested 300 deep is refused and 100 deep is accepted, so the default limit
  // lies between the two.
  std::string deep(300, '[');
  deep += std::string(300, ']');
  EXPECT_FALSE(ParseJson(deep, &error));
  EXPECT_TRUE(ParseJson(std::string(100, '[') + std::string(100, ']')));
}

TEST(Json, StringsDecodeEscapesToUtf8) {
  // The raw literal passes the escapes to the parser undecoded. In the second string \\n is an
  // escaped backslash followed by the letter n, not a line break.
  auto v = ParseJson(R"(["\u8868\u683c", "a\"b\\n"])");
  ASSERT_TRUE(v);
  EXPECT_EQ(v->items[0].text, "表格");
  EXPECT_EQ(v->items[1].text, "a\"b\\n");
}

namespace {

struct Handed {
  std::vector<std::string> items;  // each element as dumped, in hand-over order
  std::vector<size_t> indexes;
  size_t stopAfter = static_cast<size_t>(-1);
};

// Returning false asks the reader to stop handing over, and the default stopAfter is too large
// ever to be reached. Index 0 empties the list, so a hand-over that began again would not leave
// doubled items.
bool Take(void* context, size_t index, engine::JsonValue& item) {
  auto& h = *static_cast<Handed*>(context);
  if (index == 0) h.items.clear();
  h.indexes.push_back(index);
  h.items.push_back(item.Dump() + (item.IsNumber() ? "#n" : ""));
  // The item is dumped first, because clearing its text here changes what a later dump would show.
  item.text.clear();  // consumed, as the table reader moves texts out
  return h.items.size() < h.stopAfter;
}

// Reading a top-level array element by element accepts and refuses exactly
// what the whole-document parse does, with its message, and hands over the
// same elements in order (number literals as the parse keeps them).
TEST(Json, ItemsReadOneByOneEqualTheWholeDocument) {
  // No expected result is written beside a document, since ParseJson supplies it. The last two
  // break only after several good elements, when some may already have been handed over.
  const char* docs[] = {
      "[]",
      " \t\r\n[ ] \n",
      R"([{"a":1,"b":-0,"c":-0.0,"d":1e2,"e":12345678901234567890123,"f":18446744073709551615}])",
      R"([{"s":"plain","e":"\"\\\/\b\f\n\r\t","u":"\u00e9\u4e2d\ud83d\ude00\u0000"}, "中文 ü 😀"])",
      R"([[1,[2,[3]]],{"k":{"k":{}}},null,true,false,"",0])",
      R"([{"dup":1,"dup":2}])",
      R"([1e-400, 1e999])",
      R"([1.5e308, -2E-3, 0.000001])",
      "\xEF\xBB\xBF[1]",
      R"([1,])",
      R"([01])",
      R"([1.])",
      R"([.5])",
      R"([+1])",
      R"([1] 2)",
      R"([{"a" 1}])",
      R"([{"a":1,}])",
      R"(["\ud800"])",
      R"(["\udc00"])",
      R"(["\ud800\u0041"])",
      R"(["\x"])",
      R"(["\u12G4"])",
      "[\"tab\there\"]",
      "[\"\xC0\x80\"]",
      "[\"\xED\xA0\x80\"]",
      "[\"\xF4\x90\x80\x80\"]",
      "[\"\xE2\x82\"]",
      R"([nul])",
      R"([tru])",
      "",
      "   ",
      R"({"TaskID": 1})",
      R"("text")",
      "[1,2,3,{\"late\":\"fault\"},[4,5]",
      "[1,2,3,\"late\x01\"]",
  };
  for (const char* doc : docs) {
    SCOPED_TRACE(doc);
    std::string wholeError;
    const std::optional<engine::JsonValue> whole = engine::ParseJson(doc, &wholeError);
    Handed handed;
    std::optional<engine::JsonValue> other;
    std::string error;
    const bool ok = engine::ParseJsonItems(doc, &Take, &handed, other, &error);
    ASSERT_EQ(ok, whole.has_value()) << error;
    // Items handed over before the fault are not compared. A caller has to discard them when the
    // call fails.
    if (!ok) {
      EXPECT_EQ(error, wholeError);
      continue;
    }
    // A root that is no array arrives complete in other, and the callback is not called for it.
    if (!whole->IsArray()) {
      ASSERT_TRUE(other.has_value());
      EXPECT_EQ(other->Dump(), whole->Dump());
      EXPECT_TRUE(handed.items.empty());
      continue;
    }
    EXPECT_FALSE(other.has_value());
    std::vector<std::string> want;
    for (const engine::JsonValue& item : whole->items) want.push_back(item.Dump() + (item.IsNumber() ? "#n" : ""));
    EXPECT_EQ(handed.items, want);
  }
}

// Depth is counted as the whole-document parse counts it, and an element
// that refuses stops the hand-over while the rest is still checked.
TEST(Json, ItemsKeepTheDepthLimitAndStopWhenAsked) {
  // The text nests three arrays, so these limits run from too shallow up to its own depth.
  for (int depth : {1, 2, 3}) {
    const std::string doc = "[[[1]]]";
    std::string wholeError;
    const bool whole = engine::ParseJson(doc, &wholeError, depth).has_value();
    Handed handed;
    std::optional<engine::JsonValue> other;
    std::string error;
    EXPECT_EQ(engine::ParseJsonItems(doc, &Take, &handed, other, &error, depth), whole) << depth;
    EXPECT_EQ(error, whole ? "" : wholeError) << depth;
  }
  Handed handed;
  // A stop is not a failure: the call returns true after two of the four items.
  handed.stopAfter = 2;
  std::optional<engine::JsonValue> other;
  EXPECT_TRUE(engine::ParseJsonItems("[1,2,3,4]", &Take, &handed, other));
  EXPECT_EQ(handed.items.size(), 2u);
  std::string error;
  Handed late;
  late.stopAfter = 1;
  EXPECT_FALSE(engine::ParseJsonItems("[1,2,3,", &Take, &late, other, &error))
      << "the fault after the stop still counts";
  EXPECT_FALSE(error.empty());
}

}  // namespace
