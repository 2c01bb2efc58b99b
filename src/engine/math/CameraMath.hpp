#pragma once

#include "engine/math/Geometry.hpp"
#include "engine/math/Mat4.hpp"
#include "engine/math/Vector.hpp"

// Camera geometry as free functions, so a camera component only has to hold
// its parameters. The camera looks along its local +Z with +Y up; its world
// matrix may carry scale, which is ignored (the view is rigid). The aspect
// ratio comes from the screen size in pixels.
//
// Screen points are pixels from the bottom-left; viewport points run 0..1
// over the screen. In both, z is the distance along the camera's forward
// axis (depth, not straight-line distance).
namespace engine {

struct CameraParams {
  bool orthographic = false;
  float fieldOfView = 60.0f;      // vertical, degrees
  float orthographicSize = 5.0f;  // half the view height, world units
  float nearClip = 0.3f;
  float farClip = 1000.0f;
};

// World to camera space in the usual clip convention: the camera at the
// origin looking down -Z.
Mat4 WorldToCameraMatrix(const Mat4& cameraWorld);
Mat4 ProjectionMatrix(const CameraParams& camera, Vec2 screenSize);

Vec3 WorldToViewportPoint(const CameraParams& camera, const Mat4& cameraWorld, Vec2 screenSize, const Vec3& world);
Vec3 ViewportToWorldPoint(const CameraParams& camera, const Mat4& cameraWorld, Vec2 screenSize, const Vec3& viewport);
Vec3 WorldToScreenPoint(const CameraParams& camera, const Mat4& cameraWorld, Vec2 screenSize, const Vec3& world);
Vec3 ScreenToWorldPoint(const CameraParams& camera, const Mat4& cameraWorld, Vec2 screenSize, const Vec3& screen);

// Rays start on the near plane; their z input is ignored.
Ray ViewportPointToRay(const CameraParams& camera, const Mat4& cameraWorld, Vec2 screenSize, const Vec3& viewport);
Ray ScreenPointToRay(const CameraParams& camera, const Mat4& cameraWorld, Vec2 screenSize, const Vec3& screen);

}  // namespace engine
