#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/Handle.hpp"
#include "engine/time/AsyncOperation.hpp"
#include "engine/time/ExceptionText.hpp"
#include "engine/time/OwnerLists.hpp"

namespace engine {

// Names a started routine. Versioned: once the routine ends or is stopped the
// id never names a later one.
struct RoutineId {
  Handle h;

  constexpr explicit operator bool() const { return !h.IsNull(); }
  friend constexpr bool operator==(RoutineId, RoutineId) = default;
};

// What a routine body may co_await. Each suspends the routine until the
// scheduler's Tick sees the condition; a routine resumes at most once a frame.
//
// Scaled seconds: resumes in the first Tick whose now >= (now when the wait began) + seconds.
// seconds <= 0 means one frame.
struct WaitSeconds {
  explicit WaitSeconds(float s) : seconds(s) {}
  float seconds;
};
// The next frame's Tick.
struct NextFrame {};
// The first Tick that sees op->isDone (a null op counts as done).
struct WaitFor {
  explicit WaitFor(std::shared_ptr<AsyncOperation> o) : op(std::move(o)) {}
  std::shared_ptr<AsyncOperation> op;
};
// Resumes when its turn in a Tick finds the routine ended or stopped (a stale id counts
// as ended). A waiter earlier in start order than the routine it waits on has had its
// turn when that routine ends in a Tick, so it resumes in the next frame.
struct WaitRoutine {
  explicit WaitRoutine(RoutineId r) : routine(r) {}
  RoutineId routine;
};

// The return type of a coroutine body: `engine::Routine Blink(...) { co_await NextFrame(); }`.
// The body does not run until the routine is passed to RoutineScheduler::Start,
// which takes it over; a Routine dropped unstarted frees its frame.
class Routine {
 public:
  struct promise_type;
  using FrameHandle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : frame_(std::exchange(other.frame_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      frame_ = std::exchange(other.frame_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool IsValid() const { return static_cast<bool>(frame_); }

 private:
  friend class RoutineScheduler;
  explicit Routine(FrameHandle frame) : frame_(frame) {}
  void Reset() {
    if (frame_) std::exchange(frame_, {}).destroy();
  }
  FrameHandle Release() { return std::exchange(frame_, {}); }

  FrameHandle frame_;
};

struct Routine::promise_type {
  enum class Wait : uint8_t { Frame, Seconds, Async, Routine };

  Routine get_return_object() { return Routine(FrameHandle::from_promise(*this)); }
  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() noexcept {}
  void unhandled_exception() noexcept { error = std::current_exception(); }

  // Only the scheduler's waits can be awaited, so a routine never suspends on
  // something the scheduler cannot wake it from.
  std::suspend_always await_transform(WaitSeconds w) {
    if (w.seconds > 0.0f) {
      wait = Wait::Seconds;
      wakeAt = stepNow + static_cast<double>(w.seconds);
    } else {
      wait = Wait::Frame;  // also catches NaN
    }
    return {};
  }
  std::suspend_always await_transform(NextFrame) {
    wait = Wait::Frame;
    return {};
  }
  std::suspend_always await_transform(WaitFor w) {
    wait = Wait::Async;
    waitOp = std::move(w.op);
    return {};
  }
  std::suspend_always await_transform(WaitRoutine w) {
    wait = Wait::Routine;
    waitRoutine = w.routine;
    return {};
  }
  template <class T>
  void await_transform(T&&) = delete;

  // Set by the scheduler before each step; a WaitSeconds counts from it.
  double stepNow = 0.0;
  Wait wait = Wait::Frame;
  double wakeAt = 0.0;
  std::shared_ptr<AsyncOperation> waitOp;
  RoutineId waitRoutine;
  std::exception_ptr error;
};

// Runs coroutines for their owners. The caller passes the scaled clock and the
// frame number in; owners are known only by handle, and the scene stops an
// owner's routines when its object becomes inactive or is destroyed. A stopped
// routine's frame is freed at once (a routine stopping itself is freed at its
// next suspension, since its frame is still running). Main thread only.
class RoutineScheduler {
 public:
  static constexpr double kTolerance = 1e-6;

  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  // Frees every pending frame without resuming it.
  ~RoutineScheduler();

  // Runs the body to its first suspension before returning. The id may already
  // be finished (a body that never suspends, or one that threw). An empty
  // routine logs an error and gives a null id.
  RoutineId Start(Handle owner, Routine routine, double now, int64_t frame);
  void Stop(RoutineId id);
  // Handle{} names no owner, so this is a no-op for it.
  void StopOwner(Handle owner);
  bool IsRunning(RoutineId id) const;

  // Resumes every routine whose wait is over, in start order, at most once per
  // frame; a routine started or resumed in this frame waits for the next one.
  void Tick(double now, int64_t frame);

  size_t Count() const { return live_; }

  // Optional: names a routine's owner in exception logs.
  DescribeOwnerFn describeOwner;

 private:
  static constexpr uint32_t kNone = OwnerLists::kNone;
  struct Slot {
    Routine::FrameHandle frame;
    Handle owner;
    uint64_t seq = 0;       // start order
    int64_t lastFrame = 0;  // the frame of the last step
    uint32_t generation = 1;
    uint32_t ownerPrev = kNone;  // the owner's routines, a list through the slots
    uint32_t ownerNext = kNone;
    bool live = false;
    bool running = false;        // its body is on the stack
    bool stopRequested = false;  // stopped while running: freed when it suspends
  };
  // A routine waiting seconds sleeps in a heap by wake time and costs nothing until due.
  struct Sleeper {
    double wakeAt;
    uint64_t seq;
    Handle h;
  };
  struct LaterWake {
    bool operator()(const Sleeper& a, const Sleeper& b) const {
      return a.wakeAt > b.wakeAt || (a.wakeAt == b.wakeAt && a.seq > b.seq);
    }
  };

  bool IsCurrent(Handle h) const;
  bool Ready(const Slot& slot, double now) const;
  void Step(uint32_t index, double now, int64_t frame);
  void Finish(uint32_t index);
  // Files a suspended routine by its wait: the heap, or the list checked every frame.
  void Queue(Handle h);

  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  struct Entry {
    Handle h;
    uint64_t seq;
  };
  // Keeps list in start order (a routine started inside another's first step is filed first).
  static void InsertInOrder(std::vector<Entry>& list, Entry e);

  std::vector<Entry> awake_;       // waiting a frame, an operation or a routine; start order
  std::vector<Entry> nextAwake_;   // scratch of a tick: awake_ for the next frame
  std::vector<Entry> started_;     // started during a tick, after every other in start order
  std::vector<Entry> run_;         // scratch of a tick: who may resume, in start order
  std::vector<Sleeper> sleepers_;  // a heap (LaterWake); stopped entries are skipped
  OwnerLists owners_;
  uint64_t nextSeq_ = 1;
  size_t live_ = 0;
  bool ticking_ = false;
};

}  // namespace engine
