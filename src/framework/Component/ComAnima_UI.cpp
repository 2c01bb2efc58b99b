/*
 * Runs small transform and fade animations on scaled time. In the main component OnEnable prepares
 * the state of the chosen type and sets begin, then Update passes the frame time to the one step
 * method for that type. A step that has finished clears begin, which stops the work until the next
 * enabling. The remaining components each make one simple adjustment, at enabling, at start or
 * every frame.
 */
#include "framework/Component/ComAnima_UI.hpp"

#include <cmath>

#include "engine/core/Time.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/TouchCamera.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"

namespace Qorv {

void ComAnima_UI::OnEnable() {
  begin = true;
  engine::Transform* t = transform();
  switch (type) {
    case AnimaType::消失: {
      // A group is added when the object has none, so that Fade has an alpha to lower.
      engine::CanvasGroup* group = GetComponent<engine::CanvasGroup>();
      if (!group) group = object()->AddComponent<engine::CanvasGroup>();
      canvasGroup = group;
      group->alpha = 1.0f;
      hide.curTime = 0.0f;
      break;
    }
    case AnimaType::移动:
      // The default offset {0, 1, 0} has no negative part, so the object heads for endPos first.
      move.roundTrip = move.end_pos.x >= 0.0f && move.end_pos.y >= 0.0f && move.end_pos.z >= 0.0f;
      move.initPos = followParent ? t->localPosition() : t->position();
      move.endPos = t->localPosition() + move.end_pos;  // from the local position in both modes
      break;
    case AnimaType::放大缩小:
      if (!zoomIn.loop) {
        const float start = zoomIn.max_min.x;
        t->SetLocalScale({start, start, start});
        // The sign comes from comparing start with goal, whatever the sign of speed: from 1.2 to
        // 0.8 at speed 5 the rate is -5, and the goal is reached in about 0.08 s.
        if (start > zoomIn.max_min.y) {
          zoomIn._speed = -std::fabs(zoomIn.speed);
        } else if (start < zoomIn.max_min.y) {
          zoomIn._speed = std::fabs(zoomIn.speed);
        }
      }
      break;
    default:
      break;
  }
}

void ComAnima_UI::Update() {
  if (!begin) return;
  const float dt = engine::Time::deltaTime();
  switch (type) {
    case AnimaType::旋转:
      Rotate(dt);
      break;
    case AnimaType::放大缩小:
      Zoom(dt);
      break;
    case AnimaType::移动:
      Move(dt);
      break;
    case AnimaType::消失:
      Fade(dt);
      break;
    default:
      break;
  }
}

void ComAnima_UI::Rotate(float dt) {
  engine::Transform* t = transform();
  // The two modes turn in opposite senses.
  if (followParent) {
    // The pivot is the object's own position, so it turns in place; speed 5 gives 50 degrees a
    // second.
    t->RotateAround(t->position(), engine::Vec3{0.0f, 0.0f, 1.0f}, -10.0f * rota.speed * dt);
  } else {
    t->Rotate(engine::Vec3{0.0f, 0.0f, 1.0f}, 10.0f * rota.speed * dt, engine::Space::Self);
  }
}

void ComAnima_UI::Zoom(float dt) {
  engine::Transform* t = transform();
  const float step = zoomIn._speed * dt;
  const engine::Vec3 scale = t->localScale() + engine::Vec3{step, step, step};
  t->SetLocalScale(scale);
  if (zoomIn.loop) {
    // Each bound sets a definite sign instead of flipping the current one, so a scale still
    // outside the range on the next frame keeps heading back in. Only x is tested, since the same
    // step is added to all three axes.
    if (scale.x > zoomIn.max_min.x) {
      zoomIn._speed = -std::fabs(zoomIn.speed);
    } else if (scale.x < zoomIn.max_min.y) {
      zoomIn._speed = std::fabs(zoomIn.speed);
    }
  } else if ((zoomIn._speed > 0.0f && scale.x >= zoomIn.max_min.y) ||
             (zoomIn._speed < 0.0f && scale.x <= zoomIn.max_min.y)) {
    begin = false;
  }
}

void ComAnima_UI::Move(float dt) {
  engine::Transform* t = transform();
  const engine::Vec3 target = move.roundTrip ? move.endPos : move.initPos;
  const engine::Vec3 current = followParent ? t->localPosition() : t->position();
  const engine::Vec3 offset = target - current;
  // A near-zero offset gives no direction, which avoids dividing by zero when the object is
  // already at its target.
  const engine::Vec3 direction = offset.magnitude() <= 0.00001f ? engine::Vec3::zero : offset / offset.magnitude();
  // Half of speed is used: 5 moves 2.5 units a second. The step is not clamped to the target, so
  // it can overshoot.
  t->Translate(direction * (move.speed * 0.5f * dt), followParent ? engine::Space::Self : engine::Space::World);
  // Arrival is judged on the position before this frame's step.
  const bool arrived = move.roundTrip ? current.x >= target.x && current.y >= target.y && current.z >= target.z
                                      : current.x <= target.x && current.y <= target.y && current.z <= target.z;
  if (!arrived) return;
  if (move.loop) {
    move.roundTrip = !move.roundTrip;
  } else {
    begin = false;
  }
}

void ComAnima_UI::Fade(float dt) {
  if (hide.curTime < hide.time) {
    hide.curTime += dt;
    return;
  }
  engine::CanvasGroup* group = canvasGroup.Resolve();
  if (!group) {
    begin = false;
    return;
  }
  // At speed 5 alpha falls by 25 a second, so a full alpha takes 0.04 s, or three frames at 60 a
  // second.
  group->alpha -= 5.0f * hide.speed * dt;
  if (group->alpha <= 0.0f) {
    begin = false;
    // The next enabling restores alpha and the waiting time, so the object can be shown and faded
    // again.
    object()->SetActive(false);
  }
}

ENGINE_COMPONENT_DEFINE(ComAnima_UI, engine::Component, "Qorv")

}  // namespace Qorv

namespace PravelTools {

void LookAtCamera::OnEnable() {
  // Without a main camera the object keeps its rotation.
  if (const engine::Camera* camera = engine::Camera::main()) {
    transform()->SetRotation(engine::Quat::LookRotation(camera->transform()->forward()));
  }
}

ENGINE_COMPONENT_DEFINE(LookAtCamera, engine::Component, "PravelTools")

}  // namespace PravelTools

namespace Tovik {

void SelfRotate::Update() {
  transform()->Rotate(DirVector3, engine::Time::deltaTime() * RoateSpeed, engine::Space::Self);
}

void CameraSetting::Start() {
  if (engine::TouchCamera* camera = GetComponent<engine::TouchCamera>()) camera->autoScrollDamp = kAutoScrollDamp;
}

ENGINE_COMPONENT_DEFINE(SelfRotate, engine::Component, "Tovik")
ENGINE_COMPONENT_DEFINE(CameraSetting, engine::Component, "")
ENGINE_COMPONENT_DEFINE(IphoneXCutRact, engine::Component, "")
ENGINE_COMPONENT_DEFINE(IphoneXSetting, engine::Component, "")

}  // namespace Tovik
