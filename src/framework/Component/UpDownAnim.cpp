/*
 * Start only launches the Bob coroutine, which waits, records the resting height and then plays
 * one looping two-leg tween.
 */
#include "framework/Component/UpDownAnim.hpp"

#include "engine/base/Random.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/tween/Ease.hpp"

namespace Tovik {

void UpDownAnim::Start() { StartCoroutine(Bob()); }

engine::Routine UpDownAnim::Bob() {
  co_await engine::WaitSeconds(engine::Random::Range(0.0f, 1.5f));
  // Read after the wait so earlier moves count; both legs have absolute targets: from 2.0 to 2.5,
  // then back to 2.0.
  curLocalPosY = transform()->localPosition().y;
  const float d = engine::Random::Range(1.0f, 2.0f);
  sequence = engine::Tweens::NewSequence();
  sequence.Append(engine::Tweens::LocalMoveY(transform(), curLocalPosY + 0.5f, d).SetEase(engine::Ease::Linear))
      .Append(engine::Tweens::LocalMoveY(transform(), curLocalPosY, d).SetEase(engine::Ease::Linear))
      .SetLoops(1000000);
  sequence.Play();
}

ENGINE_COMPONENT_DEFINE(UpDownAnim, engine::Component, "Tovik")

}  // namespace Tovik
