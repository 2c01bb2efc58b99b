/*
 * Turns touches into camera movement and zoom at each update. One touch goes to Drag, which
 * compares two points on the ground; two or more go to Pinch, which scales the orthographic size
 * and stores it through SetZoom. Earlier finger positions are rebuilt from each touch's delta, so
 * no gesture state is kept between updates.
 */
#include "engine/render/TouchCamera.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/base/Log.hpp"
#include "engine/core/Engine.hpp"
#include "engine/input/Input.hpp"
#include "engine/math/Geometry.hpp"
#include "engine/render/Camera.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"

namespace engine {

namespace {

std::optional<Vec3> GroundPoint(const Camera& cam, Vec2 screen) {
  const Ray ray = cam.ScreenPointToRay(Vec3{screen.x, screen.y, 0.0f});
  const Plane ground(Vec3::up, Vec3::zero);
  std::optional<float> hit = ground.Raycast(ray);
  if (!hit) return std::nullopt;
  return ray.GetPoint(*hit);
}

}  // namespace

float TouchCamera::zoom() const {
  const Camera* cam = GetComponent<Camera>();
  return cam ? cam->orthographicSize : 0.0f;
}

bool TouchCamera::SetZoom(float size) {
  Camera* cam = GetComponent<Camera>();
  if (!cam) {
    Log::Error("TouchCamera.SetZoom: no camera on '" + object()->Path() + "'");
    return false;
  }
  // NaN compares false with everything, so the test against zero alone would let it through.
  if (!std::isfinite(size) || size <= 0.0f) {
    Log::Error("TouchCamera.SetZoom: size " + std::to_string(size) + " on '" + object()->Path() +
               "' is not a positive number");
    return false;
  }
  cam->orthographicSize = size;
  return true;
}

void TouchCamera::Update() {
  Engine* running = Engine::Current();
  if (!canMove || !running) return;
  const Input& input = running->input();
  if (input.touchCount() == 1) {
    const Touch t = input.GetTouch(0);
    // A touch at (110, 50) with a delta of (10, 0) drags from (100, 50) to (110, 50).
    if (t.phase == TouchPhase::Moved) Drag(t.position - t.deltaPosition, t.position);
  } else if (input.touchCount() >= 2) {
    const Touch a = input.GetTouch(0);
    const Touch b = input.GetTouch(1);
    if (a.phase == TouchPhase::Moved || b.phase == TouchPhase::Moved)
      Pinch(a.position, b.position, a.position - a.deltaPosition, b.position - b.deltaPosition);
  }
}

void TouchCamera::Drag(Vec2 from, Vec2 to) {
  const Camera* cam = GetComponent<Camera>();
  if (!cam) return;
  std::optional<Vec3> a = GroundPoint(*cam, from);
  std::optional<Vec3> b = GroundPoint(*cam, to);
  if (!a || !b) return;
  Transform* t = transform();
  // The camera moves against the finger: a ground point going from x = 2 to x = 5 shifts it by -3.
  // Both points lie on y = 0, so its height stays.
  t->SetPosition(t->position() + (*a - *b));
}

void TouchCamera::Pinch(Vec2 a, Vec2 b, Vec2 prevA, Vec2 prevB) {
  const float now = (a - b).magnitude();
  const float before = (prevA - prevB).magnitude();
  // Guards the division, and stops before SetZoom would log an error at each pinch when there is
  // no camera.
  if (now <= 0.0f || before <= 0.0f || zoom() <= 0.0f) return;
  // Fingers apart zoom in (a smaller size), together zoom out.
  const float size = std::clamp(zoom() * before / now, std::min(zoomMin, zoomMax), std::max(zoomMin, zoomMax));
  // Zoom 20 with fingers going from 100 to 200 pixels apart gives 10. The limits are sorted first
  // because std::clamp needs low <= high.
  SetZoom(size);
}

ENGINE_COMPONENT_DEFINE(TouchCamera, Component, "engine")

}  // namespace engine
