#pragma once

#include <memory>

#include "engine/base/Clock.hpp"
#include "engine/base/DateTime.hpp"
#include "framework/Singleton/Singleton.hpp"

namespace Tovik {

// The game clock's trusted source over the running engine's clock service:
// moving the device clock does not move it, it never runs backwards within a
// run, and it never answers earlier than the newest time the save stamped
// (so a clock set back between runs cannot hand out a cooldown twice). The
// device source passes straight through.
class TrustedClockSource : public engine::IClock {
 public:
  engine::DateTime TrustedNow() override;
  engine::DateTime DeviceNow() override;
  engine::DateTime UtcNow() override;

  // Raises the floor; an earlier time changes nothing.
  void NotEarlierThan(engine::DateTime floor);

 private:
  int64_t floorTicks_ = 0;  // the newest trusted answer or stamp, local ticks
};

// Start-up step 5: installs the trusted source as the game clock and sets the
// build model TimeHelp.Now follows.
class TrustedClock : public Singleton<TrustedClock> {
 public:
  void Init();
  // The save's newest stamp, given once the save is loaded.
  void NotEarlierThan(engine::DateTime stamp);
  engine::DateTime Now();

 protected:
  void OnDestroy() override;

 private:
  std::shared_ptr<TrustedClockSource> source_;
};
ENGINE_COMPONENT_DECL(TrustedClock)
SINGLETON_DECL(TrustedClock)

}  // namespace Tovik
