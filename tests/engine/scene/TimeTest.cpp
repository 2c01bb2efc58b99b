// Frame clocks, time scale and the fixed step, seen from components.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

#include "Recorder.hpp"
#include "engine/base/Log.hpp"
#include "engine/core/Calls.hpp"
#include "engine/core/Time.hpp"

using engine::Object;
using engine::Time;
using scenetest::Recorder;
using ::testing::ElementsAre;

namespace {

using FrameTime = scenetest::SceneFixture;

// These tests step the engine in frames of 1/60 second and count in which frame scaled work
// happens. Fixed updates, delayed calls and coroutine waits follow scaled time, while the frame
// count and the unscaled clocks go on regardless. This coroutine waits and then stores the current
// frame number through a pointer, so the variable must live until it resumes. A value of -1 in the
// tests means that it has not resumed yet.
engine::Routine WaitAndRecordFrame(float seconds, int64_t* frame) {
  co_await engine::WaitSeconds(seconds);
  *frame = Time::frameCount();
}

TEST_F(FrameTime, TimeScaleZeroFreezesScaledTimeButFramesAndUnscaledClocksRun) {
  Object* o = Node("O");
  int fixedSteps = 0, updates = 0;
  float maxDelta = 0.0f;
  Rec(o)->on["FixedUpdate"] = [&](Recorder&) { ++fixedSteps; };
  Rec(o)->on["Update"] = [&](Recorder&) {
    ++updates;
    maxDelta = std::max(maxDelta, Time::deltaTime());
  };
  bool called = false;
  int64_t resumedAt = -1;
  Rec(o)->CallLater(0.1f, [&] { called = true; });
  Rec(o)->StartCoroutine(WaitAndRecordFrame(0.1f, &resumedAt));
  Time::SetTimeScale(0.0f);
  const engine::DateTime before = engine.clock().TrustedUtcNow();
  bool posted = false;
  std::thread([&] { engine::PostToMain([&] { posted = true; }); }).join();

  // 600 frames of 1/60 second make the 10 unscaled seconds expected below, while scaled time stays
  // at 0 and the waits of 0.1 never end.
  engine.Run(600);
  EXPECT_EQ(fixedSteps, 0);
  EXPECT_FALSE(called);
  EXPECT_EQ(resumedAt, -1);
  EXPECT_EQ(updates, 600) << "Update still runs, with delta 0";
  EXPECT_EQ(maxDelta, 0.0f);
  EXPECT_EQ(Time::time(), 0.0f);
  EXPECT_TRUE(posted);
  EXPECT_NEAR(Time::unscaledTimeAsDouble(), 10.0, 1e-4);
  EXPECT_EQ(Time::unscaledDeltaTime(), 1.0f / 60.0f);
  EXPECT_EQ((engine.clock().TrustedUtcNow() - before).TotalSeconds(), 10.0);
}

TEST_F(FrameTime, TimeScaleOneHundredthSlowsEverythingScaledAHundredTimes) {
  Object* o = Node("O");
  std::vector<int64_t> fixedFrames;
  Rec(o)->on["FixedUpdate"] = [&](Recorder&) { fixedFrames.push_back(Time::frameCount()); };
  int64_t resumedAt = -1;
  Rec(o)->StartCoroutine(WaitAndRecordFrame(1.0f, &resumedAt));
  Time::SetTimeScale(0.01f);
  engine.Run(360);
  // Each frame adds 0.01/60 of a scaled second, so 120 frames make 0.02 and trigger one fixed
  // update.
  EXPECT_THAT(fixedFrames, ElementsAre(120, 240, 360));
  // Brings the total to 5999 frames, one short of the 6000 that make up a scaled second.
  engine.Run(6000 - 360 - 1);
  EXPECT_EQ(resumedAt, -1);
  engine.Step();
  EXPECT_EQ(resumedAt, 6000);
}

TEST_F(FrameTime, WaitOfOneSecondEndsInTheSixtiethFrame) {
  Object* o = Node("O");
  int64_t resumedAt = -1;
  Rec(o)->StartCoroutine(WaitAndRecordFrame(1.0f, &resumedAt));
  engine.Run(60);
  EXPECT_EQ(resumedAt, 60);
}

TEST_F(FrameTime, RepeatingCallsAreAnchoredAndFireEveryOccurrence) {
  Object* o = Node("O");
  std::vector<int64_t> slowFrames;
  int fast = 0;
  Rec(o)->CallRepeating(60.0f, 120.0f, [&] { slowFrames.push_back(Time::frameCount()); });
  engine.RunFor(1.0);
  // The interval is shorter than a frame, so one frame has to fire several calls. One second holds
  // 1 / 0.005 = 200 of them.
  Rec(o)->CallRepeating(0.005f, 0.005f, [&] { ++fast; });
  engine.RunFor(1.0);
  EXPECT_EQ(fast, 200);
  // Two seconds have already run, so this ends at exactly 300. The calls are due at 60, 180 and
  // 300 seconds.
  engine.RunFor(300.0 - 2.0);
  EXPECT_THAT(slowFrames, ElementsAre(60 * 60, 180 * 60, 300 * 60));
}

TEST_F(FrameTime, TimeScaleIsSeenAtOnceAndUsedFromTheNextFrame) {
  Object* o = Node("O");
  engine.Step();
  std::vector<float> deltas;
  Rec(o)->on["Update"] = [](Recorder& self) {
    Time::SetTimeScale(0.5f);
    EXPECT_EQ(Time::timeScale(), 0.5f);
    self.on.erase("Update");
  };
  Rec(o)->on["LateUpdate"] = [&](Recorder&) { deltas.push_back(Time::deltaTime()); };
  engine.Run(2);
  // The frame that changes the scale keeps its full delta, and the next one has half of it.
  EXPECT_THAT(deltas, ElementsAre(1.0f / 60.0f, (1.0f / 60.0f) * 0.5f));
}

TEST_F(FrameTime, InvalidTimeScaleBecomesZeroWithAnError) {
  struct Case {
    float scale;
    float expected;
    bool error;
  };
  const Case cases[] = {{-1.0f, 0.0f, true},
                        {std::numeric_limits<float>::quiet_NaN(), 0.0f, true},
                        {0.0f, 0.0f, false},
                        {2.5f, 2.5f, false}};
  for (const Case& c : cases) {
    // A new capture for each case keeps an earlier error out of the count.
    engine::LogCapture log;
    Time::SetTimeScale(c.scale);
    EXPECT_EQ(Time::timeScale(), c.expected) << c.scale;
    EXPECT_EQ(log.Count(engine::LogType::Error), c.error ? 1u : 0u) << c.scale;
  }
}

TEST_F(FrameTime, HeadlessDriverStepsWholeFrames) {
  struct Case {
    double seconds;
    int64_t frames;
  };
  int64_t total = 0;
  // The time is rounded to the nearest whole frame: 1/120 second is half a frame and gives one,
  // while 0.49 of a frame gives none.
  for (const Case& c : {Case{0.5, 30}, Case{1.0, 60}, Case{1.0 / 120.0, 1}, Case{0.0, 0}, Case{0.49 / 60.0, 0}}) {
    engine.RunFor(c.seconds);
    total += c.frames;
    EXPECT_EQ(Time::frameCount(), total) << c.seconds;
  }
  const int64_t start = Time::frameCount();
  EXPECT_TRUE(engine.RunUntil([&] { return Time::frameCount() == start + 10; }, 100));
  EXPECT_EQ(Time::frameCount(), start + 10);
  EXPECT_TRUE(engine.RunUntil([] { return true; }, 100));
  EXPECT_EQ(Time::frameCount(), start + 10) << "a predicate that already holds steps nothing";
  // The second argument limits the steps. A predicate that never holds uses up all 5 and returns
  // false.
  EXPECT_FALSE(engine.RunUntil([] { return false; }, 5));
  EXPECT_EQ(Time::frameCount(), start + 15);
}

TEST_F(FrameTime, OtherThreadsReadThePublishedClocks) {
  Time::SetTimeScale(0.5f);
  engine.Run(60);
  double scaled = 0, unscaled = 0;
  // The thread is joined before its results are read. Sixty frames at half speed give 0.5 scaled
  // and 1.0 unscaled seconds.
  std::thread([&] {
    scaled = Time::PublishedTime();
    unscaled = Time::PublishedUnscaledTime();
  }).join();
  EXPECT_NEAR(scaled, 0.5, 1e-6);
  EXPECT_NEAR(unscaled, 1.0, 1e-6);
}

}  // namespace
