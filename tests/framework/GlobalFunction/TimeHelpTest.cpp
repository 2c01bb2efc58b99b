/*
 * Checks the game's clock helper on a simulated clock that is set to a fixed date and moved by
 * hand, so no test waits for real time. The game model decides whether the current time follows
 * the device's clock or ignores changes to it. Differences between two times are checked apart
 * from any clock. Clock and settings are global, so the fixture installs them before each test and
 * takes them out afterwards.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "engine/base/Clock.hpp"
#include "engine/base/DateTime.hpp"
#include "framework/Config/GameConfig.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"

using engine::DateTime;
using engine::DateTimeKind;
using Tovik::TimeHelp;

namespace {

class TimeHelpClock : public ::testing::Test {
 protected:
  void SetUp() override {
    // 08:00 UTC with an offset of 3600 s, which makes the local time 09:00.
    clock_ =
        std::make_shared<engine::SimClock>(DateTime::FromCalendar(2026, 3, 1, 8, 0, 0, 0, DateTimeKind::Utc), 3600);
    TimeHelp::SetClock(clock_);
  }
  void TearDown() override {
    TimeHelp::SetClock(nullptr);
    Tovik::GameConfig::SetGameSetting(nullptr);
  }
  static void UseModel(Tovik::GameModel model) {
    auto config = std::make_unique<Tovik::GameConfig>();
    config->gameModel = model;
    Tovik::GameConfig::SetGameSetting(std::move(config));
  }
  std::shared_ptr<engine::SimClock> clock_;
};

}  // namespace

TEST_F(TimeHelpClock, DevelopmentModelFollowsTheDeviceClockReleaseDoesNot) {
  const DateTime start = TimeHelp::Now();
  EXPECT_EQ(start, DateTime::FromCalendar(2026, 3, 1, 9, 0, 0));  // local time
  clock_->SetDeviceOffset(7200.0);

  UseModel(Tovik::GameModel::Debug);
  // The largest int as limit keeps the clamp from hiding the real difference.
  EXPECT_EQ(TimeHelp::TimeDuration(TimeHelp::Now(), start, std::numeric_limits<int>::max()), 7200);
  UseModel(Tovik::GameModel::Release);
  EXPECT_EQ(TimeHelp::Now(), start);

  clock_->Jump(30.0);  // both sources move with real time
  EXPECT_EQ(TimeHelp::TimeDuration(TimeHelp::Now(), start, std::numeric_limits<int>::max()), 30);
}

TEST_F(TimeHelpClock, NullClockFallsBackToTheSimulatedClock) {
  TimeHelp::SetClock(nullptr);
  ASSERT_NE(TimeHelp::GetClock(), nullptr);
  EXPECT_NO_THROW(TimeHelp::Now());
}

// The fraction is dropped, not rounded: 30.9 gives 30. A negative limit gives 0. Two hundred years
// are 6,307,200,000 s, more than an int holds, so the clamp has to come before the conversion.
TEST(TimeHelpDuration, AbsoluteWholeSecondsClampedToTheLimit) {
  const DateTime base = DateTime::FromCalendar(2026, 5, 1, 12, 0, 0);
  struct Case {
    double apart;
    int maxSecond;
    int expected;
  };
  const Case cases[] = {
      {90.7, 60, 60}, {30.9, 60, 30},
      {0.999, 60, 0}, {10.0, 10, 10},
      {11.0, 10, 10}, {5.0, 0, 0},
      {5.0, -3, 0},   {86400.0 * 365 * 200, std::numeric_limits<int>::max(), std::numeric_limits<int>::max()},
  };
  for (const auto& c : cases) {
    const DateTime later = base.AddSeconds(c.apart);
    EXPECT_EQ(TimeHelp::TimeDuration(later, base, c.maxSecond), c.expected) << c.apart;
    // With the arguments swapped the result must be the same, never negative.
    EXPECT_EQ(TimeHelp::TimeDuration(base, later, c.maxSecond), c.expected) << c.apart;
  }
}
