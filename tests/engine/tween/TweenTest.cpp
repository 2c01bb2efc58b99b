/*
 * Checks the tween scheduler from outside: a test makes tweens through the Tweens factories,
 * chains options on them, advances the engine by whole frames and then reads the target, the
 * callback counts and Tweens::LiveCount. A step is 1/60 s at time scale 1, so a duration turns
 * into an exact frame number, such as 0.5 s into 30. Tweens act on their target only inside a
 * step, except where Restart or Kill(true) writes at once. Exact comparisons are used where a
 * tween must land on its end value, and near ones where the value comes from summed float deltas.
 * Sequences come after the single tweens and drive their children along one timeline.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/Log.hpp"
#include "engine/base/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "support/EngineFixture.hpp"

using namespace engine;

namespace {

class Tweening : public testsupport::EngineFixture {
 protected:
  // Several tests compare a position with 0 without having set it, so they depend on a new object
  // standing at the origin.
  Transform* Node(const char* name = "Node") { return Object::Create(name)->transform(); }
  // Frames until pred holds (pred checked after each step), or -1.
  int FramesUntil(const std::function<bool()>& pred, int max = 1000) {
    // The step comes before the check, so the count starts at 1: a predicate that already holds
    // still costs one frame and returns 1.
    for (int i = 1; i <= max; ++i) {
      engine.Step();
      if (pred()) return i;
    }
    // No expected frame count is negative, so a tween that never ends fails its comparison here
    // instead of hanging the run.
    return -1;
  }
};

TEST(Eases, CurvesAtTheirPoints) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // OutQuad at 0.1 is 1 - 0.9 * 0.9 = 0.19, InOutCubic at 0.25 is 4 * 0.25^3 = 0.0625, and
  // OutBounce first touches 1 at 1/2.75. OutExpo at 0.999 is about 0.99902, which shows that the
  // jump to 1 has not happened yet.
  const Case cases[] = {
      {Ease::Linear, 0.25f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::OutQuad, 0.1f, 0.19f},
      {Ease::OutExpo, 0.1f, 1.0f - std::exp2(-1.0f)},
      {Ease::OutExpo, 0.999f, 1.0f - std::exp2(-9.99f)},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InOutCubic, 0.5f, 0.5f},
      {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(Evaluate(c.ease, c.t), c.expected) << static_cast<int>(c.ease);
  // Every curve ends exactly and clamps outside [0, 1] (OutExpo jumps to 1 at the end).
  for (Ease e : {Ease::Linear, Ease::OutQuad, Ease::OutExpo, Ease::InOutCubic, Ease::OutBounce}) {
    // Exact equality is intended: an ease that ended at 0.9999 would leave its target short of the
    // end value.
    EXPECT_EQ(Evaluate(e, 0.0f), 0.0f);
    EXPECT_EQ(Evaluate(e, 1.0f), 1.0f);
    EXPECT_EQ(Evaluate(e, -1.0f), 0.0f);
    EXPECT_EQ(Evaluate(e, 2.0f), 1.0f);
    // NaN compares false with everything, so a clamp built from plain comparisons could let it
    // through to a transform. It has to count as the start.
    EXPECT_EQ(Evaluate(e, std::nanf("")), 0.0f);
  }
}

TEST_F(Tweening, AHalfSecondTweenEndsInItsThirtiethFrameWithTheExactEndValue) {
  Transform* t = Node();
  int completions = 0;
  // Thirty float deltas of 1/60 s need not sum to exactly 0.5, yet the tween must finish in frame
  // 30 and leave these very floats behind, not values eased from a time just short of the end.
  Tweens::LocalMove(t, Vec3(0.1f, 0.3f, 7.0f), 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
  EXPECT_EQ(FramesUntil([&] { return completions > 0; }), 30);
  EXPECT_EQ(t->localPosition().x, 0.1f);
  EXPECT_EQ(t->localPosition().y, 0.3f);
  EXPECT_EQ(t->localPosition().z, 7.0f);
  // The extra frames would expose a callback that fires again after the end.
  engine.Run(10);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Tweens::LiveCount(), 0u);  // auto-killed
}

TEST_F(Tweening, TheDefaultEaseIsOutQuad) {
  Transform* t = Node();
  // With no SetEase call the default applies: halfway, OutQuad gives 1 - 0.5 * 0.5 = 0.75, where a
  // linear tween would give 0.5.
  Tweens::LocalMoveY(t, 1.0f, 1.0f);
  engine.Run(30);  // halfway, give or take the float sum of the deltas
  EXPECT_NEAR(t->localPosition().y, 0.75f, 1e-5f);
}

TEST_F(Tweening, RestartWritesTheCapturedStartBackAndPlaysFromZero) {
  Transform* t = Node();
  t->SetLocalScale(Vec3::zero);
  // Without SetAutoKill(false) the tween would be gone once complete and the second Restart would
  // have nothing to replay.
  Tween grow = Tweens::LocalScale(t, Vec3::one, 0.5f).SetAutoKill(false);
  grow.Pause();
  grow.Restart();  // never played: nothing to write back, it plays from here
  engine.RunFor(0.5);
  EXPECT_EQ(t->localScale(), Vec3::one);
  EXPECT_TRUE(grow.IsComplete());
  EXPECT_TRUE(grow.IsAlive());

  // Set it to 0.3 and restart: it starts from the captured 0 again, at once.
  t->SetLocalScale(Vec3(0.3f, 0.3f, 0.3f));
  grow.Restart();
  // No step lies between Restart and this check, so the captured start must be written inside the
  // call itself.
  EXPECT_EQ(t->localScale(), Vec3::zero);
  engine.Step();
  // One frame in, OutQuad at 1/30 gives about 0.066. A tween that had taken 0.3 as its new start
  // would already be above 0.3.
  EXPECT_LT(t->localScale().x, 0.3f);
  engine.RunFor(0.5);
  EXPECT_EQ(t->localScale(), Vec3::one);
}

TEST_F(Tweening, UnscaledTweensAdvanceAtTimeScaleZeroWhileScaledOnesStandStill) {
  Transform* scaled = Node("Scaled");
  Transform* unscaled = Node("Unscaled");
  int unscaledDone = 0;
  Tweens::LocalMoveY(scaled, 1.0f, 0.5f);
  // SetUnscaled is the only setting that matters between the two; the duration, end value and ease
  // are the same.
  Tweens::LocalMoveY(unscaled, 1.0f, 0.5f).SetUnscaled().OnComplete([&] { ++unscaledDone; });
  Time::SetTimeScale(0.0f);
  EXPECT_EQ(FramesUntil([&] { return unscaledDone > 0; }), 30);
  // Ten seconds of frames, so that even a tiny creep in the scaled tween would break the exact
  // zero below.
  engine.Run(600);
  EXPECT_EQ(scaled->localPosition().y, 0.0f);
  EXPECT_EQ(unscaled->localPosition().y, 1.0f);
  Time::SetTimeScale(1.0f);
  engine.Step();  // the scale is used for the delta from the next frame
  // The scaled tween still has its full 0.5 s to play: frames spent at scale zero are not made up
  // for.
  engine.RunFor(0.5);
  EXPECT_EQ(scaled->localPosition().y, 1.0f);
}

TEST_F(Tweening, ATweenOnADestroyedTargetStopsWithoutTouchingItOrCallingBack) {
  Transform* t = Node();
  // The raw pointer is no longer valid once the object is flushed, so the test asks the Ref
  // afterwards.
  Ref<Transform> ref(t);
  int calls = 0;
  Tween move = Tweens::LocalMoveY(t, 5.0f, 0.1f).OnComplete([&] { ++calls; });
  engine.Step();
  // Destroy only marks the object, and it goes in the next step. DestroyImmediate, used in other
  // tests, takes effect inside the call.
  Destroy(t->object());
  // Until the flush the object lives, and its tween still runs on it.
  EXPECT_TRUE(move.IsAlive());
  engine.Step();
  EXPECT_EQ(ref.Resolve(), nullptr);
  EXPECT_FALSE(move.IsAlive());
  // The tween would have ended in frame 6, so twenty more frames go well past the moment its
  // callback could have fired.
  engine.Run(20);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(Tweens::LiveCount(), 0u);
}

TEST_F(Tweening, ATweenDiesWithItsLinkAndKeepsRunningWhileInactive) {
  Transform* t = Node("Target");
  Object* owner = Object::Create("Owner");
  int calls = 0;
  // The link names a second object whose end also ends the tween, although the tween never writes
  // to it.
  Tween a = Tweens::LocalMoveY(t, 1.0f, 0.2f).SetLink(owner).OnComplete([&] { ++calls; });
  t->object()->SetActive(false);
  engine.Step();
  EXPECT_GT(t->localPosition().y, 0.0f);  // inactive targets are still animated
  DestroyImmediate(owner);
  EXPECT_FALSE(a.IsAlive());
  // The target outlives its tween here, so its position can be read and must stay frozen at this
  // value.
  const float y = t->localPosition().y;
  engine.Run(20);
  EXPECT_EQ(t->localPosition().y, y);
  EXPECT_EQ(calls, 0);
}

// The link a tween has when an object goes decides whether it dies: moving
// it away from the target's object and back must leave each owner counted.
TEST_F(Tweening, ATweenRelinkedBetweenObjectsDiesWithTheLinkItHasNow) {
  struct Case {
    const char* name;
    bool backToTarget;       // relinked to the owner, then to the target's own object
    bool destroyOwnerFirst;  // else the target goes
    bool aliveAfter;
  };
  // A tween dies when its target goes or when its current link goes. Only the third case leaves
  // both in place: the link is the target again, and the owner that goes no longer matters.
  const Case cases[] = {
      {"linked to the owner, the owner goes", false, true, false},
      {"linked to the owner, the target goes", false, false, false},
      {"linked back to the target, the owner goes", true, true, true},
      {"linked back to the target, the target goes", true, false, false},
  };
  for (const Case& c : cases) {
    Transform* t = Node("Target");
    Object* owner = Object::Create("Owner");
    // One second is 60 frames, far more than a case steps, so a tween found dead was ended by the
    // destruction and not by completing.
    Tween move = Tweens::LocalMoveY(t, 1.0f, 1.0f).SetLink(owner);
    if (c.backToTarget) move.SetLink(t->object());
    engine.Step();
    DestroyImmediate(c.destroyOwnerFirst ? owner : t->object());
    engine.Step();
    EXPECT_EQ(move.IsAlive(), c.aliveAfter) << c.name;
    if (c.aliveAfter) {
      // Being alive is not enough: the survivor must also still advance, so its height is compared
      // across one more frame.
      const float y = t->localPosition().y;
      engine.Step();
      EXPECT_GT(t->localPosition().y, y) << c.name;
      // The tween was linked away and back, so the target's object must still know about it and
      // take it along.
      DestroyImmediate(t->object());
      engine.Step();
      EXPECT_FALSE(move.IsAlive()) << c.name;
    } else if (c.destroyOwnerFirst) {
      // Both branches remove whichever object is left, so the next case does not start with
      // leftovers in the scene.
      DestroyImmediate(t->object());
    } else {
      DestroyImmediate(owner);
    }
    EXPECT_EQ(Tweens::LiveCount(), 0u) << c.name;
  }
}

TEST_F(Tweening, PausedTweensNeitherAdvanceNorComplete) {
  Transform* t = Node();
  int calls = 0;
  Tween move = Tweens::LocalMoveY(t, 1.0f, 0.1f).OnComplete([&] { ++calls; });
  move.Pause();
  // Thirty frames are five times the tween's length, so a pause that leaked time would show up as
  // movement or a callback.
  engine.Run(30);
  EXPECT_EQ(t->localPosition().y, 0.0f);
  EXPECT_EQ(calls, 0);
  move.Play();
  // 0.1 s is exactly 6 frames, so the paused frames must not have counted towards the duration.
  engine.Run(6);
  EXPECT_EQ(calls, 1);
}

TEST_F(Tweening, KilledTweensNeverCallBackAndKillWithCompleteJumpsToTheEnd) {
  Transform* t = Node();
  int calls = 0;
  Tween a = Tweens::LocalMoveY(t, 1.0f, 1.0f).OnComplete([&] { ++calls; });
  engine.Step();
  // A plain Kill leaves the value where the last frame put it; the tween does not jump to 1.
  a.Kill();
  // Seventy frames reach past the 60 the tween would have needed.
  engine.Run(70);
  EXPECT_EQ(calls, 0);
  EXPECT_LT(t->localPosition().y, 1.0f);

  Tween b = Tweens::LocalMoveY(t, 2.0f, 1.0f).OnComplete([&] { ++calls; });
  // This tween has not been stepped yet, so both the end value and the callback must come from
  // within the call.
  b.Kill(true);
  EXPECT_EQ(t->localPosition().y, 2.0f);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(b.IsAlive());
  b.Kill(true);  // dead: nothing more
  EXPECT_EQ(calls, 1);

  Transform* u = Node("Other");
  Tweens::LocalMoveY(t, 3.0f, 1.0f);
  Tweens::LocalScale(t, Vec3::zero, 1.0f);
  Tween other = Tweens::LocalMoveY(u, 3.0f, 1.0f);
  // The return value counts the tweens ended on that object, whatever property they drive: the
  // move and the scale, but not the one on the other node.
  EXPECT_EQ(Tweens::KillTweensOf(t->object()), 2);
  EXPECT_TRUE(other.IsAlive());
}

TEST_F(Tweening, LoopsRestartAndCarryTheLeftoverTime) {
  Transform* t = Node();
  int calls = 0;
  // 0.05 s loops: each is 3 frames and a bit, so the leftover shows up in later loops.
  Tween loop = Tweens::LocalMoveY(t, 1.0f, 0.05f).SetEase(Ease::Linear).SetLoops(3).OnComplete([&] { ++calls; });
  engine.Run(4);  // 0.0667 s: one loop done, 0.0167 s into the second
  EXPECT_EQ(loop.CompletedLoops(), 1);
  // One frame of 1/60 s is a third of a 0.05 s loop, so y is about 0.333, counted from the
  // captured start of 0 and not from the 1 reached by the loop before.
  EXPECT_NEAR(t->localPosition().y, (4.0f / 60.0f - 0.05f) / 0.05f, 1e-4f);
  engine.Run(5);  // 0.15 s: the third loop ends in frame 9
  // The callback belongs to the tween as a whole, so three loops give one call, not three.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(t->localPosition().y, 1.0f);
}

TEST_F(Tweening, ZeroDurationCompletesAtTheFirstUpdateEvenAtTimeScaleZero) {
  Transform* t = Node();
  int calls = 0;
  Tweens::LocalMoveY(t, 4.0f, 0.0f).OnComplete([&] { ++calls; });
  Tweens::LocalMoveX(t, 0.0f, -1.0f);  // negative counts as zero
  Time::SetTimeScale(0.0f);
  // At scale zero the delta is 0, but an elapsed time of 0 already reaches a duration of 0, so a
  // single step is enough.
  engine.Step();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(t->localPosition().y, 4.0f);
}

TEST_F(Tweening, ATweenMadeDuringTheTweenPhaseStartsNextFrame) {
  Transform* t = Node();
  // Declared outside the callback so that the handle made in there can still be checked after it
  // returns.
  Tween second;
  // The zero duration makes this callback run inside the first step, while the scheduler is
  // working through its tweens.
  Tweens::LocalMoveX(t, 1.0f, 0.0f).OnComplete([&] {
    second = Tweens::LocalMoveY(t, 1.0f, 1.0f).SetEase(Ease::Linear);
  });
  engine.Step();
  EXPECT_TRUE(second.IsAlive());
  // If the new tween had joined the running pass, y would already be 1/60 here; that value may
  // appear only after the second step.
  EXPECT_EQ(t->localPosition().y, 0.0f);
  engine.Step();
  EXPECT_NEAR(t->localPosition().y, 1.0f / 60.0f, 1e-6f);
}

TEST_F(Tweening, SeveralTweensOnOneTargetRunIndependentlyAndTheNewerWritesLast) {
  Transform* t = Node();
  int calls = 0;
  Tweens::LocalMoveY(t, 1.0f, 0.1f).OnComplete([&] { ++calls; });
  // Equal durations make both tweens finish in the same frame, so the final -1 depends on creation
  // order alone. Two callbacks show that the newer tween did not replace the older one.
  Tweens::LocalMoveY(t, -1.0f, 0.1f).OnComplete([&] { ++calls; });
  engine.RunFor(0.1);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(t->localPosition().y, -1.0f);
}

TEST_F(Tweening, AThrowingCallbackIsLoggedAndTheOthersStillRun) {
  LogCapture log;
  Transform* t = Node("Thrower");
  int calls = 0;
  // Both tweens last zero seconds and so complete in the same pass, the throwing one first. An
  // exception that escaped would skip the second callback.
  Tweens::LocalMoveY(t, 1.0f, 0.0f).OnComplete([] { throw std::runtime_error("boom"); });
  Tweens::LocalMoveY(t, 2.0f, 0.0f).OnComplete([&] { ++calls; });
  engine.Step();
  EXPECT_TRUE(log.Contains(LogType::Error, "Exception in Tween.onComplete on 'Thrower': boom")) << log.Describe();
  EXPECT_EQ(calls, 1);
}

// What can happen to a tween between its first and its last frame: the
// frames in between write only the value, and must still notice each of these.
TEST_F(Tweening, MidPlayFaultsKillsAndLostTargetsAreSeenInTheFramesBetween) {
  struct Case {
    const char* name;
    // The case gets the counter by reference because its setter, which runs frames later, counts
    // its own calls there.
    std::function<Tween(Transform*, int& writes)> make;
    std::function<void(Transform*)> afterFirstFrame;  // may be empty
    int writesAfter;                                  // once the run below is over
    bool completed;
    const char* logged;  // may be null
  };
  // Declared ahead of the cases because a setter captures it by reference and uses it while the
  // tween plays.
  Tween self;
  const Case cases[] = {
      {"a setter that throws mid-play",
       [](Transform*, int& writes) {
         // The last argument is null, so no object stands behind this tween, and the expected
         // message has no object name in it.
         return Tweens::To([] { return 0.0f; },
                           [&writes](float) {
                             if (++writes == 3) throw std::runtime_error("bad value");
                           },
                           1.0f, 1.0f, nullptr);
       },
       {},
       3,
       false,
       "Exception in Tween.update: bad value"},
      {"its unlinked transform destroyed",
       [](Transform* t, int&) { return Tweens::LocalMoveY(t, 3.0f, 1.0f).SetLink(nullptr); },
       [](Transform* t) { DestroyImmediate(t->object()); }, 0, false, nullptr},
      {"a setter that completes its own tween",
       [&self](Transform*, int& writes) {
         self = Tweens::To([] { return 0.0f; },
                           [&writes, &self](float) {
                             // Kill(true) writes the end value through this same setter. That
                             // nested call makes the count 3, so the condition is false and it
                             // does not recurse; hence the case expects three writes and one
                             // completion.
                             if (++writes == 2) self.Kill(true);
                           },
                           1.0f, 1.0f, nullptr);
         return self;
       },
       {},
       3,
       true,
       nullptr},
  };
  for (const Case& c : cases) {
    LogCapture log;
    Transform* t = Node("Target");
    const Ref<Transform> target(t);
    int writes = 0;
    int completions = 0;
    Tween tween = c.make(t, writes).OnComplete([&] { ++completions; });
    // A neighbour made after it keeps running whatever happens to it.
    Transform* other = Node("Other");
    Tweens::LocalMoveX(other, 2.0f, 0.5f).SetEase(Ease::Linear);
    engine.Step();
    // Calling an empty std::function throws, so cases without an action are skipped here.
    if (c.afterFirstFrame) c.afterFirstFrame(t);
    // Eleven frames in all, against tweens of 60: each of them must have ended early, through its
    // fault, kill or lost target.
    engine.Run(10);
    EXPECT_FALSE(tween.IsAlive()) << c.name;
    // Brings the total to 51 frames, enough for the neighbour's 30 and for any late write or
    // callback to show.
    engine.Run(40);
    EXPECT_EQ(writes, c.writesAfter) << c.name;
    EXPECT_EQ(completions, c.completed ? 1 : 0) << c.name;
    if (c.logged) EXPECT_TRUE(log.Contains(LogType::Error, c.logged)) << c.name << "\n" << log.Describe();
    EXPECT_EQ(other->localPosition().x, 2.0f) << c.name;
    EXPECT_EQ(Tweens::LiveCount(), 0u) << c.name;
    // One case has already destroyed the target, which leaves t dangling, so the Ref decides
    // whether there is anything to clean up.
    if (target.IsAlive()) DestroyImmediate(t->object());
    DestroyImmediate(other->object());
  }
}

TEST_F(Tweening, JumpFollowsTheArcAndLandsExactly) {
  Transform* t = Node();
  t->SetPosition(Vec3(0, 0, 0));
  int landed = 0;
  // With one jump of height 3 the arc adds 4 * 3 * s * (1 - s) to the straight line, which is 3 at
  // s = 0.5 and 0 at the end.
  Tweens::Jump(t, Vec3(6, 0, 0), 3.0f, 1, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++landed; });
  engine.Run(30);  // s = 0.5 (give or take the delta sum): the top of the arc
  EXPECT_NEAR(t->position().x, 3.0f, 1e-4f);
  EXPECT_NEAR(t->position().y, 3.0f, 1e-4f);
  engine.Run(30);
  EXPECT_EQ(landed, 1);
  EXPECT_EQ(t->position(), Vec3(6, 0, 0));
  // Two jumps: the arc is back on the line halfway.
  Tweens::Jump(t, Vec3(0, 0, 0), 3.0f, 2, 1.0f).SetEase(Ease::Linear);
  // Fifteen frames are s = 0.25. Each of the two arcs spans half the duration, so this is the top
  // of the first.
  engine.Run(15);
  EXPECT_NEAR(t->position().y, 3.0f, 1e-3f);
}

TEST_F(Tweening, ShakeUsesItsOwnGeneratorAndEndsOnTheStartRotation) {
  Transform* t = Node();
  t->SetLocalEulerAngles(Vec3(0, 0, 30));
  const Quat start = t->localRotation();
  // A copy taken before the shake: if the shake drew from the shared generator, the state would
  // differ at the end and other random results would shift.
  const PcgState global = Random::State();
  Tweens::ShakeRotation(t, 0.5f, Vec3(0, 0, 20));
  engine.Run(10);
  EXPECT_FALSE(t->localRotation() == start);
  engine.Run(20);
  EXPECT_EQ(t->localRotation().x, start.x);
  EXPECT_EQ(t->localRotation().w, start.w);
  EXPECT_EQ(Random::State(), global);
}

// ---------------------------------------------------------------- sequences

TEST_F(Tweening, ASequencePlacesAppendsJoinsAndIntervalsOnOneTimeline) {
  Transform* a = Node("A");
  Transform* b = Node("B");
  Sequence seq = Tweens::NewSequence();
  // Append starts at the current end, Join at the start of the last appended tween, and Insert at
  // a given time. The moves of a start at 0, the gap runs from 0.5 to 1.0, b moves in x from 1.0
  // to 1.5, and the insert at 0 adds no length.
  seq.Append(Tweens::LocalMoveX(a, 1.0f, 0.5f))
      .Join(Tweens::LocalMoveY(a, 1.0f, 0.25f))
      .AppendInterval(0.5f)
      .Append(Tweens::LocalMoveX(b, 1.0f, 0.5f))
      .Insert(0.0f, Tweens::LocalMoveY(b, 2.0f, 0.1f));
  EXPECT_FLOAT_EQ(seq.Duration(), 1.5f);
  engine.RunFor(0.5);
  EXPECT_EQ(a->localPosition(), Vec3(1, 1, 0));
  EXPECT_EQ(b->localPosition(), Vec3(0, 2, 0));
  engine.RunFor(0.5);
  EXPECT_NEAR(b->localPosition().x, 0.0f, 1e-5f);  // the interval, give or take the delta sum
  engine.RunFor(0.5);
  EXPECT_EQ(b->localPosition(), Vec3(1, 2, 0));
  EXPECT_EQ(Tweens::LiveCount(), 0u);  // the sequence and its children are gone
}

TEST_F(Tweening, ASequenceCompletionCallbackFiresOnceInTheFrameItEnds) {
  Transform* t = Node();
  std::vector<std::string> calls;
  int64_t endedIn = 0;
  Sequence seq = Tweens::NewSequence();
  // The first OnComplete sits inside Append's argument and belongs to the child; the one at the
  // end of the chain belongs to the sequence.
  seq.Append(Tweens::LocalMoveY(t, 1.0f, 0.25f).OnComplete([&] { calls.push_back("child"); }))
      .Append(Tweens::LocalMoveX(t, 1.0f, 0.25f))
      .OnComplete([&] {
        calls.push_back("sequence");
        endedIn = Time::frameCount();
      });
  engine.Run(100);
  EXPECT_EQ(calls, (std::vector<std::string>{"child", "sequence"}));
  // Two children of 0.25 s end in frame 30. The check also needs the frame count to start at zero
  // for this test.
  EXPECT_EQ(endedIn, 30);
}

TEST_F(Tweening, APanelShowAndHideSequencePairKeepsItsStartValuesAcrossShows) {
  // The panel pattern: two kept, paused, unscaled OutExpo sequences on one
  // object; show = scale to 0, pause hide, restart show; hide = pause show,
  // restart hide, deactivate when it completes.
  Object* panel = Object::Create("Panel");
  Transform* t = panel->transform();
  Sequence show = Tweens::NewSequence();
  show.SetLink(panel).SetAutoKill(false).SetEase(Ease::OutExpo).SetUnscaled();
  show.Append(Tweens::LocalScale(t, Vec3::one, 0.5f));
  // Paused before the first step, so no start value is captured until the panel is really shown.
  show.Pause();
  Sequence hide = Tweens::NewSequence();
  hide.SetLink(panel).SetAutoKill(false).SetEase(Ease::OutExpo).SetUnscaled();
  hide.Append(Tweens::LocalScale(t, Vec3::zero, 0.5f));
  // The sequence is linked to the panel and dies with it, which is why the callback uses the
  // resolved object without a check.
  hide.OnComplete([panel = Ref<Object>(panel)] { panel.Resolve()->SetActive(false); });
  hide.Pause();

  // The scale is zeroed before Restart because the first play captures it as the start. Hide is
  // paused first, since otherwise both sequences would write the same scale in one frame.
  auto Show = [&] {
    t->SetLocalScale(Vec3::zero);
    hide.Pause();
    show.Restart();
    panel->SetActive(true);
  };
  auto Hide = [&] {
    show.Pause();
    hide.Restart();
  };

  // Game time stands still from here on, so every change below depends on SetUnscaled.
  Time::SetTimeScale(0.0f);
  Show();
  engine.RunFor(0.5);
  EXPECT_EQ(t->localScale(), Vec3::one);
  Hide();
  engine.RunFor(0.25);
  EXPECT_TRUE(panel->activeSelf());
  // Showing again mid-close pauses the close: the deactivation never happens.
  Show();
  engine.Step();
  EXPECT_LT(t->localScale().x, 0.5f);  // from 0 again
  // The interrupted close had about 0.25 s left, so if it were still running it would have
  // switched the panel off by now.
  engine.RunFor(1.0);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(t->localScale(), Vec3::one);
  Hide();
  engine.RunFor(0.5);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(t->localScale(), Vec3::zero);
}

TEST_F(Tweening, SequenceLoopsRewindTheirChildren) {
  // A bob: up 0.5 then back, both linear, repeated.
  Transform* t = Node();
  t->SetLocalPosition(Vec3(0, 2, 0));
  Sequence bob = Tweens::NewSequence();
  // The second child starts from the 2.5 the first one leaves behind. For the next loop the
  // children have to be rewound, or the first would not start from 2 again.
  bob.Append(Tweens::LocalMoveY(t, 2.5f, 0.25f).SetEase(Ease::Linear))
      .Append(Tweens::LocalMoveY(t, 2.0f, 0.25f).SetEase(Ease::Linear))
      .SetLoops(1000000);
  engine.RunFor(0.25);
  EXPECT_NEAR(t->localPosition().y, 2.5f, 1e-4f);
  engine.RunFor(0.25);
  EXPECT_NEAR(t->localPosition().y, 2.0f, 1e-4f);
  engine.Run(6);  // 0.1 s into the second loop
  // Six of the 15 frames of the rise are 0.4 of the way, and 2 + 0.4 * 0.5 = 2.2.
  EXPECT_NEAR(t->localPosition().y, 2.2f, 1e-4f);
  EXPECT_EQ(bob.CompletedLoops(), 1);
}

TEST_F(Tweening, ASequenceDiesWithItsLinkAndAChildWithItsTarget) {
  Transform* a = Node("A");
  Transform* b = Node("B");
  Object* owner = Object::Create("Owner");
  int calls = 0;
  Sequence seq = Tweens::NewSequence();
  seq.SetLink(owner);
  seq.Append(Tweens::LocalMoveX(a, 1.0f, 0.1f)).Join(Tweens::LocalMoveX(b, 1.0f, 0.1f)).OnComplete([&] { ++calls; });
  // The child loses its target before it has played at all, yet the sequence keeps its length and
  // still completes.
  DestroyImmediate(a->object());
  engine.RunFor(0.1);
  EXPECT_EQ(b->localPosition().x, 1.0f);  // the other child played on
  EXPECT_EQ(calls, 1);

  Sequence second = Tweens::NewSequence();
  second.SetLink(owner).Append(Tweens::LocalMoveX(b, 2.0f, 0.1f)).OnComplete([&] { ++calls; });
  DestroyImmediate(owner);
  engine.RunFor(0.2);
  // The child's own target is alive, but with the sequence gone nothing drives it, so b stays
  // where the first sequence left it.
  EXPECT_EQ(b->localPosition().x, 1.0f);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Tweens::LiveCount(), 0u);
}

TEST_F(Tweening, PlacingRefusesNestedDeadAndSelfTweens) {
  LogCapture log;
  Transform* t = Node();
  Tween child = Tweens::LocalMoveX(t, 1.0f, 0.1f);
  Sequence a = Tweens::NewSequence();
  Sequence b = Tweens::NewSequence();
  a.Append(child);
  b.Append(child);  // already in a
  a.Append(a);      // itself
  b.Append(a);      // fine: a sequence in a sequence
  a.Append(b);      // b holds a: a cycle
  EXPECT_EQ(log.Count(LogType::Warning), 3u) << log.Describe();
  // b holds only a, whose length is the child's 0.1 s. If the refused append had counted, this
  // would be 0.2.
  EXPECT_FLOAT_EQ(b.Duration(), 0.1f);
  child.Restart();  // driven by its sequence
  EXPECT_EQ(log.Count(LogType::Warning), 4u);
}

TEST_F(Tweening, FloatTweensDriveAnyValueAndComponentOnesDieWithTheComponent) {
  float value = 2.0f;
  // The start is read through the getter, so the value runs from 2 to 4 and passes 3 after half
  // the time.
  Tweens::To([&] { return value; }, [&](float v) { value = v; }, 4.0f, 0.1f, nullptr).SetEase(Ease::Linear);
  engine.RunFor(0.05);
  EXPECT_NEAR(value, 3.0f, 1e-4f);
  engine.RunFor(0.05);
  EXPECT_EQ(value, 4.0f);

  Transform* t = Node();
  float writes = 0;
  // The component is handed to both functions as an argument, so they need no pointer of their
  // own, and the tween can stop before calling them once it is gone.
  Tween f = Tweens::FloatOf(
      t, [](Component& c) { return static_cast<Transform&>(c).localPosition().z; },
      [&](Component& c, float v) {
        static_cast<Transform&>(c).SetLocalPosition(Vec3(0, 0, v));
        ++writes;
      },
      1.0f, 1.0f);
  engine.Step();
  EXPECT_EQ(writes, 1);
  DestroyImmediate(t->object());
  engine.Run(5);
  EXPECT_EQ(writes, 1);
  EXPECT_FALSE(f.IsAlive());
}

}  // namespace

namespace {

using UiTweens = testsupport::EngineFixture;

TEST_F(UiTweens, AnchoredSlideAndGroupFadeWriteOnlyTheirOwnValue) {
  // Created with a RectTransform as its transform, which is what makes the static_cast on the next
  // line valid.
  Object* panel = Object::Create<RectTransform>("Panel");
  auto* rt = static_cast<RectTransform*>(panel->transform());
  auto* group = panel->AddComponent<CanvasGroup>();
  // The y of 40 must still be there at the end: a tween that wrote the whole vector from a stale
  // copy could lose it.
  rt->SetAnchoredPosition(Vec2(-722.0f, 40.0f));
  group->alpha = 0.0f;
  int done = 0;
  Tweens::AnchorPosX(rt, 0.0f, 0.5f).SetUnscaled().OnComplete([&] { ++done; });
  Tweens::Fade(group, 1.0f, 0.5f).SetUnscaled().OnComplete([&] { ++done; });
  Time::SetTimeScale(0.0f);
  engine.Step();
  EXPECT_GT(rt->anchoredPosition().x, -722.0f);
  EXPECT_EQ(rt->anchoredPosition().y, 40.0f);
  // Together with the step above this makes 30 frames, the full 0.5 s.
  engine.Run(29);
  EXPECT_EQ(done, 2);
  EXPECT_EQ(rt->anchoredPosition(), Vec2(0.0f, 40.0f));
  EXPECT_EQ(group->alpha, 1.0f);

  Tween y = Tweens::AnchorPosY(rt, 300.0f, 1.0f);
  Tween fade = Tweens::Fade(group, 0.0f, 1.0f);
  // Only the component goes, not its object, so the tween on the RectTransform of the same object
  // has to survive.
  DestroyImmediate(group);  // the fade dies with its group; the slide goes on
  EXPECT_FALSE(fade.IsAlive());
  EXPECT_TRUE(y.IsAlive());
}

}  // namespace
