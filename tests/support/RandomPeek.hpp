#pragma once

#include <cstdint>

#include "engine/base/Random.hpp"

namespace testpeek {

// What the game generator's next int draw over [a, b) will be, without consuming it.
inline int32_t NextRange(int32_t a, int32_t b) {
  engine::Pcg32 probe;
  probe.SetState(engine::Random::State());
  return probe.Range(a, b);
}

}  // namespace testpeek
