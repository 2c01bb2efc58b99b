/*
 * Finds cameras and converts points between world, screen and viewport space. The lookups walk the
 * cached list of cameras on active objects and test tag, name or enabled state afresh at each
 * call. The conversions keep no state: each passes the lens fields, the transform's current matrix
 * and the current screen size to the camera math, so a moved camera or a resized screen shows in
 * the next call.
 */
#include "engine/render/Camera.hpp"

#include "engine/base/MainThread.hpp"
#include "engine/input/Screen.hpp"
#include "engine/scene/Find.hpp"
#include "engine/scene/Transform.hpp"

namespace engine {
namespace {

// Cast to float so that aspect() does not truncate: 1920 by 1080 gives about 1.78, not 1.
Vec2 ScreenSize() { return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }

// The first camera in find order that passes keep, or null.
template <class Keep>
Camera* FirstCamera(const Keep& keep) {
  // The cached list is a shared static refilled without a lock, so lookups belong on the main
  // thread.
  ENGINE_ASSERT_MAIN();
  // The camera registry: every camera on an active object, in find order.
  for (Camera* cam : FindAllCached<Camera>())
    if (keep(*cam->object(), *cam)) return cam;
  return nullptr;
}

}  // namespace

Camera* Camera::main() {
  return FirstCamera([](const Object& o, const Camera& c) { return c.enabled() && o.tag == "MainCamera"; });
}

Camera* Camera::ByName(std::string_view name) {
  return FirstCamera([name](const Object& o, const Camera&) { return o.name == name; });
}

float Camera::aspect() const {
  Vec2 size = ScreenSize();
  return size.x / size.y;
}

// Carries only what shapes the projection; depth, cullingMask, clearFlags and backgroundColor have
// no part in a conversion.
CameraParams Camera::params() const {
  CameraParams p;
  p.orthographic = orthographic;
  p.fieldOfView = fieldOfView;
  p.orthographicSize = orthographicSize;
  p.nearClip = nearClipPlane;
  p.farClip = farClipPlane;
  return p;
}

Mat4 Camera::cameraToWorldMatrix() const { return transform()->localToWorldMatrix(); }
Mat4 Camera::worldToCameraMatrix() const { return WorldToCameraMatrix(cameraToWorldMatrix()); }
Mat4 Camera::projectionMatrix() const { return ProjectionMatrix(params(), ScreenSize()); }

Ray Camera::ScreenPointToRay(const Vec3& screen) const {
  // The engine:: qualifier is needed: a bare name would find this member, which hides the free
  // function.
  return engine::ScreenPointToRay(params(), cameraToWorldMatrix(), ScreenSize(), screen);
}
Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  return engine::WorldToScreenPoint(params(), cameraToWorldMatrix(), ScreenSize(), world);
}
Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
  return engine::ScreenToWorldPoint(params(), cameraToWorldMatrix(), ScreenSize(), screen);
}
Ray Camera::ViewportPointToRay(const Vec3& viewport) const {
  return engine::ViewportPointToRay(params(), cameraToWorldMatrix(), ScreenSize(), viewport);
}
Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
  return engine::WorldToViewportPoint(params(), cameraToWorldMatrix(), ScreenSize(), world);
}
Vec3 Camera::ViewportToWorldPoint(const Vec3& viewport) const {
  return engine::ViewportToWorldPoint(params(), cameraToWorldMatrix(), ScreenSize(), viewport);
}

ENGINE_COMPONENT_DEFINE(Camera, Component, "engine")

}  // namespace engine
