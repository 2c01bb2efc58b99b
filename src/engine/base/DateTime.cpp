/*
 * Turns calendar fields, raw save values, ISO text and floating-point durations into 100 ns tick
 * counts and back. Nearly all results pass through the DateTime constructor, whose range check
 * lets the other methods assume ticks between 0 and kMaxTicks. Arithmetic comes in two forms: the
 * Add calls throw when they leave the range, while the saturating calls and zone conversions clamp
 * before constructing. Calendar reads go through ToCivil, which splits the day number afresh on
 * each call.
 */
#include "engine/base/DateTime.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace engine {

namespace {

// Entry m - 1 is the number of days before month m. The last entry is the length of the year and
// ends the month search in ToCivil.
constexpr int kDaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int kDaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};
// 400 years hold 97 leap days: 400 * 365 + 97 = 146097.
constexpr int kDaysPer400Years = 146097;
constexpr int kDaysPer100Years = 36524;
constexpr int kDaysPer4Years = 1461;
// Milliseconds from 0001-01-01 to 10000-01-01.
constexpr double kMaxMillis = 315537897600000.0;

// Counts whole years before this one and adds their leap days. Year 2001 gives 730000 + 500 - 20 +
// 5 = 730485; year 1 gives 0.
int64_t DaysBeforeYear(int year) {
  int64_t y = year - 1;
  return y * 365 + y / 4 - y / 100 + y / 400;
}

// Half away from zero to whole milliseconds, with .NET's range check.
int64_t RoundedMillis(double value, int64_t millisPerUnit, double limit) {
  // NaN needs its own test, since both limit comparisons below are false for it.
  if (std::isnan(value)) throw std::out_of_range("time value is NaN");
  // Adding half with the value's sign and then truncating rounds ties away from zero: 2.5 ms
  // becomes 3 and -2.5 ms becomes -3.
  double millis = value * static_cast<double>(millisPerUnit) + (value >= 0 ? 0.5 : -0.5);
  if (millis <= -limit || millis >= limit) throw std::out_of_range("time value out of range");
  return static_cast<int64_t>(millis);
}

TimeSpan SpanFrom(double value, int64_t millisPerUnit) {
  // This limit keeps the multiplication back to ticks within int64.
  constexpr double kSpanMillisLimit = static_cast<double>(INT64_MAX / kTicksPerMillisecond);
  return TimeSpan{RoundedMillis(value, millisPerUnit, kSpanMillisLimit) * kTicksPerMillisecond};
}

bool CheckedTicks(int64_t ticks) { return ticks >= 0 && ticks <= DateTime::kMaxTicks; }

}  // namespace

TimeSpan TimeSpan::FromMilliseconds(double value) { return SpanFrom(value, 1); }
TimeSpan TimeSpan::FromSeconds(double value) { return SpanFrom(value, 1000); }
TimeSpan TimeSpan::FromMinutes(double value) { return SpanFrom(value, 60'000); }
TimeSpan TimeSpan::FromHours(double value) { return SpanFrom(value, 3'600'000); }
TimeSpan TimeSpan::FromDays(double value) { return SpanFrom(value, 86'400'000); }

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {
  if (!CheckedTicks(ticks)) throw std::out_of_range("DateTime ticks out of range");
  // Refusing kinds above 2 means Raw never writes kind bits 3.
  if (static_cast<uint8_t>(kind) > 2) throw std::out_of_range("DateTime kind out of range");
}

bool DateTime::IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DateTime::DaysInMonth(int year, int month) {
  if (year < 1 || year > 9999 || month < 1 || month > 12) throw std::out_of_range("DaysInMonth: bad year or month");
  const int* table = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
  // The month's length is the gap between neighbouring entries: February in a leap year is 60 - 31
  // = 29.
  return table[month] - table[month - 1];
}

DateTime DateTime::FromCalendar(int year, int month, int day, int hour, int minute, int second, int millisecond,
                                DateTimeKind kind) {
  // Year and month are tested before DaysInMonth is called, since it throws its own error for bad
  // ones.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour < 0 ||
      hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 || millisecond > 999) {
    throw std::out_of_range("DateTime: calendar field out of range");
  }
  const int* table = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
  // Whole days before the date. 2000-03-01 gives 730119 + 60 + 1 - 1 = 730179.
  int64_t days = DaysBeforeYear(year) + table[month - 1] + day - 1;
  int64_t ticks = days * kTicksPerDay + hour * kTicksPerHour + minute * kTicksPerMinute + second * kTicksPerSecond +
                  millisecond * kTicksPerMillisecond;
  return DateTime(ticks, kind);
}

std::optional<DateTime> DateTime::TryFromRaw(uint64_t raw) {
  // The mask leaves 62 bits, so ticks cannot be negative and only the upper bound needs a test.
  int64_t ticks = static_cast<int64_t>(raw & 0x3FFFFFFFFFFFFFFFULL);
  if (ticks > kMaxTicks) return std::nullopt;
  uint64_t kindBits = raw >> 62;
  // Kind bits 3 become Local, so writing such a value again with Raw gives kind bits 2.
  DateTimeKind kind = kindBits == 0   ? DateTimeKind::Unspecified
                      : kindBits == 1 ? DateTimeKind::Utc
                                      : DateTimeKind::Local;
  return DateTime(ticks, kind);
}

DateTime DateTime::FromRaw(uint64_t raw) {
  auto value = TryFromRaw(raw);
  if (!value) throw std::out_of_range("DateTime raw ticks out of range");
  return *value;
}

DateTime DateTime::AddTicks(int64_t ticks) const {
  int64_t sum;
  // The overflow test runs first, so a wrapped sum is never taken for a valid tick count.
  if (__builtin_add_overflow(ticks_, ticks, &sum) || !CheckedTicks(sum))
    throw std::out_of_range("DateTime arithmetic out of range");
  return DateTime(sum, kind_);
}

DateTime DateTime::SaturatingAddTicks(int64_t ticks) const {
  int64_t sum;
  // After an overflow the wrapped sum has the wrong sign, so the end is chosen from the sign of
  // the amount added.
  if (__builtin_add_overflow(ticks_, ticks, &sum)) sum = ticks < 0 ? 0 : kMaxTicks;
  return DateTime(std::clamp<int64_t>(sum, 0, kMaxTicks), kind_);
}

DateTime DateTime::SaturatingAddSeconds(double value) const {
  if (std::isnan(value)) return *this;
  // Rounded as AddSeconds rounds; a span longer than the whole range ends at one of its ends.
  const double millis = std::round(value * 1000.0);
  // These two exits also take the infinities and keep the cast and the product below within int64.
  if (millis >= kMaxMillis) return DateTime(kMaxTicks, kind_);
  if (millis <= -kMaxMillis) return DateTime(0, kind_);
  return SaturatingAddTicks(static_cast<int64_t>(millis) * kTicksPerMillisecond);
}

DateTime operator-(DateTime a, TimeSpan b) {
  // INT64_MIN has no positive counterpart in int64, so it is refused before the negation.
  if (b.ticks == INT64_MIN) throw std::out_of_range("DateTime arithmetic out of range");
  return a.AddTicks(-b.ticks);
}

// The limit allows a shift as long as the whole date range; AddTicks then checks where the sum
// lands.
DateTime DateTime::AddScaled(double value, int64_t millisPerUnit) const {
  return AddTicks(RoundedMillis(value, millisPerUnit, kMaxMillis) * kTicksPerMillisecond);
}

DateTime DateTime::AddMilliseconds(double value) const { return AddScaled(value, 1); }
DateTime DateTime::AddSeconds(double value) const { return AddScaled(value, 1000); }
DateTime DateTime::AddMinutes(double value) const { return AddScaled(value, 60'000); }
DateTime DateTime::AddHours(double value) const { return AddScaled(value, 3'600'000); }
DateTime DateTime::AddDays(double value) const { return AddScaled(value, 86'400'000); }

// Peels 400-, 100-, 4- and 1-year blocks off a zero-based day number, then finds the month in the
// table. The order matters, because each block length holds only inside the larger block.
DateTime::Civil DateTime::ToCivil() const {
  int n = static_cast<int>(ticks_ / kTicksPerDay);
  int y400 = n / kDaysPer400Years;
  n -= y400 * kDaysPer400Years;
  int y100 = n / kDaysPer100Years;
  // Day 146096 is 0400-12-31. 146096 / 36524 gives 4, which would start a fifth century, so it is
  // held at 3 and 36524 days remain. Those give y4 = 24 with 1460 days left.
  if (y100 == 4) y100 = 3;  // the last day of a 400-year cycle
  n -= y100 * kDaysPer100Years;
  int y4 = n / kDaysPer4Years;
  n -= y4 * kDaysPer4Years;
  int y1 = n / 365;
  // Continuing with 1460 days: 1460 / 365 gives 4, held at 3, which leaves n = 365. The year is
  // 300 + 96 + 3 + 1 = 400 and the day of the year is 366.
  if (y1 == 4) y1 = 3;  // the last day of a leap cycle
  n -= y1 * 365;
  Civil c{};
  c.year = y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1;
  c.dayOfYear = n + 1;
  const int* table = IsLeapYear(c.year) ? kDaysToMonth366 : kDaysToMonth365;
  // Finds the first month whose end lies beyond n. For n = 365 in a leap year that is month 12,
  // and the day is 365 - 335 + 1 = 31.
  int m = 1;
  while (n >= table[m]) ++m;
  c.month = m;
  c.day = n - table[m - 1] + 1;
  return c;
}

int DateTime::Year() const { return ToCivil().year; }
int DateTime::Month() const { return ToCivil().month; }
int DateTime::Day() const { return ToCivil().day; }
int DateTime::DayOfYear() const { return ToCivil().dayOfYear; }

namespace {
// Adds with the result held to the date range, so a zone shift close to either end does not make
// the constructor throw.
int64_t ClampTicks(int64_t ticks, int64_t delta) {
  int64_t sum;
  if (__builtin_add_overflow(ticks, delta, &sum)) return delta > 0 ? DateTime::kMaxTicks : 0;
  if (sum < 0) return 0;
  if (sum > DateTime::kMaxTicks) return DateTime::kMaxTicks;
  return sum;
}
}  // namespace

DateTime DateTime::ToUniversal(int offsetSeconds) const {
  if (kind_ == DateTimeKind::Utc) return *this;
  // The offset is widened to 64 bits before it is negated and multiplied, since ticks for even a
  // few minutes exceed an int. An offset of 7200 takes two hours off.
  return DateTime(ClampTicks(ticks_, -static_cast<int64_t>(offsetSeconds) * kTicksPerSecond), DateTimeKind::Utc);
}

DateTime DateTime::ToLocal(int offsetSeconds) const {
  if (kind_ == DateTimeKind::Local) return *this;
  return DateTime(ClampTicks(ticks_, static_cast<int64_t>(offsetSeconds) * kTicksPerSecond), DateTimeKind::Local);
}

std::string DateTime::ToString() const {
  Civil c = ToCivil();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day, Hour(), Minute(), Second());
  return buf;
}

namespace {

// Reads exactly `count` digits at `pos`.
bool ReadDigits(std::string_view text, size_t& pos, size_t count, int& out) {
  // pos and out change only after all the digits have been read, so a failed call leaves both
  // alone.
  if (pos + count > text.size()) return false;
  int value = 0;
  for (size_t i = 0; i < count; ++i) {
    char c = text[pos + i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  pos += count;
  out = value;
  return true;
}

bool Expect(std::string_view text, size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

}  // namespace

// Reads left to right with one shared position, and each part must match exactly. Malformed text
// and impossible dates give nullopt rather than an exception. Seconds may be left out, but a zone
// is accepted only after a time.
std::optional<DateTime> DateTime::ParseIso8601(std::string_view text) {
  size_t pos = 0;
  int year, month, day, hour = 0, minute = 0, second = 0;
  int64_t fractionTicks = 0;
  int64_t offsetSeconds = 0;
  if (!ReadDigits(text, pos, 4, year) || !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, month) ||
      !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, day))
    return std::nullopt;
  if (pos < text.size()) {
    if (!Expect(text, pos, 'T') || !ReadDigits(text, pos, 2, hour) || !Expect(text, pos, ':') ||
        !ReadDigits(text, pos, 2, minute))
      return std::nullopt;
    if (pos < text.size() && text[pos] == ':') {
      ++pos;
      if (!ReadDigits(text, pos, 2, second)) return std::nullopt;
      if (pos < text.size() && text[pos] == '.') {
        ++pos;
        int64_t scale = kTicksPerSecond;
        size_t digits = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
          // Digits past the seventh are below one tick and are dropped.
          if (scale > 1) {
            // Each digit is worth a tenth of the one before: ".25" adds 2 * 1000000 and 5 *
            // 100000, or 2500000 ticks.
            scale /= 10;
            fractionTicks += (text[pos] - '0') * scale;
          }
          ++pos;
          ++digits;
        }
        // A dot must be followed by at least one digit.
        if (digits == 0) return std::nullopt;
      }
    }
    if (pos < text.size()) {
      char zone = text[pos++];
      if (zone == '+' || zone == '-') {
        int offHours, offMinutes;
        if (!ReadDigits(text, pos, 2, offHours) || !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, offMinutes) ||
            offHours > 23 || offMinutes > 59)
          return std::nullopt;
        // Hours and minutes share the one sign, so "-05:30" is -19800 seconds.
        offsetSeconds = (int64_t{offHours} * 3600 + int64_t{offMinutes} * 60) * (zone == '-' ? -1 : 1);
      } else if (zone != 'Z') {
        return std::nullopt;
      }
    }
    // Text left over after the zone makes the whole input fail.
    if (pos != text.size()) return std::nullopt;
  }
  // FromCalendar would throw on these fields, so they are checked here first. Month is tested
  // before DaysInMonth, which also throws. Hour 24 and second 60 are refused.
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 || minute > 59 ||
      second > 59)
    return std::nullopt;
  // Still the wall time as written, despite the Utc kind; the offset comes off in the next step.
  DateTime local = FromCalendar(year, month, day, hour, minute, second, 0, DateTimeKind::Utc);
  // Local minus offset is UTC, so 10:00+02:00 becomes 08:00.
  int64_t ticks = local.Ticks() + fractionTicks - offsetSeconds * kTicksPerSecond;
  // An offset can push a valid date out of range: 0001-01-01T00:00+01:00 falls before tick 0 and
  // gives nullopt.
  if (!CheckedTicks(ticks)) return std::nullopt;
  return DateTime(ticks, DateTimeKind::Utc);
}

}  // namespace engine
