#pragma once

#include <memory>

#include "engine/base/Clock.hpp"
#include "engine/base/DateTime.hpp"

namespace Tovik {

// The game clock. The development model reads the device clock (so a tester
// can move it); the release model reads the trusted clock, which moving the
// device clock does not move. Start-up sets the clock; the model is read from
// the settings asset at every call (GameConfig::Model).
class TimeHelp {
 public:
  static engine::DateTime Now();
  // |dateTime1 - dateTime2| in whole seconds (fraction cut), clamped to 0..MaxSecond.
  static int TimeDuration(engine::DateTime dateTime1, engine::DateTime dateTime2, int MaxSecond);
  // Whole seconds from a saved stamp to Now, clamped to 0..MaxSecond. A clock
  // that went back (a stamp in the future) counts as no time away, never as a
  // long absence.
  static int SecondsSince(engine::DateTime stamp, int MaxSecond);

  // Until start-up sets one, the headless simulated clock is used. A null clock restores that default.
  static void SetClock(std::shared_ptr<engine::IClock> clock);
  static std::shared_ptr<engine::IClock> GetClock();
  // GameConfig::Model() is the development model.
  static bool IsDebugModel();
};

}  // namespace Tovik
