/*
 * Checks the vector types' arithmetic, conversions, interpolation and length handling. Vector
 * operator== accepts small differences, and the first test fixes how small; later EXPECT_EQ calls
 * on whole vectors inherit that tolerance. Where a result must be exact, the tests compare single
 * components or the squared length instead.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Vector.hpp"

#include "MathPrinters.hpp"

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

TEST(Vector, EqualityIsSquaredDistanceBelowOneETen) {
  EXPECT_TRUE(Vec3(1.0f, 2.0f, 3.0f) == Vec3(1.0f, 2.0f, 3.0f + 9e-6f));  // 8.1e-11 apart, squared
  // 2e-5 squared is 4e-10, above the 1e-10 limit, so this pair is unequal.
  EXPECT_FALSE(Vec3(1.0f, 2.0f, 3.0f) == Vec3(1.0f, 2.0f, 3.0f + 2e-5f));
  EXPECT_TRUE(Vec3(0.0f, 0.0f, 0.0f) != Vec3(0.0f, 1e-4f, 0.0f));
  EXPECT_TRUE(Vec2(5.0f, 5.0f) == Vec2(5.0f, 5.000005f));
  // The w component counts towards the distance like the others.
  EXPECT_FALSE(Vec4(0.0f, 0.0f, 0.0f, 0.0f) == Vec4(0.0f, 0.0f, 0.0f, 1e-4f));
}

TEST(Vector, NormalizedIsZeroAtOrBelowOneEFive) {
  // Comparing the squared length with 0 demands an exact zero vector, which the tolerant
  // operator== would not prove. A length of 1e-5 is treated as having no direction.
  EXPECT_EQ(Vec3(1e-5f, 0.0f, 0.0f).normalized().sqrMagnitude(), 0.0f);
  EXPECT_EQ(Vec3(3e-5f, 0.0f, 0.0f).normalized().x, 1.0f);
  EXPECT_EQ(Vec2(0.0f, 0.0f).normalized().sqrMagnitude(), 0.0f);
  EXPECT_NEAR(Vec3(3.0f, 0.0f, 4.0f).normalized().z, 0.8f, 1e-7f);
  Vec4 v(0.0f, 0.0f, 2.0f, 0.0f);
  // Normalize changes the vector in place, while normalized() above returns the result.
  v.Normalize();
  EXPECT_EQ(v.z, 1.0f);
}

TEST(Vector, ArithmeticDotCrossAndConstants) {
  Vec3 a(1.0f, 2.0f, 3.0f), b(4.0f, 5.0f, 6.0f);
  EXPECT_EQ(a + b, Vec3(5.0f, 7.0f, 9.0f));
  EXPECT_EQ(b - a, Vec3(3.0f, 3.0f, 3.0f));
  EXPECT_EQ(2.0f * a, Vec3(2.0f, 4.0f, 6.0f));
  EXPECT_EQ(b / 2.0f, Vec3(2.0f, 2.5f, 3.0f));
  EXPECT_EQ(Vec3::Dot(a, b), 32.0f);
  // By components: 2*6 - 3*5 = -3, 3*4 - 1*6 = 6, 1*5 - 2*4 = -3.
  EXPECT_EQ(Vec3::Cross(a, b), Vec3(-3.0f, 6.0f, -3.0f));
  // Basis handedness the rest of the layer relies on: right x up = forward.
  EXPECT_EQ(Vec3::Cross(Vec3::right, Vec3::up), Vec3::forward);
  EXPECT_EQ(Vec3::Cross(Vec3::up, Vec3::forward), Vec3::right);
  EXPECT_EQ(Vec3::Scale(a, b), Vec3(4.0f, 10.0f, 18.0f));
  // Min and Max work per component, so the result can mix both inputs and equal neither.
  EXPECT_EQ(Vec3::Min(Vec3(1.0f, 9.0f, -1.0f), Vec3(2.0f, 3.0f, -4.0f)), Vec3(1.0f, 3.0f, -4.0f));
  EXPECT_EQ(Vec3::Max(Vec3(1.0f, 9.0f, -1.0f), Vec3(2.0f, 3.0f, -4.0f)), Vec3(2.0f, 9.0f, -1.0f));
  EXPECT_EQ(Vec3::Distance(Vec3::zero, Vec3(0.0f, 3.0f, 4.0f)), 5.0f);
  EXPECT_EQ(Vec3::left + Vec3::right + Vec3::down + Vec3::up + Vec3::back + Vec3::forward, Vec3::zero);
  EXPECT_EQ(Vec2::one, Vec2(1.0f, 1.0f));
  EXPECT_EQ(a[2], 3.0f);
  // Indexing is bounds-checked: 0 to 2 are valid and 3 throws.
  EXPECT_THROW(a[3], std::out_of_range);
}

TEST(Vector, ConversionsKeepOrPadComponents) {
  Vec4 v4(1.0f, 2.0f, 3.0f, 4.0f);
  EXPECT_EQ(Vec3(v4), Vec3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(Vec2(v4), Vec2(1.0f, 2.0f));
  EXPECT_EQ(Vec2(Vec3(7.0f, 8.0f, 9.0f)), Vec2(7.0f, 8.0f));
  // Widening from Vec2 fills z with 0; the Vec4 below gets its w from the caller.
  EXPECT_EQ(Vec3(Vec2(7.0f, 8.0f)), Vec3(7.0f, 8.0f, 0.0f));
  EXPECT_EQ(Vec4(Vec3(7.0f, 8.0f, 9.0f), 1.0f), Vec4(7.0f, 8.0f, 9.0f, 1.0f));
}

TEST(Vector, LerpClampsAndLerpUnclampedExtrapolates) {
  Vec3 a(0.0f, 0.0f, 0.0f), b(10.0f, -10.0f, 2.0f);
  EXPECT_EQ(Vec3::Lerp(a, b, 0.25f), Vec3(2.5f, -2.5f, 0.5f));
  EXPECT_EQ(Vec3::Lerp(a, b, 3.0f), b);
  EXPECT_EQ(Vec3::Lerp(a, b, -1.0f), a);
  // With t = 2 the result lies as far beyond b as b is from a.
  EXPECT_EQ(Vec3::LerpUnclamped(a, b, 2.0f), Vec3(20.0f, -20.0f, 4.0f));
  EXPECT_EQ(Vec2::Lerp(Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), 7.0f), Vec2(1.0f, 1.0f));
}

// Stepping by the exact remaining distance must not leave the mover a hair
// short of (or past) the target, or "arrived" checks never fire.
TEST(Vector, MoveTowardsLandsExactlyWhenStepCoversDistance) {
  const Vec3 starts[] = {{0.1f, 0.2f, 0.3f}, {-13.37f, 4.2f, 99.9f}, {1e3f, -1e3f, 0.001f}};
  const Vec3 target(0.7f, -3.3f, 12.9f);
  for (const Vec3& s : starts) {
    float dist = Vec3::Distance(s, target);
    // nextafter gives the smallest float above dist, so the steps cover an exact hit, a clear
    // overshoot and the narrowest possible one.
    for (float step : {dist, dist * 1.5f, std::nextafter(dist, 1e30f)}) {
      Vec3 r = Vec3::MoveTowards(s, target, step);
      // Components are compared one by one because operator== would accept a mover that stopped
      // slightly off target.
      EXPECT_EQ(r.x, target.x);
      EXPECT_EQ(r.y, target.y);
      EXPECT_EQ(r.z, target.z);
    }
    Vec3 half = Vec3::MoveTowards(s, target, dist * 0.5f);
    EXPECT_NEAR(Vec3::Distance(half, target), dist * 0.5f, dist * 1e-5f);
  }
  // The offset is (0.3, 0.4), a 3-4-5 triangle of length 0.5, so the step just covers it.
  Vec2 r2 = Vec2::MoveTowards(Vec2(0.1f, 0.1f), Vec2(0.4f, 0.5f), 0.5f);
  EXPECT_EQ(r2.x, 0.4f);
  EXPECT_EQ(r2.y, 0.5f);
  // With no distance and no step there is no direction to divide out, and the result must still be
  // the point itself.
  EXPECT_EQ(Vec3::MoveTowards(Vec3::one, Vec3::one, 0.0f), Vec3::one);
}

TEST(Vector, AngleAndClampMagnitude) {
  EXPECT_NEAR(Vec3::Angle(Vec3::right, Vec3::up), 90.0f, 1e-5f);
  EXPECT_NEAR(Vec3::Angle(Vec3::right, Vec3(-2.0f, 0.0f, 0.0f)), 180.0f, 1e-5f);
  EXPECT_NEAR(Vec3::Angle(Vec3(1.0f, 1.0f, 0.0f), Vec3::right), 45.0f, 1e-4f);
  // A zero vector has no direction; the angle is defined as 0 and must not become NaN.
  EXPECT_EQ(Vec3::Angle(Vec3::zero, Vec3::up), 0.0f);
  EXPECT_NEAR(Vec2::Angle(Vec2::up, Vec2::left), 90.0f, 1e-5f);
  // The length is 50, so the vector is scaled by 5 / 50. The shorter one below is left alone, not
  // stretched to the limit.
  EXPECT_EQ(Vec3::ClampMagnitude(Vec3(0.0f, 30.0f, 40.0f), 5.0f), Vec3(0.0f, 3.0f, 4.0f));
  EXPECT_EQ(Vec3::ClampMagnitude(Vec3(0.0f, 3.0f, 0.0f), 5.0f), Vec3(0.0f, 3.0f, 0.0f));
  EXPECT_EQ(Vec2::ClampMagnitude(Vec2(6.0f, 8.0f), 1.0f), Vec2(0.6f, 0.8f));
}
