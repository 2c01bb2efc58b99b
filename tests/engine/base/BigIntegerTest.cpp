/*
 * Checks arbitrary-size integers from text to arithmetic, narrowing, doubles, word arrays and
 * hashing. Values past 64 bits are written as decimal text, parsed by Big and mostly compared
 * again through ToString, so most tests here rest on Parse and ToString agreeing. Zero is checked
 * to have a single form, with sign 0 and no magnitude words, and equality, hashing and the word
 * form build on that. Failures come in three styles: Parse returns an empty optional, bad division
 * or word input throws, and narrowing clamps.
 */
#include "engine/base/BigInteger.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <unordered_set>

using engine::BigInteger;

namespace {
// Records a failure but does not stop the caller when the text is refused. The test then goes on
// with zero, so later mismatches may only follow from the first message.
BigInteger Big(const char* text) {
  auto value = BigInteger::Parse(text);
  EXPECT_TRUE(value.has_value()) << text;
  return value.value_or(BigInteger());
}
}  // namespace

TEST(BigInteger, ParseAcceptsOnlyPlainDecimal) {
  struct Case {
    const char* text;
    const char* canonical;  // nullptr: refused
  };
  // Leading zeros and a minus on zero are accepted but dropped from the output. A plus sign,
  // blanks at either end or inside, a fraction and a hex prefix make the entire text refused; no
  // leading part is kept.
  const Case cases[] = {
      {"0", "0"},
      {"-0", "0"},
      {"007", "7"},
      {"-1", "-1"},
      {"1234567890123456789012345678901234567890", "1234567890123456789012345678901234567890"},
      {"-18446744073709551616", "-18446744073709551616"},
      {"", nullptr},
      {"-", nullptr},
      {"+1", nullptr},
      {" 1", nullptr},
      {"1 ", nullptr},
      {"1 2", nullptr},
      {"--1", nullptr},
      {"1.0", nullptr},
      {"0x1f", nullptr},
  };
  for (const Case& c : cases) {
    auto parsed = BigInteger::Parse(c.text);
    if (c.canonical == nullptr) {
      EXPECT_FALSE(parsed.has_value()) << '"' << c.text << '"';
    } else {
      // An assertion that ends the test is needed here, since the next line dereferences the
      // optional.
      ASSERT_TRUE(parsed.has_value()) << '"' << c.text << '"';
      EXPECT_EQ(parsed->ToString(), c.canonical);
    }
  }
  EXPECT_EQ(Big("-0").Sign(), 0);
}

TEST(BigInteger, DivisionTruncatesTowardZeroAndRemainderFollowsDividend) {
  struct Case {
    int64_t a, b, quotient, remainder;
  };
  // Each row satisfies a = quotient * b + remainder. For -7 / 2 that is -3 * 2 + -1; rounding down
  // would give -4 and 1 instead.
  for (Case c : {Case{7, 2, 3, 1}, Case{-7, 2, -3, -1}, Case{7, -2, -3, 1}, Case{-7, -2, 3, -1}, Case{0, 5, 0, 0},
                 Case{6, 3, 2, 0}}) {
    EXPECT_EQ(BigInteger(c.a) / BigInteger(c.b), c.quotient) << c.a << "/" << c.b;
    EXPECT_EQ(BigInteger(c.a) % BigInteger(c.b), c.remainder) << c.a << "%" << c.b;
  }
  BigInteger forty = Big("-1234567890123456789012345678901234567890");
  EXPECT_EQ((forty / BigInteger(int64_t{1000000007})).ToString(), "-1234567881481481618641974348407");
  EXPECT_EQ((forty % BigInteger(int64_t{1000000007})).ToString(), "-414129041");  // dividend's sign
  EXPECT_THROW(BigInteger(1) / BigInteger(0), std::domain_error);
  EXPECT_THROW(BigInteger(1) % BigInteger(0), std::domain_error);
  BigInteger x(10);
  // A default-constructed value is zero, so this is a division by zero too. The compound form must
  // throw before it touches its left side, which the next check confirms.
  EXPECT_THROW(x /= BigInteger(), std::domain_error);
  EXPECT_EQ(x, 10);  // unchanged after the failed division
}

TEST(BigInteger, ArithmeticAndComparisonsAcrossWordBoundaries) {
  // 2^32 is the smallest value that needs a second 32-bit word. Its square, 2^64, needs a third,
  // and subtracting 1 has to borrow across the word boundary back to one full word.
  BigInteger two32 = BigInteger(int64_t{1} << 32);
  EXPECT_EQ((two32 * two32).ToString(), "18446744073709551616");
  EXPECT_EQ((-(two32 * two32)).ToString(), "-18446744073709551616");
  EXPECT_EQ((two32 - BigInteger(1)).ToString(), "4294967295");
  // The accumulator goes from -2147483648 to -2147483649, then -2147483647, then 2147483647, and
  // last to the remainder 647. It leaves the 32-bit range and comes back in place.
  BigInteger acc(INT32_MIN);
  acc -= BigInteger(1);
  EXPECT_EQ(acc.ToString(), "-2147483649");
  acc += BigInteger(2);
  acc *= BigInteger(-1);
  EXPECT_EQ(acc, 2147483647);
  acc %= BigInteger(1000);
  EXPECT_EQ(acc, 647);

  EXPECT_LT(BigInteger(-1), BigInteger(0));
  EXPECT_GT(two32, int64_t{4294967295});
  EXPECT_LE(BigInteger(5), 5);
  EXPECT_NE(BigInteger(5), 6);
  // The plain integer stands on the left here and in the next line, so comparisons must work in
  // both operand orders.
  EXPECT_TRUE(5 == BigInteger(5));
  EXPECT_TRUE(int64_t{7} > BigInteger(6));
  EXPECT_LT(Big("-100000000000000000000000000000000000000000"), INT64_MIN);
  EXPECT_GT(Big("100000000000000000000000000000000000000000"), two32);
  EXPECT_EQ(BigInteger(-3).Sign(), -1);
  EXPECT_EQ(BigInteger().Sign(), 0);
  EXPECT_EQ(two32.Sign(), 1);
  // Every bit of this 64-bit value is set. Read as signed it would become -1, so the unsigned
  // constructor has to keep it positive.
  EXPECT_EQ(BigInteger(uint64_t{18446744073709551615u}).ToString(), "18446744073709551615");
}

TEST(BigInteger, NarrowingSaturates) {
  struct Case {
    const char* text;
    bool fits32, fits64;
    int32_t as32;
    int64_t as64;
  };
  // Rows sit on both sides of each limit. 2147483648 is one past INT32_MAX, so it clamps to
  // INT32_MAX in 32 bits but is exact in 64. A value that does not fit clamps to the limit on its
  // own side, never wrapping.
  const Case cases[] = {
      {"0", true, true, 0, 0},
      {"-2147483648", true, true, INT32_MIN, INT32_MIN},
      {"2147483648", false, true, INT32_MAX, 2147483648},
      {"-2147483649", false, true, INT32_MIN, -2147483649},
      {"9223372036854775807", false, true, INT32_MAX, INT64_MAX},
      {"9223372036854775808", false, false, INT32_MAX, INT64_MAX},
      {"-9223372036854775809", false, false, INT32_MIN, INT64_MIN},
      {"-1234567890123456789012345678901234567890", false, false, INT32_MIN, INT64_MIN},
  };
  for (const Case& c : cases) {
    BigInteger v = Big(c.text);
    EXPECT_EQ(v.FitsInt32(), c.fits32) << c.text;
    EXPECT_EQ(v.FitsInt64(), c.fits64) << c.text;
    EXPECT_EQ(v.ToInt32Saturating(), c.as32) << c.text;
    EXPECT_EQ(v.ToInt64Saturating(), c.as64) << c.text;
  }
}

TEST(BigInteger, ToDoubleRoundsToNearestEven) {
  EXPECT_EQ(BigInteger().ToDouble(), 0.0);
  EXPECT_EQ(BigInteger(-1).ToDouble(), -1.0);
  // From 2^53 on, neighbouring doubles are 2 apart, so an odd integer lies exactly halfway. From
  // 2^54 they are 4 apart, and an excess of 3 is past the middle.
  EXPECT_EQ(Big("9007199254740993").ToDouble(), 9007199254740992.0);    // 2^53 + 1: tie, to even
  EXPECT_EQ(Big("9007199254740995").ToDouble(), 9007199254740996.0);    // 2^53 + 3: tie, to even
  EXPECT_EQ(Big("18014398509481987").ToDouble(), 18014398509481988.0);  // 2^54 + 3: above half, up
  EXPECT_EQ(Big("-18014398509481987").ToDouble(), -18014398509481988.0);
  EXPECT_EQ(Big("1234567890123456789012345678901234567890").ToDouble(), 1.2345678901234568e39);
  BigInteger huge = BigInteger(1);
  // Forty factors of 2^40 make 2^1600, far above the largest double, which is just under 2^1024.
  // The conversion must then give infinity with the number's sign.
  for (int i = 0; i < 40; ++i) huge *= BigInteger(int64_t{1} << 40);
  EXPECT_EQ(huge.ToDouble(), std::numeric_limits<double>::infinity());
  EXPECT_EQ((-huge).ToDouble(), -std::numeric_limits<double>::infinity());
}

TEST(BigInteger, WordsRoundTripLittleEndianWithoutTrailingZeros) {
  struct Case {
    const char* text;
    int sign;
    std::vector<uint32_t> magnitude;
  };
  // The lowest word comes first: 2^32 is {0, 1}. The sign is held apart from the magnitude, so
  // -2147483648 stores the unsigned word 0x80000000 and not a two's complement pattern.
  const Case cases[] = {
      {"0", 0, {}},
      {"1", 1, {1}},
      {"-1", -1, {1}},
      {"-2147483648", -1, {0x80000000u}},
      {"4294967296", 1, {0, 1}},
      {"-18446744073709551616", -1, {0, 0, 1}},
      {"1234567890123456789012345678901234567890", 1, {0xCE3F0AD2u, 0xACBC5F96u, 0xC0DBF3B8u, 0xA0C92075u, 3u}},
  };
  for (const Case& c : cases) {
    BigInteger v = Big(c.text);
    BigInteger::Words words = v.ToWords();
    EXPECT_EQ(words.sign, c.sign) << c.text;
    EXPECT_EQ(words.magnitude, c.magnitude) << c.text;
    EXPECT_EQ(BigInteger::FromWords(words.sign, words.magnitude), v) << c.text;
  }
  // Trailing zero words from a stored array are harmless.
  const uint32_t padded[] = {5, 0, 0};
  EXPECT_EQ(BigInteger::FromWords(-1, padded), -5);
  EXPECT_EQ(BigInteger::FromWords(0, {}), 0);
  const uint32_t zeros[] = {0, 0};
  EXPECT_EQ(BigInteger::FromWords(0, zeros), 0);
  const uint32_t one[] = {1};
  // Sign 0 is accepted with an empty or all-zero magnitude. With a nonzero word the two contradict
  // each other, and the call throws.
  EXPECT_THROW(BigInteger::FromWords(0, one), std::invalid_argument);
}

TEST(BigInteger, EqualValuesHashAlike) {
  std::unordered_set<BigInteger> set;
  set.insert(Big("1234567890123456789012345678901234567890"));
  set.insert(BigInteger(-5));
  set.insert(BigInteger(5));
  EXPECT_EQ(set.size(), 3u);
  EXPECT_TRUE(set.contains(Big("1234567890123456789012345678901234567890")));
  // 2 * -3 + 1 is -5, so a computed value must find the element that was inserted directly.
  EXPECT_TRUE(set.contains(BigInteger(2) * BigInteger(-3) + BigInteger(1)));
  EXPECT_EQ(std::hash<BigInteger>{}(Big("-0")), std::hash<BigInteger>{}(BigInteger()));
}
