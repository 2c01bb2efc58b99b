#pragma once

#include <cstdint>

#include "engine/math/Vector.hpp"

namespace engine {

struct Color32;

// Linear RGBA in floats, nominally [0, 1] but not clamped (tweens overshoot).
struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr explicit Color(const Vec4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
  // Each byte over 255 (exact enough to be implicit).
  constexpr Color(const Color32& c);
  constexpr explicit operator Vec4() const { return {r, g, b, a}; }

  static const Color white, black, clear, red, green, blue, gray, grey, yellow;

  constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  // Component-wise tint.
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Color operator/(float s) const { return {r / s, g / s, b / s, a / s}; }
  friend constexpr Color operator*(float s, const Color& c) { return c * s; }
  // Same closeness rule as vectors.
  constexpr bool operator==(const Color& o) const { return static_cast<Vec4>(*this) == static_cast<Vec4>(o); }

  static constexpr Color LerpUnclamped(const Color& x, const Color& y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
  static constexpr Color Lerp(const Color& x, const Color& y, float t) {
    return LerpUnclamped(x, y, Mathf::Clamp01(t));
  }
};

// 8-bit RGBA.
struct Color32 {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  uint8_t a = 0;

  constexpr Color32() = default;
  constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
  // Lossy, so explicit: each channel clamped to [0, 1], then rounded to the
  // nearest byte; NaN becomes 0.
  constexpr explicit Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

  friend constexpr bool operator==(Color32, Color32) = default;

  static constexpr uint8_t ToByte(float v) {
    if (!(v > 0.0f)) return 0;  // also catches NaN, which must not reach the cast
    if (v >= 1.0f) return 255;
    // Adding 0.5 before truncating would round k + 0.49999997 up; compare
    // the exact fraction instead.
    float scaled = v * 255.0f;
    auto whole = static_cast<uint8_t>(scaled);
    return scaled - static_cast<float>(whole) >= 0.5f ? static_cast<uint8_t>(whole + 1) : whole;
  }
};

constexpr Color::Color(const Color32& c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::yellow{1.0f, 1.0f, 0.0f, 1.0f};

}  // namespace engine
