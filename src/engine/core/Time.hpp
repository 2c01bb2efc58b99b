#pragma once

#include <cstdint>

namespace engine {

// The running engine's clocks (Engine::Clocks), kept here so the per-frame
// reads below are loads rather than calls.
struct FrameClocks {
  float timeScale = 1.0f;
  float deltaTime = 0.0f;
  double time = 0.0;
  double unscaledTime = 0.0;
  double fixedTime = 0.0;
  int64_t fixedSteps = 0;
  double accumulator = 0.0;
  int64_t frameCount = 0;
  int targetFrameRate = 60;
  bool inFixedStep = false;
};

namespace detail {
// Set while an engine runs (together with Engine::Current()).
inline FrameClocks* runningClocks = nullptr;
}  // namespace detail

// The frame clocks of the running engine. Scaled values stand still at time
// scale 0; inside FixedUpdate, deltaTime and time read the fixed-step values.
class Time {
 public:
  static constexpr float kUnscaledDelta = 1.0f / 60.0f;
  static constexpr double kFixedDelta = 0.02;
  // Every due test (fixed steps, timers, waits) allows this much.
  static constexpr double kTolerance = 1e-6;

  static float deltaTime() {
    const FrameClocks* c = detail::runningClocks;
    if (!c) [[unlikely]]
      return DeltaTimeWithoutEngine();
    return c->inFixedStep ? fixedDeltaTime() : c->deltaTime;
  }
  static float unscaledDeltaTime() { return kUnscaledDelta; }
  static float time();
  static double timeAsDouble();
  static float unscaledTime();
  static double unscaledTimeAsDouble();
  static float realtimeSinceStartup();
  static float fixedDeltaTime() { return static_cast<float>(kFixedDelta); }
  static float fixedTime();
  static float timeScale();
  // Seen at once, used for the delta from the next frame; negative (or NaN) becomes 0 with an error.
  static void SetTimeScale(float scale);
  static int64_t frameCount();
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);  // stored only: headless frames are 1/60 s

  // Any thread: copies of time and unscaledTime published at the start of each frame.
  static double PublishedTime();
  static double PublishedUnscaledTime();

 private:
  // Fails as every clock read does when no engine runs.
  [[noreturn]] static float DeltaTimeWithoutEngine();
};

}  // namespace engine
