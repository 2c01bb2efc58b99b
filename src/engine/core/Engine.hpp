#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Clock.hpp"
#include "engine/base/MainThread.hpp"
#include "engine/core/EngineConfig.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
// Application::Quit() (game code) reaches the running engine from there.
#include "engine/platform/AppInfo.hpp"
#include "engine/scene/World.hpp"
#include "engine/threads/PostQueue.hpp"
#include "engine/threads/ThreadPool.hpp"
#include "engine/time/CallScheduler.hpp"
#include "engine/time/Coroutine.hpp"

namespace engine {

// Where other modules plug into the frame: input and UI pointer dispatch
// (phase 2), tweens (phase 8), and the UI rebuild after LateUpdate (phase 9).
enum class FrameHook { Input, Tweens, UiRebuild };

// One running game: the world of objects, the frame loop, the schedulers and
// the worker threads. One per process at a time; tests make one each.
class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Any thread may ask; null when no engine runs.
  static Engine* Current() { return current_.load(std::memory_order_acquire); }
  static Engine& Require() {
    ENGINE_ASSERT_MAIN();
    Engine* e = Current();
    if (!e) [[unlikely]]
      NoEngine();
    return *e;
  }

  const EngineConfig& config() const { return config_; }

  // Puts the first scene through construction, Awake, OnEnable and its hooks,
  // before frame 1. False when the scene is unknown (logged).
  bool Boot();
  // One frame of 1/60 s, phases 0 to 11.
  void Step();
  void Run(int64_t frames);
  // round(seconds * 60) frames.
  void RunFor(double seconds);
  // Checks pred before stepping and after every frame; false if it still fails after maxFrames.
  bool RunUntil(const std::function<bool()>& pred, int64_t maxFrames);

  // Application events, delivered synchronously between frames.
  void Focus(bool focused);
  void Pause(bool paused);
  void Background();  // Focus(false), then Pause(true)
  void Foreground();  // Pause(false), then Focus(true)
  void Quit();        // Focus(false), OnApplicationQuit, Shutdown
  // Runs the quit callbacks (once), drains the post queue and the workers, then joins them.
  void Shutdown();
  bool isShutDown() const { return shutDown_; }
  // Game code's Application::Quit(): acts after the current frame.
  void RequestQuit() { quitRequested_ = true; }

  // Any thread; runs in phase 1 of the next frame, in posting order.
  void PostToMain(std::function<void()> action);
  ThreadPool& threadPool() { return *pool_; }
  SerialQueue& fileQueue() { return *fileQueue_; }

  World& world() { return world_; }
  // Injected input; applied in phase 2 of the next frame.
  Input& input() { return input_; }
  CallScheduler& calls() { return calls_; }
  RoutineScheduler& routines() { return routines_; }
  SimClock& clock() { return clock_; }

  int AddFrameHook(FrameHook where, std::function<void()> fn);
  void RemoveFrameHook(int id);

  using Clocks = FrameClocks;
  Clocks& clocks() { return clocks_; }
  double publishedTime() const { return publishedTime_.load(std::memory_order_acquire); }
  double publishedUnscaledTime() const { return publishedUnscaledTime_.load(std::memory_order_acquire); }

 private:
  static EngineConfig Claim(Engine* self, EngineConfig config);
  [[noreturn]] static void NoEngine();
  void RunHooks(FrameHook where);
  void RunQuitCallbacks();

  static inline std::atomic<Engine*> current_{nullptr};

  EngineConfig config_;
  Clocks clocks_;
  std::atomic<double> publishedTime_{0.0};
  std::atomic<double> publishedUnscaledTime_{0.0};
  SimClock clock_;
  Input input_;
  std::shared_ptr<PostQueue> posts_;
  // Declared after the world, so pending calls and routine frames are freed
  // while the world they may name still exists.
  World world_;
  CallScheduler calls_;
  RoutineScheduler routines_;
  std::unique_ptr<ThreadPool> pool_;
  std::unique_ptr<SerialQueue> fileQueue_;
  struct Hook {
    int id;
    FrameHook where;
    // Shared, so a pass can hold its snapshot in a reused buffer without copying functions.
    std::shared_ptr<std::function<void()>> fn;
  };
  std::vector<Hook> hooks_;
  std::vector<std::shared_ptr<std::function<void()>>> hookRun_;  // the pass's snapshot, kept between frames
  bool runningHooks_ = false;
  int nextHookId_ = 1;
  bool booted_ = false;
  bool stepping_ = false;
  bool quitRequested_ = false;
  bool quitCallbacksRan_ = false;
  bool shutDown_ = false;
};

// Any thread: hands an action to the running engine's main thread. False when no engine runs.
bool PostToMain(std::function<void()> action);

}  // namespace engine
