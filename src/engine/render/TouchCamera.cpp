#include "engine/render/TouchCamera.hpp"

#include <cmath>
#include <string>

#include "engine/base/Log.hpp"
#include "engine/render/Camera.hpp"
#include "engine/scene/Object.hpp"

namespace engine {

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
  if (!std::isfinite(size) || size <= 0.0f) {
    Log::Error("TouchCamera.SetZoom: size " + std::to_string(size) + " on '" + object()->Path() +
               "' is not a positive number");
    return false;
  }
  cam->orthographicSize = size;
  return true;
}

}  // namespace engine
