/*
 * Forwards the public easing call to the inline curves the tween walk shares.
 */
#include "engine/tween/Ease.hpp"

#include "engine/tween/EaseCurves.hpp"

namespace engine {

float Evaluate(Ease ease, float t) { return detail::EaseAt(ease, t); }

}  // namespace engine
