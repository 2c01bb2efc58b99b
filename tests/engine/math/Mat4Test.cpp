/*
 * Checks how a 4 x 4 matrix is built from position, rotation and scale, then multiplied, inverted,
 * taken apart again and used for projection. Several tests run over one shared table of poses,
 * which includes a mirrored one. Computed results are mostly compared within a small tolerance,
 * but the last test allows none: it holds the product and the TRS build to the exact bits of a
 * reference worked out here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/base/Random.hpp"
#include "engine/math/Mat4.hpp"

#include "MathPrinters.hpp"

using engine::Mat4;
using engine::Quat;
using engine::Vec3;
using engine::Vec4;

namespace {

void ExpectNear(const Mat4& got, const Mat4& want, float tol) {
  // Elements are stored column by column, so i % 4 is the row and i / 4 the column: element 12 is
  // row 0 of column 3.
  for (int i = 0; i < 16; ++i) {
    EXPECT_NEAR(got.m[i], want.m[i], tol)
        << "element " << i % 4 << "," << i / 4 << " of " << testing::PrintToString(got);
  }
}

void ExpectNear(const Vec3& got, const Vec3& want, float tol) {
  EXPECT_NEAR(got.x, want.x, tol) << testing::PrintToString(got);
  EXPECT_NEAR(got.y, want.y, tol) << testing::PrintToString(got);
  EXPECT_NEAR(got.z, want.z, tol) << testing::PrintToString(got);
}

struct TrsCase {
  Vec3 position;
  Vec3 euler;
  Vec3 scale;
};
const TrsCase kTrsCases[] = {
    {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}},
    {{3.0f, -2.0f, 7.5f}, {30.0f, 45.0f, 60.0f}, {1.0f, 2.0f, 3.0f}},
    {{-100.0f, 4.0f, 0.25f}, {-80.0f, 190.0f, 10.0f}, {0.5f, 0.5f, 4.0f}},
    {{1.0f, 1.0f, 1.0f}, {0.0f, 90.0f, 0.0f}, {-1.0f, 1.0f, 2.0f}},
};

}  // namespace

TEST(Mat4, TrsPlacesPointsAsScaleThenRotateThenTranslate) {
  for (const TrsCase& c : kTrsCases) {
    Quat q = Quat::Euler(c.euler);
    Mat4 m = Mat4::TRS(c.position, q, c.scale);
    Vec3 p(0.3f, -1.2f, 2.0f);
    ExpectNear(m.MultiplyPoint3x4(p), c.position + q * Vec3::Scale(c.scale, p), 1e-4f);
    ExpectNear(m.MultiplyPoint(p), m.MultiplyPoint3x4(p), 1e-4f);
    // MultiplyVector treats p as a direction, so the expected value leaves out the position.
    ExpectNear(m.MultiplyVector(p), q * Vec3::Scale(c.scale, p), 1e-4f);
    EXPECT_EQ(m.GetPosition(), c.position);
    ExpectNear(m, Mat4::Translate(c.position) * Mat4::Rotate(q) * Mat4::Scale(c.scale), 1e-5f);
  }
}

TEST(Mat4, TrsTimesInverseIsIdentity) {
  for (const TrsCase& c : kTrsCases) {
    Mat4 m = Mat4::TRS(c.position, Quat::Euler(c.euler), c.scale);
    Mat4 inv = m.Inverse();
    // Translation terms carry float noise in proportion to their size.
    float tol = 1e-5f * (1.0f + c.position.magnitude());
    // A matrix and its inverse must cancel in both orders. For the case at x = -100 the tolerance
    // grows to about 0.001.
    ExpectNear(m * inv, Mat4::identity, tol);
    ExpectNear(inv * m, Mat4::identity, tol);
    ExpectNear(inv.MultiplyPoint3x4(m.MultiplyPoint3x4(Vec3(5.0f, 6.0f, 7.0f))), Vec3(5.0f, 6.0f, 7.0f), 1e-3f);
  }
}

// Every cofactor term matters for a dense matrix, which TRS alone never
// produces (its bottom row is 0 0 0 1).
TEST(Mat4, InverseOfDenseAndProjectiveMatrices) {
  Mat4 dense;
  const float values[16] = {2.0f,  -1.0f, 0.5f, 3.0f, 1.0f,  4.0f,  -2.0f, 0.25f,
                            -3.0f, 0.5f,  1.5f, 2.0f, 0.75f, -0.5f, 1.0f,  5.0f};
  for (int i = 0; i < 16; ++i) dense.m[i] = values[i];
  ExpectNear(dense * dense.Inverse(), Mat4::identity, 1e-5f);
  ExpectNear(dense.Transpose().Inverse(), dense.Inverse().Transpose(), 1e-5f);

  Mat4 proj = Mat4::Perspective(60.0f, 1.5f, 0.3f, 1000.0f);
  ExpectNear(proj * proj.Inverse(), Mat4::identity, 1e-4f);
}

TEST(Mat4, SingularInverseIsZeroMatrix) {
  // A matrix that cannot be inverted gives exact zeros rather than infinities or NaN, so a caller
  // can test for it.
  EXPECT_EQ(Mat4::Scale(Vec3(1.0f, 0.0f, 1.0f)).Inverse(), Mat4::zero);
  EXPECT_EQ(Mat4::zero.Inverse(), Mat4::zero);
  EXPECT_EQ(Mat4::Scale(Vec3(2.0f, 3.0f, 4.0f)).determinant(), 24.0f);
}

TEST(Mat4, ColumnMajorLayoutAndAccessors) {
  Mat4 t = Mat4::Translate(Vec3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(t.m[12], 1.0f);
  EXPECT_EQ(t(1, 3), 2.0f);
  EXPECT_EQ(t.GetColumn(3), Vec4(1.0f, 2.0f, 3.0f, 1.0f));
  EXPECT_EQ(t.GetRow(2), Vec4(0.0f, 0.0f, 1.0f, 3.0f));
  EXPECT_EQ(t.Transpose().GetRow(3), Vec4(1.0f, 2.0f, 3.0f, 1.0f));
  Mat4 s = Mat4::identity;
  s.SetRow(0, Vec4(9.0f, 8.0f, 7.0f, 6.0f));
  s.SetColumn(1, Vec4(5.0f, 5.0f, 5.0f, 5.0f));
  // SetColumn ran after SetRow, so element (0, 1) changed from 8 to 5.
  EXPECT_EQ(s.GetRow(0), Vec4(9.0f, 5.0f, 7.0f, 6.0f));
  EXPECT_EQ(t * Vec4(1.0f, 1.0f, 1.0f, 0.0f), Vec4(1.0f, 1.0f, 1.0f, 0.0f));  // directions ignore translation
  EXPECT_THROW(t.GetColumn(4), std::out_of_range);
  EXPECT_THROW(s.SetRow(-1, Vec4()), std::out_of_range);
}

TEST(Mat4, RotationAndLossyScaleComeBackFromTrs) {
  for (const TrsCase& c : kTrsCases) {
    Quat q = Quat::Euler(c.euler);
    Mat4 m = Mat4::TRS(c.position, q, c.scale);
    // With the rotation given, the scale comes back with its signs. The form without an argument
    // has only the matrix to go by, and a mirrored basis fits more than one pairing of rotation
    // and signed scale, so the case with x scale -1 is left out of the direct comparison below.
    ExpectNear(m.LossyScale(q), c.scale, 1e-5f);
    Vec3 lossy = m.lossyScale();
    if (c.scale.x > 0.0f) {
      ExpectNear(lossy, c.scale, 1e-5f);
      EXPECT_LT(Quat::Angle(m.rotation(), q), 1e-2f);
    }
    // The pair always rebuilds the basis, mirrored or not.
    ExpectNear(m, Mat4::TRS(c.position, m.rotation(), lossy), 1e-5f);
  }
}

TEST(Mat4, LookAtPointsPlusZAtTheTarget) {
  Mat4 m = Mat4::LookAt(Vec3(0.0f, 10.0f, -10.0f), Vec3::zero);
  // From (0, 10, -10) to the origin is (0, -10, 10), which points the same way as (0, -1, 1).
  ExpectNear(m.MultiplyVector(Vec3::forward), Vec3(0.0f, -1.0f, 1.0f).normalized(), 1e-6f);
  // Aiming alone leaves the roll open; this rules out a result that is upside down.
  EXPECT_GT(m.MultiplyVector(Vec3::up).y, 0.0f);
  EXPECT_EQ(m.GetPosition(), Vec3(0.0f, 10.0f, -10.0f));
}

TEST(Mat4, ProjectionsMapTheFrustumToClipCube) {
  // Camera space looks down -Z: the near plane maps to z = -1 and far to +1.
  Mat4 p = Mat4::Perspective(90.0f, 2.0f, 1.0f, 100.0f);
  ExpectNear(p.MultiplyPoint(Vec3(0.0f, 0.0f, -1.0f)), Vec3(0.0f, 0.0f, -1.0f), 1e-6f);
  ExpectNear(p.MultiplyPoint(Vec3(0.0f, 0.0f, -100.0f)), Vec3(0.0f, 0.0f, 1.0f), 1e-5f);
  // At 90 degrees and near distance 1 the half-height is tan(45) = 1, and the aspect of 2 makes
  // the half-width 2.
  ExpectNear(p.MultiplyPoint(Vec3(2.0f, 1.0f, -1.0f)), Vec3(1.0f, 1.0f, -1.0f), 1e-6f);  // frustum corner
  Mat4 o = Mat4::Ortho(-4.0f, 4.0f, -2.0f, 2.0f, 0.5f, 10.0f);
  ExpectNear(o.MultiplyPoint(Vec3(-4.0f, 2.0f, -0.5f)), Vec3(-1.0f, 1.0f, -1.0f), 1e-6f);
  ExpectNear(o.MultiplyPoint(Vec3(4.0f, -2.0f, -10.0f)), Vec3(1.0f, -1.0f, 1.0f), 1e-6f);
}

namespace {

// The product as an element-by-element loop adds it, from 0 in k order.
Mat4 ScalarProduct(const Mat4& a, const Mat4& b) {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      // Starting at +0 matters for the bits: four products of -0 add up to +0 this way, but to -0
      // if the sum began with the first product.
      float s = 0.0f;
      for (int k = 0; k < 4; ++k) s += a(row, k) * b(k, c);
      r(row, c) = s;
    }
  return r;
}

// Compares memory because == would take 0 and -0 as equal and a NaN as different from itself.
bool SameBits(const Mat4& a, const Mat4& b) { return std::memcmp(a.m, b.m, sizeof a.m) == 0; }

// World matrices decide positions and so routes: the product and the TRS
// build keep the bits of the plain element loop, signed zeros, infinities,
// overflows and subnormals included, whether returned or written in place.
// (A NaN read in keeps no particular payload: either operand's may win.)
TEST(Mat4, ProductAndTrsKeepTheBitsOfThePlainLoop) {
  const float specials[] = {0.0f, -0.0f, 1.0f, -1.0f, 1e-40f, -3.5e38f, INFINITY, -INFINITY, 3e38f, 0.1f, 7.0f};
  // The fixed seed gives the same matrices on each run, so a failing round can be repeated.
  engine::Pcg32 rng(7);
  for (int round = 0; round < 500; ++round) {
    Mat4 a;
    Mat4 b;
    for (int i = 0; i < 16; ++i) {
      // The index relies on the integer Range leaving out its upper bound, and the 11 must follow
      // the length of specials when an entry is added or removed.
      a.m[i] = rng.Range(0, 3) == 0 ? specials[rng.Range(0, 11)] : rng.Range(-10.0f, 10.0f);
      b.m[i] = rng.Range(0, 3) == 0 ? specials[rng.Range(0, 11)] : rng.Range(-10.0f, 10.0f);
    }
    const Mat4 want = ScalarProduct(a, b);
    ASSERT_TRUE(SameBits(a * b, want)) << "round " << round;
    Mat4 into;
    Mat4::MultiplyInto(into, a, b);
    ASSERT_TRUE(SameBits(into, want)) << "round " << round;
  }
  for (const TrsCase& c : kTrsCases) {
    const Quat q = Quat::Euler(c.euler);
    // Columns 0 to 2 are the scaled axes turned by the rotation, with w = 0; column 3 is the
    // position with w = 1.
    Mat4 want;
    want.SetColumn(0, Vec4(q * Vec3(c.scale.x, 0.0f, 0.0f), 0.0f));
    want.SetColumn(1, Vec4(q * Vec3(0.0f, c.scale.y, 0.0f), 0.0f));
    want.SetColumn(2, Vec4(q * Vec3(0.0f, 0.0f, c.scale.z), 0.0f));
    want.SetColumn(3, Vec4(c.position, 1.0f));
    Mat4 into = Mat4::identity;
    Mat4::TRSInto(into, c.position, q, c.scale);
    EXPECT_TRUE(SameBits(Mat4::TRS(c.position, q, c.scale), want)) << testing::PrintToString(c.euler);
    EXPECT_TRUE(SameBits(into, want)) << testing::PrintToString(c.euler);
  }
}

}  // namespace
