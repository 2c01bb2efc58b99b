#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/Handle.hpp"
#include "engine/time/ExceptionText.hpp"
#include "engine/time/OwnerLists.hpp"

namespace engine {

// A delayed or repeating call. Versioned: once the call is finished or
// cancelled its id never names a later call, even one in the same slot.
using CallId = Handle;

// Delayed and repeating calls on the scaled clock. The caller passes the clock
// (`time`) in; owners are known only by handle and the scene cancels an owner's
// calls when it is destroyed. Main thread only.
class CallScheduler {
 public:
  // Every due test allows this much, so a 1 s call at 1/60 s steps fires in frame 60.
  static constexpr double kTolerance = 1e-6;

  CallScheduler() = default;
  CallScheduler(const CallScheduler&) = delete;
  CallScheduler& operator=(const CallScheduler&) = delete;

  // Runs fn once at now + delay. Handle{} as owner means unowned: it lives until cancelled.
  CallId CallLater(Handle owner, double now, double delay, std::function<void()> fn);
  // Runs fn at now + first, then every period after the previous due time (anchored, so
  // it never drifts). A period <= 0 logs an error and the call runs once.
  CallId CallRepeating(Handle owner, double now, double first, double period, std::function<void()> fn);

  // A one-shot call stops counting as calling once it starts to run; a repeating one
  // counts until it is cancelled.
  void Cancel(CallId id);
  // Cancels every call of owner; Handle{} names no owner, so this is a no-op for it.
  void CancelOwner(Handle owner);
  bool IsCalling(CallId id) const;
  bool IsCallingOwner(Handle owner) const;

  // Fires every call due at now (within kTolerance) in due order, ties in scheduling
  // order; a repeating call fires once for each occurrence that fell due. Calls
  // scheduled while ticking wait for the next Tick.
  void Tick(double now);

  // Live (scheduled and not yet finished or cancelled) calls.
  size_t Count() const { return live_; }

  // Optional: names a callback's owner in exception logs.
  DescribeOwnerFn describeOwner;

 private:
  struct Slot {
    std::function<void()> fn;
    Handle owner;
    double period = 0.0;  // > 0 for a repeating call
    uint64_t seq = 0;     // scheduling order, the tie-break
    uint32_t generation = 1;
    uint32_t ownerPrev = OwnerLists::kNone;  // the owner's calls, a list through the slots
    uint32_t ownerNext = OwnerLists::kNone;
    bool live = false;
  };
  struct Entry {
    double due;
    uint64_t seq;
    uint32_t index;
    uint32_t generation;
  };
  // Heap order: the earliest due (then the earliest scheduled) on top.
  static bool Later(const Entry& a, const Entry& b) { return a.due > b.due || (a.due == b.due && a.seq > b.seq); }

  CallId Schedule(Handle owner, double due, double period, std::function<void()> fn);
  void Free(uint32_t index);
  bool IsCurrent(const Entry& e) const;
  void Push(const Entry& e);
  void CompactIfStale();
  void Run(std::function<void()>& fn, Handle owner);

  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  std::vector<Entry> heap_;
  std::vector<Entry> deferred_;  // scheduled during Tick, queued after it
  OwnerLists owners_;
  uint64_t nextSeq_ = 0;
  size_t live_ = 0;
  bool ticking_ = false;
};

}  // namespace engine
