/*
 * Turns raw 32-bit outputs into integer, float and disc draws, and holds the generator that Random
 * shares.
 */
#include "engine/base/Random.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

int32_t Pcg32::MapRange(uint32_t r, int32_t a, int32_t b) {
  if (b <= a) return a;
  // The span can reach 2^32 - 1, so the product needs all 64 bits.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - static_cast<int64_t>(a));
  // The product's high half scales r to below span: a = 0, b = 10, r = 2^31 gives 5.
  uint64_t offset = (static_cast<uint64_t>(r) * span) >> 32;
  return static_cast<int32_t>(static_cast<int64_t>(a) + static_cast<int64_t>(offset));
}

float Pcg32::MapRange(uint32_t r, float a, float b) {
  float u = MapUnit(r);
  float v = a * (1.0f - u) + b * u;
  float lo = std::min(a, b);
  float hi = std::max(a, b);
  // Rounding in the blend could land just past an end.
  return std::clamp(v, lo, hi);
}

Pcg32::Point Pcg32::InsideUnitCircle() {
  constexpr float kTwoPi = 6.28318530717958647692f;
  float angle = kTwoPi * MapUnit(Next());
  // Without the square root, points would crowd the centre.
  float radius = std::sqrt(MapUnit(Next()));
  return {radius * std::cos(angle), radius * std::sin(angle)};
}

Pcg32& Random::Generator() {
  static Pcg32 generator(0, Pcg32::kDefaultStream);
  return generator;
}

}  // namespace engine
