/*
 * Drives the clip player of an object by countdowns that run only after Init has found the player
 * and set m_startAnimation. One component replays a single clip at random intervals; the other
 * alternates two clips, with m_playIdleAnim and m_playAttckAnim telling Update which countdown to
 * run. The player is resolved anew at each call, so its destruction just makes playing a no-op.
 */
#include "framework/Component/ClipAnimations.hpp"

#include "engine/base/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/Object.hpp"

namespace Tovik {

void PlayOnecAnim::Init(const std::string& animName) {
  m_animation = GetComponent<engine::Animation>();
  if (m_animation.IsNull()) return;
  m_animName = animName;
  if (!m_animName.empty()) m_startAnimation = true;
}

void PlayOnecAnim::PlayAnimation() {
  if (engine::Animation* player = m_animation.Resolve()) player->Play(m_animName);
}

void PlayOnecAnim::SetNextPlayTime() { m_nextPlayTime = engine::Random::Range(8.0f, 16.0f); }

void PlayOnecAnim::Update() {
  if (!m_startAnimation) return;
  m_nextPlayTime -= engine::Time::deltaTime();
  // The test is strict, so the initial count of 0 plays nothing while scaled time stands still.
  if (m_nextPlayTime < 0.0f) {
    PlayAnimation();
    SetNextPlayTime();
  }
}

void SwitchTwoAnimation::Init(const std::string& _idleClipName, const std::string& _attckClipName) {
  idleClipName = _idleClipName;
  attckClipName = _attckClipName;
  // The names are stored before this test, so a repeated call leaves the timers and the current
  // phase alone.
  if (m_init) return;
  m_animation = GetComponent<engine::Animation>();
  engine::Animation* player = m_animation.Resolve();
  if (!player) return;
  player->SetWrapMode(engine::WrapMode::Loop);
  // Returns with m_init still false, as does a missing player, so a later Init can complete the
  // setup.
  if (attckClipName.empty()) return;
  SetIdleTime();
  if (player->HasClip(idleClipName)) PlayIdleAnimation();
  if (const engine::AnimationClip* attack = player->GetClip(attckClipName)) {
    m_attackTime = attack->length();
    m_recordAttckTime = attack->length();
  }
  m_init = true;
  m_startAnimation = true;
}

void SwitchTwoAnimation::SetIdleTime() { m_idleTime = engine::Random::Range(4.0f, 8.0f); }

void SwitchTwoAnimation::PlayIdleAnimation() {
  if (engine::Animation* player = m_animation.Resolve()) player->Play(idleClipName);
  m_playIdleAnim = true;
}

void SwitchTwoAnimation::PlayAttackAnimation() {
  if (engine::Animation* player = m_animation.Resolve()) player->Play(attckClipName);
  m_playIdleAnim = false;
  m_playAttckAnim = true;
}

void SwitchTwoAnimation::StopAnimation() {
  if (engine::Animation* player = m_animation.Resolve()) player->Stop();
}

void SwitchTwoAnimation::Update() {
  if (!m_startAnimation) return;
  const float dt = engine::Time::deltaTime();
  if (m_playIdleAnim) {
    m_idleTime -= dt;
    if (m_idleTime < 0.0f) PlayAttackAnimation();
  } else if (m_playAttckAnim) {
    m_attackTime -= dt;
    if (m_attackTime < 0.0f) {
      SetIdleTime();
      m_playAttckAnim = false;
      // PlayAttackAnimation does not set this countdown, so it is refilled here from the recorded
      // clip length for the next round.
      m_attackTime = m_recordAttckTime;
      PlayIdleAnimation();
    }
  }
}

ENGINE_COMPONENT_DEFINE(PlayOnecAnim, engine::Component, "Tovik")
ENGINE_COMPONENT_DEFINE(SwitchTwoAnimation, engine::Component, "Tovik")

}  // namespace Tovik
