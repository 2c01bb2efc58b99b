#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class DateTimeKind : uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

inline constexpr int64_t kTicksPerMillisecond = 10'000;
inline constexpr int64_t kTicksPerSecond = 10'000'000;
inline constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
inline constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
inline constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;

// A duration in 100 ns ticks. The From* factories round to whole
// milliseconds (NaN or a result beyond the tick range throws std::out_of_range).
struct TimeSpan {
  int64_t ticks = 0;

  // Divided, not multiplied by 1e-7, so whole seconds come out exact (36000000000 ticks is 3600.0).
  constexpr double TotalMilliseconds() const { return static_cast<double>(ticks) / kTicksPerMillisecond; }
  constexpr double TotalSeconds() const { return static_cast<double>(ticks) / kTicksPerSecond; }
  constexpr double TotalMinutes() const { return static_cast<double>(ticks) / kTicksPerMinute; }
  constexpr double TotalHours() const { return static_cast<double>(ticks) / kTicksPerHour; }
  constexpr double TotalDays() const { return static_cast<double>(ticks) / kTicksPerDay; }

  // Components, each truncated toward zero and carrying the span's sign.
  constexpr int64_t Days() const { return ticks / kTicksPerDay; }
  constexpr int Hours() const { return static_cast<int>(ticks / kTicksPerHour % 24); }
  constexpr int Minutes() const { return static_cast<int>(ticks / kTicksPerMinute % 60); }
  constexpr int Seconds() const { return static_cast<int>(ticks / kTicksPerSecond % 60); }
  constexpr int Milliseconds() const { return static_cast<int>(ticks / kTicksPerMillisecond % 1000); }

  static constexpr TimeSpan FromTicks(int64_t ticks) { return TimeSpan{ticks}; }
  static TimeSpan FromMilliseconds(double value);
  static TimeSpan FromSeconds(double value);
  static TimeSpan FromMinutes(double value);
  static TimeSpan FromHours(double value);
  static TimeSpan FromDays(double value);

  constexpr TimeSpan operator-() const { return TimeSpan{-ticks}; }
  friend constexpr TimeSpan operator+(TimeSpan a, TimeSpan b) { return TimeSpan{a.ticks + b.ticks}; }
  friend constexpr TimeSpan operator-(TimeSpan a, TimeSpan b) { return TimeSpan{a.ticks - b.ticks}; }
  friend constexpr auto operator<=>(TimeSpan, TimeSpan) = default;
};

// 100 ns ticks since 0001-01-01 00:00:00 plus a kind. Comparisons use the
// ticks only, whatever the kinds. Every operation that would leave
// [0, kMaxTicks] throws std::out_of_range.
class DateTime {
 public:
  static constexpr int64_t kMaxTicks = 3155378975999999999;  // 9999-12-31 23:59:59.9999999

  // Not explicit, so records holding a DateTime can be value-initialised with {}.
  DateTime() = default;
  explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);

  static DateTime FromCalendar(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                               int millisecond = 0, DateTimeKind kind = DateTimeKind::Unspecified);

  // The save form: ticks | kind << 62.
  uint64_t Raw() const { return static_cast<uint64_t>(ticks_) | (static_cast<uint64_t>(kind_) << 62); }
  // Kind bits 3 (a local time in a repeated daylight-saving hour) read as Local.
  // Ticks beyond kMaxTicks throw std::out_of_range; TryFromRaw gives nullopt instead.
  static DateTime FromRaw(uint64_t raw);
  static std::optional<DateTime> TryFromRaw(uint64_t raw);

  int64_t Ticks() const { return ticks_; }
  DateTimeKind Kind() const { return kind_; }

  DateTime AddTicks(int64_t ticks) const;
  // Rounded to whole milliseconds, half away from zero.
  DateTime AddMilliseconds(double value) const;
  DateTime AddSeconds(double value) const;
  DateTime AddMinutes(double value) const;
  DateTime AddHours(double value) const;
  DateTime AddDays(double value) const;

  // The same sums held at the ends of the range instead of throwing (a NaN adds
  // nothing): for stamps read from a save or a clock the player set, where a
  // throw would end the frame.
  DateTime SaturatingAddTicks(int64_t ticks) const;
  DateTime SaturatingAddSeconds(double value) const;

  friend TimeSpan operator-(DateTime a, DateTime b) { return TimeSpan{a.ticks_ - b.ticks_}; }
  friend DateTime operator+(DateTime a, TimeSpan b) { return a.AddTicks(b.ticks); }
  friend DateTime operator-(DateTime a, TimeSpan b);
  DateTime& operator+=(TimeSpan span) { return *this = *this + span; }
  DateTime& operator-=(TimeSpan span) { return *this = *this - span; }
  friend bool operator==(DateTime a, DateTime b) { return a.ticks_ == b.ticks_; }
  friend std::strong_ordering operator<=>(DateTime a, DateTime b) { return a.ticks_ <=> b.ticks_; }

  // Midnight of the same day, same kind.
  DateTime Date() const { return DateTime(ticks_ - ticks_ % kTicksPerDay, kind_); }
  TimeSpan TimeOfDay() const { return TimeSpan{ticks_ % kTicksPerDay}; }
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const { return static_cast<int>(ticks_ / kTicksPerHour % 24); }
  int Minute() const { return static_cast<int>(ticks_ / kTicksPerMinute % 60); }
  int Second() const { return static_cast<int>(ticks_ / kTicksPerSecond % 60); }
  int Millisecond() const { return static_cast<int>(ticks_ / kTicksPerMillisecond % 1000); }
  // 0 = Sunday ... 6 = Saturday.
  int DayOfWeek() const { return static_cast<int>((ticks_ / kTicksPerDay + 1) % 7); }
  int DayOfYear() const;  // 1-based

  static bool IsLeapYear(int year);
  // Throws std::out_of_range outside years 1-9999 and months 1-12.
  static int DaysInMonth(int year, int month);

  // Fixed-offset conversions (offset = local minus UTC, in seconds). A time
  // already of the target kind is returned as is; Unspecified counts as the
  // other kind. Results clamp to the tick range instead of throwing.
  DateTime ToUniversal(int offsetSeconds) const;
  DateTime ToLocal(int offsetSeconds) const;

  // Invariant "yyyy-MM-dd HH:mm:ss".
  std::string ToString() const;

  // "2026-12-26", "2026-12-26T10:00:00" or with fractional seconds, then
  // optionally "Z" or "+hh:mm"/"-hh:mm". No zone means UTC. The result is UTC.
  static std::optional<DateTime> ParseIso8601(std::string_view text);

 private:
  struct Civil {
    int year;
    int month;
    int day;
    int dayOfYear;
  };
  Civil ToCivil() const;
  DateTime AddScaled(double value, int64_t millisPerUnit) const;

  int64_t ticks_ = 0;
  DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace engine
