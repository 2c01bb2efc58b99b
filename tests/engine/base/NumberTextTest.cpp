#include "engine/base/NumberText.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

namespace numtext = engine::numtext;

// Every float format in one table: each row is (format, input, text).
TEST(NumberText, FloatFormats) {
  using Format = std::function<std::string(float)>;
  const Format g7 = numtext::G7, f2 = numtext::F2, f1 = numtext::F1, f0 = numtext::F0, two = numtext::ConvertTwoDecimal;
  constexpr float kInf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* format;
    const Format& fn;
    float in;
    const char* text;
  };
  const Case cases[] = {
      // Default text: 7 significant digits, no trailing zeros, exponent form below 1e-4 and from 1e7.
      {"G7", g7, 0.1f, "0.1"},
      {"G7", g7, 0.0f, "0"},
      {"G7", g7, -0.0f, "-0"},
      {"G7", g7, 100.0f, "100"},
      {"G7", g7, -3.541f, "-3.541"},
      {"G7", g7, 123456.7f, "123456.7"},
      {"G7", g7, 1234567.0f, "1234567"},
      {"G7", g7, 1e7f, "1E+07"},
      {"G7", g7, 12345678.0f, "1.234568E+07"},
      {"G7", g7, 1.6e20f, "1.6E+20"},
      {"G7", g7, 3.4028235e38f, "3.402823E+38"},
      {"G7", g7, 0.0001f, "0.0001"},
      {"G7", g7, 0.00001f, "1E-05"},
      {"G7", g7, 1.5e-5f, "1.5E-05"},
      {"G7", g7, 1e-9f, "1E-09"},
      {"G7", g7, 1.0f / 3.0f, "0.3333333"},
      {"G7", g7, 2.0f / 3.0f, "0.6666667"},
      {"G7", g7, 0.9999999f, "0.9999999"},
      {"G7", g7, 9999999.0f, "9999999"},
      {"G7", g7, 0.3f + 0.6f, "0.9"},  // 0.90000004f: the 7-digit form hides the binary error
      {"G7", g7, std::numeric_limits<float>::quiet_NaN(), "NaN"},
      {"G7", g7, kInf, "Infinity"},
      {"G7", g7, -kInf, "-Infinity"},
      // Fixed: the 7-digit form rounded half away from zero.
      {"F2", f2, 1.005f, "1.01"},  // binary 1.00499999
      {"F2", f2, 2.675f, "2.68"},
      {"F2", f2, 0.125f, "0.13"},
      {"F2", f2, -0.125f, "-0.13"},
      {"F2", f2, 99.995f, "100.00"},
      {"F2", f2, 0.0f, "0.00"},
      {"F2", f2, 0.001f, "0.00"},
      {"F2", f2, -0.001f, "0.00"},
      {"F2", f2, 1234.5f, "1234.50"},
      {"F2", f2, 1e10f, "10000000000.00"},
      {"F1", f1, 0.05f, "0.1"},
      {"F1", f1, 0.25f, "0.3"},
      {"F1", f1, 12.34f, "12.3"},
      {"F1", f1, -0.04f, "0.0"},
      {"F0", f0, 0.5f, "1"},
      {"F0", f0, 2.5f, "3"},
      {"F0", f0, -0.5f, "-1"},
      {"F0", f0, -0.4f, "0"},
      {"F0", f0, 16777215.0f, "16777220"},  // eight digits: only seven survive
      // Two decimals, a half to the even neighbour, shown in the default text.
      {"ConvertTwoDecimal", two, 0.135f, "0.14"},
      {"ConvertTwoDecimal", two, 0.125f, "0.12"},
      {"ConvertTwoDecimal", two, 0.145f, "0.14"},
      {"ConvertTwoDecimal", two, 2.675f, "2.68"},
      {"ConvertTwoDecimal", two, 4.995f, "5"},
      {"ConvertTwoDecimal", two, 1.005f, "1"},
      {"ConvertTwoDecimal", two, 19.99f, "19.99"},
      {"ConvertTwoDecimal", two, 0.1f, "0.1"},
      {"ConvertTwoDecimal", two, -0.001f, "0"},
      {"ConvertTwoDecimal", two, -1.115f, "-1.12"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.fn(c.in), c.text) << c.format << "(" << c.in << ")";

  EXPECT_EQ(numtext::RoundDecimalHalfEven(0.135f, 2), 0.14f);
  EXPECT_EQ(numtext::RoundDecimalHalfEven(2.5f, 0), 2.0f);
  EXPECT_EQ(numtext::RoundDecimalHalfEven(0.0125f, 3), 0.012f);
  EXPECT_EQ(numtext::Fixed(0.0005f, 3), "0.001");

  struct IntCase {
    int32_t in;
    const char* text;
  };
  for (IntCase c : {IntCase{5, "05"}, IntCase{0, "00"}, IntCase{12, "12"}, IntCase{123, "123"}, IntCase{-5, "-05"},
                    IntCase{INT32_MIN, "-2147483648"}})
    EXPECT_EQ(numtext::D2(c.in), c.text) << c.in;
}
