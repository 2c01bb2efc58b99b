/*
 * Plays a pop-up's text, animation and particles, skipping whichever part does not resolve. The
 * amount overload prepares the text and restarts the animation before the particles; the other
 * overload plays the particles and schedules a callback.
 */
#include "mall/Scene/EffectPrefab.hpp"

#include <string>

#include "engine/core/Calls.hpp"
#include "engine/math/Quat.hpp"
#include "engine/media/Animation.hpp"
#include "engine/media/ParticleSystem.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Text.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"

namespace Tovik {

namespace {

// The pop-ups' one animation state, played when none has run yet.
constexpr const char* kFirstState = "Show";

}  // namespace

void EffectPrefab::PlayEff(const engine::BigInteger& _moneyCount) {
  engine::CanvasGroup* group = Text_CGroup.Resolve();
  engine::Text* text = money_Text.Resolve();
  if (_moneyCount > 0) {
    // Must be set back to 1, because a reused pop-up may have been hidden by an earlier amount of
    // 0 or below.
    if (group) group->alpha = 1.0f;
    if (text) text->SetText("+" + GlobalFunction::Ins()->NumberExtension(_moneyCount));
    if (engine::Animator* anim = animator.Resolve()) {
      const std::string state = anim->CurrentState();
      // Starting at time 0 rewinds the state, so a reused pop-up plays from the beginning again.
      anim->Play(state.empty() ? kFirstState : state, 0, 0.0f);
    }
  } else {
    if (group) group->alpha = 0.0f;
    if (text) text->SetText("");
  }
  if (engine::ParticleSystem* particles = effect.Resolve()) particles->Play();
}

void EffectPrefab::PlayEff(std::function<void()> WaitEfOverAction, float time) {
  if (engine::ParticleSystem* particles = effect.Resolve()) {
    transform()->SetRotation(engine::Quat::identity);
    particles->Play();
  }
  // Scheduled even without a particle system, so whoever waits for the effect still carries on.
  if (WaitEfOverAction) engine::CallLater(this, time, std::move(WaitEfOverAction));
}

void EffectPrefab::Stop() {
  if (engine::ParticleSystem* particles = effect.Resolve()) particles->Stop();
}

void EffectPrefab::SetEffScale(float _effScale) {
  if (engine::ParticleSystem* particles = effect.Resolve())
    particles->transform()->SetLocalScale(engine::Vec3{_effScale, _effScale, _effScale});
}

ENGINE_COMPONENT_DEFINE(EffectPrefab, engine::Component, "Tovik")

}  // namespace Tovik
