#include "engine/base/Numbers.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace num = engine::num;

namespace {
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr int32_t kMax32 = INT32_MAX;
constexpr int32_t kMin32 = INT32_MIN;
constexpr int64_t kMax64 = INT64_MAX;
constexpr int64_t kMin64 = INT64_MIN;
}  // namespace

// The whole project is built without contraction; a fused multiply-add would
// change these prices by one.
TEST(Numbers, FloatContractionIsOff) {
  struct Case {
    int v;
    float plain;
    float fused;
  };
  for (Case c : {Case{19, 1190.0f, 1189.0f}, Case{33, 1329.0f, 1330.0f}, Case{44, 1440.0f, 1439.0f}}) {
    volatile float v = static_cast<float>(c.v);  // keep the compiler from folding either form
    float plain = std::trunc((1.0f + v * 0.01f) * 1000.0f);
    float fused = std::trunc(std::fmaf(v, 0.01f, 1.0f) * 1000.0f);
    EXPECT_EQ(plain, c.plain) << "v=" << c.v;
    EXPECT_EQ(fused, c.fused) << "v=" << c.v;
    EXPECT_NE(plain, fused) << "v=" << c.v;
  }
}

TEST(Numbers, FloatToInt32ConversionsSaturate) {
  struct Case {
    float in;
    int32_t trunc, round, floor, ceil;
  };
  const Case cases[] = {
      {0.0f, 0, 0, 0, 0},
      {-0.0f, 0, 0, 0, 0},
      {2.5f, 2, 2, 2, 3},
      {3.5f, 3, 4, 3, 4},
      {-2.5f, -2, -2, -3, -2},
      {-3.5f, -3, -4, -4, -3},
      {-0.4f, 0, 0, -1, 0},
      {1.7f, 1, 2, 1, 2},
      {-1.7f, -1, -2, -2, -1},
      {kNaN, 0, 0, 0, 0},
      {kInf, kMax32, kMax32, kMax32, kMax32},
      {-kInf, kMin32, kMin32, kMin32, kMin32},
      {2147483648.0f, kMax32, kMax32, kMax32, kMax32},                  // 2^31
      {-2147483648.0f, kMin32, kMin32, kMin32, kMin32},                 // -2^31 itself fits
      {-2147483904.0f, kMin32, kMin32, kMin32, kMin32},                 // the float below -2^31
      {2147483520.0f, 2147483520, 2147483520, 2147483520, 2147483520},  // the float below 2^31
  };
  for (const Case& c : cases) {
    EXPECT_EQ(num::TruncToInt(c.in), c.trunc) << c.in;
    EXPECT_EQ(num::RoundToInt(c.in), c.round) << c.in;
    EXPECT_EQ(num::FloorToInt(c.in), c.floor) << c.in;
    EXPECT_EQ(num::CeilToInt(c.in), c.ceil) << c.in;
  }
}

TEST(Numbers, DoubleConversionsSaturateAtBothWidths) {
  struct Case {
    double in;
    int32_t trunc32;
    int64_t trunc64, round64;
  };
  const Case cases[] = {
      {2147483647.9, kMax32, 2147483647, 2147483648},
      {2147483648.0, kMax32, 2147483648, 2147483648},
      {-2147483648.9, kMin32, -2147483648, -2147483649},
      {-2147483649.0, kMin32, -2147483649, -2147483649},
      {9223372036854775808.0, kMax32, kMax64, kMax64},  // 2^63
      {-9223372036854775808.0, kMin32, kMin64, kMin64},
      {-1e300, kMin32, kMin64, kMin64},
      {std::nan(""), 0, 0, 0},
      {0.5, 0, 0, 0},
      {1.5, 1, 1, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(num::TruncToInt(c.in), c.trunc32) << c.in;
    EXPECT_EQ(num::TruncToInt64(c.in), c.trunc64) << c.in;
    EXPECT_EQ(num::RoundToInt64(c.in), c.round64) << c.in;
  }
  EXPECT_EQ(num::FloorToInt64(-0.5), -1);
  EXPECT_EQ(num::CeilToInt64(-0.5), 0);
  EXPECT_EQ(num::TruncToInt64(kInf), kMax64);
  EXPECT_EQ(num::RoundToInt64(-kInf), kMin64);
  EXPECT_EQ(num::FloorToInt64(kNaN), 0);
  EXPECT_EQ(num::CeilToInt64(9.3e18f), kMax64);
}

TEST(Numbers, RoundHalfEvenKeepsSpecialsAndTiesToEven) {
  EXPECT_EQ(num::RoundHalfEven(0.5f), 0.0f);
  EXPECT_EQ(num::RoundHalfEven(1.5f), 2.0f);
  EXPECT_EQ(num::RoundHalfEven(-1.5f), -2.0f);
  EXPECT_EQ(num::RoundHalfEven(0.49999997f), 0.0f);
  EXPECT_EQ(num::RoundHalfEven(-0.49999997f), 0.0f);
  EXPECT_EQ(num::RoundHalfEven(8388609.0f), 8388609.0f);  // 2^23 + 1: no fraction to round
  EXPECT_EQ(num::RoundHalfEven(2.5), 2.0);
  EXPECT_EQ(num::RoundHalfEven(-3.5), -4.0);
  EXPECT_TRUE(std::isnan(num::RoundHalfEven(kNaN)));
  EXPECT_EQ(num::RoundHalfEven(-kInf), -kInf);
}

TEST(Numbers, SaturatingArithmetic) {
  EXPECT_EQ(num::SatAdd(kMax32, 1), kMax32);
  EXPECT_EQ(num::SatAdd(kMin32, -1), kMin32);
  EXPECT_EQ(num::SatAdd(int32_t{5}, int32_t{-7}), -2);
  EXPECT_EQ(num::SatMul(int32_t{65536}, int32_t{65536}), kMax32);
  EXPECT_EQ(num::SatMul(int32_t{-65536}, int32_t{65536}), kMin32);
  EXPECT_EQ(num::SatMul(kMin32, -1), kMax32);
  EXPECT_EQ(num::SatMul(int32_t{-3}, int32_t{4}), -12);
  EXPECT_EQ(num::SatAdd(kMax64, int64_t{1}), kMax64);
  EXPECT_EQ(num::SatAdd(kMin64, int64_t{-1}), kMin64);
  EXPECT_EQ(num::SatMul(kMax64, int64_t{-2}), kMin64);
  EXPECT_EQ(num::SatMul(kMin64, int64_t{-1}), kMax64);
  EXPECT_EQ(num::SatMul(int64_t{3000000000}, int64_t{3}), 9000000000);
}

TEST(Numbers, IntegerParsingIsStrict) {
  struct Case {
    const char* text;
    bool ok;
    int64_t value;
  };
  const Case cases[] = {
      {"0", true, 0},
      {"-0", true, 0},
      {"42", true, 42},
      {"007", true, 7},
      {"-2147483648", true, kMin32},
      {"2147483647", true, kMax32},
      {"2147483648", false, 0},
      {"", false, 0},
      {"-", false, 0},
      {"+1", false, 0},
      {" 1", false, 0},
      {"1 ", false, 0},
      {"1.0", false, 0},
      {"0x10", false, 0},
      {"1e3", false, 0},
      {"١", false, 0},  // a non-ASCII digit
  };
  for (const Case& c : cases) {
    int32_t out = 99;
    EXPECT_EQ(num::TryParseInt(c.text, out), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(out, c.ok ? c.value : 99) << '"' << c.text << '"';
  }
  int64_t wide = 0;
  EXPECT_TRUE(num::TryParseInt64("-9223372036854775808", wide));
  EXPECT_EQ(wide, kMin64);
  EXPECT_FALSE(num::TryParseInt64("9223372036854775808", wide));
  EXPECT_TRUE(num::TryParseInt64("2147483648", wide));
  EXPECT_EQ(wide, 2147483648);
}

TEST(Numbers, FloatParsingIsInvariantAndStrict) {
  struct Case {
    const char* text;
    bool ok;
    float value;
  };
  const Case cases[] = {
      {"1.5", true, 1.5f},    {"-0.25", true, -0.25f},
      {".5", true, 0.5f},     {"3.", true, 3.0f},
      {"1e-3", true, 0.001f}, {"2E+2", true, 200.0f},
      {"0.1", true, 0.1f},    {"16777217", true, 16777216.0f},  // nearest float
      {"1,5", false, 0},                                        // comma is never a decimal point
      {"", false, 0},         {".", false, 0},
      {"-", false, 0},        {"+1", false, 0},
      {" 1", false, 0},       {"1 ", false, 0},
      {"1e", false, 0},       {"e5", false, 0},
      {"inf", false, 0},      {"nan", false, 0},
      {"Infinity", false, 0}, {"0x1p3", false, 0},
      {"1e39", false, 0},  // beyond float
  };
  for (const Case& c : cases) {
    float out = 99.0f;
    EXPECT_EQ(num::TryParseFloat(c.text, out), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(out, c.ok ? c.value : 99.0f) << '"' << c.text << '"';
  }
  double d = 0;
  EXPECT_TRUE(num::TryParseDouble("1e39", d));
  EXPECT_EQ(d, 1e39);
  EXPECT_TRUE(num::TryParseDouble("0.1", d));
  EXPECT_EQ(d, 0.1);
  EXPECT_FALSE(num::TryParseDouble("1e400", d));
  EXPECT_FALSE(num::TryParseDouble("- 1", d));
}
