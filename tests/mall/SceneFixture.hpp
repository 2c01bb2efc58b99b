#pragma once

#include <string>
#include <vector>

#include "MallFixture.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/TouchCamera.hpp"
#include "mall/Scene/CameraExcursion.hpp"
#include "mall/Scene/EffectMgr.hpp"
#include "mall/Scene/SceneModelEffertPos.hpp"

namespace malltest {

// The chapter scene's camera (main, orthographic, 30 above the ground, with
// the touch camera and the focus mover) and the effect manager with an
// anchor set made in code: every look anchor of the camera table (2 shop
// rooms, 1 live room, 2 advancers), 9 shop rooms of 3 stages with 2 effect
// points each and a camera target per stage, 9 seat groups of 3, 3 live
// rooms of 3 items with 2 points each and 3 places, toilet slots 1-9 of 3
// points. Templates named in Pooled() spawn as empty objects.
class SceneFixture : public MallFixture {
 protected:
  SceneFixture();

  engine::Camera& Cam() { return *cam_.Resolve(); }
  engine::TouchCamera& Touch() { return *Cam().object()->GetComponent<engine::TouchCamera>(); }
  Tovik::CameraExcursion& Excursion() { return *Cam().object()->GetComponent<Tovik::CameraExcursion>(); }
  Tovik::EffectMgr& Effects() { return *effects_.Resolve(); }
  Tovik::SceneModelEffertPos& Anchors() { return *anchors_.Resolve(); }
  engine::Vec3 CamPos() { return Cam().transform()->position(); }

  // A pool template: spawns of name are clones of it (inactive until spawned).
  engine::Object* Pooled(const std::string& name);
  // Where the spawns of a template are now, in spawn order.
  std::vector<engine::Vec3> Spawned(const std::string& name);

 private:
  engine::Ref<engine::Camera> cam_;
  engine::Ref<Tovik::EffectMgr> effects_;
  engine::Ref<Tovik::SceneModelEffertPos> anchors_;
};

}  // namespace malltest
