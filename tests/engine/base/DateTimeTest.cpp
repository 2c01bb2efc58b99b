/*
 * Checks calendar dates held as a tick count plus a kind, along with the spans between them.
 * Fields and ISO text are turned into ticks, arithmetic works on ticks, and fields or text are
 * read back out. Plain sums throw when they leave the range from tick 0 to kMaxTicks, while the
 * saturating sums and the zone conversions clamp. Comparison ignores the kind, so tests that care
 * about it check Kind separately.
 */
#include "engine/base/DateTime.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;

namespace {
constexpr DateTimeKind kUtc = DateTimeKind::Utc;
constexpr DateTimeKind kLocal = DateTimeKind::Local;
constexpr int64_t kTickSecond = engine::kTicksPerSecond;
constexpr int64_t kMs = engine::kTicksPerMillisecond;
}  // namespace

TEST(DateTime, CalendarFieldsAndTicks) {
  DateTime t = DateTime::FromCalendar(2026, 12, 26, 10, 5, 9, 250);
  // The large literal is 10:00:00.000 on that day; the smaller fields are added on top, so a slip
  // in one of them shows up as its own difference.
  EXPECT_EQ(t.Ticks(), 639338760000000000 + 5 * 60 * kTickSecond + 9 * kTickSecond + 250 * kMs);
  EXPECT_EQ(t.Year(), 2026);
  EXPECT_EQ(t.Month(), 12);
  EXPECT_EQ(t.Day(), 26);
  EXPECT_EQ(t.Hour(), 10);
  EXPECT_EQ(t.Minute(), 5);
  EXPECT_EQ(t.Second(), 9);
  EXPECT_EQ(t.Millisecond(), 250);
  EXPECT_EQ(t.DayOfWeek(), 6);  // Saturday
  // December 26 is five days before the end of a 365-day year, hence 360.
  EXPECT_EQ(t.DayOfYear(), 360);
  EXPECT_EQ(t.ToString(), "2026-12-26 10:05:09");
  // Date cuts the time of day back to midnight. Equality would not notice a changed kind, so the
  // next line checks it.
  EXPECT_EQ(t.Date(), DateTime::FromCalendar(2026, 12, 26));
  EXPECT_EQ(t.Date().Kind(), DateTimeKind::Unspecified);

  EXPECT_EQ(DateTime().DayOfWeek(), 1);  // 0001-01-01 was a Monday
  EXPECT_EQ(DateTime().ToString(), "0001-01-01 00:00:00");
  EXPECT_EQ(DateTime(DateTime::kMaxTicks).ToString(), "9999-12-31 23:59:59");
  // The last tick is one short of the next second, so the fraction must be cut, not rounded, to
  // read 999.
  EXPECT_EQ(DateTime(DateTime::kMaxTicks).Millisecond(), 999);
  // 31 days of January plus 29 make 60, which holds the leap day in a year divisible by 400.
  EXPECT_EQ(DateTime::FromCalendar(2000, 2, 29).DayOfYear(), 60);
  EXPECT_EQ(DateTime::FromCalendar(2024, 12, 31).DayOfYear(), 366);
}

// Every day of the calendar's range must survive fields -> ticks -> fields;
// the ends of 4-, 100- and 400-year cycles are where such code goes wrong.
TEST(DateTime, EveryDayRoundTripsThroughItsFields) {
  // The zero-based number of the last day. The division drops the time of day in kMaxTicks.
  const int64_t lastDay = DateTime::kMaxTicks / engine::kTicksPerDay;
  int64_t expectedDay = 0;
  for (int year = 1; year <= 9999; ++year) {
    for (int month = 1; month <= 12; ++month) {
      for (int day = 1; day <= DateTime::DaysInMonth(year, month); ++day) {
        // The ticks come from a running day count, not from FromCalendar, so the field getters are
        // tested on their own before FromCalendar is compared with the same value.
        DateTime t(expectedDay * engine::kTicksPerDay);
        // Assertions stop at the first bad day. A single error in a cycle would otherwise repeat
        // for millions of later days.
        ASSERT_EQ(t.Year(), year);
        ASSERT_EQ(t.Month(), month);
        ASSERT_EQ(t.Day(), day);
        ASSERT_EQ(DateTime::FromCalendar(year, month, day), t);
        ++expectedDay;
      }
    }
  }
  // The counter ends one past the last day visited. This also catches month lengths that agree
  // with the getters but add up to the wrong total.
  EXPECT_EQ(expectedDay - 1, lastDay);
}

TEST(DateTime, DaysInMonthAndLeapYears) {
  struct Case {
    int year, month, days;
  };
  // 1900 is divisible by 100 but not by 400, so its February has 28 days; 2000 is divisible by 400
  // and has 29.
  for (Case c : {Case{2024, 2, 29}, Case{2023, 2, 28}, Case{1900, 2, 28}, Case{2000, 2, 29}, Case{2024, 4, 30},
                 Case{2024, 12, 31}, Case{1, 1, 31}})
    EXPECT_EQ(DateTime::DaysInMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
  EXPECT_THROW(DateTime::DaysInMonth(2024, 13), std::out_of_range);
  EXPECT_THROW(DateTime::DaysInMonth(0, 1), std::out_of_range);
  // A day must exist in its own month, not merely be at most 31. Hour 24 and millisecond 1000 are
  // refused as well, not carried into the next unit.
  EXPECT_THROW(DateTime::FromCalendar(2023, 2, 29), std::out_of_range);
  EXPECT_THROW(DateTime::FromCalendar(2024, 1, 1, 24), std::out_of_range);
  EXPECT_THROW(DateTime::FromCalendar(2024, 1, 1, 0, 0, 0, 1000), std::out_of_range);
  EXPECT_THROW(DateTime::FromCalendar(10000, 1, 1), std::out_of_range);
}

TEST(DateTime, AddRoundsToWholeMilliseconds) {
  DateTime base = DateTime::FromCalendar(2026, 1, 1, 0, 0, 0, 0, kUtc);
  struct Case {
    const char* what;
    DateTime result;
    int64_t deltaTicks;
  };
  // Fractional amounts are turned into milliseconds and rounded with halves away from zero: 1.0005
  // s is 1000.5 ms and gives 1001, its negative gives -1001, and 2.5 ms gives 3. Ticks and spans
  // skip this rounding, so 17 ticks stay 17.
  const Case cases[] = {
      {"1.0005 s", base.AddSeconds(1.0005), 1001 * kMs},
      {"-1.0005 s", base.AddSeconds(-1.0005), -1001 * kMs},
      {"0.0004 s", base.AddSeconds(0.0004), 0},
      {"1e-7 s", base.AddSeconds(1e-7), 0},  // one tick is lost: milliseconds only
      {"1.5 min", base.AddMinutes(1.5), 90 * kTickSecond},
      {"-24 h", base.AddHours(-24), -engine::kTicksPerDay},
      {"1.5 days", base.AddDays(1.5), 36 * engine::kTicksPerHour},
      {"2.5 ms", base.AddMilliseconds(2.5), 3 * kMs},
      {"17 ticks", base.AddTicks(17), 17},
      {"+ span", base + TimeSpan{25}, 25},
      {"- span", base - TimeSpan{25}, -25},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.result.Ticks() - base.Ticks(), c.deltaTicks) << c.what;
    // Adding must carry the kind over. The tick check above cannot see it.
    EXPECT_EQ(c.result.Kind(), kUtc) << c.what;
  }
}

TEST(DateTime, SaturatingSumsHoldAtTheRangeEnds) {
  const DateTime last(DateTime::kMaxTicks, DateTimeKind::Utc);
  const DateTime first(0, DateTimeKind::Local);
  const DateTime mid = DateTime::FromCalendar(2026, 6, 1);
  struct Case {
    const char* what;
    DateTime result;
    int64_t ticks;
  };
  // The INT64_MAX and INT64_MIN rows would overflow if the sum were formed first and clamped
  // afterwards, so the limit has to be tested before adding. NaN has no direction to clamp in and
  // leaves the time as it was. Inside the range the result must match AddSeconds, including its
  // rounding.
  const Case cases[] = {
      {"past the end", last.SaturatingAddTicks(1), DateTime::kMaxTicks},
      {"past the start", first.SaturatingAddTicks(-1), 0},
      {"int64 overflow", last.SaturatingAddTicks(INT64_MAX), DateTime::kMaxTicks},
      {"int64 underflow", first.SaturatingAddTicks(INT64_MIN), 0},
      {"inside", mid.SaturatingAddTicks(5), mid.Ticks() + 5},
      {"a day back from the start", first.SaturatingAddSeconds(-86400), 0},
      {"huge seconds", mid.SaturatingAddSeconds(1e300), DateTime::kMaxTicks},
      {"huge negative seconds", mid.SaturatingAddSeconds(-1e300), 0},
      {"infinity", mid.SaturatingAddSeconds(INFINITY), DateTime::kMaxTicks},
      {"NaN adds nothing", mid.SaturatingAddSeconds(std::nan("")), mid.Ticks()},
      {"rounded as AddSeconds", mid.SaturatingAddSeconds(1.0004), mid.AddSeconds(1.0004).Ticks()},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result.Ticks(), c.ticks) << c.what;
  // A clamped result keeps the kind of the time it started from.
  EXPECT_EQ(last.SaturatingAddTicks(1).Kind(), DateTimeKind::Utc);
  EXPECT_EQ(first.SaturatingAddSeconds(-1).Kind(), DateTimeKind::Local);
}

TEST(DateTime, LeavingTheTickRangeThrows) {
  DateTime last(DateTime::kMaxTicks);
  DateTime first;
  EXPECT_THROW(last.AddTicks(1), std::out_of_range);
  EXPECT_THROW(last.AddDays(1), std::out_of_range);
  EXPECT_THROW(first.AddTicks(-1), std::out_of_range);
  // One millisecond is the smallest step that survives rounding, so this does leave the range,
  // unlike the -0.0004 case at the end of the test.
  EXPECT_THROW(first.AddSeconds(-0.001), std::out_of_range);
  EXPECT_THROW(first.AddSeconds(std::nan("")), std::out_of_range);
  EXPECT_THROW(first.AddDays(1e300), std::out_of_range);
  EXPECT_THROW(last.AddTicks(INT64_MAX), std::out_of_range);
  // INT64_MIN has no positive counterpart in 64 bits, so subtracting by negating and adding would
  // overflow. The call must report the range error instead.
  EXPECT_THROW(first - TimeSpan{INT64_MIN}, std::out_of_range);
  EXPECT_THROW(DateTime(-1), std::out_of_range);
  EXPECT_THROW(DateTime(DateTime::kMaxTicks + 1), std::out_of_range);
  EXPECT_THROW(TimeSpan::FromSeconds(std::nan("")), std::out_of_range);
  EXPECT_THROW(TimeSpan::FromDays(1e300), std::out_of_range);
  EXPECT_EQ(first.AddSeconds(-0.0004), first);  // rounds to zero first
}

TEST(DateTime, RawFormKeepsTicksAndKind) {
  // The raw form keeps ticks in the low 62 bits and the kind in the top two: 0 for Unspecified, 1
  // for Utc and 2 for Local.
  DateTime utc(639338760000000000, kUtc);
  EXPECT_EQ(utc.Raw(), 639338760000000000ULL | (1ULL << 62));
  EXPECT_EQ(DateTime(5, kLocal).Raw(), 5ULL | (2ULL << 62));
  struct Case {
    uint64_t raw;
    int64_t ticks;
    DateTimeKind kind;
  };
  // Kind bits 3 also read as Local. Such a value does not come back unchanged, since Local is
  // written as 2.
  for (Case c : {Case{utc.Raw(), utc.Ticks(), kUtc}, Case{7, 7, DateTimeKind::Unspecified},
                 Case{(2ULL << 62) | 9, 9, kLocal}, Case{(3ULL << 62) | 9, 9, kLocal}}) {
    DateTime t = DateTime::FromRaw(c.raw);
    EXPECT_EQ(t.Ticks(), c.ticks);
    EXPECT_EQ(t.Kind(), c.kind);
  }
  // kMaxTicks + 1 still fits in 62 bits, so the kind bits stay intact and the tick range alone
  // makes this value invalid. TryFromRaw reports that with an empty optional, FromRaw by throwing.
  uint64_t corrupt = (1ULL << 62) | static_cast<uint64_t>(DateTime::kMaxTicks + 1);
  EXPECT_FALSE(DateTime::TryFromRaw(corrupt).has_value());
  EXPECT_THROW(DateTime::FromRaw(corrupt), std::out_of_range);
}

TEST(DateTime, ComparesByTicksOnly) {
  // The kinds are not converted before comparing: the same tick count is equal even where the two
  // would name different instants.
  EXPECT_EQ(DateTime(5, kUtc), DateTime(5, kLocal));
  EXPECT_LT(DateTime(4, kLocal), DateTime(5, kUtc));
  EXPECT_GE(DateTime(5), DateTime(5, kUtc));
}

TEST(TimeSpan, TotalsAndComponents) {
  TimeSpan hour = DateTime::FromCalendar(2026, 1, 1, 1) - DateTime::FromCalendar(2026, 1, 1);
  EXPECT_EQ(hour.ticks, engine::kTicksPerHour);
  EXPECT_EQ(hour.TotalSeconds(), 3600.0);  // exact, not 3599.9999999999995
  EXPECT_EQ(hour.TotalMinutes(), 60.0);
  EXPECT_EQ(hour.TotalHours(), 1.0);
  EXPECT_EQ(hour.TotalDays(), 1.0 / 24.0);
  EXPECT_EQ(TimeSpan{3 * kTickSecond}.TotalSeconds(), 3.0);
  EXPECT_EQ((-hour).TotalMilliseconds(), -3600000.0);

  // This is minus one day, one hour, one minute, one second and one millisecond, or -90061.001
  // seconds. Each component is cut toward zero and keeps the sign; rounding down would give -2
  // days and positive remainders.
  TimeSpan odd{-(((1 * 24 + 1) * 60 + 1) * 60 + 1) * kTickSecond - kMs};
  EXPECT_EQ(odd.Days(), -1);
  EXPECT_EQ(odd.Hours(), -1);
  EXPECT_EQ(odd.Minutes(), -1);
  EXPECT_EQ(odd.Seconds(), -1);
  EXPECT_EQ(odd.Milliseconds(), -1);

  struct Case {
    TimeSpan span;
    int64_t ticks;
  };
  // The factories round to whole milliseconds as the Add methods do. 1.00001 minutes is 60000.6 ms
  // and becomes 60001, -0.0015 s is -1.5 ms and becomes -2, and 0.00049 s is 0.49 ms and becomes
  // 0.
  for (Case c : {Case{TimeSpan::FromSeconds(1.5), 15000000}, Case{TimeSpan::FromSeconds(0.00049), 0},
                 Case{TimeSpan::FromSeconds(-0.0015), -2 * kMs}, Case{TimeSpan::FromMinutes(1.00001), 60001 * kMs},
                 Case{TimeSpan::FromHours(2), 2 * engine::kTicksPerHour},
                 Case{TimeSpan::FromDays(0.5), 12 * engine::kTicksPerHour}, Case{TimeSpan::FromMilliseconds(0.5), kMs}})
    EXPECT_EQ(c.span.ticks, c.ticks);
  EXPECT_LT(TimeSpan{1}, TimeSpan{2});
  // Spans may go negative: 1 + 2 - 4 is -1. Unlike DateTime, they have no floor at zero.
  EXPECT_EQ(TimeSpan{1} + TimeSpan{2} - TimeSpan{4}, TimeSpan{-1});
}

TEST(DateTime, FixedOffsetConversions) {
  constexpr int kPlus8 = 8 * 3600;
  DateTime local = DateTime::FromCalendar(2026, 12, 26, 10, 0, 0, 0, kLocal);
  // The offset is how far local time is ahead of UTC, so it is subtracted here, 10:00 - 8 h =
  // 02:00, and added in ToLocal.
  DateTime utc = local.ToUniversal(kPlus8);
  EXPECT_EQ(utc.Kind(), kUtc);
  EXPECT_EQ(utc.ToString(), "2026-12-26 02:00:00");
  EXPECT_EQ(utc.ToUniversal(kPlus8), utc);  // already UTC: unchanged
  EXPECT_EQ(utc.ToUniversal(kPlus8).Ticks(), utc.Ticks());
  EXPECT_EQ(utc.ToLocal(kPlus8).Ticks(), local.Ticks());
  EXPECT_EQ(local.ToLocal(-3600).Ticks(), local.Ticks());  // already local
  // Unspecified counts as local for ToUniversal, as UTC for ToLocal.
  DateTime plain = DateTime::FromCalendar(2026, 12, 26, 10);
  // The same 10:00 moves to 02:00 in one direction and 18:00 in the other. Callers that know the
  // kind should set it before converting.
  EXPECT_EQ(plain.ToUniversal(kPlus8).Hour(), 2);
  EXPECT_EQ(plain.ToLocal(kPlus8).Hour(), 18);
  EXPECT_EQ(plain.ToLocal(kPlus8).Kind(), kLocal);
  // Near the ends the result clamps instead of throwing.
  EXPECT_EQ(DateTime(0, kLocal).ToUniversal(kPlus8).Ticks(), 0);
  // Clamping goes with the kind change here: the eight hours do not fit, so the ticks stay at the
  // maximum.
  EXPECT_EQ(DateTime(DateTime::kMaxTicks, kUtc).ToLocal(kPlus8).Ticks(), DateTime::kMaxTicks);
}

TEST(DateTime, ParseIso8601) {
  struct Case {
    const char* text;
    const char* utc;  // nullptr: refused
    int millisecond;
  };
  // Text without a zone is read as UTC. A zone offset is taken off to reach UTC: 10:00 at +08:00
  // is 02:00, 10:00 at -05:30 is 15:30, and 00:30 at +01:00 falls in the previous year. Seconds
  // may be left out, but a T needs a time after it, a zone needs a time before it, and an offset
  // needs its colon.
  const Case cases[] = {
      {"2026-12-26", "2026-12-26 00:00:00", 0},
      {"2026-12-26T10:00:00", "2026-12-26 10:00:00", 0},
      {"2026-12-26T10:00", "2026-12-26 10:00:00", 0},
      {"2026-12-26T10:00:00Z", "2026-12-26 10:00:00", 0},
      {"2026-12-26T10:00:00+08:00", "2026-12-26 02:00:00", 0},
      {"2026-12-26T10:00:00-05:30", "2026-12-26 15:30:00", 0},
      {"2026-01-01T00:30:00+01:00", "2025-12-31 23:30:00", 0},
      {"2026-12-26T10:00:00.25Z", "2026-12-26 10:00:00", 250},
      {"2024-02-29T23:59:59", "2024-02-29 23:59:59", 0},
      {"2026-13-01", nullptr, 0},
      {"2026-02-29", nullptr, 0},
      {"2026-12-32", nullptr, 0},
      {"2026-12-26T24:00:00", nullptr, 0},
      {"2026-12-26T10:60:00", nullptr, 0},
      {"2026-12-26 10:00:00", nullptr, 0},
      {"2026-12-26T10:00:00+0800", nullptr, 0},
      {"2026-12-26T10:00:00+24:00", nullptr, 0},
      {"2026-12-26T10:00:00X", nullptr, 0},
      {"2026-12-26T10:00:00.Z", nullptr, 0},
      {"2026-12-26T", nullptr, 0},
      {"2026-12-26Z", nullptr, 0},
      {"26-12-26", nullptr, 0},
      {"0000-01-01", nullptr, 0},
      {"", nullptr, 0},
      {"0001-01-01T00:00:00+01:00", nullptr, 0},  // before the first tick
      {"9999-12-31T23:59:59-01:00", nullptr, 0},  // after the last
  };
  for (const Case& c : cases) {
    auto parsed = DateTime::ParseIso8601(c.text);
    if (c.utc == nullptr) {
      EXPECT_FALSE(parsed.has_value()) << c.text;
      // Refused rows have no value to inspect, so the loop must move on before the optional is
      // dereferenced.
      continue;
    }
    ASSERT_TRUE(parsed.has_value()) << c.text;
    EXPECT_EQ(parsed->ToString(), c.utc) << c.text;
    EXPECT_EQ(parsed->Millisecond(), c.millisecond) << c.text;
    EXPECT_EQ(parsed->Kind(), kUtc) << c.text;
  }
  // A tick is 100 nanoseconds, so seven fraction digits fit. The last two, 89, are cut off;
  // rounding would give 1234568.
  EXPECT_EQ(DateTime::ParseIso8601("2026-12-26T10:00:00.123456789Z")->Ticks() % kTickSecond, 1234567);
}
