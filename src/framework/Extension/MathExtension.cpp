/*
 * Number helpers for display text and weighted draws. Rounding a double works on decimal digits,
 * not binary arithmetic: ConvertTwoDecimal prints the value, RoundDecimalHalfEven rounds the digit
 * text, and the result is parsed back to a float. The clock text is built in the static buffer
 * timerSB, which each call clears and refills, so two threads must not build one at the same time.
 * Both GetIndexByWeight overloads end in the span version, which answers -1 when nothing can be
 * drawn.
 */
#include "framework/Extension/MathExtension.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/base/DateTime.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/NumberText.hpp"
#include "engine/base/Random.hpp"

namespace Tovik {

namespace {

// The decimal d1.d2...d15 x 10^exponent (a non-negative finite value) rounded
// to `decimals` places, half to even, as plain decimal text.
std::string RoundDecimalHalfEven(const std::string& significant, int exponent, int decimals) {
  std::string all = significant;
  int point = exponent + 1;  // digits before the decimal point
  // Below 1, zeros go in front so that one digit stands before the point: 0.125 arrives as 125...
  // with exponent -1 and becomes 0125... with point 1.
  if (point <= 0) {
    all.insert(0, static_cast<size_t>(1 - point), '0');
    point = 1;
  }
  const size_t cut = static_cast<size_t>(point) + static_cast<size_t>(decimals);
  // The digit at cut is read below, so the text must reach at least that far.
  if (all.size() < cut + 1) all.append(cut + 1 - all.size(), '0');
  std::string kept = all.substr(0, cut);
  const char next = all[cut];
  const bool restNonZero = all.find_first_not_of('0', cut + 1) != std::string::npos;
  // An exact 5 is a tie and goes to the even digit: 0.125 keeps 012 and gives 0.12, while 0.375
  // keeps 037 and gives 0.38.
  const bool up = next > '5' || (next == '5' && (restNonZero || (kept.back() - '0') % 2 != 0));
  if (up) {
    size_t i = kept.size();
    while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
    if (i > 0) {
      ++kept[i - 1];
    } else {
      // The carry ran through every digit: 9.999 keeps 999, turns into 000, then becomes 1000 with
      // two digits before the point, 10.00.
      kept.insert(0, 1, '1');
      ++point;
    }
  }
  return kept.substr(0, static_cast<size_t>(point)) + "." + kept.substr(static_cast<size_t>(point));
}

void AppendTwoDigits(std::string& out, int64_t value) {
  if (value <= 9) out += '0';
  out += std::to_string(value);
}

}  // namespace

std::string MathExtension::timerSB = [] {
  std::string builder;
  builder.reserve(8);
  return builder;
}();

float MathExtension::ConvertTwoDecimal(float t, int keepNum) {
  return engine::numtext::RoundDecimalHalfEven(t, keepNum);
}

float MathExtension::ConvertTwoDecimal(double t) {
  // Infinity and NaN print no digits to round, so they pass straight through.
  if (!std::isfinite(t)) return static_cast<float>(t);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.14e", std::fabs(t));  // "d.dddddddddddddde+XX"
  std::string significant(1, buf[0]);
  significant.append(buf + 2, 14);
  const int exponent = std::atoi(buf + 17);
  const std::string text = (std::signbit(t) ? "-" : "") + RoundDecimalHalfEven(significant, exponent, 2);
  // Decimal to double to float, as the decimal type converts.
  return static_cast<float>(std::strtod(text.c_str(), nullptr));
}

std::string MathExtension::CoverNumberToTimer(double Number, bool haveHour) {
  timerSB.clear();
  // The sign is split off first so the fields divide a non-negative count; a part of a second is
  // cut, so 59.9 gives 00:59.
  int64_t ticks = engine::TimeSpan::FromSeconds(Number).ticks;
  if (ticks < 0) {
    timerSB += '-';
    ticks = -ticks;
  }
  const int64_t totalSeconds = ticks / engine::kTicksPerSecond;
  if (haveHour) {
    AppendTwoDigits(timerSB, totalSeconds / 3600);
    timerSB += ':';
  }
  AppendTwoDigits(timerSB, totalSeconds / 60 % 60);
  timerSB += ':';
  AppendTwoDigits(timerSB, totalSeconds % 60);
  // Returned by value, so the next call's clear leaves texts already handed out unchanged.
  return timerSB;
}

int MathExtension::GetIndexByWeight(const std::vector<int32_t>& list, int totalWeight) {
  return GetIndexByWeight(std::span<const int32_t>(list), totalWeight);
}

int MathExtension::GetIndexByWeight(std::span<const int32_t> array, int totalWeight) {
  int64_t total = totalWeight;
  if (totalWeight == -1) {
    total = 0;
    for (int32_t weight : array) total += weight;
  }
  if (total <= 0) {
    // Nothing can be drawn: answering index 0 here would pick a weight-0 item.
    engine::Log::Error("权值范围计算错误！");
    return -1;
  }
  // Sums of table weights past the int range draw over the whole int range instead of wrapping.
  total = std::min<int64_t>(total, std::numeric_limits<int32_t>::max());
  const int64_t draw = engine::Random::Range(0, static_cast<int32_t>(total));
  // With weights 10, 0, 30 the draws 0 to 9 give index 0 and 10 to 39 give index 2; the range of
  // index 1 is empty.
  int64_t start = 0;
  for (size_t i = 0; i < array.size(); ++i) {
    // Half-open, so each weight gets exactly its own share of the draws.
    if (draw >= start && draw < start + array[i]) return static_cast<int>(i);
    start += array[i];
  }
  engine::Log::Error("权值范围计算错误！");
  return -1;
}

std::string MathExtension::CoverByteToUnit(int64_t byteLength) {
  struct Unit {
    int shift;
    const char* name;
  };
  static constexpr Unit kUnits[] = {{60, "EB"}, {50, "PB"}, {40, "TB"}, {30, "GB"}, {20, "MB"}, {10, "KB"}};
  for (const Unit& unit : kUnits) {
    // Units run from largest to smallest and the first one reached wins: 1536 gives 1.50 KB.
    if (byteLength >= (int64_t{1} << unit.shift)) {
      const float reciprocal = 1.0f / static_cast<float>(int64_t{1} << unit.shift);
      return engine::numtext::F2(static_cast<float>(byteLength) * reciprocal) + " " + unit.name;
    }
  }
  return std::to_string(byteLength) + " Bytes";
}

}  // namespace Tovik
