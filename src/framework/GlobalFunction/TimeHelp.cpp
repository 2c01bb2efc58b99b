/*
 * Supplies the game's current time and clamped time differences. Now picks the device or the
 * trusted reading of one shared clock at each call, so replacing the clock or the model takes
 * effect at once.
 */
#include "framework/GlobalFunction/TimeHelp.hpp"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "framework/Config/GameConfig.hpp"

namespace Tovik {

namespace {

struct ClockState {
  std::shared_ptr<engine::IClock> clock = std::make_shared<engine::SimClock>();
};

ClockState& State() {
  // Built on first use, so a clock exists even before SetClock is called.
  static ClockState state;
  return state;
}

}  // namespace

engine::DateTime TimeHelp::Now() {
  ClockState& state = State();
  return IsDebugModel() ? state.clock->DeviceNow() : state.clock->TrustedNow();
}

int TimeHelp::TimeDuration(engine::DateTime dateTime1, engine::DateTime dateTime2, int MaxSecond) {
  // Whole ticks, not a double of seconds: dates years apart clamp to MaxSecond
  // instead of overflowing an int.
  const int64_t ticks = dateTime1.Ticks() > dateTime2.Ticks() ? dateTime1.Ticks() - dateTime2.Ticks()
                                                              : dateTime2.Ticks() - dateTime1.Ticks();
  const int64_t seconds = ticks / engine::kTicksPerSecond;
  // The outer max wins, so a negative MaxSecond gives 0.
  return static_cast<int>(std::max<int64_t>(0, std::min<int64_t>(seconds, MaxSecond)));
}

int TimeHelp::SecondsSince(engine::DateTime stamp, int MaxSecond) {
  const engine::DateTime now = Now();
  // TimeDuration ignores the order of its dates, so a future stamp must be stopped here or it
  // would count as elapsed time.
  if (now <= stamp) return 0;
  return TimeDuration(now, stamp, MaxSecond);
}

void TimeHelp::SetClock(std::shared_ptr<engine::IClock> clock) {
  State().clock = clock ? std::move(clock) : std::make_shared<engine::SimClock>();
}

std::shared_ptr<engine::IClock> TimeHelp::GetClock() { return State().clock; }

bool TimeHelp::IsDebugModel() { return GameConfig::Model() == GameModel::Debug; }

}  // namespace Tovik
