#pragma once

#include <cfloat>
#include <cmath>
#include <limits>

// Float32 scalar helpers. Everything here stays in float: callers rely on
// single-precision rounding, so no step widens to double.
namespace engine::Mathf {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
// The smallest positive (denormal) float.
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

// Zero counts as positive.
inline constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

inline constexpr float Abs(float f) { return f < 0.0f ? -f : f; }

inline bool Approximately(float a, float b) {
  float scale = std::fmax(std::fabs(a), std::fabs(b));
  return std::fabs(b - a) < std::fmax(1e-6f * scale, 8.0f * FLT_MIN);
}

inline constexpr float Clamp(float value, float min, float max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

inline constexpr int Clamp(int value, int min, int max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

inline constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

inline constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline constexpr float Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

// 0 when the range is empty, so a caller dividing by (b - a) never sees inf.
inline constexpr float InverseLerp(float a, float b, float value) {
  return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}

// Lands exactly on target once the remaining distance is within maxDelta.
inline constexpr float MoveTowards(float current, float target, float maxDelta) {
  if (Abs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

// Ties go to the even neighbour (banker's rounding), whatever the FPU mode.
inline float RoundHalfEven(float f) {
  if (!std::isfinite(f)) return f;
  float lower = std::floor(f);
  float frac = f - lower;
  if (frac < 0.5f) return lower;
  if (frac > 0.5f) return lower + 1.0f;
  return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}

// Wraps t into [0, length].
inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }

// Goes 0 -> length -> 0 as t runs over 2 * length.
inline float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  return length - Abs(t - length);
}

// Shortest signed difference between two angles in degrees, in (-180, 180].
inline float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

// Hermite ease between from and to, t clamped.
inline constexpr float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

}  // namespace engine::Mathf
