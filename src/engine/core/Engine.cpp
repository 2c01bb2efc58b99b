#include "engine/core/Engine.hpp"

#include <cmath>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/base/LargePages.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/MainThread.hpp"
#include "engine/base/Random.hpp"
#include "engine/core/Time.hpp"

namespace engine {

namespace {

const char* HookName(FrameHook where) {
  switch (where) {
    case FrameHook::Input:
      return "input";
    case FrameHook::Tweens:
      return "tweens";
    case FrameHook::UiRebuild:
      return "UI rebuild";
  }
  return "?";
}

std::string DescribeOwner(Handle owner, const char* callback) {
  auto* c = Ref<Component>::FromHandle(owner).Resolve();
  return c ? World::Describe(*c, callback) : std::string();
}

}  // namespace

// Runs before any member is built, so a second engine fails before touching the first one's world.
EngineConfig Engine::Claim(Engine* self, EngineConfig config) {
  Engine* expected = nullptr;
  if (!current_.compare_exchange_strong(expected, self))
    throw std::logic_error("an engine is already running in this process");
  MainThread::Mark();
  detail::runningClocks = &self->clocks_;
  return config;
}

Engine::Engine(EngineConfig config) : config_(Claim(this, std::move(config))), posts_(std::make_shared<PostQueue>()) {
  AdviseLargeHeapPages();
  if (config_.clockEpoch) clock_.SetEpoch(*config_.clockEpoch);
  clock_.SetLocalOffsetSeconds(config_.clockOffsetSeconds);
  Random::InitState(config_.seed);
  // The persistent folder always exists for the game, as on a device.
  if (!config_.persistentFolder.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(config_.persistentFolder, ec);
    if (ec)
      Log::Error("Cannot create the persistent folder '" + config_.persistentFolder.string() + "': " + ec.message());
  }
  // An owner's calls die with it; its routines also stop when its object goes inactive.
  world_.onOwnerDestroyed = [this](Handle owner) {
    calls_.CancelOwner(owner);
    routines_.StopOwner(owner);
  };
  world_.onOwnerDeactivated = [this](Handle owner) { routines_.StopOwner(owner); };
  calls_.describeOwner = [](Handle owner) { return DescribeOwner(owner, "CallLater"); };
  routines_.describeOwner = [](Handle owner) { return DescribeOwner(owner, "Coroutine"); };
  pool_ = std::make_unique<ThreadPool>(config_.workerCount);
  fileQueue_ = std::make_unique<SerialQueue>();
  // Worker log messages reach subscribers on the main thread, in phase 1. The
  // queue is shared so a late message after teardown lands nowhere harmful.
  std::weak_ptr<PostQueue> posts = posts_;
  Log::SetPoster([posts](std::function<void()> fn) {
    if (auto q = posts.lock()) q->Post(std::move(fn));
  });
}

Engine::~Engine() {
  Shutdown();
  Log::SetPoster(nullptr);
  Engine* self = this;
  if (current_.compare_exchange_strong(self, nullptr)) detail::runningClocks = nullptr;
}

void Engine::NoEngine() { throw std::logic_error("no engine is running"); }

bool Engine::Boot() {
  ENGINE_ASSERT_MAIN();
  if (booted_) {
    Log::Error("Engine::Boot: already booted");
    return false;
  }
  booted_ = true;
  if (config_.firstScene.empty()) return true;
  bool ok = world_.LoadFirstScene(config_.firstScene);
  world_.ReleaseGraveyard();
  return ok;
}

void Engine::Step() {
  ENGINE_ASSERT_MAIN();
  if (shutDown_) return;
  if (stepping_) {
    Log::Error("Engine::Step: called from inside a frame; ignored");
    return;
  }
  stepping_ = true;
  AdviseLargeHeapPages();
  Clocks& c = clocks_;
  // 0: begin. The time scale is read once, here.
  ++c.frameCount;
  world_.SetFrame(static_cast<uint64_t>(c.frameCount));
  c.deltaTime = Time::kUnscaledDelta * c.timeScale;
  c.time += static_cast<double>(c.deltaTime);
  c.unscaledTime += static_cast<double>(Time::kUnscaledDelta);
  clock_.AdvanceFrame();
  publishedTime_.store(c.time, std::memory_order_release);
  publishedUnscaledTime_.store(c.unscaledTime, std::memory_order_release);
  // 1: posted main-thread actions.
  posts_->RunPending();
  // 2: input becomes visible, then UI pointer dispatch.
  input_.ApplyPending(c.frameCount);
  RunHooks(FrameHook::Input);
  // 3: Start.
  world_.RunStart();
  // 4: fixed steps.
  c.accumulator += static_cast<double>(c.deltaTime);
  while (c.accumulator >= Time::kFixedDelta - Time::kTolerance) {
    ++c.fixedSteps;
    c.fixedTime = static_cast<double>(c.fixedSteps) * Time::kFixedDelta;
    c.inFixedStep = true;
    world_.RunFixedUpdate();
    c.inFixedStep = false;
    c.accumulator -= Time::kFixedDelta;
  }
  // 5: Update.
  world_.RunUpdate();
  // 6: delayed and repeating calls; 7: coroutines.
  calls_.Tick(c.time);
  routines_.Tick(c.time, c.frameCount);
  // 8: tweens.
  RunHooks(FrameHook::Tweens);
  // 9: LateUpdate, then the UI rebuild.
  world_.RunLateUpdate();
  RunHooks(FrameHook::UiRebuild);
  // 10: destroy flush.
  world_.FlushDestroyed();
  // 11: pending scene switch.
  world_.ProcessSceneRequest();
  world_.ReleaseGraveyard();
  stepping_ = false;
  if (quitRequested_) {
    quitRequested_ = false;
    Quit();
  }
}

void Engine::Run(int64_t frames) {
  for (int64_t i = 0; i < frames && !shutDown_; ++i) Step();
}

void Engine::RunFor(double seconds) { Run(static_cast<int64_t>(std::llround(seconds * 60.0))); }

bool Engine::RunUntil(const std::function<bool()>& pred, int64_t maxFrames) {
  if (pred()) return true;
  for (int64_t i = 0; i < maxFrames && !shutDown_; ++i) {
    Step();
    if (pred()) return true;
  }
  return false;
}

// ---------------------------------------------------------------- application events

void Engine::Focus(bool focused) {
  ENGINE_ASSERT_MAIN();
  if (shutDown_) return;
  world_.BroadcastFocus(focused);
  // Work started on focus loss (saves) is finished before the app may be suspended.
  if (!focused) {
    pool_->Drain();
    fileQueue_->Drain();
  }
  world_.ReleaseGraveyard();
}

void Engine::Pause(bool paused) {
  ENGINE_ASSERT_MAIN();
  if (shutDown_) return;
  world_.BroadcastPause(paused);
  world_.ReleaseGraveyard();
}

void Engine::Background() {
  Focus(false);
  Pause(true);
}

void Engine::Foreground() {
  Pause(false);
  Focus(true);
}

void Engine::Quit() {
  ENGINE_ASSERT_MAIN();
  if (shutDown_) return;
  if (stepping_) {  // the frame still holds pointers into the world: finish it first
    quitRequested_ = true;
    return;
  }
  Focus(false);
  RunQuitCallbacks();
  Shutdown();
}

void Engine::RunQuitCallbacks() {
  if (quitCallbacksRan_) return;
  quitCallbacksRan_ = true;
  world_.BroadcastQuit();
}

void Engine::Shutdown() {
  ENGINE_ASSERT_MAIN();
  if (shutDown_) return;
  if (stepping_) {
    quitRequested_ = true;
    return;
  }
  RunQuitCallbacks();
  // Jobs may post results and log lines, and posted actions may submit jobs:
  // alternate until both are empty (bounded, in case they feed each other forever).
  for (int round = 0; round < 100; ++round) {
    pool_->Drain();
    fileQueue_->Drain();
    if (posts_->RunPending() == 0) break;
  }
  pool_->Shutdown();
  fileQueue_->Shutdown();
  posts_->RunPending();
  shutDown_ = true;
}

// ---------------------------------------------------------------- posting and hooks

void Engine::PostToMain(std::function<void()> action) { posts_->Post(std::move(action)); }

bool PostToMain(std::function<void()> action) {
  Engine* e = Engine::Current();
  if (!e) return false;
  e->PostToMain(std::move(action));
  return true;
}

int Engine::AddFrameHook(FrameHook where, std::function<void()> fn) {
  ENGINE_ASSERT_MAIN();
  const int id = nextHookId_++;
  hooks_.push_back(Hook{id, where, std::make_shared<std::function<void()>>(std::move(fn))});
  return id;
}

void Engine::RemoveFrameHook(int id) {
  std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
}

void Engine::RunHooks(FrameHook where) {
  if (hooks_.empty()) return;
  // A snapshot first: a hook may add or remove hooks. The buffer is reused
  // (a nested pass takes its own), so a frame allocates nothing here.
  std::vector<std::shared_ptr<std::function<void()>>> nested;
  const bool outer = !runningHooks_;
  auto& run = outer ? hookRun_ : nested;
  run.clear();
  for (const Hook& h : hooks_)
    if (h.where == where) run.push_back(h.fn);
  runningHooks_ = true;
  for (size_t i = 0; i < run.size(); ++i) {
    try {
      (*run[i])();
    } catch (const std::exception& e) {
      Log::Error(std::string("Exception in ") + HookName(where) + " frame hook: " + e.what());
    } catch (...) {
      Log::Error(std::string("Exception in ") + HookName(where) + " frame hook: unknown exception");
    }
  }
  if (outer) {
    runningHooks_ = false;
    run.clear();  // a removed hook's function dies here, not inside its own call
  }
}

// ---------------------------------------------------------------- Time

namespace {
Engine::Clocks& C() { return Engine::Require().clocks(); }
}  // namespace

float Time::DeltaTimeWithoutEngine() {
  Engine::Require();
  throw std::logic_error("no engine is running");
}
float Time::time() {
  const auto& c = C();
  return static_cast<float>(c.inFixedStep ? c.fixedTime : c.time);
}
double Time::timeAsDouble() {
  const auto& c = C();
  return c.inFixedStep ? c.fixedTime : c.time;
}
float Time::unscaledTime() { return static_cast<float>(C().unscaledTime); }
double Time::unscaledTimeAsDouble() { return C().unscaledTime; }
float Time::realtimeSinceStartup() { return static_cast<float>(C().unscaledTime); }
float Time::fixedTime() { return static_cast<float>(C().fixedTime); }
float Time::timeScale() { return C().timeScale; }
void Time::SetTimeScale(float scale) {
  if (!(scale >= 0.0f)) {
    Log::Error("Time.timeScale must be >= 0 (got " + std::to_string(scale) + "); using 0");
    scale = 0.0f;
  }
  C().timeScale = scale;
}
int64_t Time::frameCount() { return C().frameCount; }
int Time::targetFrameRate() { return C().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { C().targetFrameRate = fps; }
double Time::PublishedTime() {
  Engine* e = Engine::Current();
  return e ? e->publishedTime() : 0.0;
}
double Time::PublishedUnscaledTime() {
  Engine* e = Engine::Current();
  return e ? e->publishedUnscaledTime() : 0.0;
}

}  // namespace engine
