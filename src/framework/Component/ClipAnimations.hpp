#pragma once

#include <string>

#include "engine/media/Animation.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"

namespace Tovik {

// Plays one clip of the clip player on its object now and then: in the first
// frame after Init, then after a wait drawn from 8 to 16 s each time.
class PlayOnecAnim : public engine::Component {
 public:
  bool m_startAnimation = false;
  float m_nextPlayTime = 0.0f;
  std::string m_animName;
  engine::Ref<engine::Animation> m_animation;

  // Without a clip player on the object nothing happens; an empty name is kept but starts nothing.
  void Init(const std::string& animName);
  void PlayAnimation();
  void SetNextPlayTime();

  FIELDS(PlayOnecAnim, field("m_startAnimation", &PlayOnecAnim::m_startAnimation),
         field("m_nextPlayTime", &PlayOnecAnim::m_nextPlayTime), field("m_animName", &PlayOnecAnim::m_animName),
         field("m_animation", &PlayOnecAnim::m_animation))

 protected:
  void Update() override;
};
ENGINE_COMPONENT_DECL(PlayOnecAnim)

// Loops an idle clip for 4 to 8 s, then the attack clip once for its length,
// and again. Initialises once; a later Init only changes the names played at
// the next change of phase.
class SwitchTwoAnimation : public engine::Component {
 public:
  engine::Ref<engine::Animation> m_animation;
  std::string idleClipName;
  std::string attckClipName;
  bool m_startAnimation = false;
  bool m_playIdleAnim = false;
  float m_idleTime = 0.0f;
  float m_attackTime = 0.0f;
  float m_recordAttckTime = 0.0f;
  bool m_playAttckAnim = false;
  bool m_init = false;

  void Init(const std::string& _idleClipName, const std::string& _attckClipName);
  // A new idle time, 4 to 8 s.
  void SetIdleTime();
  void PlayIdleAnimation();
  void PlayAttackAnimation();
  void StopAnimation();

  FIELDS(SwitchTwoAnimation, field("m_animation", &SwitchTwoAnimation::m_animation),
         field("idleClipName", &SwitchTwoAnimation::idleClipName),
         field("attckClipName", &SwitchTwoAnimation::attckClipName),
         field("m_startAnimation", &SwitchTwoAnimation::m_startAnimation),
         field("m_playIdleAnim", &SwitchTwoAnimation::m_playIdleAnim),
         field("m_idleTime", &SwitchTwoAnimation::m_idleTime), field("m_attackTime", &SwitchTwoAnimation::m_attackTime),
         field("m_recordAttckTime", &SwitchTwoAnimation::m_recordAttckTime),
         field("m_playAttckAnim", &SwitchTwoAnimation::m_playAttckAnim), field("m_init", &SwitchTwoAnimation::m_init))

 protected:
  void Update() override;
};
ENGINE_COMPONENT_DECL(SwitchTwoAnimation)

}  // namespace Tovik
