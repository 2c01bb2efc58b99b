/*
 * Checks rays, planes, axis-aligned bounds and boxes placed by a world matrix. The hit tests are
 * mostly tables in which a case pairs a ray with the expected distance, or with an empty optional
 * for a miss. Whether there is a hit is asserted first, so the distances are read only when both
 * exist. A ray normalises its direction on construction, which lets the distances be compared in
 * world units.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Geometry.hpp"

#include "MathPrinters.hpp"

using engine::Bounds;
using engine::Mat4;
using engine::Plane;
using engine::Quat;
using engine::Ray;
using engine::Vec3;

TEST(Ray, NormalisesDirectionSoDistancesAreWorldUnits) {
  Ray r(Vec3(1.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 10.0f));
  EXPECT_EQ(r.direction, Vec3::forward);
  EXPECT_EQ(r.GetPoint(2.5f), Vec3(1.0f, 0.0f, 2.5f));
}

TEST(Plane, SignedDistanceSideAndRaycast) {
  Plane ground(Vec3::up, Vec3::zero);
  Plane raised(Vec3(0.0f, 2.0f, 0.0f), Vec3(5.0f, 3.0f, -1.0f));  // normal normalised, passes through y = 3
  // The normal passed in has length 2; left that way, this distance would be 2 instead of 4 - 3 =
  // 1.
  EXPECT_EQ(raised.GetDistanceToPoint(Vec3(0.0f, 4.0f, 0.0f)), 1.0f);
  EXPECT_TRUE(raised.GetSide(Vec3(0.0f, 4.0f, 0.0f)));
  EXPECT_FALSE(raised.GetSide(Vec3(0.0f, 2.0f, 0.0f)));

  struct Case {
    const char* what;
    Ray ray;
    std::optional<float> hit;
  };
  // Falling 10 while moving 10 sideways makes the path sqrt(100 + 100) = 14.14 long.
  const float diagonal = std::sqrt(200.0f);
  const Case cases[] = {
      {"straight down from 10", Ray(Vec3(3.0f, 10.0f, 4.0f), Vec3::down), 10.0f},
      {"slanted from 10", Ray(Vec3(0.0f, 10.0f, 0.0f), Vec3(1.0f, -1.0f, 0.0f)), diagonal},
      {"from below going up", Ray(Vec3(0.0f, -2.0f, 0.0f), Vec3::up), 2.0f},
      {"pointing away", Ray(Vec3(0.0f, 10.0f, 0.0f), Vec3::up), std::nullopt},
      {"parallel", Ray(Vec3(0.0f, 1.0f, 0.0f), Vec3::right), std::nullopt},
      {"starting on the plane", Ray(Vec3(7.0f, 0.0f, 7.0f), Vec3::right), 0.0f},
  };
  for (const Case& c : cases) {
    std::optional<float> got = ground.Raycast(c.ray);
    ASSERT_EQ(got.has_value(), c.hit.has_value()) << c.what;
    if (got) {
      EXPECT_NEAR(*got, *c.hit, 1e-4f) << c.what;
    }
  }
}

TEST(Bounds, ContainsEncapsulateAndMinMax) {
  // Takes a centre and a full size: for y, 1 - 4 / 2 = -1 and 1 + 4 / 2 = 3.
  Bounds b(Vec3(1.0f, 1.0f, 1.0f), Vec3(2.0f, 4.0f, 6.0f));
  EXPECT_EQ(b.min(), Vec3(0.0f, -1.0f, -2.0f));
  EXPECT_EQ(b.max(), Vec3(2.0f, 3.0f, 4.0f));
  EXPECT_TRUE(b.Contains(Vec3(2.0f, 3.0f, 4.0f)));  // faces are inside
  EXPECT_FALSE(b.Contains(Vec3(2.01f, 0.0f, 0.0f)));
  b.Encapsulate(Vec3(-5.0f, 0.0f, 10.0f));
  EXPECT_EQ(b.min(), Vec3(-5.0f, -1.0f, -2.0f));
  EXPECT_EQ(b.max(), Vec3(2.0f, 3.0f, 10.0f));
  // This box spans y 9.5 to 10.5 and otherwise lies within b, so only the top moves; the height
  // becomes 10.5 - (-1) = 11.5.
  b.Encapsulate(Bounds(Vec3(0.0f, 10.0f, 0.0f), Vec3(1.0f, 1.0f, 1.0f)));
  EXPECT_EQ(b.max().y, 10.5f);
  EXPECT_EQ(b.size(), Vec3(7.0f, 11.5f, 12.0f));
}

TEST(Bounds, IntersectRayGivesEntryDistanceOrZeroFromInside) {
  Bounds box(Vec3::zero, Vec3(2.0f, 2.0f, 2.0f));
  struct Case {
    const char* what;
    Ray ray;
    std::optional<float> hit;
  };
  // Distances count to the point of entry: from z = -5 to the face at -1 is 4, and from (-2, -2,
  // -2) to the corner (-1, -1, -1) is sqrt(3). The ray in "miss past an edge" climbs two units per
  // unit of x, so it is already at y = 4 when it reaches the box's x range at -1.
  const Case cases[] = {
      {"head on", Ray(Vec3(0.0f, 0.0f, -5.0f), Vec3::forward), 4.0f},
      {"from inside", Ray(Vec3(0.5f, 0.5f, 0.5f), Vec3::back), 0.0f},
      {"behind the origin", Ray(Vec3(0.0f, 0.0f, 5.0f), Vec3::forward), std::nullopt},
      {"parallel outside", Ray(Vec3(0.0f, 3.0f, -5.0f), Vec3::forward), std::nullopt},
      {"parallel along a face", Ray(Vec3(0.0f, 1.0f, -5.0f), Vec3::forward), 4.0f},
      {"diagonal to a corner", Ray(Vec3(-2.0f, -2.0f, -2.0f), Vec3::one), std::sqrt(3.0f)},
      {"miss past an edge", Ray(Vec3(-3.0f, 0.0f, 0.0f), Vec3(1.0f, 2.0f, 0.0f)), std::nullopt},
      {"NaN origin", Ray(Vec3(NAN, 0.0f, 0.0f), Vec3::forward), std::nullopt},
  };
  for (const Case& c : cases) {
    std::optional<float> got = box.IntersectRay(c.ray);
    ASSERT_EQ(got.has_value(), c.hit.has_value()) << c.what;
    if (got) {
      EXPECT_NEAR(*got, *c.hit, 1e-5f) << c.what;
    }
  }
}

// A box collider sits in its object's local space: rotation, non-uniform
// scale and an off-centre box all move where the ray meets it.
TEST(RaycastBox, PlacedByWorldMatrixIncludingNonUniformScale) {
  // Unit box at local (0, 0.5, 0), object at x = 10, turned 90 degrees about
  // Y and scaled (4, 2, 1): in the world it spans x 9.5..10.5, y 0..2, z -2..2.
  Mat4 world = Mat4::TRS(Vec3(10.0f, 0.0f, 0.0f), Quat::AngleAxis(90.0f, Vec3::up), Vec3(4.0f, 2.0f, 1.0f));
  // Local x of -0.5..0.5 is scaled by 4 and turned onto world Z, giving -2..2; local y of 0..1
  // doubles to 0..2.
  Vec3 center(0.0f, 0.5f, 0.0f), size(1.0f, 1.0f, 1.0f);
  struct Case {
    const char* what;
    Ray ray;
    float maxDistance;
    std::optional<float> hit;
  };
  const float inf = engine::Mathf::Infinity;
  // The distances are in world units, not in the box's scaled local ones: the long side is reached
  // after 10 - 2 = 8. maxDistance is inclusive, so 9.5 still hits the face at 9.5 while 9 does
  // not.
  const Case cases[] = {
      {"along +X to the near face", Ray(Vec3(0.0f, 1.0f, 0.0f), Vec3::right), inf, 9.5f},
      {"across the long (scaled 4) side", Ray(Vec3(10.0f, 1.0f, -10.0f), Vec3::forward), inf, 8.0f},
      {"just inside the long side", Ray(Vec3(0.0f, 1.0f, 1.9f), Vec3::right), inf, 9.5f},
      {"just beyond the long side", Ray(Vec3(0.0f, 1.0f, 2.1f), Vec3::right), inf, std::nullopt},
      {"above the scaled height", Ray(Vec3(0.0f, 2.1f, 0.0f), Vec3::right), inf, std::nullopt},
      {"down onto the top", Ray(Vec3(10.0f, 7.0f, 1.0f), Vec3::down), inf, 5.0f},
      {"starting inside", Ray(Vec3(10.0f, 1.0f, 1.5f), Vec3::left), inf, 0.0f},
      {"cut short by maxDistance", Ray(Vec3(0.0f, 1.0f, 0.0f), Vec3::right), 9.0f, std::nullopt},
      {"maxDistance exactly at the face", Ray(Vec3(0.0f, 1.0f, 0.0f), Vec3::right), 9.5f, 9.5f},
      {"pointing away", Ray(Vec3(0.0f, 1.0f, 0.0f), Vec3::left), inf, std::nullopt},
  };
  for (const Case& c : cases) {
    std::optional<float> got = engine::RaycastBox(c.ray, world, center, size, c.maxDistance);
    ASSERT_EQ(got.has_value(), c.hit.has_value()) << c.what;
    if (got) {
      EXPECT_NEAR(*got, *c.hit, 1e-4f) << c.what;
    }
  }
}

TEST(RaycastBox, ZeroScaleOrNegativeSize) {
  // The ray runs in the plane y = 0, exactly where the box squashed to zero height lies, and must
  // still miss it. For the boxes of size 2 the near face is at z = -1, so the distance is 5 - 1 =
  // 4.
  Ray ray(Vec3(0.0f, 0.0f, -5.0f), Vec3::forward);
  // Squashed flat by its object's scale: nothing to hit.
  EXPECT_FALSE(engine::RaycastBox(ray, Mat4::Scale(Vec3(1.0f, 0.0f, 1.0f)), Vec3::zero, Vec3::one));
  // A negative size spans the same box as its absolute value.
  std::optional<float> hit = engine::RaycastBox(ray, Mat4::identity, Vec3::zero, Vec3(-2.0f, 2.0f, -2.0f));
  ASSERT_TRUE(hit);
  EXPECT_NEAR(*hit, 4.0f, 1e-6f);
  // A mirrored object still hits its box.
  hit = engine::RaycastBox(ray, Mat4::Scale(Vec3(-1.0f, 1.0f, 1.0f)), Vec3::zero, Vec3(2.0f, 2.0f, 2.0f));
  ASSERT_TRUE(hit);
  EXPECT_NEAR(*hit, 4.0f, 1e-6f);
}
