#include "framework/Startup/TrustedClock.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "framework/Config/GameConfig.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"

namespace Tovik {

namespace {

// The running engine's clock service; the simulated default when none runs
// (the source outlives no engine: TrustedClock removes it with its object).
engine::IClock& Base() {
  if (engine::Engine* running = engine::Engine::Current()) return running->clock();
  static engine::SimClock idle;
  return idle;
}

}  // namespace

engine::DateTime TrustedClockSource::TrustedNow() {
  const engine::DateTime now = Base().TrustedNow();
  floorTicks_ = std::max(floorTicks_, now.Ticks());
  return engine::DateTime(floorTicks_, now.Kind());
}

engine::DateTime TrustedClockSource::DeviceNow() { return Base().DeviceNow(); }

engine::DateTime TrustedClockSource::UtcNow() { return Base().UtcNow(); }

void TrustedClockSource::NotEarlierThan(engine::DateTime floor) { floorTicks_ = std::max(floorTicks_, floor.Ticks()); }

void TrustedClock::Init() {
  engine::KeepAlive(object());
  if (!source_) source_ = std::make_shared<TrustedClockSource>();
  TimeHelp::SetClock(source_);
}

void TrustedClock::NotEarlierThan(engine::DateTime stamp) {
  if (!source_) source_ = std::make_shared<TrustedClockSource>();
  source_->NotEarlierThan(stamp);
}

engine::DateTime TrustedClock::Now() {
  if (!source_) source_ = std::make_shared<TrustedClockSource>();
  return source_->TrustedNow();
}

void TrustedClock::OnDestroy() {
  // The game clock goes back to its default rather than outlive this object.
  if (source_ && TimeHelp::GetClock() == source_) TimeHelp::SetClock(nullptr);
}

ENGINE_COMPONENT_DEFINE(TrustedClock, engine::Component, "Tovik")
SINGLETON_DEFINE(TrustedClock)

}  // namespace Tovik
