/*
 * Checks the conversions between world, screen and viewport points, the rays cast from screen
 * points, and the view and projection matrices, for perspective and orthographic cameras. Most
 * tests share one tilted camera pose, and several run the same checks for both kinds. The frustum
 * edge test looks straight along +Z from the origin instead, so its expected values follow from
 * simple trigonometry.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/math/CameraMath.hpp"

#include "MathPrinters.hpp"

using engine::CameraParams;
using engine::Mat4;
using engine::Quat;
using engine::Ray;
using engine::Vec2;
using engine::Vec3;

namespace {

const Vec2 kScreen(1280.0f, 720.0f);

// A mall-style camera: up and behind the origin, pitched down.
const Vec3 kCamPos(4.0f, 30.0f, -20.0f);
const Quat kCamRot = Quat::Euler(50.0f, 15.0f, 0.0f);

struct CameraCase {
  const char* name;
  CameraParams params;
};
// The values are the orthographic flag, the vertical field of view in degrees, half the
// orthographic view height, and the near and far distances.
const CameraCase kCameras[] = {
    {"perspective", {false, 40.0f, 5.0f, 0.3f, 1000.0f}},
    {"orthographic", {true, 60.0f, 12.0f, 0.3f, 1000.0f}},
};

void ExpectNear(const Vec3& got, const Vec3& want, float tol, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, tol) << what << ": got " << testing::PrintToString(got);
  EXPECT_NEAR(got.y, want.y, tol) << what << ": got " << testing::PrintToString(got);
  EXPECT_NEAR(got.z, want.z, tol) << what << ": got " << testing::PrintToString(got);
}

}  // namespace

TEST(CameraMath, WorldToScreenToWorldRoundTripsForBothKinds) {
  const Vec3 points[] = {{0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 5.0f}, {-7.0f, 2.5f, 12.0f}, {4.0f, 25.0f, -10.0f}};
  // The camera's parent may scale it; the view stays rigid either way.
  const Mat4 worlds[] = {Mat4::TRS(kCamPos, kCamRot, Vec3::one), Mat4::TRS(kCamPos, kCamRot, Vec3(2.0f, 0.5f, 3.0f))};
  for (const CameraCase& cam : kCameras) {
    for (const Mat4& world : worlds) {
      for (const Vec3& p : points) {
        std::string what = std::string(cam.name) + " " + testing::PrintToString(p);
        Vec3 screen = engine::WorldToScreenPoint(cam.params, world, kScreen, p);
        // z is the depth along the camera's forward axis.
        EXPECT_NEAR(screen.z, Vec3::Dot(p - kCamPos, kCamRot * Vec3::forward), 1e-3f) << what;
        // The depth in screen.z is what makes the way back possible, since x and y alone only fix
        // a line through the world.
        ExpectNear(engine::ScreenToWorldPoint(cam.params, world, kScreen, screen), p, 2e-3f, what);
        Vec3 viewport = engine::WorldToViewportPoint(cam.params, world, kScreen, p);
        // Viewport x and y run from 0 to 1 across the screen, so multiplying by its size gives
        // pixels; z is the same depth in both and is not scaled.
        ExpectNear(Vec3(viewport.x * kScreen.x, viewport.y * kScreen.y, viewport.z), screen, 1e-2f, what);
        ExpectNear(engine::ViewportToWorldPoint(cam.params, world, kScreen, viewport), p, 2e-3f, what);
      }
    }
  }
}

// Pins the projection itself, not only that the two directions agree.
TEST(CameraMath, FrustumEdgesLandOnScreenEdges) {
  const Mat4 world = Mat4::identity;  // at the origin looking along +Z
  const float aspect = kScreen.x / kScreen.y;

  CameraParams persp{false, 60.0f, 5.0f, 0.3f, 1000.0f};
  // Half of the 60 degree view at depth 10 is 10 * tan(30) = 5.77 units high, and 5.77 * 16 / 9 =
  // 10.26 units wide.
  float halfH = 10.0f * std::tan(30.0f * engine::Mathf::Deg2Rad);
  ExpectNear(engine::WorldToScreenPoint(persp, world, kScreen, Vec3(0.0f, 0.0f, 10.0f)), Vec3(640.0f, 360.0f, 10.0f),
             1e-3f, "centre");
  ExpectNear(engine::WorldToViewportPoint(persp, world, kScreen, Vec3(halfH * aspect, halfH, 10.0f)),
             Vec3(1.0f, 1.0f, 10.0f), 1e-5f, "top right corner");
  ExpectNear(engine::WorldToViewportPoint(persp, world, kScreen, Vec3(-halfH * aspect, 0.0f, 10.0f)),
             Vec3(0.0f, 0.5f, 10.0f), 1e-5f, "left edge");

  CameraParams ortho{true, 60.0f, 5.0f, 0.3f, 1000.0f};
  // An orthographic view is equally large at every depth, so 5 * 16 / 9 = 8.89 to the right is the
  // edge at both 1 and 50.
  for (float depth : {1.0f, 50.0f}) {
    ExpectNear(engine::WorldToViewportPoint(ortho, world, kScreen, Vec3(5.0f * aspect, -5.0f, depth)),
               Vec3(1.0f, 0.0f, depth), 1e-5f, "orthographic bottom right, any depth");
  }
}

TEST(CameraMath, ScreenPointToRayStartsOnNearPlaneAndPassesThroughThePoint) {
  const Mat4 world = Mat4::TRS(kCamPos, kCamRot, Vec3::one);
  const Vec3 screens[] = {{640.0f, 360.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1280.0f, 200.0f, 99.0f}};
  for (const CameraCase& cam : kCameras) {
    for (const Vec3& s : screens) {
      std::string what = std::string(cam.name) + " " + testing::PrintToString(s);
      Ray ray = engine::ScreenPointToRay(cam.params, world, kScreen, s);
      EXPECT_NEAR(ray.direction.magnitude(), 1.0f, 1e-6f) << what;
      Vec3 originOnScreen = engine::WorldToScreenPoint(cam.params, world, kScreen, ray.origin);
      // The ray starts at the near distance whatever z the screen point had: the third case passes
      // 99 and still expects nearClip.
      ExpectNear(originOnScreen, Vec3(s.x, s.y, cam.params.nearClip), 1e-2f, what);
      Vec3 deep = engine::ScreenToWorldPoint(cam.params, world, kScreen, Vec3(s.x, s.y, 80.0f));
      Vec3 toDeep = deep - ray.origin;
      // The direction has length 1, so walking the measured distance must arrive at the point 80
      // deep under the same pixel.
      ExpectNear(ray.GetPoint(toDeep.magnitude()), deep, 1e-2f, what);
      if (cam.params.orthographic) ExpectNear(ray.direction, kCamRot * Vec3::forward, 1e-6f, what);
    }
  }
}

TEST(CameraMath, CentreRayHitsBoxAheadAndGroundPlane) {
  const Mat4 world = Mat4::TRS(kCamPos, kCamRot, Vec3::one);
  const Vec3 forward = kCamRot * Vec3::forward;
  // A 2 x 2 x 2 box 20 units ahead, turned to face the camera.
  const Mat4 boxWorld = Mat4::TRS(kCamPos + forward * 20.0f, kCamRot, Vec3::one);
  for (const CameraCase& cam : kCameras) {
    Ray ray = engine::ViewportPointToRay(cam.params, world, kScreen, Vec3(0.5f, 0.5f, 0.0f));
    std::optional<float> hit = engine::RaycastBox(ray, boxWorld, Vec3::zero, Vec3(2.0f, 2.0f, 2.0f));
    ASSERT_TRUE(hit) << cam.name;
    // The box centre is 20 from the camera, its near face is 1 closer, and the ray starts on the
    // near plane: 20 - 1 - 0.3 = 18.7. The limit of 10 in the next cast is shorter, so that one
    // misses.
    EXPECT_NEAR(*hit, 20.0f - 1.0f - cam.params.nearClip, 1e-3f) << cam.name;
    EXPECT_FALSE(engine::RaycastBox(ray, boxWorld, Vec3::zero, Vec3(2.0f, 2.0f, 2.0f), 10.0f)) << cam.name;

    // Where the centre of the screen looks at the ground.
    std::optional<float> ground = engine::Plane(Vec3::up, Vec3::zero).Raycast(ray);
    ASSERT_TRUE(ground) << cam.name;
    EXPECT_NEAR(ray.GetPoint(*ground).y, 0.0f, 1e-4f) << cam.name;
    // The camera is 30 up and pitched 50 degrees down, so its forward line meets the ground after
    // 30 / sin(50) = 39.2 units, which is the depth expected here.
    ExpectNear(engine::WorldToScreenPoint(cam.params, world, kScreen, ray.GetPoint(*ground)),
               Vec3(640.0f, 360.0f, 30.0f / std::sin(50.0f * engine::Mathf::Deg2Rad)), 1e-2f, cam.name);
  }
}

TEST(CameraMath, ViewAndProjectionMatricesFollowClipConvention) {
  const Mat4 world = Mat4::TRS(kCamPos, kCamRot, Vec3(3.0f, 3.0f, 3.0f));
  Mat4 view = engine::WorldToCameraMatrix(world);
  // If the camera's scale of 3 leaked into the view, these coordinates would come out a third as
  // large.
  ExpectNear(view.MultiplyPoint3x4(kCamPos + kCamRot * Vec3(1.0f, 2.0f, 5.0f)), Vec3(1.0f, 2.0f, -5.0f), 1e-4f,
             "camera space looks down -Z, scale ignored");
  CameraParams persp{false, 60.0f, 5.0f, 0.5f, 100.0f};
  Mat4 viewProj = engine::ProjectionMatrix(persp, kScreen) * view;
  ExpectNear(viewProj.MultiplyPoint(kCamPos + kCamRot * Vec3(0.0f, 0.0f, 0.5f)), Vec3(0.0f, 0.0f, -1.0f), 1e-4f,
             "near plane to clip -1");
  ExpectNear(viewProj.MultiplyPoint(kCamPos + kCamRot * Vec3(0.0f, 0.0f, 100.0f)), Vec3(0.0f, 0.0f, 1.0f), 1e-3f,
             "far plane to clip +1");
}
