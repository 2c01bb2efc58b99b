/*
 * Pins the scalar math helpers to known results at the inputs where implementations tend to
 * differ: signed zero, ties, range ends and wraparound. Larger groups run from a table whose loop
 * prints the failing input. Comparisons are exact except in the wrap test, which allows for
 * rounding. The last test checks the floating-point rules of the build and calls no Mathf
 * function.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "engine/math/Mathf.hpp"

namespace Mathf = engine::Mathf;

TEST(Mathf, SignTreatsZeroAsPositive) {
  EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
  // Negative zero compares equal to zero, so it counts as positive here; reading the sign bit
  // would give -1.
  EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(3.5f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-1e-30f), -1.0f);
}

TEST(Mathf, ApproximatelyUsesRelativeToleranceWithTinyFloor) {
  struct Case {
    float a, b;
    bool expected;
  };
  // For 0 against 1e-30 the relative tolerance is only 1e-36, far below the gap, so the pair
  // differs; near zero only the fixed floor lets unequal values match.
  const Case cases[] = {
      {1.0f, 1.0f, true},
      {1.0f, 1.0f + 5e-7f, true},  // within 1e-6 of the larger
      {1.0f, 1.0f + 2e-6f, false},
      {1e6f, 1e6f + 0.5f, true},  // relative: 0.5 < 1e6 * 1e-6
      {1e6f, 1e6f + 2.0f, false},
      {0.0f, 0.0f, true},
      {0.0f, 4.0f * FLT_MIN, true},  // below the 8 * FLT_MIN floor
      {0.0f, 16.0f * FLT_MIN, false},
      {0.0f, 1e-30f, false},
      {-1.0f, 1.0f, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.expected) << c.a << " vs " << c.b;
    // A tolerance scaled by just one argument could pass in one order and fail in the other.
    EXPECT_EQ(Mathf::Approximately(c.b, c.a), c.expected) << "symmetric: " << c.b << " vs " << c.a;
  }
}

TEST(Mathf, RoundHalfEvenSendsTiesToEvenNeighbour) {
  struct Case {
    float in, out;
  };
  // 8388609 is 2^23 + 1, where floats are one apart: adding 0.5 before flooring would round up to
  // 8388610.
  const Case cases[] = {
      {0.5f, 0.0f},    {1.5f, 2.0f},    {2.5f, 2.0f},   {-0.5f, -0.0f}, {-1.5f, -2.0f},          {-2.5f, -2.0f},
      {2.4999f, 2.0f}, {2.5001f, 3.0f}, {-2.6f, -3.0f}, {7.0f, 7.0f},   {8388609.0f, 8388609.0f}};
  for (const Case& c : cases) EXPECT_EQ(Mathf::RoundHalfEven(c.in), c.out) << c.in;
  EXPECT_TRUE(std::isinf(Mathf::RoundHalfEven(Mathf::Infinity)));
  // NaN is unequal to itself, so EXPECT_EQ cannot check it.
  EXPECT_TRUE(std::isnan(Mathf::RoundHalfEven(NAN)));
}

TEST(Mathf, ClampLerpAndInverseLerp) {
  EXPECT_EQ(Mathf::Clamp(5.0f, 0.0f, 3.0f), 3.0f);
  EXPECT_EQ(Mathf::Clamp(-5, 0, 3), 0);
  EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
  EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, 2.0f), 4.0f);
  // Unclamped gives 2 + (4 - 2) * 2 = 6, where Lerp above stops at t = 1 and returns 4.
  EXPECT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, 2.0f), 6.0f);
  EXPECT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
  EXPECT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 9.0f), 1.0f);
  EXPECT_EQ(Mathf::InverseLerp(2.0f, 2.0f, 2.0f), 0.0f);  // empty range, no division by zero
}

TEST(Mathf, MoveTowardsLandsExactlyOnTarget) {
  EXPECT_EQ(Mathf::MoveTowards(0.1f, 0.7f, 0.6f), 0.7f);  // lands on 0.7, not on 0.1 + 0.6
  EXPECT_EQ(Mathf::MoveTowards(0.0f, 1.0f, 5.0f), 1.0f);
  // The step is a positive size; its direction comes from the target, so 1 moves down to 0.5.
  EXPECT_EQ(Mathf::MoveTowards(1.0f, -1.0f, 0.5f), 0.5f);
  EXPECT_EQ(Mathf::MoveTowards(3.0f, 3.0f, 0.0f), 3.0f);
}

TEST(Mathf, RepeatPingPongAndDeltaAngleWrap) {
  struct Case {
    const char* what;
    float got, expected;
  };
  // Repeat stays in [0, length), so -1 wraps to 2 and 3 wraps to 0. PingPong(3, 2) is one past the
  // peak and comes back to 1. DeltaAngle takes the short way round, and a half turn from 0 reads
  // as +180.
  const Case cases[] = {
      {"Repeat(7, 3)", Mathf::Repeat(7.0f, 3.0f), 1.0f},
      {"Repeat(-1, 3)", Mathf::Repeat(-1.0f, 3.0f), 2.0f},
      {"Repeat(3, 3)", Mathf::Repeat(3.0f, 3.0f), 0.0f},
      {"PingPong(1, 2)", Mathf::PingPong(1.0f, 2.0f), 1.0f},
      {"PingPong(3, 2)", Mathf::PingPong(3.0f, 2.0f), 1.0f},
      {"PingPong(4, 2)", Mathf::PingPong(4.0f, 2.0f), 0.0f},
      {"DeltaAngle(10, 350)", Mathf::DeltaAngle(10.0f, 350.0f), -20.0f},
      {"DeltaAngle(350, 10)", Mathf::DeltaAngle(350.0f, 10.0f), 20.0f},
      {"DeltaAngle(0, 180)", Mathf::DeltaAngle(0.0f, 180.0f), 180.0f},
      {"DeltaAngle(0, 720 + 90)", Mathf::DeltaAngle(0.0f, 810.0f), 90.0f},
      {"SmoothStep(0, 10, 0.5)", Mathf::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f},
      {"SmoothStep(0, 10, 2)", Mathf::SmoothStep(0.0f, 10.0f, 2.0f), 10.0f},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.got, c.expected, 1e-5f) << c.what;
}

namespace {
// Kept out of line so the compiler cannot fold the expression.
[[gnu::noinline]] float ScaledPercent(float v) { return std::trunc((1.0f + v * 0.01f) * 1000.0f); }
}  // namespace

// A fused multiply-add would round v * 0.01f + 1 once instead of twice and move
// these results by one.
TEST(FloatRules, MultiplyAddIsNotContracted) {
  struct Case {
    float v, expected;
  };
  // 33 percent would be 1330 in exact arithmetic, but the two roundings land just below it and
  // trunc gives 1329.
  const Case cases[] = {{19.0f, 1190.0f}, {33.0f, 1329.0f}, {44.0f, 1440.0f}, {58.0f, 1579.0f}, {94.0f, 1940.0f}};
  // Passing the input through a volatile keeps its value unknown at compile time, so the sum is
  // really done at run time.
  volatile float sink = 0.0f;
  for (const Case& c : cases) {
    sink = c.v;
    EXPECT_EQ(ScaledPercent(sink), c.expected) << c.v;
  }
}
