#include "framework/Component/AutoHide.hpp"

#include "engine/core/Time.hpp"
#include "engine/scene/Object.hpp"
#include "framework/Pool/PoolMgr.hpp"

namespace Tovik {

// An object of no pool is left alone by the pool manager.
void AutoDespawn::OnEnable() { PoolMgr::Ins()->Despawn(transform(), DespawnTime); }

void AutoHide::OnShow() { object()->SetActive(true); }

void AutoHide::OnHide() {
  curTime = 0.0f;
  object()->SetActive(false);
}

void AutoHide::Update() {
  curTime -= engine::Time::deltaTime();
  if (curTime <= 0.0f) object()->SetActive(false);
}

void AutoHide_Alpha::OnShow() {
  if (curTime <= 0.0f) object()->SetActive(true);
  engine::CanvasGroup* group = GetComponent<engine::CanvasGroup>();
  if (!group) group = object()->AddComponent<engine::CanvasGroup>();
  alpha = group;
  group->alpha = 1.0f;
  curTime = hideTime;
}

void AutoHide_Alpha::OnHide() {
  curTime = 0.0f;
  object()->SetActive(false);
}

void AutoHide_Alpha::Update() {
  const float dt = engine::Time::deltaTime();
  curTime -= dt;
  if (curTime > 0.0f) return;
  // The fade the hiding frame starts is never seen: the object goes at once.
  if (engine::CanvasGroup* group = alpha.Resolve()) group->alpha -= 2.0f * dt;
  object()->SetActive(false);
}

ENGINE_COMPONENT_DEFINE(AutoDespawn, engine::Component, "Tovik")
ENGINE_COMPONENT_DEFINE(AutoHide, engine::Component, "Tovik")
ENGINE_COMPONENT_DEFINE(AutoHide_Alpha, engine::Component, "Tovik")

}  // namespace Tovik
