#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

// Conversions, saturating arithmetic and strict parsing. Every float-to-int
// conversion is defined for every input (NaN, infinities, out of range), so
// no call site can hit the undefined behaviour of a plain cast.
namespace engine::num {

namespace detail {

template <class Int, class F>
constexpr Int SaturatingCast(F value) {
  // 2^31 and 2^63 are exact in float and double, so both limits compare exactly.
  constexpr F kLimit = static_cast<F>(std::numeric_limits<Int>::max()) + static_cast<F>(1);
  if (std::isnan(value)) return 0;
  if (value >= kLimit) return std::numeric_limits<Int>::max();
  if (value < -kLimit) return std::numeric_limits<Int>::min();
  return static_cast<Int>(value);
}

template <class F>
F RoundHalfEven(F value) {
  if (!std::isfinite(value)) return value;
  F lower = std::floor(value);
  // Exact: a value with a fraction is small enough for its fraction to be representable.
  F diff = value - lower;
  if (diff < static_cast<F>(0.5)) return lower;
  if (diff > static_cast<F>(0.5)) return lower + static_cast<F>(1);
  return std::fmod(lower, static_cast<F>(2)) == 0 ? lower : lower + static_cast<F>(1);
}

}  // namespace detail

inline float RoundHalfEven(float value) { return detail::RoundHalfEven(value); }
inline double RoundHalfEven(double value) { return detail::RoundHalfEven(value); }

// Toward zero; NaN -> 0; >= 2^31 -> INT32_MAX; < -2^31 -> INT32_MIN.
inline int32_t TruncToInt(float value) { return detail::SaturatingCast<int32_t>(value); }
inline int32_t TruncToInt(double value) { return detail::SaturatingCast<int32_t>(value); }
inline int32_t RoundToInt(float value) { return TruncToInt(RoundHalfEven(value)); }
inline int32_t RoundToInt(double value) { return TruncToInt(RoundHalfEven(value)); }
inline int32_t FloorToInt(float value) { return TruncToInt(std::floor(value)); }
inline int32_t FloorToInt(double value) { return TruncToInt(std::floor(value)); }
inline int32_t CeilToInt(float value) { return TruncToInt(std::ceil(value)); }
inline int32_t CeilToInt(double value) { return TruncToInt(std::ceil(value)); }

inline int64_t TruncToInt64(float value) { return detail::SaturatingCast<int64_t>(value); }
inline int64_t TruncToInt64(double value) { return detail::SaturatingCast<int64_t>(value); }
inline int64_t RoundToInt64(float value) { return TruncToInt64(RoundHalfEven(value)); }
inline int64_t RoundToInt64(double value) { return TruncToInt64(RoundHalfEven(value)); }
inline int64_t FloorToInt64(float value) { return TruncToInt64(std::floor(value)); }
inline int64_t FloorToInt64(double value) { return TruncToInt64(std::floor(value)); }
inline int64_t CeilToInt64(float value) { return TruncToInt64(std::ceil(value)); }
inline int64_t CeilToInt64(double value) { return TruncToInt64(std::ceil(value)); }

template <class Int>
constexpr Int SatAddT(Int a, Int b) {
  Int out;
  if (!__builtin_add_overflow(a, b, &out)) return out;
  return b > 0 ? std::numeric_limits<Int>::max() : std::numeric_limits<Int>::min();
}

template <class Int>
constexpr Int SatMulT(Int a, Int b) {
  Int out;
  if (!__builtin_mul_overflow(a, b, &out)) return out;
  return (a < 0) != (b < 0) ? std::numeric_limits<Int>::min() : std::numeric_limits<Int>::max();
}

constexpr int32_t SatAdd(int32_t a, int32_t b) { return SatAddT(a, b); }
constexpr int64_t SatAdd(int64_t a, int64_t b) { return SatAddT(a, b); }
constexpr int32_t SatMul(int32_t a, int32_t b) { return SatMulT(a, b); }
constexpr int64_t SatMul(int64_t a, int64_t b) { return SatMulT(a, b); }

// Invariant and strict: the whole text, an optional leading '-', no '+', no
// spaces. On failure the output is left unchanged.
bool TryParseInt(std::string_view text, int32_t& out);
bool TryParseInt64(std::string_view text, int64_t& out);
// Decimal forms only ("12", "-0.5", ".5", "3.", "1e-3"); no "inf"/"nan", no
// hex. A value outside the type's finite range fails rather than becoming
// infinity or zero.
bool TryParseFloat(std::string_view text, float& out);
bool TryParseDouble(std::string_view text, double& out);

}  // namespace engine::num
