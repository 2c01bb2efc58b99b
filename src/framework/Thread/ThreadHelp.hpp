#pragma once

#include <any>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/time/Coroutine.hpp"
#include "framework/Singleton/Singleton.hpp"

namespace Tovik {

// A main-thread dispatcher with an immediate and a delayed queue, and a
// starter of worker tasks that never runs more than maxThreads at once.
// Any thread may queue; the queued actions run on the main thread in the
// dispatcher's Update. The queues belong to the class, not to the dispatcher
// object, so a worker never has to reach an engine object to queue; each
// action belongs to the world of the dispatcher it was queued for. With no
// live dispatcher an action is refused (logged); one left over from an
// earlier engine, or queued while its dispatcher went away, is dropped,
// never run in a later engine.
class ThreadHelp : public engine::Component {
 public:
  struct NoDelayedQueueItem {
    std::function<void(std::any)> action;
    std::any param;
    uint64_t world = 0;  // the serial of the world whose dispatcher runs it
  };
  struct DelayedQueueItem {
    double time = 0.0;  // game time at which it is due
    std::function<void(std::any)> action;
    std::any param;
    uint64_t world = 0;
  };

  static constexpr int maxThreads = 8;
  // Worker tasks running now; changed only atomically.
  static inline std::atomic<int> numThreads{0};

  // Initialize(), then the live dispatcher; null once it has been disabled.
  static ThreadHelp* Instance();
  // Main thread: creates the dispatcher "ThreadHelp" (kept for the run) once
  // per engine. Does nothing without a running engine.
  static void Initialize();

  // False when no dispatcher lives to run it (the action is dropped).
  static bool QueueOnMainThread(std::function<void(std::any)> taction, std::any tparam);
  // After time seconds of game time when time is not 0. The due time is read
  // at queuing: on the main thread from the frame clock, elsewhere from the
  // copy the frame publishes.
  static bool QueueOnMainThread(std::function<void(std::any)> taction, std::any tparam, float time);
  // Runs a on a worker of the engine's pool; blocks the caller while
  // maxThreads tasks run. An exception escaping a task is logged at error
  // level and the slot is released all the same.
  static void RunAsync(std::function<void()> a);
  static void RunAction(const std::function<void()>& action);

 protected:
  void Awake() override;
  void OnDisable() override;
  void Update() override;

 private:
  static inline std::mutex actionsLock_;
  static inline std::vector<NoDelayedQueueItem> _actions;
  static inline std::mutex delayedLock_;
  static inline std::vector<DelayedQueueItem> _delayed;
  // The world of the live dispatcher, for workers; 0 while none lives.
  static inline std::atomic<uint64_t> liveWorld_{0};
  // Drops every queued action not of that world (0: all).
  static void DropAllBut(uint64_t world);
  std::vector<NoDelayedQueueItem> _currentActions;
  std::vector<DelayedQueueItem> _currentDelayed;
};
ENGINE_COMPONENT_DECL(ThreadHelp)

// Posts actions to the main thread.
class AsyncThreadMgr : public engine::Component {
 public:
  // Creates "AsyncThreadMgr" on first access, which must come from the main thread.
  static AsyncThreadMgr* Instance();
  void Init();
  // Runs later on the main thread, never on the caller; nothing before the first Instance().
  static void RunOnMainThread(std::function<void()> action);
};
ENGINE_COMPONENT_DECL(AsyncThreadMgr)

// Runs an action after a delay of scaled game time, and routines for objects
// that cannot run them themselves. Created on first access and kept, so a
// delay survives scene changes.
class CoroutineManager : public SDKSingleton<CoroutineManager> {
 public:
  void DelayToDo(float waitTime, std::function<void()> ToDo);
  engine::Routine Delay(float waitTime, std::function<void()> ToDo);
  engine::RoutineId DoCoroutine(engine::Routine routine);
};
ENGINE_COMPONENT_DECL(CoroutineManager)
SINGLETON_DECL(CoroutineManager)

}  // namespace Tovik
