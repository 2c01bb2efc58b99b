/*
 * Gives the time from two sources: a frame counter with adjustable offsets, and the operating
 * system. The simulated clock computes one trusted UTC tick count on each read, and its other
 * readings are that count plus the device offset, the local offset or both. Nothing is cached, so
 * a changed epoch, frame count or offset shows in the next reading.
 */
#include "engine/base/Clock.hpp"

#include <chrono>
#include <cmath>
#include <ctime>
#include <stdexcept>

namespace engine {

namespace {

// 1970-01-01 in ticks since 0001-01-01.
constexpr int64_t kUnixEpochTicks = 621355968000000000;

// Both range checks come before the cast, because converting a double outside int64 is undefined;
// 9.2e18 lies just below 2^63.
int64_t SecondsToTicks(double seconds) {
  if (!std::isfinite(seconds)) throw std::out_of_range("clock: non-finite seconds");
  double ticks = std::round(seconds * static_cast<double>(kTicksPerSecond));
  if (ticks >= 9.2e18 || ticks <= -9.2e18) throw std::out_of_range("clock: seconds out of range");
  return static_cast<int64_t>(ticks);
}

}  // namespace

SimClock::SimClock() : SimClock(DateTime::FromCalendar(2026, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc)) {}

SimClock::SimClock(DateTime epochUtc, int localOffsetSeconds)
    : epochTicks_(epochUtc.Ticks()), localOffsetSeconds_(localOffsetSeconds) {}

void SimClock::SetEpoch(DateTime utc) { epochTicks_ = utc.Ticks(); }

int64_t SimClock::TrustedUtcTicks() const {
  // 128-bit product: frames * 10^7 leaves int64 after about 490 years of frames.
  __int128 elapsed = static_cast<__int128>(frames_) * kTicksPerSecond / 60;
  // Division truncates toward zero, so negative frames with a remainder step down one: frame -1
  // gives -166666, then -166667.
  if (frames_ < 0 && static_cast<__int128>(frames_) * kTicksPerSecond % 60 != 0) --elapsed;  // floor
  __int128 ticks = static_cast<__int128>(epochTicks_) + elapsed + jumpTicks_;
  // Held at the ends of the date range: reading the clock never ends a frame.
  if (ticks < 0) return 0;
  if (ticks > DateTime::kMaxTicks) return DateTime::kMaxTicks;
  return static_cast<int64_t>(ticks);
}

DateTime SimClock::TrustedUtcNow() const { return DateTime(TrustedUtcTicks(), DateTimeKind::Utc); }

DateTime SimClock::TrustedNow() { return TrustedUtcNow().ToLocal(localOffsetSeconds_); }

// The trusted time is already clamped when the device offset is added, and the sum is clamped
// again.
DateTime SimClock::UtcNow() { return TrustedUtcNow().SaturatingAddTicks(deviceOffsetTicks_); }

DateTime SimClock::DeviceNow() { return UtcNow().ToLocal(localOffsetSeconds_); }

// Jumps add up, whereas SetDeviceOffset replaces the previous offset.
void SimClock::Jump(double seconds) { jumpTicks_ += SecondsToTicks(seconds); }

void SimClock::SetDeviceOffset(double seconds) { deviceOffsetTicks_ = SecondsToTicks(seconds); }

namespace {

int64_t SystemUtcTicks() {
  auto since = std::chrono::system_clock::now().time_since_epoch();
  return kUnixEpochTicks +
         std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>>(since).count();
}

int SystemOffsetSeconds() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_gmtoff is seconds east of UTC and includes daylight saving when it is in force now.
  return static_cast<int>(local.tm_gmtoff);
}

}  // namespace

DateTime RealClock::UtcNow() { return DateTime(SystemUtcTicks(), DateTimeKind::Utc); }

DateTime RealClock::DeviceNow() { return UtcNow().ToLocal(SystemOffsetSeconds()); }

}  // namespace engine
