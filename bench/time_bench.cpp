#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/time/CallScheduler.hpp"
#include "engine/time/Coroutine.hpp"

namespace {

constexpr double kFrame = 1.0 / 60.0;

engine::Routine WaitOneFrame(int& resumed) {
  co_await engine::NextFrame();
  ++resumed;
}

// Start a routine, let it wait one frame, resume it to its end.
void BM_CoroutineWaitOneFrame(benchmark::State& state) {
  engine::RoutineScheduler routines;
  int resumed = 0;
  int64_t frame = 0;
  double now = 0.0;
  for (auto _ : state) {
    routines.Start(engine::Handle{1, 1}, WaitOneFrame(resumed), now, frame);
    ++frame;
    now += kFrame;
    routines.Tick(now, frame);
  }
  benchmark::DoNotOptimize(resumed);
  if (resumed != static_cast<int>(state.iterations())) state.SkipWithError("a routine did not resume");
}
BENCHMARK(BM_CoroutineWaitOneFrame);

// One frame's call phase with N customers' service timers pending; each, when it fires,
// books the customer's next service 2 to 10 s later, as the mall does.
void BM_TickServiceTimers(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  engine::CallScheduler calls;
  double now = 0.0;
  int64_t fired = 0;
  uint32_t seed = 1;
  auto nextDelay = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return 2.0 + (seed >> 8) % 8000 / 1000.0;
  };
  std::vector<std::function<void()>> services(n);
  for (int i = 0; i < n; ++i) {
    const engine::Handle owner{static_cast<uint32_t>(i + 1), 1};
    services[i] = [&, owner, i] {
      ++fired;
      calls.CallLater(owner, now, nextDelay(), services[i]);
    };
    calls.CallLater(owner, now, nextDelay(), services[i]);
  }
  // Reach the steady state before measuring.
  for (int f = 0; f < 60 * 20; ++f) calls.Tick(now += kFrame);
  fired = 0;
  for (auto _ : state) calls.Tick(now += kFrame);
  state.counters["fired/frame"] = benchmark::Counter(static_cast<double>(fired) / state.iterations());
  if (calls.Count() != static_cast<size_t>(n)) state.SkipWithError("timers were lost");
}
BENCHMARK(BM_TickServiceTimers)->Arg(300)->Arg(3000);

engine::Routine Wander(float seconds) {
  for (;;) co_await engine::WaitSeconds(seconds);
}

// One frame's coroutine phase with N routines waiting a few seconds each.
void BM_TickWaitingRoutines(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  engine::RoutineScheduler routines;
  double now = 0.0;
  int64_t frame = 0;
  for (int i = 0; i < n; ++i) {
    routines.Start(engine::Handle{static_cast<uint32_t>(i + 1), 1}, Wander(1.0f + (i % 40) * 0.1f), now, frame);
  }
  for (auto _ : state) routines.Tick(now += kFrame, ++frame);
  if (routines.Count() != static_cast<size_t>(n)) state.SkipWithError("routines were lost");
}
BENCHMARK(BM_TickWaitingRoutines)->Arg(300);

}  // namespace

BENCHMARK_MAIN();
