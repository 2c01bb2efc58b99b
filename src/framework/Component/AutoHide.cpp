#include "framework/Component/AutoHide.hpp"

#include <utility>

#include "engine/core/Time.hpp"
#include "engine/scene/Object.hpp"

namespace Tovik {

namespace {

AutoDespawn::Despawner& CurrentDespawner() {
  static AutoDespawn::Despawner despawner;
  return despawner;
}

}  // namespace

void AutoDespawn::SetDespawner(Despawner despawner) { CurrentDespawner() = std::move(despawner); }

void AutoDespawn::OnEnable() {
  const Despawner despawner = CurrentDespawner();  // copied: it may replace itself
  if (despawner) despawner(transform(), DespawnTime);
}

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

}  // namespace Tovik
