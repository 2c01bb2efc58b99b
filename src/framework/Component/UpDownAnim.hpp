#pragma once

#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/time/Coroutine.hpp"
#include "engine/tween/Tween.hpp"

namespace Tovik {

// Bobs its object: after a wait of 0 to 1.5 s from its start, its local y
// goes up by 0.5 and back, linearly, d seconds each way (d drawn from 1 to
// 2 s), repeated 1,000,000 times. Nothing stops it but its object's end.
class UpDownAnim : public engine::Component {
 public:
  engine::Sequence sequence;
  float curLocalPosY = 0.0f;

 protected:
  void Start() override;

 private:
  engine::Routine Bob();
};
ENGINE_COMPONENT_DECL(UpDownAnim)

}  // namespace Tovik
