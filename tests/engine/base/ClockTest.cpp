/*
 * Drives a simulated clock through frame counts, jumps and offsets, then compares the real clock
 * with the system's. The simulated time is the epoch plus elapsed frames plus jumps. The trusted
 * readings stop there, while UtcNow and DeviceNow also add the device offset; the local offset
 * affects just the local readings. Settings stay in the clock and add up within a test, so the
 * order of calls in each test matters.
 */
#include "engine/base/Clock.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <stdexcept>

using engine::DateTime;
using engine::DateTimeKind;
using engine::SimClock;

namespace {
constexpr int kPlus8 = 8 * 3600;
constexpr int64_t kSecond = engine::kTicksPerSecond;

// The test framework builds a new fixture for each test, so no offset or jump carries over. The
// epoch must stay declared before the clock, because members are initialised in that order and the
// clock is built from it.
struct SimClockTest : ::testing::Test {
  DateTime epoch = DateTime::FromCalendar(2026, 12, 26, 0, 0, 0, 0, DateTimeKind::Utc);
  SimClock clock{epoch, kPlus8};
  int64_t Elapsed() { return clock.UtcNow().Ticks() - epoch.Ticks(); }
};
}  // namespace

TEST_F(SimClockTest, FollowsFramesAtSixtyPerSecond) {
  struct Case {
    int64_t frames;
    int64_t ticks;
  };
  // One frame is 10,000,000 / 60 = 166666.67 ticks, rounded down, also below zero: -1 frame gives
  // -166667. Three frames give exactly 500000, not 3 * 166666 = 499998, so time must come from the
  // total count and not from a sum of rounded steps.
  for (Case c : {Case{0, 0}, Case{1, 166666}, Case{3, 500000}, Case{60, kSecond}, Case{600, 10 * kSecond},
                 Case{216000, 3600 * kSecond}, Case{-1, -166667}}) {
    clock.SetFrames(c.frames);
    EXPECT_EQ(Elapsed(), c.ticks) << c.frames << " frames";
  }
  clock.SetFrames(59);
  clock.AdvanceFrame();
  EXPECT_EQ(clock.Frames(), 60);
  EXPECT_EQ(Elapsed(), kSecond);
}

TEST_F(SimClockTest, SourcesAndKinds) {
  EXPECT_EQ(clock.TrustedNow().Kind(), DateTimeKind::Local);
  EXPECT_EQ(clock.DeviceNow().Kind(), DateTimeKind::Local);
  EXPECT_EQ(clock.UtcNow().Kind(), DateTimeKind::Utc);
  // Midnight UTC plus the fixture's eight hours.
  EXPECT_EQ(clock.TrustedNow().ToString(), "2026-12-26 08:00:00");
  EXPECT_EQ(clock.DeviceNow(), clock.TrustedNow());
  clock.SetLocalOffsetSeconds(-3600);
  EXPECT_EQ(clock.TrustedNow().ToString(), "2026-12-25 23:00:00");
  EXPECT_EQ(Elapsed(), 0);  // the offset moves the local reading only
}

TEST_F(SimClockTest, JumpMovesBothSourcesAndDeviceOffsetSeparatesThem) {
  clock.Jump(3600);
  EXPECT_EQ(clock.TrustedNow().ToString(), "2026-12-26 09:00:00");
  EXPECT_EQ(clock.DeviceNow().ToString(), "2026-12-26 09:00:00");
  // Jumps add up: 3600 - 7200 leaves the clock one hour before the epoch, which is 07:00 at eight
  // hours ahead.
  clock.Jump(-7200);
  EXPECT_EQ(clock.TrustedNow().ToString(), "2026-12-26 07:00:00");

  clock.SetDeviceOffset(86400);  // the player moves the phone's date forward
  EXPECT_EQ(clock.DeviceNow().ToString(), "2026-12-27 07:00:00");
  // Trusted time in UTC is 23:00 on the 25th; the device offset of one day moves this reading to
  // the 26th.
  EXPECT_EQ(clock.UtcNow().ToString(), "2026-12-26 23:00:00");
  EXPECT_EQ(clock.TrustedNow().ToString(), "2026-12-26 07:00:00");
  clock.SetFrames(60);
  EXPECT_EQ(clock.DeviceNow() - clock.TrustedNow(), engine::TimeSpan{86400 * kSecond});
  clock.SetDeviceOffset(0);
  EXPECT_EQ(clock.DeviceNow(), clock.TrustedNow());

  clock.Jump(0.25);
  // The sum of all that is still in force: one hour back from the jumps, one second from 60 frames
  // and the quarter second just added.
  EXPECT_EQ(clock.TrustedUtcNow().Ticks() - epoch.Ticks(), -3600 * kSecond + kSecond + kSecond / 4);
  EXPECT_THROW(clock.Jump(std::nan("")), std::out_of_range);
  EXPECT_THROW(clock.SetDeviceOffset(INFINITY), std::out_of_range);
}

TEST_F(SimClockTest, EpochIsReadAsUtcAndTheRangeEndsHold) {
  // The Local kind is ignored: 12:00 stays 12:00 UTC, and the fixture's eight hours are not taken
  // off.
  clock.SetEpoch(DateTime::FromCalendar(2030, 6, 1, 12, 0, 0, 0, DateTimeKind::Local));
  EXPECT_EQ(clock.UtcNow().ToString(), "2030-06-01 12:00:00");
  clock.SetEpoch(DateTime(0, DateTimeKind::Utc));
  clock.Jump(-1);
  EXPECT_EQ(clock.TrustedUtcNow().Ticks(), 0);
  // An epoch at the very end of the range: frames on never throw out of the frame.
  clock.SetEpoch(DateTime::FromCalendar(9999, 12, 31, 23, 59, 59, 0, DateTimeKind::Utc));
  clock.SetFrames(0);
  clock.SetDeviceOffset(3600);
  clock.SetLocalOffsetSeconds(3600);
  // 120 frames are two seconds, enough to pass the last tick even with the earlier one-second jump
  // back counted.
  for (int i = 0; i < 120; ++i) clock.AdvanceFrame();
  EXPECT_EQ(clock.TrustedUtcNow().Ticks(), DateTime::kMaxTicks);
  EXPECT_EQ(clock.UtcNow().Ticks(), DateTime::kMaxTicks);
  EXPECT_EQ(clock.DeviceNow().Ticks(), DateTime::kMaxTicks);
}

TEST(RealClock, ReadsTheSystemClockAndZone) {
  // Bracketed by the fine system clock: time() reads a coarse clock that can lag a tick behind it, so
  // a read just past a second's turn would fall outside a bracket of whole seconds from time().
  using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
  auto systemTicks = [] {
    return std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch()).count();
  };
  engine::RealClock clock;
  // The order matters: both clock reads must fall between the two system reads, or the bounds
  // below would not hold.
  int64_t before = systemTicks();
  DateTime utc = clock.UtcNow();
  DateTime device = clock.DeviceNow();
  int64_t after = systemTicks();
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);

  constexpr int64_t kUnixEpoch = 621355968000000000;
  EXPECT_EQ(utc.Kind(), DateTimeKind::Utc);
  EXPECT_EQ(device.Kind(), DateTimeKind::Local);
  EXPECT_GE(utc.Ticks(), kUnixEpoch + before);
  EXPECT_LE(utc.Ticks(), kUnixEpoch + after);
  // The two readings were taken a moment apart, so their difference is the zone offset plus a
  // little elapsed time. The check below allows two seconds for that.
  int64_t offset = device.Ticks() - utc.Ticks();
  EXPECT_NEAR(static_cast<double>(offset) / kSecond, static_cast<double>(local.tm_gmtoff), 2.0);
  EXPECT_LE(std::llabs(clock.TrustedNow().Ticks() - device.Ticks()), 2 * kSecond);
}
