#include "engine/time/CallScheduler.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/base/Log.hpp"
#include "engine/base/MainThread.hpp"

namespace engine {

CallId CallScheduler::CallLater(Handle owner, double now, double delay, std::function<void()> fn) {
  ENGINE_ASSERT_MAIN();
  if (std::isnan(delay)) {
    // A NaN due time would break the heap order; treat it as "as soon as possible".
    Log::Error("CallLater: delay is NaN; the call runs at the next tick");
    delay = 0.0;
  }
  return Schedule(owner, now + delay, 0.0, std::move(fn));
}

CallId CallScheduler::CallRepeating(Handle owner, double now, double first, double period, std::function<void()> fn) {
  ENGINE_ASSERT_MAIN();
  if (std::isnan(first)) {
    Log::Error("CallRepeating: first delay is NaN; the first call runs at the next tick");
    first = 0.0;
  }
  if (!(period > 0.0)) {
    Log::Error("CallRepeating: period must be > 0 (got " + std::to_string(period) + "); the call runs once");
    period = 0.0;
  }
  return Schedule(owner, now + first, period, std::move(fn));
}

CallId CallScheduler::Schedule(Handle owner, double due, double period, std::function<void()> fn) {
  if (!fn) {
    Log::Error("CallScheduler: an empty callback was not scheduled");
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
  s.fn = std::move(fn);
  s.owner = owner;
  s.period = period;
  s.seq = nextSeq_++;
  s.live = true;
  owners_.Link(slots_, index);
  ++live_;
  const Entry e{due, s.seq, index, s.generation};
  if (ticking_) {
    deferred_.push_back(e);
  } else {
    Push(e);
  }
  return {index, s.generation};
}

void CallScheduler::Free(uint32_t index) {
  Slot& s = slots_[index];
  // The callable dies last: destroying its captures may call back into us.
  std::function<void()> dead = std::move(s.fn);
  s.fn = nullptr;
  owners_.Unlink(slots_, index);
  s.owner = {};
  s.live = false;
  if (++s.generation == 0) s.generation = 1;  // generation 0 is the null handle
  free_.push_back(index);
  --live_;
}

bool CallScheduler::IsCurrent(const Entry& e) const {
  return e.index < slots_.size() && slots_[e.index].live && slots_[e.index].generation == e.generation;
}

void CallScheduler::Push(const Entry& e) {
  heap_.push_back(e);
  std::push_heap(heap_.begin(), heap_.end(), Later);
}

void CallScheduler::CompactIfStale() {
  // Cancelled calls leave their heap entries behind; drop them once they outnumber the live ones.
  if (ticking_ || heap_.size() < 64 || heap_.size() <= 2 * live_) return;
  std::erase_if(heap_, [this](const Entry& e) { return !IsCurrent(e); });
  std::make_heap(heap_.begin(), heap_.end(), Later);
}

void CallScheduler::Cancel(CallId id) {
  ENGINE_ASSERT_MAIN();
  if (!IsCurrent(Entry{0.0, 0, id.index, id.generation})) return;
  Free(id.index);
  CompactIfStale();
}

void CallScheduler::CancelOwner(Handle owner) {
  ENGINE_ASSERT_MAIN();
  // Through the owner's own list: the scene calls this for every destroyed component.
  if (owner.IsNull() || live_ == 0 || !owners_.Has(owner)) return;
  for (uint32_t i : owners_.Collect(slots_, owner))
    if (slots_[i].live && slots_[i].owner == owner) Free(i);
  CompactIfStale();
}

bool CallScheduler::IsCalling(CallId id) const { return IsCurrent(Entry{0.0, 0, id.index, id.generation}); }

bool CallScheduler::IsCallingOwner(Handle owner) const {
  if (owner.IsNull()) return false;
  return owners_.Has(owner);
}

void CallScheduler::Run(std::function<void()>& fn, Handle owner) {
  try {
    fn();
  } catch (...) {
    Log::Error(timedetail::ExceptionText(describeOwner, owner, "delayed call", std::current_exception()));
  }
}

void CallScheduler::Tick(double now) {
  ENGINE_ASSERT_MAIN();
  if (ticking_) {
    Log::Error("CallScheduler::Tick called from inside a delayed call; ignored");
    return;
  }
  ticking_ = true;
  const double limit = now + kTolerance;
  while (!heap_.empty() && heap_.front().due <= limit) {
    std::pop_heap(heap_.begin(), heap_.end(), Later);
    const Entry e = heap_.back();
    heap_.pop_back();
    if (!IsCurrent(e)) continue;  // cancelled

    const Handle owner = slots_[e.index].owner;
    // Moved out before it runs: the callback may cancel or reschedule anything, itself included.
    std::function<void()> fn = std::move(slots_[e.index].fn);
    slots_[e.index].fn = nullptr;
    if (slots_[e.index].period <= 0.0) {
      Free(e.index);
      Run(fn, owner);
      continue;
    }
    Run(fn, owner);
    if (!IsCurrent(e)) continue;  // it cancelled itself
    Slot& s = slots_[e.index];
    const double next = e.due + s.period;  // anchored to the due time, not to now
    if (!(next > e.due)) {
      // The period is below the clock's resolution at this time: it would fire forever.
      Log::Error("CallRepeating: period " + std::to_string(s.period) +
                 " no longer advances the due time; the call ends");
      Free(e.index);
      continue;
    }
    s.fn = std::move(fn);
    Push(Entry{next, e.seq, e.index, e.generation});
  }
  ticking_ = false;
  for (const Entry& e : deferred_) {
    if (IsCurrent(e)) Push(e);
  }
  deferred_.clear();
  CompactIfStale();
}

}  // namespace engine
