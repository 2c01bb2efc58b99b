// Calls and coroutines owned by components: what keeps them and what ends them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "Recorder.hpp"
#include "engine/base/Log.hpp"
#include "engine/core/Calls.hpp"
#include "engine/scene/Transform.hpp"

using engine::Object;
using scenetest::Recorder;

namespace {

using OwnedTimers = scenetest::SceneFixture;

// Adds one for each resume through the caller's pointer, so the counter must outlive the routine.
engine::Routine CountFrames(int* frames) {
  for (;;) {
    co_await engine::NextFrame();
    ++*frames;
  }
}

// Throws after its first wait, so the exception comes out of a later resume by the engine and not
// from the code that started it.
engine::Routine Throws() {
  co_await engine::NextFrame();
  throw std::runtime_error("bad routine");
}

TEST_F(OwnedTimers, CallsSurviveDisableAndInactivityAndDieWithTheirOwner) {
  Object* o = Node("O");
  Recorder* r = Rec(o);
  int once = 0, repeats = 0;
  r->CallLater(0.5f, [&] { ++once; });
  // One second holds ten intervals of 0.1 s, hence the ten repeats expected below.
  const engine::CallId repeating = r->CallRepeating(0.1f, 0.1f, [&] { ++repeats; });
  r->SetEnabled(false);
  o->SetActive(false);
  engine.RunFor(1.0);
  EXPECT_EQ(once, 1);
  EXPECT_EQ(repeats, 10);
  EXPECT_TRUE(r->IsCalling(repeating));
  EXPECT_TRUE(r->IsCalling());
  // The destruction takes effect in the next Step, and the repeating call ends with its owner.
  engine::Destroy(o);
  engine.Step();
  // The owner is gone by now, so the free function is asked instead of r.
  EXPECT_FALSE(engine::IsCalling(repeating));
  engine.RunFor(1.0);
  EXPECT_EQ(repeats, 10);
}

TEST_F(OwnedTimers, CancelAndUnownedCalls) {
  Object* o = Node("O");
  int a = 0, b = 0, unowned = 0;
  const engine::CallId ida = Rec(o)->CallLater(0.1f, [&] { ++a; });
  Rec(o)->CallLater(0.1f, [&] { ++b; });
  // A null owner ties the call to no component, so cancelling O's calls leaves it alone.
  const engine::CallId free = engine::CallLater(nullptr, 0.1f, [&] { ++unowned; });
  // With an id, only that call is cancelled; the second one still fires and b becomes 1.
  Rec(o)->CancelCalls(ida);
  engine.RunFor(0.5);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(unowned, 1);
  EXPECT_FALSE(engine::IsCalling(free));
  Rec(o)->CallLater(0.1f, [&] { ++b; });
  // Without an id, the calls still pending on this component are dropped, so b stays at 1.
  Rec(o)->CancelCalls();
  EXPECT_FALSE(Rec(o)->IsCalling());
  engine.RunFor(0.5);
  EXPECT_EQ(b, 1);
}

TEST_F(OwnedTimers, CoroutinesStopWhenTheObjectGoesInactiveNotWhenTheComponentIsDisabled) {
  Object* parent = Node("P", nullptr, false);
  Object* o = Node("O", parent);
  int frames = 0;
  const engine::RoutineId id = Rec(o)->StartCoroutine(CountFrames(&frames));
  // Disabling the component alone leaves the routine running: three frames, three counts.
  Rec(o)->SetEnabled(false);
  engine.Run(3);
  EXPECT_EQ(frames, 3);
  // O's own flag is untouched; inactivity inherited from the parent is enough to stop the routine.
  parent->SetActive(false);
  EXPECT_FALSE(engine::IsRunning(id)) << "stopped with the deactivation, before OnDisable";
  parent->SetActive(true);
  engine.Run(3);
  EXPECT_EQ(frames, 3) << "a stopped routine never resumes";
}

TEST_F(OwnedTimers, StartCoroutineOnAnInactiveOwnerIsRefused) {
  engine::LogCapture log;
  Object* parent = Node("P", nullptr, false);
  Object* o = Node("O", parent);
  parent->SetActive(false);
  int frames = 0;
  const engine::RoutineId id = Rec(o)->StartCoroutine(CountFrames(&frames));
  EXPECT_FALSE(id);
  EXPECT_TRUE(
      log.Contains(engine::LogType::Error, "StartCoroutine: 'P/O' is inactive, so Recorder cannot start a coroutine"))
      << log.Describe();
  // A refused routine is not kept for later, so activating the parent could not revive it.
  EXPECT_EQ(engine.routines().Count(), 0u);
}

TEST_F(OwnedTimers, ExceptionsInCallsAndCoroutinesNameTheirOwner) {
  engine::LogCapture log;
  Object* o = Node("O");
  Rec(o)->CallLater(0.0f, [] { throw std::runtime_error("bad call"); });
  const engine::RoutineId id = Rec(o)->StartCoroutine(Throws());
  // Two frames give both the zero-delay call and the routine's resume time to throw.
  engine.Run(2);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "Exception in Recorder.CallLater on 'O': bad call"))
      << log.Describe();
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "Exception in Recorder.Coroutine on 'O': bad routine"));
  EXPECT_FALSE(engine::IsRunning(id)) << "a throwing coroutine ends";
}

}  // namespace
