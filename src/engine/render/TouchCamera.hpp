#pragma once

#include "engine/math/Vector.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"

namespace engine {

// The player's drag-and-pinch controller for the camera on the same object;
// the zoom it reads and sets is that camera's orthographic size.
// One finger drags the camera over the ground plane (y = 0) so that the
// ground point under the finger stays under it; two fingers pinch the zoom
// within zoomMin..zoomMax (the first two touches). Neither acts while
// canMove is false. A released drag stops at once: the headless game has no
// inertia to show (autoScrollDamp is kept for the scenes that set it).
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

 protected:
  void Update() override;

 private:
  // Moves the camera so the ground point under `from` comes under `to`.
  void Drag(Vec2 from, Vec2 to);
  void Pinch(Vec2 a, Vec2 b, Vec2 prevA, Vec2 prevB);
};

ENGINE_COMPONENT_DECL(TouchCamera)

}  // namespace engine
