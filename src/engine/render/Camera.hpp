#pragma once

#include <cstdint>
#include <string_view>

#include "engine/math/CameraMath.hpp"
#include "engine/math/Color.hpp"
#include "engine/math/Geometry.hpp"
#include "engine/math/Mat4.hpp"
#include "engine/math/Vector.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"

namespace engine {

// What a camera fills its view with before drawing; stored for the front end.
enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };
ENGINE_ENUM(CameraClearFlags, {"Skybox", CameraClearFlags::Skybox}, {"SolidColor", CameraClearFlags::SolidColor},
            {"Depth", CameraClearFlags::Depth}, {"Nothing", CameraClearFlags::Nothing})

// A view of the world from its object, looking along local +Z with +Y up. The
// aspect ratio is the screen's. Screen points are pixels from the
// bottom-left, viewport points run 0..1; in both, z is the depth along the
// camera's forward axis.
class Camera : public Component {
 public:
  bool orthographic = false;
  float fieldOfView = 60.0f;      // vertical, degrees
  float orthographicSize = 5.0f;  // half the view height, world units
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  float depth = 0.0f;  // draw order: lower first
  int32_t cullingMask = -1;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};

  // The first enabled camera tagged "MainCamera" in find order, or null.
  static Camera* main();
  // The first camera, enabled or not, on an active object of that name, in
  // find order; null when none.
  static Camera* ByName(std::string_view name);

  float aspect() const;
  CameraParams params() const;
  Mat4 cameraToWorldMatrix() const;
  Mat4 worldToCameraMatrix() const;
  Mat4 projectionMatrix() const;

  Ray ScreenPointToRay(const Vec3& screen) const;
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  Ray ViewportPointToRay(const Vec3& viewport) const;
  Vec3 WorldToViewportPoint(const Vec3& world) const;
  Vec3 ViewportToWorldPoint(const Vec3& viewport) const;

  FIELDS(Camera, field("orthographic", &Camera::orthographic), field("fieldOfView", &Camera::fieldOfView),
         field("orthographicSize", &Camera::orthographicSize), field("nearClipPlane", &Camera::nearClipPlane),
         field("farClipPlane", &Camera::farClipPlane), field("depth", &Camera::depth),
         field("cullingMask", &Camera::cullingMask), field("clearFlags", &Camera::clearFlags),
         field("backgroundColor", &Camera::backgroundColor))
};

ENGINE_COMPONENT_DECL(Camera)

}  // namespace engine
