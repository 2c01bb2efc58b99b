#include "engine/base/NumberText.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine::numtext {

namespace {

// As .NET's format precision; also keeps the digit arithmetic far from overflow.
constexpr int kMaxDecimals = 99;

// A finite non-zero float as 7 significant digits d1..d7 and the decimal
// exponent of d1 (value = d1.d2...d7 x 10^exponent).
struct Decimal7 {
  bool negative = false;
  char digits[7] = {'0', '0', '0', '0', '0', '0', '0'};
  int exponent = 0;
  bool zero = true;
};

Decimal7 ToDecimal7(float value) {
  Decimal7 d;
  d.negative = std::signbit(value);
  if (value == 0.0f) return d;
  // printf rounds the exact binary value correctly to 7 digits.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6e", std::fabs(static_cast<double>(value)));
  // buf is "d.dddddde[+-]XX".
  d.digits[0] = buf[0];
  for (int i = 0; i < 6; ++i) d.digits[i + 1] = buf[2 + i];
  d.exponent = std::atoi(buf + 9);
  d.zero = false;
  return d;
}

// Digits of a decimal number as integer and fraction strings, rounded to
// `decimals` fraction digits.
enum class Rounding { HalfAwayFromZero, HalfToEven };

struct FixedDigits {
  std::string integer;   // no leading zeros except a lone "0"
  std::string fraction;  // exactly `decimals` digits
  bool negative = false;
  bool IsZero() const { return integer == "0" && fraction.find_first_not_of('0') == std::string::npos; }
};

FixedDigits RoundDecimal7(const Decimal7& d, int decimals, Rounding rounding) {
  // All digits, with the decimal point after position `point` (may be <= 0 or > 7).
  std::string all(d.digits, 7);
  int point = d.exponent + 1;
  if (d.zero) {
    all = "0";
    point = 1;
  }
  // Pad so the point sits inside and `decimals` digits follow it, plus one rounding digit.
  if (point <= 0) {
    all.insert(0, static_cast<size_t>(1 - point), '0');
    point = 1;
  }
  const size_t cut = static_cast<size_t>(point) + static_cast<size_t>(decimals);
  if (all.size() < cut + 1) all.append(cut + 1 - all.size(), '0');

  std::string kept = all.substr(0, cut);
  char next = all[cut];
  bool restNonZero = all.find_first_not_of('0', cut + 1) != std::string::npos;
  bool up = false;
  if (next > '5') {
    up = true;
  } else if (next == '5') {
    if (rounding == Rounding::HalfAwayFromZero || restNonZero) {
      up = true;
    } else {
      int last = kept.empty() ? 0 : kept.back() - '0';
      up = (last % 2) != 0;
    }
  }
  if (up) {
    int i = static_cast<int>(kept.size()) - 1;
    while (i >= 0 && kept[static_cast<size_t>(i)] == '9') kept[static_cast<size_t>(i--)] = '0';
    if (i >= 0) {
      ++kept[static_cast<size_t>(i)];
    } else {
      kept.insert(0, 1, '1');
      ++point;
    }
  }
  FixedDigits out;
  out.negative = d.negative;
  out.integer = kept.substr(0, static_cast<size_t>(point));
  out.fraction = kept.substr(static_cast<size_t>(point));
  size_t firstNonZero = out.integer.find_first_not_of('0');
  out.integer = firstNonZero == std::string::npos ? "0" : out.integer.substr(firstNonZero);
  return out;
}

std::string SpecialText(float value) {
  if (std::isnan(value)) return "NaN";
  return value > 0 ? "Infinity" : "-Infinity";
}

}  // namespace

std::string G7(float value) {
  if (!std::isfinite(value)) return SpecialText(value);
  Decimal7 d = ToDecimal7(value);
  std::string sign = d.negative ? "-" : "";
  if (d.zero) return sign + "0";
  int significant = 7;
  while (significant > 1 && d.digits[significant - 1] == '0') --significant;
  std::string digits(d.digits, static_cast<size_t>(significant));

  if (d.exponent >= 7 || d.exponent < -4) {
    std::string text = sign + digits.substr(0, 1);
    if (significant > 1) text += "." + digits.substr(1);
    char exp[16];
    std::snprintf(exp, sizeof exp, "E%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
    return text + exp;
  }
  if (d.exponent < 0) return sign + "0." + std::string(static_cast<size_t>(-d.exponent - 1), '0') + digits;
  size_t intDigits = static_cast<size_t>(d.exponent) + 1;
  if (digits.size() <= intDigits) return sign + digits + std::string(intDigits - digits.size(), '0');
  return sign + digits.substr(0, intDigits) + "." + digits.substr(intDigits);
}

std::string Fixed(float value, int decimals) {
  if (!std::isfinite(value)) return SpecialText(value);
  decimals = std::clamp(decimals, 0, kMaxDecimals);
  FixedDigits f = RoundDecimal7(ToDecimal7(value), decimals, Rounding::HalfAwayFromZero);
  std::string text = (f.negative && !f.IsZero()) ? "-" : "";
  text += f.integer;
  if (decimals > 0) text += "." + f.fraction;
  return text;
}

std::string F2(float value) { return Fixed(value, 2); }
std::string F1(float value) { return Fixed(value, 1); }
std::string F0(float value) { return Fixed(value, 0); }

std::string D2(int32_t value) {
  // Widen first: -INT32_MIN does not fit an int32.
  int64_t wide = value;
  char buf[24];
  std::snprintf(buf, sizeof buf, "%s%02lld", wide < 0 ? "-" : "", static_cast<long long>(wide < 0 ? -wide : wide));
  return buf;
}

float RoundDecimalHalfEven(float value, int decimals) {
  if (!std::isfinite(value)) return value;
  decimals = std::clamp(decimals, 0, kMaxDecimals);
  FixedDigits f = RoundDecimal7(ToDecimal7(value), decimals, Rounding::HalfToEven);
  // A value that rounds to zero is plain 0, so it never shows as "-0".
  if (f.IsZero()) return 0.0f;
  std::string text = (f.negative ? "-" : "") + f.integer + "." + f.fraction;
  float out = 0.0f;
  std::from_chars(text.data(), text.data() + text.size(), out);
  return out;
}

std::string ConvertTwoDecimal(float value) { return G7(RoundDecimalHalfEven(value, 2)); }

}  // namespace engine::numtext
