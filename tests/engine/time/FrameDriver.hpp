#pragma once

#include <cstdint>

#include "engine/time/CallScheduler.hpp"
#include "engine/time/Coroutine.hpp"

namespace timetest {

// Stands in for the frame loop: each step advances the scaled clock by one
// 1/60 s frame times the time scale (as float, like the engine's delta), then
// runs the call phase and the coroutine phase.
struct FrameDriver {
  static constexpr float kUnscaledDelta = 1.0f / 60.0f;

  engine::CallScheduler calls;
  engine::RoutineScheduler routines;
  double now = 0.0;
  int64_t frame = 0;
  float timeScale = 1.0f;

  void Step() {
    ++frame;
    now += static_cast<double>(kUnscaledDelta * timeScale);
    calls.Tick(now);
    routines.Tick(now, frame);
  }
  void Run(int64_t frames) {
    for (int64_t i = 0; i < frames; ++i) Step();
  }
  // Steps until pred() holds; returns the frame it first held in, or -1 after maxFrames.
  template <class Pred>
  int64_t RunUntil(Pred pred, int64_t maxFrames) {
    for (int64_t i = 0; i < maxFrames; ++i) {
      Step();
      if (pred()) return frame;
    }
    return -1;
  }
  engine::RoutineId Start(engine::Routine r, engine::Handle owner = {}) {
    return routines.Start(owner, std::move(r), now, frame);
  }
};

}  // namespace timetest
