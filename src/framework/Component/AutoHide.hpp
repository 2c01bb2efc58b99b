#pragma once

#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Canvas.hpp"

namespace Tovik {

// Returns its object to its pool DespawnTime seconds of scaled time after
// each enabling.
class AutoDespawn : public engine::Component {
 public:
  float DespawnTime = 10.0f;

  FIELDS(AutoDespawn, field("DespawnTime", &AutoDespawn::DespawnTime))

 protected:
  void OnEnable() override;
};
ENGINE_COMPONENT_DECL(AutoDespawn)

// Hides its object hideTime seconds of scaled time after each enabling.
class AutoHide : public engine::Component {
 public:
  float hideTime = 1.0f;
  float curTime = 0.0f;

  // Shows the object; its enabling restarts the count.
  void OnShow();
  // Hides the object at once.
  void OnHide();
  // Counts from the next enabling.
  void SetHideTime(float time) { hideTime = time; }

  FIELDS(AutoHide, field("hideTime", &AutoHide::hideTime), field("curTime", &AutoHide::curTime))

 protected:
  void OnEnable() override { curTime = hideTime; }
  void Update() override;
};
ENGINE_COMPONENT_DECL(AutoHide)

// Hides its object hideTime seconds after each OnShow, which also puts its
// group's alpha back to 1. Enabling alone does not restart the count, so an
// object enabled without OnShow hides itself in its first frame.
class AutoHide_Alpha : public engine::Component {
 public:
  float hideTime = 3.0f;
  engine::Ref<engine::CanvasGroup> alpha;
  float curTime = 0.0f;

  void OnShow();
  void OnHide();
  void SetHideTime(float time) { hideTime = time; }

  FIELDS(AutoHide_Alpha, field("hideTime", &AutoHide_Alpha::hideTime), field("alpha", &AutoHide_Alpha::alpha),
         field("curTime", &AutoHide_Alpha::curTime))

 protected:
  void Update() override;
};
ENGINE_COMPONENT_DECL(AutoHide_Alpha)

}  // namespace Tovik
