#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Quat.hpp"

#include "MathPrinters.hpp"

using engine::Quat;
using engine::Vec3;
namespace Mathf = engine::Mathf;

namespace {

// Rotations about the basis axes written out from the rotation matrices, so
// the expected values do not go through Quat at all.
Vec3 RotX(Vec3 v, float deg) {
  float c = std::cos(deg * Mathf::Deg2Rad), s = std::sin(deg * Mathf::Deg2Rad);
  return {v.x, c * v.y - s * v.z, s * v.y + c * v.z};
}
Vec3 RotY(Vec3 v, float deg) {
  float c = std::cos(deg * Mathf::Deg2Rad), s = std::sin(deg * Mathf::Deg2Rad);
  return {c * v.x + s * v.z, v.y, -s * v.x + c * v.z};
}
Vec3 RotZ(Vec3 v, float deg) {
  float c = std::cos(deg * Mathf::Deg2Rad), s = std::sin(deg * Mathf::Deg2Rad);
  return {c * v.x - s * v.y, s * v.x + c * v.y, v.z};
}

void ExpectNearVec(const Vec3& got, const Vec3& want, float tol, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, tol) << what;
  EXPECT_NEAR(got.y, want.y, tol) << what;
  EXPECT_NEAR(got.z, want.z, tol) << what;
}

// Same rotation, whichever sign the quaternion carries.
void ExpectSameRotation(const Quat& got, const Quat& want, float toleranceDeg, const std::string& what) {
  EXPECT_LT(Quat::Angle(got, want), toleranceDeg)
      << what << ": got " << testing::PrintToString(got) << " want " << testing::PrintToString(want);
}

const Vec3 kEulerCases[] = {
    {0.0f, 0.0f, 0.0f},     {90.0f, 0.0f, 0.0f},     {0.0f, 90.0f, 0.0f},      {0.0f, 0.0f, 90.0f},
    {30.0f, 45.0f, 60.0f},  {-30.0f, 200.0f, 10.0f}, {45.0f, -135.0f, 270.0f}, {89.0f, 10.0f, 20.0f},
    {-89.0f, 350.0f, 5.0f}, {90.0f, 30.0f, 0.0f},    {270.0f, 30.0f, 0.0f},    {90.0f, 30.0f, 40.0f},
    {12.5f, 720.0f, -0.5f}, {179.0f, 0.0f, 0.0f},    {0.0f, 0.0f, 359.9f},
};

std::string Name(const Vec3& e) { return testing::PrintToString(e); }

}  // namespace

// Euler angles apply Z first, then X, then Y: rotating a vector by Euler(e)
// must match rotating it about Z, then X, then Y by hand.
TEST(Quat, EulerAppliesZThenXThenY) {
  for (const Vec3& e : kEulerCases) {
    Quat q = Quat::Euler(e);
    for (const Vec3& v : {Vec3::right, Vec3::up, Vec3::forward, Vec3(1.0f, -2.0f, 0.5f)}) {
      ExpectNearVec(q * v, RotY(RotX(RotZ(v, e.z), e.x), e.y), 1e-5f, Name(e));
    }
    ExpectSameRotation(
        q, Quat::AngleAxis(e.y, Vec3::up) * Quat::AngleAxis(e.x, Vec3::right) * Quat::AngleAxis(e.z, Vec3::forward),
        1e-3f, Name(e));
  }
}

TEST(Quat, EulerAnglesReadBackInRangeAndRebuildTheRotation) {
  for (const Vec3& e : kEulerCases) {
    Quat q = Quat::Euler(e);
    Vec3 back = q.eulerAngles();
    for (float a : {back.x, back.y, back.z}) {
      EXPECT_GE(a, 0.0f) << Name(e);
      EXPECT_LT(a, 360.0f) << Name(e);
    }
    ExpectSameRotation(Quat::Euler(back), q, 0.02f, Name(e) + " -> " + Name(back));
  }
}

TEST(Quat, EulerAnglesAwayFromGimbalLockGiveTheSameAngles) {
  struct Case {
    Vec3 in, out;
  };
  const Case cases[] = {
      {{30.0f, 45.0f, 60.0f}, {30.0f, 45.0f, 60.0f}},
      {{-30.0f, 200.0f, 10.0f}, {330.0f, 200.0f, 10.0f}},
      {{45.0f, -135.0f, 270.0f}, {45.0f, 225.0f, 270.0f}},
      {{12.5f, 720.0f, -0.5f}, {12.5f, 0.0f, 359.5f}},
      {{0.0f, 90.0f, 0.0f}, {0.0f, 90.0f, 0.0f}},
      // Pitch past 90 reads back as the equivalent in [-90, 90] with y and z turned half a circle.
      {{179.0f, 0.0f, 0.0f}, {1.0f, 180.0f, 180.0f}},
  };
  for (const Case& c : cases) {
    Vec3 back = Quat::Euler(c.in).eulerAngles();
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(Mathf::DeltaAngle(back[i], c.out[i]), 0.0f, 2e-3f) << Name(c.in) << " axis " << i;
    }
  }
}

TEST(Quat, AngleAxisAndVectorRotation) {
  ExpectNearVec(Quat::AngleAxis(90.0f, Vec3::up) * Vec3::forward, Vec3::right, 1e-6f, "yaw 90 turns +Z to +X");
  ExpectNearVec(Quat::AngleAxis(90.0f, Vec3::right) * Vec3::up, Vec3::forward, 1e-6f, "pitch 90 turns +Y to +Z");
  ExpectNearVec(Quat::AngleAxis(90.0f, Vec3::forward) * Vec3::right, Vec3::up, 1e-6f, "roll 90 turns +X to +Y");
  ExpectNearVec(Quat::AngleAxis(90.0f, Vec3(0.0f, 5.0f, 0.0f)) * Vec3::forward, Vec3::right, 1e-6f, "axis normalised");
  EXPECT_EQ(Quat::AngleAxis(45.0f, Vec3::zero), Quat::identity);
  // (a * b) applies b first.
  Quat ab = Quat::AngleAxis(90.0f, Vec3::up) * Quat::AngleAxis(90.0f, Vec3::right);
  ExpectNearVec(ab * Vec3::up, Vec3::right, 1e-6f, "product order");
}

TEST(Quat, LookRotationFacesForwardWithUpInThePlane) {
  struct Case {
    Vec3 forward, up;
  };
  const Case cases[] = {
      {{0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f}},  {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}},
      {{0.0f, 0.0f, -3.0f}, {0.0f, 1.0f, 0.0f}}, {{1.0f, -1.0f, 2.0f}, {0.0f, 1.0f, 0.0f}},
      {{0.3f, 0.2f, -0.9f}, {1.0f, 1.0f, 0.0f}}, {{0.0f, -1.0f, 0.1f}, {0.0f, 1.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    Quat q = Quat::LookRotation(c.forward, c.up);
    std::string what = Name(c.forward) + " up " + Name(c.up);
    EXPECT_NEAR(std::sqrt(Quat::Dot(q, q)), 1.0f, 1e-6f) << what;
    ExpectNearVec(q * Vec3::forward, c.forward.normalized(), 1e-5f, what);
    Vec3 newUp = q * Vec3::up;
    EXPECT_NEAR(Vec3::Dot(newUp, c.forward), 0.0f, 1e-5f) << what;
    EXPECT_GT(Vec3::Dot(newUp, c.up), 0.0f) << what;
    // Right-handed basis: right x up = forward.
    ExpectNearVec(Vec3::Cross(q * Vec3::right, newUp), q * Vec3::forward, 1e-5f, what);
  }
  EXPECT_EQ(Quat::LookRotation(Vec3::zero), Quat::identity);
  ExpectSameRotation(Quat::LookRotation(Vec3::right), Quat::AngleAxis(90.0f, Vec3::up), 1e-3f, "yaw");
}

// Up parallel to forward leaves the roll open; the rotation must still face
// forward instead of collapsing to NaN.
TEST(Quat, LookRotationWithUpAlongForwardStillFacesForward) {
  for (const Vec3& f : {Vec3::up, Vec3::down, Vec3(0.0f, 2.0f, 0.0f)}) {
    Quat q = Quat::LookRotation(f, Vec3::up);
    ExpectNearVec(q * Vec3::forward, f.normalized(), 1e-5f, Name(f));
  }
  ExpectNearVec(Quat::LookRotation(Vec3::back, Vec3::zero) * Vec3::forward, Vec3::back, 1e-5f, "zero up");
}

TEST(Quat, SlerpAndLerpHitTheEndsAndClampT) {
  const Quat a = Quat::Euler(10.0f, 20.0f, 30.0f);
  const Quat b = Quat::Euler(-40.0f, 170.0f, 5.0f);
  // Same rotation as b with the opposite sign: the short arc runs through -b.
  const Quat negB(-b.x, -b.y, -b.z, -b.w);
  for (const Quat& end : {b, negB}) {
    EXPECT_EQ(Quat::Slerp(a, end, 0.0f), a);
    EXPECT_EQ(Quat::Slerp(a, end, 1.0f), end);
    EXPECT_EQ(Quat::Slerp(a, end, -2.0f), a);
    EXPECT_EQ(Quat::Slerp(a, end, 5.0f), end);
    EXPECT_EQ(Quat::Lerp(a, end, 0.0f), a);
    EXPECT_EQ(Quat::Lerp(a, end, 1.0f), end);
    EXPECT_EQ(Quat::Lerp(a, end, 9.0f), end);
  }
  // Halfway is equally far from both ends, along the shorter arc.
  float total = Quat::Angle(a, b);
  Quat mid = Quat::Slerp(a, negB, 0.5f);
  EXPECT_NEAR(Quat::Angle(a, mid), total * 0.5f, 1e-2f);
  EXPECT_NEAR(Quat::Angle(mid, b), total * 0.5f, 1e-2f);
  Quat quarter = Quat::Slerp(a, b, 0.25f);
  EXPECT_NEAR(Quat::Angle(a, quarter), total * 0.25f, 1e-2f);
  EXPECT_LT(total, 180.0f);
}

TEST(Quat, InverseEqualityAndAngle) {
  Quat q = Quat::Euler(33.0f, -71.0f, 150.0f);
  EXPECT_EQ(q * Quat::Inverse(q), Quat::identity);
  ExpectNearVec(Quat::Inverse(q) * (q * Vec3(1.0f, 2.0f, 3.0f)), Vec3(1.0f, 2.0f, 3.0f), 1e-5f, "undo");
  // Equality is dot > 1 - 1e-6, so a 0.1 degree turn is equal and a 0.2 degree one is not.
  EXPECT_TRUE(Quat::AngleAxis(0.1f, Vec3::up) == Quat::identity);
  EXPECT_FALSE(Quat::AngleAxis(0.2f, Vec3::up) == Quat::identity);
  EXPECT_NEAR(Quat::Angle(Quat::identity, Quat::AngleAxis(70.0f, Vec3::right)), 70.0f, 1e-3f);
  EXPECT_NEAR(Quat::Angle(Quat::identity, Quat::AngleAxis(0.05f, Vec3::right)), 0.05f, 1e-2f);
  Quat big(0.0f, 2.0f, 0.0f, 2.0f);
  big.Normalize();
  EXPECT_NEAR(big.y, std::sqrt(0.5f), 1e-6f);
  EXPECT_EQ(Quat::Normalize(Quat(0.0f, 0.0f, 0.0f, 0.0f)), Quat::identity);
}
