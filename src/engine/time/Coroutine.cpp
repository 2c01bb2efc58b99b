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
  s.seq = nextSeq_++;
  s.lastFrame = frame;
  s.live = true;
  s.running = false;
  s.stopRequested = false;
  ++live_;
  owners_.Link(slots_, index);
  const Handle h{index, s.generation};
  Step(index, now, frame);
  if (!IsCurrent(h)) return RoutineId{h};
  if (slots_[index].frame.promise().wait == Routine::promise_type::Wait::Seconds)
    Queue(h);
  else  // during a tick: after every routine the tick is filing, as its start order says
    InsertInOrder(ticking_ ? started_ : awake_, Entry{h, slots_[index].seq});
  return RoutineId{h};
}

void RoutineScheduler::InsertInOrder(std::vector<Entry>& list, Entry e) {
  auto at = list.end();
  while (at != list.begin() && (at - 1)->seq > e.seq) --at;
  list.insert(at, e);
}

void RoutineScheduler::Queue(Handle h) {
  const Slot& s = slots_[h.index];
  const Routine::promise_type& p = s.frame.promise();
  if (p.wait != Routine::promise_type::Wait::Seconds) {
    nextAwake_.push_back(Entry{h, s.seq});  // filed in run order, which is start order
    return;
  }
  sleepers_.push_back({p.wakeAt, s.seq, h});
  std::push_heap(sleepers_.begin(), sleepers_.end(), LaterWake{});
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
  owners_.Unlink(slots_, index);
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
  if (!owners_.Has(owner)) return;
  // Collected first: stopping frees frames, whose locals may start or stop routines.
  std::vector<Handle> mine;
  for (uint32_t i : owners_.Collect(slots_, owner)) mine.push_back({i, slots_[i].generation});
  for (Handle h : mine)
    if (IsCurrent(h) && slots_[h.index].owner == owner) Stop(RoutineId{h});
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
  // Who may resume: every awake routine, and the sleepers now due, merged in start order.
  run_.clear();
  const auto live = [this](const Entry& e) { return IsCurrent(e.h) && slots_[e.h.index].seq == e.seq; };
  auto due = sleepers_.end();
  while (due != sleepers_.begin() && sleepers_.front().wakeAt <= now + kTolerance) {
    std::pop_heap(sleepers_.begin(), due, LaterWake{});
    --due;
  }
  // The popped entries sit at the back of the vector; they go in start order.
  const auto bySeq = [](const Sleeper& a, const Sleeper& b) { return a.seq < b.seq; };
  if (!std::is_sorted(due, sleepers_.end(), bySeq)) std::sort(due, sleepers_.end(), bySeq);
  auto a = awake_.begin();
  for (auto d = due; d != sleepers_.end(); ++d) {
    const Entry due{d->h, d->seq};
    if (!live(due)) continue;  // stopped meanwhile
    for (; a != awake_.end() && a->seq < due.seq; ++a)
      if (live(*a)) run_.push_back(*a);
    run_.push_back(due);
  }
  for (; a != awake_.end(); ++a)
    if (live(*a)) run_.push_back(*a);
  sleepers_.erase(due, sleepers_.end());
  awake_.clear();
  nextAwake_.clear();
  started_.clear();
  for (const Entry& e : run_) {
    const Handle h = e.h;
    if (!live(e)) continue;
    const Slot& s = slots_[h.index];
    if (s.running || s.stopRequested || s.lastFrame >= frame || !Ready(s, now)) {
      if (!s.running && !s.stopRequested) Queue(h);
      continue;
    }
    Step(h.index, now, frame);
    if (IsCurrent(h)) Queue(h);
  }
  // Routines started in this pass come after every older one.
  awake_.swap(nextAwake_);
  awake_.insert(awake_.end(), started_.begin(), started_.end());
  started_.clear();
  // Entries of stopped sleepers are dropped once they outnumber the living.
  if (sleepers_.size() > 2 * live_ + 64) {
    std::erase_if(sleepers_, [this](const Sleeper& e) { return !IsCurrent(e.h) || slots_[e.h.index].seq != e.seq; });
    std::make_heap(sleepers_.begin(), sleepers_.end(), LaterWake{});
  }
  ticking_ = false;
}

}  // namespace engine
