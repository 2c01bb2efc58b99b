#include "engine/base/Random.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
float UnitFromOutput(uint32_t r) { return static_cast<float>(r >> 8) / 16777215.0f; }
}  // namespace

int32_t Pcg32::Range(int32_t a, int32_t b) {
  uint32_t r = Next();
  if (b <= a) return a;
  // The span can reach 2^32 - 1, so the product needs all 64 bits.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - static_cast<int64_t>(a));
  uint64_t offset = (static_cast<uint64_t>(r) * span) >> 32;
  return static_cast<int32_t>(static_cast<int64_t>(a) + static_cast<int64_t>(offset));
}

float Pcg32::Range(float a, float b) {
  float u = UnitFromOutput(Next());
  float v = a * (1.0f - u) + b * u;
  float lo = std::min(a, b);
  float hi = std::max(a, b);
  return std::clamp(v, lo, hi);
}

float Pcg32::Value() { return UnitFromOutput(Next()); }

Pcg32::Point Pcg32::InsideUnitCircle() {
  constexpr float kTwoPi = 6.28318530717958647692f;
  float angle = kTwoPi * UnitFromOutput(Next());
  float radius = std::sqrt(UnitFromOutput(Next()));
  return {radius * std::cos(angle), radius * std::sin(angle)};
}

Pcg32& Random::Generator() {
  static Pcg32 generator(0, Pcg32::kDefaultStream);
  return generator;
}

}  // namespace engine
