#include "engine/math/CameraMath.hpp"

#include <cmath>

namespace engine {
namespace {

// Position and rotation of the camera without its scale.
struct RigidPose {
  Vec3 position;
  Quat rotation;
};

RigidPose PoseOf(const Mat4& cameraWorld) { return {cameraWorld.GetPosition(), cameraWorld.rotation()}; }

// Half the view's width and height at unit depth (perspective) or in world
// units (orthographic).
Vec2 HalfExtent(const CameraParams& camera, Vec2 screenSize) {
  float aspect = screenSize.x / screenSize.y;
  float halfHeight =
      camera.orthographic ? camera.orthographicSize : std::tan(camera.fieldOfView * Mathf::Deg2Rad * 0.5f);
  return {halfHeight * aspect, halfHeight};
}

}  // namespace

Mat4 WorldToCameraMatrix(const Mat4& cameraWorld) {
  RigidPose pose = PoseOf(cameraWorld);
  Mat4 flipZ = Mat4::Scale(Vec3(1.0f, 1.0f, -1.0f));
  return flipZ * Mat4::Rotate(Quat::Inverse(pose.rotation)) * Mat4::Translate(-pose.position);
}

Mat4 ProjectionMatrix(const CameraParams& camera, Vec2 screenSize) {
  if (camera.orthographic) {
    Vec2 half = HalfExtent(camera, screenSize);
    return Mat4::Ortho(-half.x, half.x, -half.y, half.y, camera.nearClip, camera.farClip);
  }
  return Mat4::Perspective(camera.fieldOfView, screenSize.x / screenSize.y, camera.nearClip, camera.farClip);
}

Vec3 WorldToViewportPoint(const CameraParams& camera, const Mat4& cameraWorld, Vec2 screenSize, const Vec3& world) {
  Vec3 view = WorldToCameraMatrix(cameraWorld).MultiplyPoint3x4(world);
  Vec4 clip = ProjectionMatrix(camera, screenSize) * Vec4(view, 1.0f);
  // Clip w is the depth for a perspective camera and 1 for an orthographic one.
  float w = clip.w;
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -view.z};
}

Vec3 ViewportToWorldPoint(const CameraParams& camera, const Mat4& cameraWorld, Vec2 screenSize, const Vec3& viewport) {
  Vec2 half = HalfExtent(camera, screenSize);
  float depth = viewport.z;
  // Perspective extents grow with depth; orthographic ones do not.
  float spread = camera.orthographic ? 1.0f : depth;
  Vec3 local((viewport.x * 2.0f - 1.0f) * half.x * spread, (viewport.y * 2.0f - 1.0f) * half.y * spread, depth);
  RigidPose pose = PoseOf(cameraWorld);
  return pose.position + pose.rotation * local;
}

Vec3 WorldToScreenPoint(const CameraParams& camera, const Mat4& cameraWorld, Vec2 screenSize, const Vec3& world) {
  Vec3 v = WorldToViewportPoint(camera, cameraWorld, screenSize, world);
  return {v.x * screenSize.x, v.y * screenSize.y, v.z};
}

Vec3 ScreenToWorldPoint(const CameraParams& camera, const Mat4& cameraWorld, Vec2 screenSize, const Vec3& screen) {
  return ViewportToWorldPoint(camera, cameraWorld, screenSize,
                              Vec3(screen.x / screenSize.x, screen.y / screenSize.y, screen.z));
}

Ray ViewportPointToRay(const CameraParams& camera, const Mat4& cameraWorld, Vec2 screenSize, const Vec3& viewport) {
  Vec3 onNear(viewport.x, viewport.y, camera.nearClip);
  Vec3 origin = ViewportToWorldPoint(camera, cameraWorld, screenSize, onNear);
  RigidPose pose = PoseOf(cameraWorld);
  if (camera.orthographic) return Ray(origin, pose.rotation * Vec3::forward);
  // Through the eye: the near-plane point at depth 1 gives the direction
  // without the near distance's rounding.
  Vec2 half = HalfExtent(camera, screenSize);
  Vec3 local((viewport.x * 2.0f - 1.0f) * half.x, (viewport.y * 2.0f - 1.0f) * half.y, 1.0f);
  return Ray(origin, pose.rotation * local);
}

Ray ScreenPointToRay(const CameraParams& camera, const Mat4& cameraWorld, Vec2 screenSize, const Vec3& screen) {
  return ViewportPointToRay(camera, cameraWorld, screenSize,
                            Vec3(screen.x / screenSize.x, screen.y / screenSize.y, 0.0f));
}

}  // namespace engine
