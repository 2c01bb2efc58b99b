#pragma once

#include <string_view>

#include "engine/math/Geometry.hpp"
#include "engine/math/Vector.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"
#include "framework/UI/UIBase.hpp"

namespace Tovik {

// Turns a short, still touch that did not start on the UI into a ray from the
// main camera and opens the window of the first scene object it hits.
class RaycastMgr : public engine::Component {
 public:
  static constexpr float kMaxRayDistance = 100.0f;

  engine::Ray ray;
  engine::RaycastHit raycastHit;
  bool mouseMoved = false;  // the current press is void
  float mouseMoveDistance = 0.02f;
  engine::Vec2 enterVec2;
  float enterTime = 0;
  float fingerMoveDistance = 20.0f;
  float clickTime = 1.5f;

  // Touch 0 of this frame.
  void ShootRay_Touch();
  // The same for the mouse (no time limit); the frame handler does not use it.
  void ShootRay_Mouse();
  void ShootPointRay(engine::Vec2 inputMousePostion);
  // Acts on the object of the last hit, by its tag and name.
  void HandleCompareTag();

  FIELDS(RaycastMgr, field("mouseMoveDistance", &RaycastMgr::mouseMoveDistance),
         field("fingerMoveDistance", &RaycastMgr::fingerMoveDistance), field("clickTime", &RaycastMgr::clickTime))

 protected:
  void Update() override;
  // Every panel a tap opens goes through here (UIMgr.ShowUI).
  virtual void ShowPanel(std::string_view panel, const UIData& data);

 private:
  // The press start on the double clock: the 1.5 s limit is tested as the
  // engine tests its due times, with 1e-6 s of tolerance.
  double enterTimeExact_ = 0;
  static constexpr float kMouseAxisPerPixel = 0.1f;
  engine::Vec2 lastMouse_;
};
ENGINE_COMPONENT_DECL(RaycastMgr)

}  // namespace Tovik
