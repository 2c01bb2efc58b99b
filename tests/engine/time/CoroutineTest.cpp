/*
 * Runs small coroutines on the frame clock and checks when they resume, in what order, and when
 * their frames are freed. Start runs a body up to its first suspension; after that, the driver's
 * steps resume it from Tick. The bodies report through references to the test's locals, so those
 * locals must outlive the coroutine. A Sentinel held inside a body shows when its frame is
 * destroyed, and most traces are compared whole, so a step too many or out of order fails the
 * test.
 */
#include "engine/time/Coroutine.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/Log.hpp"
#include "engine/time/FrameDriver.hpp"

using engine::AsyncOperation;
using engine::Handle;
using engine::LogCapture;
using engine::LogType;
using engine::NextFrame;
using engine::Routine;
using engine::RoutineId;
using engine::WaitFor;
using engine::WaitRoutine;
using engine::WaitSeconds;
using timetest::FrameDriver;

namespace {

using Trace = std::vector<std::string>;

// Sets its flag when the frame holding it is destroyed.
struct Sentinel {
  // Keeps a reference, so the flag has to outlive the coroutine frame that holds the sentinel.
  explicit Sentinel(bool& f) : freed(f) {}
  ~Sentinel() { freed = true; }
  bool& freed;
};

// The frame number is stored only after the wait, so a caller that starts with -1 can tell "still
// waiting" from "done".
Routine WaitThenMark(float seconds, FrameDriver& d, int64_t& doneFrame) {
  co_await WaitSeconds(seconds);
  doneFrame = d.frame;
}

// With 2 steps the trace gets name0, name1 and name-end, with a frame between each. With 0 steps
// there is no suspension at all. The name is taken by value because the coroutine outlives the
// temporary string passed in.
Routine Steps(std::string name, int steps, Trace& trace) {
  for (int i = 0; i < steps; ++i) {
    trace.push_back(name + std::to_string(i));
    co_await NextFrame();
  }
  trace.push_back(name + "-end");
}

// The sentinel is built when the body starts, not when the coroutine is created. It then lives
// across a wait of 10 s, or 600 frames, so a freed flag without the resumed flag means the frame
// was destroyed while suspended.
Routine Guarded(bool& freed, bool& resumed) {
  Sentinel s(freed);
  co_await WaitSeconds(10.0f);
  resumed = true;
}

}  // namespace

TEST(Coroutine, WaitSecondsOnTheFrameClock) {
  struct Case {
    const char* name;
    float timeScale;
    float seconds;
    int64_t maxFrames;
    int64_t expectedFrame;  // -1: still waiting after maxFrames
  };
  // Expected frames are seconds times 60, divided by the time scale. Waits of zero, negative or
  // NaN length still cost one frame, and they end even on a frozen clock, where a real wait never
  // does.
  const std::vector<Case> cases = {
      {"1 s ends in exactly frame 60", 1.0f, 1.0f, 200, 60},
      {"0.5 s ends in frame 30", 1.0f, 0.5f, 200, 30},
      {"time scale 0.01: 1 s takes 6000 frames", 0.01f, 1.0f, 7000, 6000},
      {"frozen clock: never", 0.0f, 1.0f, 600, -1},
      {"zero means one frame", 1.0f, 0.0f, 10, 1},
      {"negative means one frame", 1.0f, -3.0f, 10, 1},
      {"NaN means one frame", 1.0f, std::numeric_limits<float>::quiet_NaN(), 10, 1},
      {"zero on a frozen clock is still one frame", 0.0f, 0.0f, 10, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrameDriver d;
    d.timeScale = c.timeScale;
    int64_t doneFrame = -1;
    d.Start(WaitThenMark(c.seconds, d, doneFrame));
    d.Run(c.maxFrames);
    EXPECT_EQ(doneFrame, c.expectedFrame);
  }
}

TEST(Coroutine, WaitCountsFromTheClockWhenItBegan) {
  FrameDriver d;
  d.Run(30);  // started half a second in
  int64_t doneFrame = -1;
  d.Start(WaitThenMark(1.0f, d, doneFrame));
  d.Run(200);
  // Thirty frames already run plus sixty for the wait. A wait measured from time zero would end in
  // frame 60 instead.
  EXPECT_EQ(doneFrame, 90);
}

TEST(Coroutine, StartRunsToTheFirstSuspensionAndResumesOncePerFrameInStartOrder) {
  FrameDriver d;
  Trace trace;
  const RoutineId a = d.Start(Steps("a", 2, trace));
  const RoutineId b = d.Start(Steps("b", 1, trace));
  EXPECT_EQ(trace, (Trace{"a0", "b0"}));
  // A second Tick in the same frame resumes nothing.
  d.routines.Tick(d.now, d.frame);
  EXPECT_EQ(trace, (Trace{"a0", "b0"}));
  d.Step();
  // Repeats the check after a real step: routines that have just resumed in this frame must not
  // move again. The frame number passed in is what decides.
  d.routines.Tick(d.now, d.frame);
  // With one step, b finishes in frame 1, while a still has a wait left and ends in frame 2.
  EXPECT_EQ(trace, (Trace{"a0", "b0", "a1", "b-end"}));
  EXPECT_TRUE(d.routines.IsRunning(a));
  EXPECT_FALSE(d.routines.IsRunning(b));
  d.Step();
  EXPECT_EQ(trace.back(), "a-end");
  EXPECT_FALSE(d.routines.IsRunning(a));
  EXPECT_EQ(d.routines.Count(), 0u);
}

TEST(Coroutine, ABodyThatNeverSuspendsIsDoneWhenStartReturns) {
  FrameDriver d;
  Trace trace;
  const RoutineId id = d.Start(Steps("x", 0, trace));
  EXPECT_EQ(trace, Trace{"x-end"});
  // The id is a real one although the routine is already over; only IsRunning tells the two states
  // apart.
  EXPECT_TRUE(id);
  EXPECT_FALSE(d.routines.IsRunning(id));
}

namespace {

Routine Spawner(FrameDriver& d, Trace& trace, RoutineId& child) {
  trace.push_back("parent0");
  co_await NextFrame();
  // This nested Start happens inside Tick and runs the child's first part on the spot, so "child0"
  // comes before "parent1".
  child = d.Start(Steps("child", 1, trace));
  trace.push_back("parent1");
  co_await NextFrame();
  trace.push_back("parent2");
}

}  // namespace

TEST(Coroutine, ARoutineStartedDuringTickWaitsForTheNextFrame) {
  FrameDriver d;
  Trace trace;
  RoutineId child;
  d.Start(Spawner(d, trace, child));
  d.Step();
  // The child joined during this tick but is not resumed by it; "child-end" has to wait for frame
  // 2.
  EXPECT_EQ(trace, (Trace{"parent0", "child0", "parent1"}));
  d.Step();
  EXPECT_EQ(trace, (Trace{"parent0", "child0", "parent1", "parent2", "child-end"}));
}

namespace {

// Takes the victim's id by reference because the victim is started later. The wait before the stop
// gives the test time to fill it in.
Routine Stopper(FrameDriver& d, RoutineId& victim, Trace& trace) {
  co_await NextFrame();
  trace.push_back("stopper");
  d.routines.Stop(victim);
}

Routine SelfStopper(FrameDriver& d, RoutineId& self, bool& freed, Trace& trace) {
  Sentinel s(freed);
  co_await NextFrame();
  // The body being stopped is the one executing, so its frame cannot be destroyed yet. The id
  // stops counting as running at once, and the frame goes at the next wait.
  d.routines.Stop(self);
  trace.push_back(d.routines.IsRunning(self) ? "still running" : "stopped");
  co_await NextFrame();  // the frame is freed here and never resumes
  trace.push_back("resumed after stop");
}

Routine StopsItsParent(FrameDriver& d, RoutineId& parent, Trace& trace) {
  d.routines.Stop(parent);  // the parent's body is below us on the stack
  trace.push_back("child stopped parent");
  co_await NextFrame();
  trace.push_back("child1");
}

// The first wait lets Start return, so that the test has stored the id in self before the child
// uses it.
Routine ParentOfAStopper(FrameDriver& d, RoutineId& self, bool& freed, Trace& trace) {
  Sentinel s(freed);
  co_await NextFrame();
  d.Start(StopsItsParent(d, self, trace));
  // The flag belongs to the sentinel in this very frame. If it were set here, the body would be
  // running on destroyed memory.
  trace.push_back(freed ? "parent freed too early" : "parent goes on to its next wait");
  co_await NextFrame();
  trace.push_back("parent resumed after stop");
}

}  // namespace

TEST(Coroutine, StopFromAnotherRoutinesStepFreesTheFrameAtOnce) {
  FrameDriver d;
  Trace trace;
  bool freed = false;
  bool resumed = false;
  RoutineId victim;
  d.Start(Stopper(d, victim, trace));
  victim = d.Start(Guarded(freed, resumed));
  // The stopper was started first, so it runs while the victim is suspended in its wait. A
  // suspended frame can be destroyed right away.
  d.Step();
  EXPECT_EQ(trace, Trace{"stopper"});
  EXPECT_TRUE(freed);
  EXPECT_FALSE(d.routines.IsRunning(victim));
  // 700 frames go past the 600 of the victim's wait, so a leftover wake-up would show.
  d.Run(700);
  EXPECT_FALSE(resumed);
}

TEST(Coroutine, StopFromItsOwnBodyFreesItAtTheNextSuspension) {
  FrameDriver d;
  Trace trace;
  bool freed = false;
  RoutineId self;
  self = d.Start(SelfStopper(d, self, freed, trace));
  d.Step();
  EXPECT_EQ(trace, Trace{"stopped"});
  EXPECT_TRUE(freed);
  d.Run(3);
  EXPECT_EQ(trace, Trace{"stopped"});
  EXPECT_EQ(d.routines.Count(), 0u);
}

TEST(Coroutine, StopOfARoutineWhoseBodyIsRunningBelowTheStopper) {
  FrameDriver d;
  Trace trace;
  bool freed = false;
  RoutineId parent;
  parent = d.Start(ParentOfAStopper(d, parent, freed, trace));
  d.Step();
  EXPECT_TRUE(freed);
  EXPECT_FALSE(d.routines.IsRunning(parent));
  d.Run(3);
  // "child1" shows that the child carries on by itself after stopping the routine that started it.
  EXPECT_EQ(trace, (Trace{"child stopped parent", "parent goes on to its next wait", "child1"}));
}

TEST(Coroutine, StopOwnerStopsOnlyThatOwnersRoutines) {
  FrameDriver d;
  Trace trace;
  const Handle ownerA{1, 1};
  const Handle ownerB{2, 1};
  const RoutineId a = d.Start(Steps("a", 5, trace), ownerA);
  const RoutineId a2 = d.Start(Steps("a2", 5, trace), ownerA);
  const RoutineId b = d.Start(Steps("b", 5, trace), ownerB);
  const RoutineId unowned = d.Start(Steps("u", 5, trace));
  d.routines.StopOwner(ownerA);
  d.routines.StopOwner(Handle{});  // names no owner
  EXPECT_FALSE(d.routines.IsRunning(a));
  EXPECT_FALSE(d.routines.IsRunning(a2));
  EXPECT_TRUE(d.routines.IsRunning(b));
  EXPECT_TRUE(d.routines.IsRunning(unowned));
  // Drops the entries written during Start, leaving only what the next frame resumes.
  trace.clear();
  d.Step();
  EXPECT_EQ(trace, (Trace{"b1", "u1"}));
}

TEST(Coroutine, StaleIdsNeverNameANewerRoutine) {
  FrameDriver d;
  Trace trace;
  // Ends inside Start, which frees its slot for the next routine.
  const RoutineId old = d.Start(Steps("old", 0, trace));
  const RoutineId fresh = d.Start(Steps("fresh", 3, trace));
  EXPECT_EQ(fresh.h.index, old.h.index);
  EXPECT_NE(fresh, old);
  EXPECT_FALSE(d.routines.IsRunning(old));
  // A stale id, an empty one and an index never handed out must all leave the new routine running.
  d.routines.Stop(old);
  d.routines.Stop(RoutineId{});
  d.routines.Stop(RoutineId{Handle{999, 1}});
  EXPECT_TRUE(d.routines.IsRunning(fresh));
}

namespace {

Routine AwaitOp(std::shared_ptr<AsyncOperation> op, FrameDriver& d, int64_t& doneFrame) {
  // Moving the pointer out means the coroutine's own parameter no longer holds the operation; only
  // the wait does.
  co_await WaitFor(std::move(op));
  doneFrame = d.frame;
  // Keeps the frame alive after the first wait. The use count checked by the test then shows that
  // the wait itself let go, not that the frame was destroyed.
  co_await WaitSeconds(100.0f);
}

Routine AwaitRoutine(RoutineId other, FrameDriver& d, int64_t& doneFrame) {
  co_await WaitRoutine(other);
  doneFrame = d.frame;
}

Routine Nested(FrameDriver& d, Trace& trace) {
  trace.push_back("outer waits");
  // Start runs before the outer routine suspends, so "inner0" is traced ahead of the wait.
  co_await WaitRoutine(d.Start(Steps("inner", 2, trace)));
  trace.push_back("outer resumed in " + std::to_string(d.frame));
}

}  // namespace

TEST(Coroutine, WaitForResumesInTheFirstTickThatSeesIsDone) {
  FrameDriver d;
  auto op = std::make_shared<AsyncOperation>();
  int64_t doneFrame = -1;
  d.Start(AwaitOp(op, d, doneFrame));
  d.Run(10);
  EXPECT_EQ(doneFrame, -1);
  op->progress = 1.0f;
  op->isDone = true;
  // The operation finished between frames 10 and 11, so the tick of frame 11 is the first that can
  // see it.
  d.Step();
  EXPECT_EQ(doneFrame, 11);
  EXPECT_EQ(op.use_count(), 1);  // the ended wait let go of the operation

  int64_t nullDone = -1;
  // Waiting on no operation is not an error; it costs one frame, from 11 to 12.
  d.Start(AwaitOp(nullptr, d, nullDone));
  d.Step();
  EXPECT_EQ(nullDone, 12);
}

TEST(Coroutine, WaitRoutineResumesOnceTheOtherHasEndedOrWasStopped) {
  FrameDriver d;
  Trace trace;
  d.Start(Nested(d, trace));
  d.Run(5);
  // Inner, started in outer's first step, steps in frames 1 and 2 and ends in 2; outer,
  // earlier in start order, sees it ended in frame 3.
  EXPECT_EQ(trace, (Trace{"outer waits", "inner0", "inner1", "inner-end", "outer resumed in 3"}));

  int64_t afterStop = -1;
  const RoutineId longOne = d.Start(Steps("long", 100, trace));
  d.Start(AwaitRoutine(longOne, d, afterStop));
  d.Run(3);
  EXPECT_EQ(afterStop, -1);
  // Stopping counts as ending for the waiter, which resumes in the next step.
  d.routines.Stop(longOne);
  d.Step();
  EXPECT_EQ(afterStop, d.frame);

  int64_t afterStale = -1;
  // The id is already stale when this wait begins. It still takes one frame: a wait that passed at
  // once would have stored the previous frame number.
  d.Start(AwaitRoutine(longOne, d, afterStale));
  d.Step();
  EXPECT_EQ(afterStale, d.frame);
}

namespace {

// With 0 steps it throws before any suspension, so the exception arises inside Start; with more
// steps it arises inside Tick.
Routine ThrowingRoutine(int steps, bool stdException) {
  for (int i = 0; i < steps; ++i) co_await NextFrame();
  if (stdException) throw std::runtime_error("boom");
  throw 7;
}

}  // namespace

TEST(Coroutine, AnExceptionEndsTheRoutineIsLoggedAndTheFrameGoesOn) {
  struct Case {
    const char* name;
    int steps;  // 0: throws inside Start
    bool hook;
    bool stdException;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"in Start, no hook", 0, false, true, "Exception in coroutine: boom"},
      {"after a wait, with the hook", 1, true, true, "Exception in Shop.OpenRoutine on 'Mall/Shop_1': boom"},
      {"not a std::exception", 2, true, false, "Exception in Shop.OpenRoutine on 'Mall/Shop_1': unknown exception"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture capture;
    FrameDriver d;
    if (c.hook) {
      d.routines.describeOwner = [](Handle h) {
        return "Shop.OpenRoutine on 'Mall/Shop_" + std::to_string(h.index) + "'";
      };
    }
    Trace trace;
    // Start must not let the exception out. It still returns an id, for a routine that is no
    // longer running.
    const RoutineId bad = d.Start(ThrowingRoutine(c.steps, c.stdException), Handle{1, 1});
    d.Start(Steps("next", 3, trace));
    d.Run(3);
    EXPECT_FALSE(d.routines.IsRunning(bad));
    EXPECT_EQ(trace, (Trace{"next0", "next1", "next2", "next-end"}));
    // Exactly one entry: unlike a repeating call, which keeps its schedule after throwing, a
    // routine is over after its first exception.
    EXPECT_EQ(capture.Messages(LogType::Error), std::vector<std::string>{c.expected});
  }
}

TEST(Coroutine, PendingFramesAreFreedWithTheScheduler) {
  // Declared outside the block because the sentinel writes its flag while the driver is being
  // destroyed.
  bool freedWaiting = false;
  bool resumed = false;
  {
    FrameDriver d;
    d.Start(Guarded(freedWaiting, resumed));
    d.Run(2);
    EXPECT_FALSE(freedWaiting);
  }
  EXPECT_TRUE(freedWaiting);
  EXPECT_FALSE(resumed);
}

TEST(Coroutine, EmptyOrUnstartedRoutines) {
  LogCapture capture;
  FrameDriver d;
  // A default-made Routine has no body to run, so Start logs an error and returns the empty id.
  EXPECT_EQ(d.Start(Routine{}), RoutineId{});
  EXPECT_TRUE(capture.Contains(LogType::Error, "StartCoroutine: the routine is empty"));

  // Never started: the frame is freed with the Routine and its body never ran.
  bool freed = false;
  bool resumed = false;
  { Routine unused = Guarded(freed, resumed); }
  EXPECT_FALSE(freed);  // the body never ran, so the sentinel was never built
  EXPECT_FALSE(resumed);
}

namespace {

Routine TicksItsScheduler(FrameDriver& d, Trace& trace) {
  co_await NextFrame();
  // The frame number is raised on purpose. With the current one the inner tick would resume
  // nothing anyway, and the test could not show that it was refused.
  d.routines.Tick(d.now, d.frame + 1);  // would resume the others out of turn
  trace.push_back("ticker");
}

}  // namespace

TEST(Coroutine, TickFromInsideARoutineIsRefused) {
  LogCapture capture;
  FrameDriver d;
  Trace trace;
  d.Start(TicksItsScheduler(d, trace));
  d.Start(Steps("other", 3, trace));
  d.Step();
  // Had the inner tick run, "other1" would stand before "ticker".
  EXPECT_EQ(trace, (Trace{"other0", "ticker", "other1"}));
  EXPECT_EQ(capture.Count(LogType::Error), 1u);
}
