#include "engine/time/Coroutine.hpp"

#include <algorithm>

#include "engine/base/Log.hpp"
#include "engine/base/MainThread.hpp"

namespace engine {

RoutineScheduler::~RoutineScheduler() {
  // Take every frame out first: a frame's locals may call back into the scheduler as they die.
  std::vector<Routine::FrameHandle> frames;
  frames.reserve(live_);
  for (Slot& s : slots_) {
    if (!s.live) continue;
    frames.push_back(std::exchange(s.frame, {}));
    s.live = false;
  }
  live_ = 0;
  for (Routine::FrameHandle f : frames) f.destroy();
}

bool RoutineScheduler::IsCurrent(Handle h) const {
  return h.index < slots_.size() && slots_[h.index].live && slots_[h.index].generation == h.generation;
}

bool RoutineScheduler::IsRunning(RoutineId id) const { return IsCurrent(id.h) && !slots_[id.h.index].stopRequested; }

RoutineId RoutineScheduler::Start(Handle owner, Routine routine, double now, int64_t frame) {
  ENGINE_ASSERT_MAIN();
  if (!routine.IsValid()) {
    Log::Error("StartCoroutine: the routine is empty");
    return {};
  }
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& s = slots_[index];
  s.frame = routine.Release();
  s.owner = owner;
  s.lastFrame = frame;
  s.live = true;
  s.running = false;
  s.stopRequested = false;
  ++live_;
  const Handle h{index, s.generation};
  if (!ticking_ && order_.size() > 2 * live_ + 32) CompactOrder();
  order_.push_back(h);
  Step(index, now, frame);
  return RoutineId{h};
}

void RoutineScheduler::Step(uint32_t index, double now, int64_t frame) {
  const Routine::FrameHandle h = slots_[index].frame;
  Routine::promise_type& p = h.promise();
  slots_[index].running = true;
  slots_[index].lastFrame = frame;
  p.stepNow = now;
  p.waitOp.reset();  // the wait that just ended no longer holds the operation
  h.resume();
  // The body may have started routines, so the slot array may have moved.
  Slot& s = slots_[index];
  s.running = false;
  if (p.error) {
    const std::exception_ptr error = std::exchange(p.error, nullptr);
    Log::Error(timedetail::ExceptionText(describeOwner, s.owner, "coroutine", error));
    Finish(index);
  } else if (h.done() || s.stopRequested) {
    Finish(index);
  }
}

void RoutineScheduler::Finish(uint32_t index) {
  Slot& s = slots_[index];
  const Routine::FrameHandle h = std::exchange(s.frame, {});
  s.owner = {};
  s.live = false;
  s.running = false;
  s.stopRequested = false;
  if (++s.generation == 0) s.generation = 1;  // generation 0 is the null handle
  free_.push_back(index);
  --live_;
  // Destroyed last: its locals' destructors may call back into the scheduler.
  h.destroy();
}

void RoutineScheduler::Stop(RoutineId id) {
  ENGINE_ASSERT_MAIN();
  if (!IsCurrent(id.h)) return;
  Slot& s = slots_[id.h.index];
  if (s.running) {
    // Its frame is executing below us; it is freed as soon as it suspends and never resumes.
    s.stopRequested = true;
    return;
  }
  Finish(id.h.index);
}

void RoutineScheduler::StopOwner(Handle owner) {
  ENGINE_ASSERT_MAIN();
  if (owner.IsNull() || live_ == 0) return;
  for (uint32_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].live && slots_[i].owner == owner) Stop(RoutineId{Handle{i, slots_[i].generation}});
  }
}

bool RoutineScheduler::Ready(const Slot& slot, double now) const {
  const Routine::promise_type& p = slot.frame.promise();
  switch (p.wait) {
    case Routine::promise_type::Wait::Frame:
      return true;
    case Routine::promise_type::Wait::Seconds:
      return p.wakeAt <= now + kTolerance;
    case Routine::promise_type::Wait::Async:
      return !p.waitOp || p.waitOp->isDone;
    case Routine::promise_type::Wait::Routine:
      return !IsRunning(p.waitRoutine);
  }
  return true;
}

void RoutineScheduler::Tick(double now, int64_t frame) {
  ENGINE_ASSERT_MAIN();
  if (ticking_) {
    Log::Error("RoutineScheduler::Tick called from inside a coroutine; ignored");
    return;
  }
  ticking_ = true;
  // Routines started during this pass are appended past `count` and wait for the next frame.
  const size_t count = order_.size();
  for (size_t i = 0; i < count; ++i) {
    const Handle h = order_[i];
    if (!IsCurrent(h)) continue;
    const Slot& s = slots_[h.index];
    if (s.running || s.stopRequested || s.lastFrame >= frame || !Ready(s, now)) continue;
    Step(h.index, now, frame);
  }
  ticking_ = false;
  CompactOrder();
}

void RoutineScheduler::CompactOrder() {
  std::erase_if(order_, [this](Handle h) { return !IsCurrent(h); });
}

}  // namespace engine
