/*
 * Exercises the call scheduler by feeding it clock values and comparing what its callbacks
 * recorded. Some tests pass exact times to Tick, so due times can be checked by hand; others go
 * through FrameDriver, which raises the frame number and the clock before it ticks, so a callback
 * can read the frame it fired in. Callbacks mostly capture locals by reference, so those locals
 * have to stay alive for as long as the scheduler may still fire. Tests that provoke errors create
 * a LogCapture first and then compare or count what was logged.
 */
#include "engine/time/CallScheduler.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/Log.hpp"
#include "engine/time/FrameDriver.hpp"

using engine::CallId;
using engine::CallScheduler;
using engine::Handle;
using engine::LogCapture;
using engine::LogType;
using timetest::FrameDriver;

namespace {

// The two numbers are index and generation. Both count towards identity: a later test uses {1, 2}
// as an owner separate from this one, although the index is the same.
constexpr Handle kOwnerA{1, 1};
constexpr Handle kOwnerB{2, 1};

}  // namespace

TEST(CallScheduler, FiresInDueOrderWithTiesInSchedulingOrder) {
  CallScheduler calls;
  std::vector<std::string> fired;
  calls.CallLater({}, 0.0, 0.5, [&] { fired.push_back("a@0.5"); });
  calls.CallLater({}, 0.0, 0.2, [&] { fired.push_back("b@0.2"); });
  calls.CallLater({}, 0.0, 0.2, [&] { fired.push_back("c@0.2"); });
  // Its occurrences at 0.1, 0.3, 0.5 interleave with the others; at 0.5 it ties with "a",
  // which was scheduled first.
  calls.CallRepeating({}, 0.0, 0.1, 0.2, [&] { fired.push_back("r"); });
  // A single late tick has to sort across calls, not just within one. The repeating call's next
  // occurrence, at 0.7, is past 0.6 and stays pending.
  calls.Tick(0.6);
  EXPECT_EQ(fired, (std::vector<std::string>{"r", "b@0.2", "c@0.2", "r", "a@0.5", "r"}));
}

TEST(CallScheduler, TimingOnTheFrameClock) {
  struct Case {
    const char* name;
    float timeScale;
    double first;
    double period;  // 0: a one-shot call
    int64_t frames;
    // An empty list means the call must not fire within the frames run.
    std::vector<int64_t> expectedFrames;
  };
  // At scale 1 a frame is 1/60 s, so expected frames are seconds times 60: 60, 180 and 300 s give
  // 3600, 10800 and 18000. That last case runs exactly 18000 frames, so its third occurrence has
  // to land in the final one. At scale 0.01 a frame is worth a hundredth of that, hence 6000
  // frames for 1 s.
  const std::vector<Case> cases = {
      {"1 s call fires in frame 60", 1.0f, 1.0, 0.0, 200, {60}},
      {"60/120 s repeating fires at 60, 180 and 300 s", 1.0f, 60.0, 120.0, 18000, {3600, 10800, 18000}},
      {"frozen clock: nothing is due", 0.0f, 1.0, 0.0, 600, {}},
      {"time scale 0.01: a 1 s call takes 6000 frames", 0.01f, 1.0, 0.0, 6001, {6000}},
      {"zero delay fires in the next tick", 1.0f, 0.0, 0.0, 3, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrameDriver d;
    d.timeScale = c.timeScale;
    std::vector<int64_t> fired;
    auto record = [&] { fired.push_back(d.frame); };
    // A zero period has to go through CallLater, because CallRepeating treats it as an error.
    if (c.period > 0.0) {
      d.calls.CallRepeating({}, d.now, c.first, c.period, record);
    } else {
      d.calls.CallLater({}, d.now, c.first, record);
    }
    d.Run(c.frames);
    EXPECT_EQ(fired, c.expectedFrames);
  }
}

TEST(CallScheduler, FastRepeatingCallFiresOncePerOccurrence) {
  FrameDriver d;
  std::vector<int64_t> fired;
  d.calls.CallRepeating({}, d.now, 0.005, 0.005, [&] { fired.push_back(d.frame); });
  d.Run(60);
  // Sixty frames make one second, and 1 / 0.005 is 200 occurrences. The 200th is due right at the
  // end of frame 60, so an error in the clock comparison would show up here as 199.
  EXPECT_EQ(fired.size(), 200u);
  // A 1/60 s frame holds three or four 5 ms occurrences, each its own call.
  for (int64_t f = 1; f <= 60; ++f) {
    const auto n = std::count(fired.begin(), fired.end(), f);
    EXPECT_TRUE(n == 3 || n == 4) << "frame " << f << " fired " << n;
  }
  d.Run(60);
  EXPECT_EQ(fired.size(), 400u);
}

TEST(CallScheduler, RepeatingIsAnchoredToItsDueTimeNotToTheTick) {
  CallScheduler calls;
  std::vector<double> at;
  double now = 0.0;
  calls.CallRepeating({}, 0.0, 1.0, 1.0, [&] { at.push_back(now); });
  // Ticks land late (1.9, 2.5, 4.2): occurrences stay on whole seconds, missed ones fire late.
  for (double t : {1.9, 2.5, 4.2}) {
    // Set before Tick because the callback records this variable, not its own due time.
    now = t;
    calls.Tick(t);
  }
  // The ticks fire the occurrences due at 1, then 2, then 3 and 4 together. If the next due time
  // were counted from the tick instead, the second would be due at 2.9 and the tick at 2.5 would
  // fire nothing.
  EXPECT_EQ(at, (std::vector<double>{1.9, 2.5, 4.2, 4.2}));
}

TEST(CallScheduler, CallsScheduledDuringTickWaitForTheNextTick) {
  CallScheduler calls;
  std::vector<std::string> fired;
  calls.CallLater({}, 0.0, 0.0, [&] {
    fired.push_back("outer");
    // The negative delay makes this call overdue from the start, and still it must wait. Otherwise
    // a callback that keeps scheduling overdue calls could hold one Tick forever.
    calls.CallLater({}, 0.0, -5.0, [&] { fired.push_back("inner"); });
    // Only "inner" is counted: a one-shot has already left the count while its own callback runs.
    EXPECT_EQ(calls.Count(), 1u);
  });
  calls.Tick(1.0);
  EXPECT_EQ(fired, std::vector<std::string>{"outer"});
  // The clock has not moved since the previous tick. Waiting for the next tick means another call
  // to Tick, not a later time.
  calls.Tick(1.0);
  EXPECT_EQ(fired, (std::vector<std::string>{"outer", "inner"}));
  EXPECT_EQ(calls.Count(), 0u);
}

TEST(CallScheduler, CallbacksMayCancelThemselvesAndOthers) {
  CallScheduler calls;
  std::vector<std::string> fired;
  CallId victim;
  CallId self;
  int repeats = 0;
  // The captured text lives in the closure: it must survive the closure cancelling itself.
  const std::string longName(100, 'x');
  // The ids are captured by reference since they are assigned only after this lambda is made.
  // Scheduled first, it wins the tie at 0.1 and cancels the victim before that comes due at 0.2 in
  // the same tick.
  calls.CallLater({}, 0.0, 0.1, [&] {
    fired.push_back("killer");
    calls.Cancel(victim);
  });
  victim = calls.CallLater({}, 0.0, 0.2, [&] { fired.push_back("victim"); });
  // Runs at 0.1, 0.2 and 0.3, cancelling itself in the third run. The text is captured by value so
  // that it belongs to the closure.
  self = calls.CallRepeating({}, 0.0, 0.1, 0.1, [&, longName] {
    if (++repeats == 3) {
      calls.Cancel(self);
      EXPECT_FALSE(calls.IsCalling(self));
      // Reuses the cancelled slot; the old id must not name it.
      const CallId fresh = calls.CallLater({}, 0.0, 10.0, [] {});
      EXPECT_NE(fresh, self);
      EXPECT_FALSE(calls.IsCalling(self));
    }
    // In the third run this reads the captured text after the cancel, so the scheduler has to keep
    // a running closure alive until it returns.
    fired.push_back(longName.substr(0, 1));
  });
  calls.Tick(1.0);
  EXPECT_EQ(fired, (std::vector<std::string>{"killer", "x", "x", "x"}));
  EXPECT_EQ(repeats, 3);
  EXPECT_EQ(calls.Count(), 1u);  // only the fresh 10 s call
}

TEST(CallScheduler, CancelOwnerCancelsOnlyThatOwnersCalls) {
  CallScheduler calls;
  std::vector<std::string> fired;
  calls.CallLater(kOwnerA, 0.0, 0.1, [&] { fired.push_back("a1"); });
  calls.CallRepeating(kOwnerA, 0.0, 0.1, 0.1, [&] { fired.push_back("a2"); });
  calls.CallLater(kOwnerB, 0.0, 0.1, [&] { fired.push_back("b"); });
  calls.CallLater({}, 0.0, 0.1, [&] { fired.push_back("unowned"); });
  EXPECT_TRUE(calls.IsCallingOwner(kOwnerA));
  calls.CancelOwner(kOwnerA);
  calls.CancelOwner(Handle{});  // names no owner: unowned calls live until cancelled
  EXPECT_FALSE(calls.IsCallingOwner(kOwnerA));
  EXPECT_TRUE(calls.IsCallingOwner(kOwnerB));
  // False even though an unowned call is pending, so an empty handle cannot be used to ask about
  // unowned calls.
  EXPECT_FALSE(calls.IsCallingOwner(Handle{}));
  calls.Tick(0.15);
  EXPECT_EQ(fired, (std::vector<std::string>{"b", "unowned"}));
}

// An owner whose calls are all over gives its list entry to the next owner:
// the lists stay each owner's own through the reuse.
TEST(CallScheduler, OwnersTakingTurnsKeepTheirOwnLists) {
  CallScheduler calls;
  std::vector<std::string> fired;
  const Handle owners[] = {kOwnerA, kOwnerB, Handle{3, 1}, Handle{1, 2}};
  double now = 0.0;
  // In each round the tick at +0.15 fires the calls due at +0.1, and the tick at +0.3 those due at
  // +0.2. Owner 2.1 is cancelled before either tick and 1.2 between them, so 2.1 never fires and
  // 1.2 fires only its first call.
  for (int round = 0; round < 3; ++round) {
    for (const Handle owner : owners) {
      const std::string name = std::to_string(owner.index) + "." + std::to_string(owner.generation);
      // The name is copied into the closure because the local is gone by the time the call fires.
      calls.CallLater(owner, now, 0.1, [&fired, name] { fired.push_back(name); });
      calls.CallLater(owner, now, 0.2, [&fired, name] { fired.push_back(name + "+"); });
      EXPECT_TRUE(calls.IsCallingOwner(owner));
    }
    calls.CancelOwner(kOwnerB);
    EXPECT_FALSE(calls.IsCallingOwner(kOwnerB));
    EXPECT_TRUE(calls.IsCallingOwner(kOwnerA));
    now += 0.15;
    calls.Tick(now);
    calls.CancelOwner(Handle{1, 2});
    now += 0.15;
    calls.Tick(now);
    // With no owner left holding calls, the next round begins with entries that are free for
    // reuse.
    for (const Handle owner : owners) EXPECT_FALSE(calls.IsCallingOwner(owner));
  }
  const std::vector<std::string> round = {"1.1", "3.1", "1.2", "1.1+", "3.1+"};
  std::vector<std::string> expected;
  for (int i = 0; i < 3; ++i) expected.insert(expected.end(), round.begin(), round.end());
  EXPECT_EQ(fired, expected);
}

TEST(CallScheduler, CancelOwnerFromInsideOneOfItsCalls) {
  CallScheduler calls;
  int count = 0;
  calls.CallRepeating(kOwnerA, 0.0, 0.1, 0.1, [&] {
    ++count;
    calls.CancelOwner(kOwnerA);
  });
  // Due at the same moment as the repeating call but scheduled after it, so it must be dropped in
  // the middle of the tick. The 100 tells the failures apart: 101 would mean this call slipped
  // through, a small number above 1 that the repeating call went on.
  calls.CallLater(kOwnerA, 0.0, 0.1, [&] { count += 100; });
  calls.Tick(1.0);
  EXPECT_EQ(count, 1);
  EXPECT_FALSE(calls.IsCallingOwner(kOwnerA));
}

TEST(CallScheduler, StaleIdsNeverNameANewerCall) {
  CallScheduler calls;
  const CallId first = calls.CallLater({}, 0.0, 0.1, [] {});
  EXPECT_TRUE(calls.IsCalling(first));
  calls.Tick(0.1);
  EXPECT_FALSE(calls.IsCalling(first));  // a one-shot is over once it fired

  bool ran = false;
  const CallId second = calls.CallLater({}, 0.0, 0.5, [&] { ran = true; });
  EXPECT_EQ(second.index, first.index);  // same slot, newer generation
  EXPECT_FALSE(calls.IsCalling(first));
  // Cancelling with the old id must not touch the call that now occupies the same slot.
  calls.Cancel(first);
  EXPECT_TRUE(calls.IsCalling(second));
  calls.Cancel(CallId{});
  // Index 999 was never handed out, so Cancel has to check the range before it looks at a slot.
  calls.Cancel(CallId{999, 1});
  calls.Tick(1.0);
  EXPECT_TRUE(ran);
}

TEST(CallScheduler, ExceptionsAreLoggedAndTheTickGoesOn) {
  struct Case {
    const char* name;
    bool hook;
    Handle owner;
    bool stdException;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"no hook", false, kOwnerA, true, "Exception in delayed call: boom"},
      {"hook names the owner", true, kOwnerA, true, "Exception in Customer.OnServed on 'Mall/Customer_1': boom"},
      {"unowned call with a hook", true, Handle{}, true, "Exception in delayed call: boom"},
      {"not a std::exception", true, kOwnerA, false,
       "Exception in Customer.OnServed on 'Mall/Customer_1': unknown exception"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture capture;
    CallScheduler calls;
    if (c.hook) {
      // The returned text takes the place of "delayed call" in the log message. It is used only
      // for calls that have an owner; the unowned case expects the generic wording despite the
      // hook.
      calls.describeOwner = [](Handle h) {
        return "Customer.OnServed on 'Mall/Customer_" + std::to_string(h.index) + "'";
      };
    }
    int after = 0;
    int repeats = 0;
    const bool stdException = c.stdException;
    calls.CallRepeating(c.owner, 0.0, 0.1, 0.1, [&repeats, stdException] {
      ++repeats;
      if (stdException) throw std::runtime_error("boom");
      // An int carries no message, so the log can only say "unknown exception".
      throw 42;
    });
    calls.CallLater({}, 0.0, 0.1, [&] { ++after; });
    // Covers the occurrences at 0.1 and 0.2. Both throw, which gives two identical log entries,
    // and the one-shot behind the first throw still runs.
    calls.Tick(0.25);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(repeats, 2);  // a throwing repeating call keeps its schedule
    EXPECT_EQ(capture.Messages(LogType::Error), (std::vector<std::string>{c.expected, c.expected}));
  }
}

TEST(CallScheduler, AThrowingOwnerDescriptionFallsBackToTheGenericText) {
  LogCapture capture;
  CallScheduler calls;
  // The hook fails while an error is already being reported. The message must still carry the
  // callback's "boom", not the hook's own text.
  calls.describeOwner = [](Handle) -> std::string { throw std::runtime_error("no such object"); };
  calls.CallLater(kOwnerA, 0.0, 0.0, [] { throw std::runtime_error("boom"); });
  calls.Tick(0.0);
  EXPECT_TRUE(capture.Contains(LogType::Error, "Exception in delayed call: boom")) << capture.Describe();
}

TEST(CallScheduler, BadRepeatingPeriodLogsAndRunsOnce) {
  // NaN is listed because it fails every ordered comparison: a test such as period <= 0 would let
  // it through.
  for (double period : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
    SCOPED_TRACE(period);
    LogCapture capture;
    CallScheduler calls;
    int count = 0;
    const CallId id = calls.CallRepeating({}, 0.0, 0.5, period, [&] { ++count; });
    // The error comes when the call is scheduled, before any tick.
    EXPECT_EQ(capture.Count(LogType::Error), 1u);
    // The first delay of 0.5 still holds; only the repetition is dropped.
    calls.Tick(0.4);
    EXPECT_EQ(count, 0);
    calls.Tick(10.0);
    calls.Tick(20.0);
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(calls.IsCalling(id));
  }
}

TEST(CallScheduler, UnusableArgumentsAreRejectedOrRepairedWithAnError) {
  LogCapture capture;
  CallScheduler calls;
  // Without a callback nothing is scheduled, and the caller gets the empty id.
  EXPECT_EQ(calls.CallLater({}, 0.0, 1.0, nullptr), CallId{});
  int nanDelay = 0;
  calls.CallLater({}, 5.0, std::numeric_limits<double>::quiet_NaN(), [&] { ++nanDelay; });
  // A period below the clock's resolution at this time would never advance the due time.
  int tiny = 0;
  // Doubles near 1e9 are about 1e-7 apart, so adding 1e-12 gives 1e9 again. The call is expected
  // to run once, or the tick would find it due without end.
  calls.CallRepeating({}, 1e9, 0.0, 1e-12, [&] { ++tiny; });
  calls.Tick(1e9);
  EXPECT_EQ(nanDelay, 1);
  EXPECT_EQ(tiny, 1);
  EXPECT_EQ(calls.Count(), 0u);
  // One error each for the null callback, the NaN delay and the tiny period.
  EXPECT_EQ(capture.Count(LogType::Error), 3u) << capture.Describe();
}

// Service timers of a crowd of customers, some cancelled, checked against the plain rule:
// each call fires in the first frame whose clock reaches its due time, in (due, scheduling) order.
TEST(CallScheduler, ManyTimersMatchTheReferenceRule) {
  FrameDriver d;
  struct Expect {
    double due;
    int order;
    bool cancelled;
    int64_t firedFrame = -1;
  };
  std::vector<Expect> timers;
  std::vector<int> fireOrder;
  std::vector<CallId> ids;
  uint32_t seed = 12345;
  for (int i = 0; i < 300; ++i) {
    // Unsigned arithmetic wraps, and with a fixed seed the same delays come up in every run.
    seed = seed * 1664525u + 1013904223u;
    // Whole frames of delay sometimes, to get ties.
    const double delay = (i % 5 == 0) ? (seed % 50) / 10.0 : (seed % 100000) / 20000.0;
    // Only indices divisible by 3 survive, which leaves 100 of the 300 timers.
    timers.push_back({delay, i, i % 3 != 0});
    // The closure keeps the index rather than a pointer to the element, since the vector may still
    // reallocate while it grows.
    ids.push_back(d.calls.CallLater(Handle{static_cast<uint32_t>(i + 1), 1}, 0.0, delay, [&, i] {
      timers[i].firedFrame = d.frame;
      fireOrder.push_back(i);
    }));
  }
  for (int i = 0; i < 300; ++i) {
    if (timers[i].cancelled) d.calls.Cancel(ids[i]);
  }
  EXPECT_EQ(d.calls.Count(), 100u);
  // Delays stay below 5 s, so 6 s lets the surviving timers fire and keeps the frame search below
  // inside the clock table.
  constexpr int64_t kFrames = 360;  // 6 s
  d.Run(kFrames);

  // The driver's clock at each frame, summed the same way.
  std::vector<double> clockAt(kFrames + 1, 0.0);
  // Adding frame by frame repeats the driver's rounding. Multiplying the frame number by the delta
  // could round differently and shift a timer that is due on a frame boundary.
  for (int64_t f = 1; f <= kFrames; ++f) clockAt[f] = clockAt[f - 1] + static_cast<double>(FrameDriver::kUnscaledDelta);
  std::vector<int> expectedOrder;
  for (const Expect& t : timers) {
    if (t.cancelled) {
      EXPECT_EQ(t.firedFrame, -1) << "timer " << t.order;
      continue;
    }
    expectedOrder.push_back(t.order);
    int64_t f = 1;
    while (clockAt[f] + CallScheduler::kTolerance < t.due) ++f;
    // A delay of 0.1 s, for instance, is reached in frame 6. The search starts at 1, so a zero
    // delay belongs to the first frame.
    EXPECT_EQ(t.firedFrame, f) << "timer " << t.order << " due " << t.due;
  }
  // The list is built in scheduling order, and a stable sort keeps that order for equal due times.
  std::stable_sort(expectedOrder.begin(), expectedOrder.end(),
                   [&](int a, int b) { return timers[a].due < timers[b].due; });
  EXPECT_EQ(fireOrder, expectedOrder);
}

TEST(CallScheduler, TickFromInsideACallIsRefused) {
  LogCapture capture;
  CallScheduler calls;
  std::vector<std::string> fired;
  calls.CallLater({}, 0.0, 0.1, [&] {
    fired.push_back("first");
    calls.Tick(5.0);  // would fire "second" out of turn
  });
  calls.CallLater({}, 0.0, 0.2, [&] { fired.push_back("second"); });
  calls.Tick(0.1);
  EXPECT_EQ(fired, std::vector<std::string>{"first"});
  EXPECT_EQ(capture.Count(LogType::Error), 1u);
  // The refused tick left "second" pending, and once the outer Tick has returned ticking works
  // again.
  calls.Tick(0.2);
  EXPECT_EQ(fired, (std::vector<std::string>{"first", "second"}));
}
