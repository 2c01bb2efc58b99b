/*
 * Checks big-integer multiplication and division by fractional factors, which work on the factor
 * cut to four decimals, and the clamped whole-second distance between two points in time.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/base/BigInteger.hpp"
#include "engine/base/DateTime.hpp"
#include "framework/Extension/BigIntExtension.hpp"
#include "framework/Extension/DateTimeExtension.hpp"

using engine::BigInteger;
using Tovik::BigIntExtension;

// The factor counts in ten-thousandths and the result is truncated: 0.99999 becomes 9999, and 7 x
// 9999 / 10000 = 6.9993 gives 6. For 0.57 the double yields 5699, so 569.9 gives 569.
TEST(BigIntExtension, FourDecimalFactorsInTheFactorsOwnPrecision) {
  struct Case {
    const char* label;
    BigInteger result;
    int64_t expected;
  };
  const Case cases[] = {
      {"1000 x 1.23456f", BigIntExtension::Multiply(BigInteger(1000), 1.23456f), 1234},
      {"1000 x 1.23456", BigIntExtension::Multiply(BigInteger(1000), 1.23456), 1234},
      // 0.57f x 10000 rounds to 5700 in float; the double product stays below it.
      {"1000 x 0.57f", BigIntExtension::Multiply(BigInteger(1000), 0.57f), 570},
      {"1000 x 0.57", BigIntExtension::Multiply(BigInteger(1000), 0.57), 569},
      {"7 x 0.99999", BigIntExtension::Multiply(BigInteger(7), 0.99999), 6},
      {"1000 / 0.5f", BigIntExtension::Divid(BigInteger(1000), 0.5f), 2000},
      {"1000 / 3.0", BigIntExtension::Divid(BigInteger(1000), 3.0), 333},
      {"1 / 0.0001", BigIntExtension::Divid(BigInteger(1), 0.0001), 10000},
  };
  for (const auto& c : cases) EXPECT_EQ(c.result, BigInteger(c.expected)) << c.label;

  // Thirty digits exceed both int64_t and the precision of a double, so a detour through either
  // would lose the low digits.
  const BigInteger huge = *BigInteger::Parse("123456789012345678901234567890");
  EXPECT_EQ(BigIntExtension::Multiply(huge, 2.0), *BigInteger::Parse("246913578024691357802469135780"));
  EXPECT_EQ(BigIntExtension::Divid(huge, 2.0f), *BigInteger::Parse("61728394506172839450617283945"));
}

// 0.00009 x 10000 is 0.9, which cuts to a divisor of 0; 0.0001 above is the smallest that still
// divides.
TEST(BigIntExtension, DivisorThatCutsToZeroEndsTheCall) {
  EXPECT_THROW(BigIntExtension::Divid(BigInteger(1000), 0.00009f), std::domain_error);
  EXPECT_THROW(BigIntExtension::Divid(BigInteger(1000), 0.0), std::domain_error);
}

// Fractions are cut before the limit applies: 30.9 gives 30, while 90.7 exceeds 60 and gives 60.
TEST(DateTimeExtension, WholeSecondsEitherOrderClamped) {
  const engine::DateTime a = engine::DateTime::FromCalendar(2026, 1, 2, 3, 4, 5);
  EXPECT_EQ(Tovik::DateTimeExtension::TimeDuration(a, a.AddSeconds(90.7), 60), 60);
  EXPECT_EQ(Tovik::DateTimeExtension::TimeDuration(a.AddSeconds(30.9), a, 60), 30);
  EXPECT_EQ(Tovik::DateTimeExtension::TimeDuration(a, a.AddSeconds(30.9), 60), 30);
}
