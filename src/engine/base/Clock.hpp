#pragma once

#include <cstdint>

#include "engine/base/DateTime.hpp"

namespace engine {

// The game's wall clocks. Trusted time is what cooldowns and rewards trust
// (a server's time in a live build); device time is the device's own clock,
// which a player can move. Both are local times; UtcNow is the device clock in UTC.
class IClock {
 public:
  virtual ~IClock() = default;
  virtual DateTime TrustedNow() = 0;
  virtual DateTime DeviceNow() = 0;
  virtual DateTime UtcNow() = 0;
};

// The headless clock: it follows simulated unscaled time, one frame being
// 1/60 s, so it runs on at time scale 0 and a fast run sees cooldowns in true
// proportion. trusted = epoch + floor(frames * 10^7 / 60) ticks + jumps;
// device = trusted + device offset, each held at the ends of the date range.
// Main thread only, like the frame loop that drives it.
class SimClock : public IClock {
 public:
  SimClock();
  explicit SimClock(DateTime epochUtc, int localOffsetSeconds = 0);

  DateTime TrustedNow() override;
  DateTime DeviceNow() override;
  DateTime UtcNow() override;
  DateTime TrustedUtcNow() const;

  // The epoch is read as UTC whatever its kind.
  void SetEpoch(DateTime utc);
  void SetLocalOffsetSeconds(int seconds) { localOffsetSeconds_ = seconds; }
  int LocalOffsetSeconds() const { return localOffsetSeconds_; }

  void SetFrames(int64_t frames) { frames_ = frames; }
  void AdvanceFrame() { ++frames_; }
  int64_t Frames() const { return frames_; }

  // Moves both sources, backwards too (rounded to whole ticks).
  void Jump(double seconds);
  // The device source runs this far from the trusted one (0 rejoins them).
  void SetDeviceOffset(double seconds);

 private:
  int64_t TrustedUtcTicks() const;

  int64_t epochTicks_;
  int localOffsetSeconds_ = 0;
  int64_t frames_ = 0;
  int64_t jumpTicks_ = 0;
  int64_t deviceOffsetTicks_ = 0;
};

// The system clock; the local offset is the system time zone's current one.
// Trusted and device time are the same here: no time server is consulted.
class RealClock : public IClock {
 public:
  DateTime TrustedNow() override { return DeviceNow(); }
  DateTime DeviceNow() override;
  DateTime UtcNow() override;
};

}  // namespace engine
