#pragma once

#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"

namespace engine {

// The player's drag-and-pinch controller for the camera on the same object.
// For now it holds its settings; the zoom it reads and sets is that camera's
// orthographic size.
class TouchCamera : public Component {
 public:
  float autoScrollDamp = 300.0f;  // how fast a released drag glides to a stop
  bool canMove = true;            // the player may drag
  float zoomMin = 5.0f;           // pinch limits, orthographic size
  float zoomMax = 40.0f;

  // The camera's orthographic size; 0 without a camera on the object.
  float zoom() const;
  // Sets the camera's orthographic size as given (the pinch limits are the
  // pinch's own). Refused with an error log without a camera, or for a size
  // that is not a positive finite number, which would break the projection.
  bool SetZoom(float size);

  FIELDS(TouchCamera, field("autoScrollDamp", &TouchCamera::autoScrollDamp), field("canMove", &TouchCamera::canMove),
         field("zoomMin", &TouchCamera::zoomMin), field("zoomMax", &TouchCamera::zoomMax))
};

ENGINE_COMPONENT(TouchCamera, Component, "engine")

}  // namespace engine
