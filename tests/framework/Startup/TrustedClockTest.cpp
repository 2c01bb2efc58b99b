// The game clock after start-up step 5: the device clock in the development
// model, in the release model a trusted clock that ignores device changes,
// never runs backwards within a run and never answers before the save's newest stamp.
#include <gtest/gtest.h>

#include "framework/FrameworkFixture.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"
#include "framework/Startup/TrustedClock.hpp"

namespace {

using Tovik::TimeHelp;

class TrustedClockTest : public fwtest::FrameworkFixture {
 protected:
  double SecondsFrom(engine::DateTime start) { return (TimeHelp::Now() - start).TotalSeconds(); }
};

TEST_F(TrustedClockTest, MovingTheDeviceClockMovesTheGameClockOnlyInTheDevelopmentModel) {
  struct Case {
    Tovik::GameModel model;
    double seen;
  } const cases[] = {{Tovik::GameModel::Debug, 3600.0}, {Tovik::GameModel::Release, 0.0}};
  for (const Case& c : cases) {
    UseModel(c.model);
    Tovik::TrustedClock::Ins()->Init();
    const engine::DateTime before = TimeHelp::Now();
    engine.clock().SetDeviceOffset(3600.0);
    EXPECT_DOUBLE_EQ(SecondsFrom(before), c.seen) << static_cast<int>(c.model);
    engine.clock().SetDeviceOffset(0.0);
  }
}

TEST_F(TrustedClockTest, TheTrustedClockFollowsTheFramesAndNeverRunsBackwards) {
  UseModel(Tovik::GameModel::Release);
  Tovik::TrustedClock::Ins()->Init();
  const engine::DateTime start = TimeHelp::Now();
  engine.RunFor(2.0);
  EXPECT_DOUBLE_EQ(SecondsFrom(start), 2.0);
  engine.clock().Jump(-3600.0);  // the clock service itself set back
  EXPECT_DOUBLE_EQ(SecondsFrom(start), 2.0);
  engine.RunFor(1.0);
  EXPECT_DOUBLE_EQ(SecondsFrom(start), 2.0);  // held until the service catches up
}

TEST_F(TrustedClockTest, TheTrustedClockNeverAnswersBeforeTheSavesNewestStamp) {
  UseModel(Tovik::GameModel::Release);
  Tovik::TrustedClock* clock = Tovik::TrustedClock::Ins();
  clock->Init();
  const engine::DateTime now = TimeHelp::Now();
  const engine::DateTime stamped = now.AddHours(5);  // stamped by a run whose clock was ahead
  clock->NotEarlierThan(stamped);
  EXPECT_EQ(TimeHelp::Now(), stamped);
  clock->NotEarlierThan(now);  // an older stamp changes nothing
  EXPECT_EQ(TimeHelp::Now(), stamped);
}

}  // namespace
