#pragma once

#include <cstdint>

#include "engine/scene/EnumInfo.hpp"

namespace engine {

// Easing curves, in float32. OutQuad is the default of a tween; a sequence
// eases its whole timeline and defaults to Linear.
enum class Ease : uint8_t { Linear, OutQuad, OutExpo, InOutCubic, OutBounce };

ENGINE_ENUM(Ease, {"Linear", Ease::Linear}, {"OutQuad", Ease::OutQuad}, {"OutExpo", Ease::OutExpo},
            {"InOutCubic", Ease::InOutCubic}, {"OutBounce", Ease::OutBounce})

// t is clamped to [0, 1]; every curve gives exactly 0 at 0 and 1 at 1.
float Evaluate(Ease ease, float t);

}  // namespace engine
