#pragma once

#include <cstdint>

namespace engine {

// The frame clocks of the running engine. Scaled values stand still at time
// scale 0; inside FixedUpdate, deltaTime and time read the fixed-step values.
class Time {
 public:
  static constexpr float kUnscaledDelta = 1.0f / 60.0f;
  static constexpr double kFixedDelta = 0.02;
  // Every due test (fixed steps, timers, waits) allows this much.
  static constexpr double kTolerance = 1e-6;

  static float deltaTime();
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
};

}  // namespace engine
