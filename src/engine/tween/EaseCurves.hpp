/*
 * Maps a progress value to an eased one, one branch per curve. Input is clamped before the switch,
 * so the ends come out exact whatever the curve's formula gives there.
 */
#pragma once

// The curves themselves, inline for the tween walk's steady frame; everyone
// else calls Evaluate (engine/tween/Ease.hpp).

#include <cmath>

#include "engine/tween/Ease.hpp"

namespace engine::detail {

inline float EaseAt(Ease ease, float t) {
  // Written as a negation so that NaN also gives 0.
  if (!(t > 0.0f)) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::OutQuad: {
      const float u = 1.0f - t;
      return 1.0f - u * u;
    }
    case Ease::OutExpo:
      // Just below 1 this gives about 0.999 (1 - 2^-10); the clamp above supplies the final 1.
      return 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4.0f * t * t * t;
      const float u = -2.0f * t + 2.0f;
      return 1.0f - u * u * u / 2.0f;
    }
    case Ease::OutBounce: {
      constexpr float n = 7.5625f;
      constexpr float d = 2.75f;
      if (t < 1.0f / d) return n * t * t;
      if (t < 2.0f / d) {
        const float u = t - 1.5f / d;
        return n * u * u + 0.75f;
      }
      if (t < 2.5f / d) {
        const float u = t - 2.25f / d;
        return n * u * u + 0.9375f;
      }
      const float u = t - 2.625f / d;
      return n * u * u + 0.984375f;
    }
  }
  return t;
}

}  // namespace engine::detail
