/*
 * Moves work between threads: actions queued from any thread run in ThreadHelp's Update, and
 * RunAsync sends tasks to the engine's pool under a shared limit. Queued items carry the serial of
 * the world they were meant for, and Awake, OnDisable and Update use it to discard what no longer
 * belongs. Workers learn that serial from the atomic liveWorld_ and never touch the dispatcher
 * object. AsyncThreadMgr takes another route and posts straight to the engine, while
 * CoroutineManager delays actions with coroutines.
 */
#include "framework/Thread/ThreadHelp.hpp"

#include <chrono>
#include <exception>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

#include "engine/base/Log.hpp"
#include "engine/base/MainThread.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/Scene.hpp"

namespace Tovik {

namespace {

// The dispatcher of the running engine: a handle tied to the world it was
// issued in, plus whether this engine has had one (the shutdown rule: once
// disabled, none is made again).
struct Dispatcher {
  WorldRef<ThreadHelp> current;
  uint64_t initializedWorld = 0;
};

Dispatcher& TheDispatcher() {
  static Dispatcher d;
  return d;
}

struct AsyncMgrState {
  WorldRef<AsyncThreadMgr> instance;
  std::atomic<uint64_t> world{0};  // the world whose main thread the posts go to; 0: no access yet
};

AsyncMgrState& AsyncState() {
  static AsyncMgrState s;
  return s;
}

}  // namespace

ThreadHelp* ThreadHelp::Instance() {
  Initialize();
  engine::World* world = engine::Engine::Current() ? &engine::World::Require() : nullptr;
  return world ? TheDispatcher().current.Resolve(*world) : nullptr;
}

void ThreadHelp::Initialize() {
  engine::Engine* running = engine::Engine::Current();
  if (!running || !engine::MainThread::IsCurrent()) return;
  Dispatcher& d = TheDispatcher();
  // OnDisable leaves initializedWorld as it is, so this test also stops a second dispatcher from
  // being made in the same world.
  if (d.initializedWorld == running->world().serial()) return;
  engine::Object* obj = engine::Object::Create("ThreadHelp");
  obj->AddComponent<ThreadHelp>();  // Awake registers it
  engine::KeepAlive(obj);
}

void ThreadHelp::Awake() {
  Dispatcher& d = TheDispatcher();
  engine::World& world = engine::World::Require();
  d.current.Store(world, this);
  d.initializedWorld = world.serial();
  // What an earlier engine left queued is not this world's work.
  DropAllBut(world.serial());
  // Published last, so a worker can tag items with this serial only after the old ones have been
  // dropped.
  liveWorld_ = world.serial();
}

void ThreadHelp::OnDisable() {
  Dispatcher& d = TheDispatcher();
  // A component that is not the registered dispatcher must not clear the queues of the one that
  // is.
  if (d.current.Resolve(engine::World::Require()) != this) return;
  d.current = {};
  // Cleared before the queues, so workers that look from now on are refused. One that read the
  // serial just earlier may still add an item, which its world tag lets a later Awake or Update
  // discard.
  liveWorld_ = 0;
  DropAllBut(0);
}

void ThreadHelp::DropAllBut(uint64_t world) {
  {
    // The two queue locks are taken one after the other and never held together, so their order
    // cannot cause a deadlock.
    std::lock_guard guard(actionsLock_);
    std::erase_if(_actions, [world](const NoDelayedQueueItem& item) { return item.world != world || world == 0; });
  }
  std::lock_guard guard(delayedLock_);
  std::erase_if(_delayed, [world](const DelayedQueueItem& item) { return item.world != world || world == 0; });
}

bool ThreadHelp::QueueOnMainThread(std::function<void(std::any)> taction, std::any tparam) {
  return QueueOnMainThread(std::move(taction), std::move(tparam), 0.0f);
}

bool ThreadHelp::QueueOnMainThread(std::function<void(std::any)> taction, std::any tparam, float time) {
  const bool main = engine::MainThread::IsCurrent();
  // On the main thread the dispatcher is made when missing; a worker takes
  // the world of the one that lives.
  const uint64_t world = main ? (Instance() ? engine::World::Require().serial() : 0) : liveWorld_.load();
  if (world == 0) {
    engine::Log::Warning("ThreadHelp: no dispatcher runs; a queued action is dropped");
    return false;
  }
  // A negative time also takes this branch; its due time is already past, so the next pass over
  // the delayed queue picks it up.
  if (time != 0.0f) {
    const double now = main ? engine::Time::timeAsDouble() : engine::Time::PublishedTime();
    std::lock_guard guard(delayedLock_);
    // The due time is absolute: with now at 12.0 and time 1.5, the action becomes due at 13.5.
    _delayed.push_back({now + time, std::move(taction), std::move(tparam), world});
  } else {
    std::lock_guard guard(actionsLock_);
    _actions.push_back({std::move(taction), std::move(tparam), world});
  }
  return true;
}

void ThreadHelp::Update() {
  const uint64_t world = engine::World::Require().serial();
  _currentActions.clear();
  {
    std::lock_guard guard(actionsLock_);
    // Swapping keeps the lock short and lets actions queue more work without blocking on it. What
    // they queue without a delay lands in _actions and runs in the next Update.
    _currentActions.swap(_actions);
  }
  for (NoDelayedQueueItem& item : _currentActions)
    if (item.action && item.world == world) item.action(item.param);

  _currentDelayed.clear();
  {
    const double now = engine::Time::timeAsDouble();
    std::lock_guard guard(delayedLock_);
    // Splits the queue in the order of queuing, not of due time. With now at 10.0 and due times
    // 9.9, 12.0 and 9.5, the first and third run in that order and the 12.0 item waits.
    std::vector<DelayedQueueItem> waiting;
    for (DelayedQueueItem& item : _delayed) {
      if (item.world != world) continue;  // another world's: dropped
      if (item.time <= now + engine::Time::kTolerance)
        _currentDelayed.push_back(std::move(item));
      else
        waiting.push_back(std::move(item));
    }
    _delayed.swap(waiting);
  }
  for (DelayedQueueItem& item : _currentDelayed)
    if (item.action) item.action(item.param);
}

void ThreadHelp::RunAsync(std::function<void()> a) {
  Initialize();
  engine::Engine* running = engine::Engine::Current();
  if (!running) {
    engine::Log::Error("ThreadHelp.RunAsync: no engine runs");
    return;
  }
  // The check against maxThreads and the increment are one atomic step.
  for (;;) {
    int n = numThreads.load();
    // With n at 7 the exchange takes the eighth slot; at 8 the caller sleeps and looks again. A
    // failed exchange reloads n, so the next line judges the current count, and a spurious failure
    // retries without sleeping.
    if (n < maxThreads && numThreads.compare_exchange_weak(n, n + 1)) break;
    if (n >= maxThreads) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // The slot is already counted here. RunAction gives it back after the task, so it is returned
  // here only when Submit reports false.
  if (!running->threadPool().Submit([action = std::move(a)] { RunAction(action); })) --numThreads;
}

// Expects a slot already counted by RunAsync; a call on its own would lower numThreads without a
// matching increment.
void ThreadHelp::RunAction(const std::function<void()>& action) {
  try {
    if (action) action();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("ThreadHelp: a task failed: ") + e.what());
  } catch (...) {
    engine::Log::Error("ThreadHelp: a task failed");
  }
  --numThreads;
}

AsyncThreadMgr* AsyncThreadMgr::Instance() {
  AsyncMgrState& s = AsyncState();
  engine::World& world = engine::World::Require();
  if (AsyncThreadMgr* live = s.instance.Resolve(world)) return live;
  // The first access happens on the main thread: that is where the posts go.
  s.world = world.serial();
  engine::Object* obj = engine::Object::Create("AsyncThreadMgr");
  AsyncThreadMgr* mgr = obj->AddComponent<AsyncThreadMgr>();
  s.instance.Store(world, mgr);
  return mgr;
}

// Instance() does not do this itself; marking the object as kept is a separate call.
void AsyncThreadMgr::Init() { engine::KeepAlive(object()); }

void AsyncThreadMgr::RunOnMainThread(std::function<void()> action) {
  engine::Engine* running = engine::Engine::Current();
  // Compares serials, so an Instance() call from an earlier world does not count: if it stored 3
  // and the running world is 4, the action is dropped without a log line until Instance() is
  // called again.
  if (!running || AsyncState().world != running->world().serial()) return;
  // The posted lambda owns the action and captures no manager, so it does not depend on that
  // object still existing.
  running->PostToMain([action = std::move(action)] {
    std::ostringstream id;
    id << std::this_thread::get_id();
    engine::Log::Info("开始在UI线程执行任务" + id.str());
    if (action) action();
  });
}

void CoroutineManager::DelayToDo(float waitTime, std::function<void()> ToDo) {
  StartCoroutine(Delay(waitTime, std::move(ToDo)));
}

// Both parameters are taken by value, because the coroutine frame must hold them across the wait;
// a reference could dangle once DelayToDo has returned.
engine::Routine CoroutineManager::Delay(float waitTime, std::function<void()> ToDo) {
  co_await engine::WaitSeconds(waitTime);
  if (ToDo) ToDo();
}

engine::RoutineId CoroutineManager::DoCoroutine(engine::Routine routine) { return StartCoroutine(std::move(routine)); }

ENGINE_COMPONENT_DEFINE(ThreadHelp, engine::Component, "")
ENGINE_COMPONENT_DEFINE(AsyncThreadMgr, engine::Component, "")
ENGINE_COMPONENT_DEFINE(CoroutineManager, engine::Component, "")
SINGLETON_DEFINE(CoroutineManager)

}  // namespace Tovik
