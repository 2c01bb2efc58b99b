#pragma once

#include <functional>

#include "engine/base/BigInteger.hpp"
#include "engine/media/Animation.hpp"
#include "engine/media/ParticleSystem.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Text.hpp"

namespace Tovik {

// A pooled amount pop-up ("MoneyPool_Eff", "Mood_Eff"); each part may be absent.
class EffectPrefab : public engine::Component {
 public:
  engine::Ref<engine::Text> money_Text;
  engine::Ref<engine::CanvasGroup> Text_CGroup;
  engine::Ref<engine::ParticleSystem> effect;
  engine::Ref<engine::Animator> animator;

  // "+" and the amount when above 0, else no text; then the particles.
  void PlayEff(const engine::BigInteger& _moneyCount);
  void PlayEff(std::function<void()> WaitEfOverAction, float time);
  void Stop();
  void SetEffScale(float _effScale);

  FIELDS(EffectPrefab, field("money_Text", &EffectPrefab::money_Text), field("Text_CGroup", &EffectPrefab::Text_CGroup),
         field("effect", &EffectPrefab::effect), field("animator", &EffectPrefab::animator))
};
ENGINE_COMPONENT_DECL(EffectPrefab)

}  // namespace Tovik
