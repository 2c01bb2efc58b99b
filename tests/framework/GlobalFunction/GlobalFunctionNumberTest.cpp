/*
 * Pins down the number, money and clock texts of GlobalFunction with tables of inputs and exact
 * results. Amounts are BigInteger values, while factors arrive as floats and are turned into whole
 * thousandths before the arithmetic, so results are cut and not rounded. The money tables also
 * require a quiet log for valid factors and an error for a factor out of range or a divisor that
 * counts as zero.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/base/BigInteger.hpp"
#include "engine/base/Log.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"

using engine::BigInteger;
using engine::LogCapture;
using engine::LogType;
using Tovik::GlobalFunction;

namespace {

// The parse result is used without a check, so the text must be a valid decimal number.
BigInteger Big(const std::string& decimal) { return *BigInteger::Parse(decimal); }

// Builds a number of total digits, so Digits("987", 66, '6') is 987 followed by 63 sixes. The
// total must not be below the length of head, or the unsigned subtraction wraps around.
std::string Digits(const std::string& head, size_t total, char fill) {
  return head + std::string(total - head.size(), fill);
}

}  // namespace

TEST(GlobalFunctionNumberText, ShortFormOfEveryDocumentedAmount) {
  struct Case {
    std::string amount;
    const char* text;
    int unitIndex;
  };
  // Below six digits the amount is written in full with index 0. From six digits on the index is
  // (digits - 1) / 3 and three digits are kept: 98765432101 has 11 digits, so 10 / 3 gives index 3
  // and the text 98.7B.
  const Case cases[] = {
      {"0", "0", 0},
      {"999", "999", 0},
      {"1000", "1,000", 0},
      {"4321", "4,321", 0},
      {"10000", "10,000", 0},
      {"54321", "54,321", 0},
      {"99999", "99,999", 0},
      {"100000", "100K", 1},
      {"654321", "654K", 1},
      {"1000000", "1.00M", 2},
      {"1999999", "1.99M", 2},  // cut, not rounded
      {"7654321", "7.65M", 2},
      {"98765432101", "98.7B", 3},
      {"999999999999", "999B", 3},
      {"9223372036854775807", "9.22Q", 6},
      {Digits("1", 31, '0'), "1.00N", 10},
      {Digits("987", 66, '6'), "987N", 21},   // the last entry of the unit table
      {Digits("123", 67, '4'), "1.23N", 22},  // past the table: still N
      {Digits("1", 70, '0'), "1.00N", 23},
  };
  GlobalFunction global;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amount);
    EXPECT_EQ(global.NumberExtension(Big(c.amount)), c.text);
    int unitIndex = -1;
    global.ComputeIndex(c.amount, unitIndex);
    EXPECT_EQ(unitIndex, c.unitIndex);
    // The only 19-digit row is the largest int64_t, so stoll cannot overflow. The 64-bit and
    // 32-bit overloads must then agree with the BigInteger one.
    if (c.amount.size() <= 19) {
      const int64_t value = std::stoll(c.amount);
      EXPECT_EQ(global.NumberExtension(value), c.text);
      EXPECT_EQ(global.numStr, c.text);
      if (value <= std::numeric_limits<int32_t>::max()) {
        EXPECT_EQ(global.NumberExtension(static_cast<int32_t>(value)), c.text);
      }
    }
  }
}

TEST(GlobalFunctionNumberText, ComputeIndexHandsBackOnlyTheDigitPart) {
  GlobalFunction global;
  int unitIndex = -1;
  EXPECT_EQ(global.ComputeIndex("7654321", unitIndex), "7.65");
  EXPECT_EQ(unitIndex, 2);
  // The index still holds 2 from the call above, so the 0 shows that empty text resets it.
  EXPECT_EQ(global.ComputeIndex("", unitIndex), "");
  EXPECT_EQ(unitIndex, 0);
  // A sign stays in front of the digits instead of taking a digit's place.
  EXPECT_EQ(global.NumberExtension(int64_t{-4321}), "-4,321");
  // The lowest value has no positive counterpart in 64 bits, so its size cannot be had by plain
  // negation.
  EXPECT_EQ(global.NumberExtension(std::numeric_limits<int64_t>::min()), "-9.22Q");
}

// A factor counts in whole thousandths: 0.3333 becomes 333, and 7 * 333 / 1000 = 2.331 is cut to
// 2. Division works the other way round, 1000 * 1000 / 1150 = 869. A factor of 0.0009 becomes 0
// thousandths, so the product is 0.
TEST(GlobalFunctionMoney, ThreeDecimalFactorsInSinglePrecision) {
  struct Case {
    const char* label;
    BigInteger (*op)(const BigInteger&, float);
    int64_t amount;
    float factor;
    int64_t expected;
  };
  // 1.15f, 2.3f and 1.005f sit just below their decimals; the float32 product
  // with 1000 rounds back up to them, where a double product would lose one.
  const Case cases[] = {
      {"1000 x 1.5", GlobalFunction::Multiplication, 1000, 1.5f, 1500},
      {"7 x 0.3333", GlobalFunction::Multiplication, 7, 0.3333f, 2},
      {"1000 x 1.15", GlobalFunction::Multiplication, 1000, 1.15f, 1150},
      {"1000 x 2.3", GlobalFunction::Multiplication, 1000, 2.3f, 2300},
      {"1000 x 1.005", GlobalFunction::Multiplication, 1000, 1.005f, 1005},
      {"1000 x 0.0009", GlobalFunction::Multiplication, 1000, 0.0009f, 0},
      {"-1000 x 1.5", GlobalFunction::Multiplication, -1999, 1.5f, -2998},  // cut toward zero
      {"1000 / 2.5", GlobalFunction::DivisionMethod, 1000, 2.5f, 400},
      {"1000 / 1.15", GlobalFunction::DivisionMethod, 1000, 1.15f, 869},
      {"1000 / 0.001", GlobalFunction::DivisionMethod, 1000, 0.001f, 1000000},
      {"5 + 1.15", GlobalFunction::AddOperation, 5, 1.15f, 6},
      {"5 + 0.9999", GlobalFunction::AddOperation, 5, 0.9999f, 5},
      {"5 + 2.3", GlobalFunction::AddOperation, 5, 2.3f, 7},
  };
  for (const auto& c : cases) {
    LogCapture capture;
    EXPECT_EQ(c.op(BigInteger(c.amount), c.factor), BigInteger(c.expected)) << c.label;
    EXPECT_TRUE(capture.ExpectNoErrors()) << c.label << capture.Describe();
  }
  // Big amounts keep every digit.
  EXPECT_EQ(GlobalFunction::Multiplication(Big(Digits("1", 40, '0')), 1.15f), Big(Digits("115", 40, '0')));
}

TEST(GlobalFunctionMoney, OutOfRangeFactorsSaturateAndZeroDivisorsAnswerZero) {
  {
    LogCapture capture;
    // 3e6 x 1000 leaves the 32-bit range: the factor stops at 2147483647 thousandths.
    EXPECT_EQ(GlobalFunction::Multiplication(BigInteger(10), 3e6f), BigInteger(21474836));
    // The lower limit is -2147483648 thousandths, which gives -2147483 once cut toward zero.
    EXPECT_EQ(GlobalFunction::AddOperation(BigInteger(0), -3e6f), BigInteger(-2147483));
    // A factor that is not a number counts as zero and logs an error like the two limits above,
    // hence three errors.
    EXPECT_EQ(GlobalFunction::Multiplication(BigInteger(10), std::nanf("")), BigInteger(0));
    EXPECT_EQ(capture.Count(LogType::Error), 3u);
  }
  // 0.0009 of either sign is less than one thousandth and is cut to 0, so it is treated like a
  // true zero divisor.
  for (float dividend : {0.0f, 0.0009f, -0.0009f, std::nanf("")}) {
    LogCapture capture;
    EXPECT_EQ(GlobalFunction::DivisionMethod(BigInteger(1000), dividend), BigInteger(0)) << dividend;
    EXPECT_GE(capture.Count(LogType::Error), 1u) << dividend;
  }
}

TEST(GlobalFunctionMoney, FloatQuotientOfBigAmounts) {
  struct Case {
    std::string amount;
    float dividend;
    float expected;
  };
  // The divisor loses its fraction here, unlike in DivisionMethod: 1000 / 2.5 is worked out as
  // 1000 / 2 = 500.
  const Case cases[] = {
      {"1000", 2.5f, 500.0f},                                            // the dividend counts by its whole part
      {"100000", 4.0f, 25000.0f},       {"10000000", 5.0f, 2000000.0f},  // scaled amount, divisor kept whole
      {"123456789", 3.0f, 41152263.0f}, {Digits("1", 31, '0'), 2.0f, 5e29f},
  };
  for (const auto& c : cases) {
    LogCapture capture;
    const float quotient = GlobalFunction::DivisionMethod_getFloat(Big(c.amount), c.dividend);
    // The amount keeps its first five or six digits, so the quotient is good to 1e-4.
    EXPECT_NEAR(quotient, c.expected, std::fabs(c.expected) * 1e-4f) << c.amount;
    EXPECT_TRUE(capture.ExpectNoErrors()) << capture.Describe();
  }
  {
    LogCapture capture;
    // 108 digits are far beyond the range of a float, so the answer is 0 with an error and not
    // infinity.
    EXPECT_EQ(GlobalFunction::DivisionMethod_getFloat(Big(Digits("1", 108, '0')), 2.0f), 0.0f);
    EXPECT_TRUE(capture.Contains(LogType::Error, "计算有误"));
  }
  {
    LogCapture capture;
    // The whole part of 0.5 is 0, so this counts as a division by zero.
    EXPECT_EQ(GlobalFunction::DivisionMethod_getFloat(BigInteger(1000), 0.5f), 0.0f);
    EXPECT_EQ(capture.Count(LogType::Error), 1u);
  }
}

TEST(GlobalFunctionTimeText, ClockTextOfEveryDocumentedDuration) {
  struct Case {
    int seconds;
    const char* text;
  };
  // Hours appear only from 3660 seconds on, so 3600 to 3659 show as minute 60: 3659 is 60 * 60 +
  // 59. Hours do not roll over into days, and 90061 = 25 * 3600 + 61 gives 25:01:01.
  const Case cases[] = {
      {0, "00:00"},    {61, "01:01"},      {3599, "59:59"},     {3600, "60:00"},
      {3659, "60:59"}, {3660, "01:01:00"}, {90061, "25:01:01"}, {360000, "100:00:00"},
  };
  GlobalFunction global;
  for (const auto& c : cases) {
    EXPECT_EQ(global.TimeToString(c.seconds), c.text) << c.seconds;
    EXPECT_EQ(global.TimeToString(static_cast<float>(c.seconds)), c.text) << c.seconds;
  }
  // Fractions are cut before the format is chosen, so 3659.99 stays below the 3660 limit and keeps
  // the short form.
  EXPECT_EQ(global.TimeToString(3600.9f), "60:00");
  EXPECT_EQ(global.TimeToString(59.99f), "00:59");
  EXPECT_EQ(global.TimeToString(3659.99f), "60:59");
}
