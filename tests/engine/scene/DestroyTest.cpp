// When a destroyed object counts as gone, and what the flush does on the way.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Recorder.hpp"
#include "engine/base/Log.hpp"
#include "engine/core/Calls.hpp"
#include "engine/scene/Find.hpp"
#include "engine/scene/Instantiate.hpp"
#include "engine/scene/Transform.hpp"

using engine::Object;
using engine::Ref;
using scenetest::Recorder;
using scenetest::TakeJournal;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using Destroying = scenetest::SceneFixture;

// The singleton pattern: a second instance removes itself in Awake.
class OnlyOne : public engine::Component {
 protected:
  // The count includes the instance now waking, so the first one sees 1 and stays, while a second
  // sees 2 and removes its whole object. The call is the last thing done here because this
  // component goes with the object.
  void Awake() override {
    if (engine::FindAll<OnlyOne>().size() > 1) engine::DestroyImmediate(object());
  }
};
ENGINE_COMPONENT(OnlyOne, engine::Component, "Test")

engine::Routine WaitThenFlag(bool* flag) {
  // The flag is written through a pointer after the wait, so the caller's variable must outlive
  // the coroutine or the coroutine must be stopped first.
  co_await engine::WaitSeconds(0.5f);
  *flag = true;
}

TEST_F(Destroying, ObjectStaysAliveThroughItsFrameAndIsGoneAfterTheFlush) {
  Object* parent = Node("P", nullptr, false);
  Object* a = Node("A", parent);
  Object* b = Node("B", parent);
  // The object and its component are referenced separately, since each has its own handle and both
  // must stop resolving.
  Ref<Object> bRef = b;
  Ref<Recorder> bRec = Rec(b);
  bool callFired = false, routineResumed = false;
  // The delayed call and the coroutine must both still be waiting when B is destroyed, so that the
  // flush has something to remove. Their 0.1 and 0.5 seconds also fall inside the later
  // RunFor(1.0), where a survivor would show itself.
  Rec(b)->CallLater(0.1f, [&] { callFired = true; });
  Rec(b)->StartCoroutine(WaitThenFlag(&routineResumed));
  // Runs one frame and empties the journal, so that the list checked below holds the entries of a
  // single frame.
  engine.Step();
  TakeJournal();

  // A comes before B among the siblings, so this hook destroys B before B's own Update of the same
  // frame. Everything checked inside it must still find B in place.
  Rec(a)->on["Update"] = [&, parent, b](Recorder& self) {
    engine::Destroy(b);
    EXPECT_EQ(bRef.Resolve(), b);
    EXPECT_TRUE(b->IsPendingDestroy());
    EXPECT_EQ(parent->transform()->childCount(), 2u);
    EXPECT_EQ(Object::Find("B"), b);
    // The hook must run in one frame only: RunFor below goes on calling A's Update, when b no
    // longer points to a live object.
    self.on.erase("Update");
  };
  engine.Step();
  EXPECT_THAT(TakeJournal(),
              ElementsAre("A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate", "B.OnDisable", "B.OnDestroy"))
      << "its later Update still runs in the frame of Destroy";
  EXPECT_EQ(bRef.Resolve(), nullptr);
  EXPECT_EQ(bRec.Resolve(), nullptr);
  EXPECT_EQ(parent->transform()->childCount(), 1u);
  EXPECT_EQ(Object::Find("B"), nullptr);
  // Zero counts show that the waiting call and coroutine were dropped with their owner at the
  // flush, and not merely held back from running.
  EXPECT_EQ(engine.calls().Count(), 0u);
  EXPECT_EQ(engine.routines().Count(), 0u);
  engine.RunFor(1.0);
  EXPECT_FALSE(callFired);
  EXPECT_FALSE(routineResumed);
}

TEST_F(Destroying, ReusedSlotNeverResolvesAnOldHandle) {
  Object* first = Node("First", nullptr, false);
  Ref<Object> old = first;
  engine::DestroyImmediate(first);
  engine.Step();
  Object* second = Node("Second", nullptr, false);
  // Objects and components share the slot table; find the object that took the freed slot.
  Object* reuser = second;
  // Stops as soon as the slot index matches; eight more nodes are the limit, and the assertion
  // below fails if none took the slot.
  for (int i = 0; i < 8 && reuser->handle().index != old.handle().index; ++i) reuser = Node("More", nullptr, false);
  ASSERT_EQ(reuser->handle().index, old.handle().index) << "a freed slot is reused";
  // The index is the same, so the generation is what tells the old handle from the new occupant's.
  EXPECT_NE(reuser->handle().generation, old.handle().generation);
  EXPECT_EQ(old.Resolve(), nullptr);
  EXPECT_EQ(Ref<Object>(reuser).Resolve(), reuser);
}

// A caller's kept pointer is only a guess: the answer is the slot's, whether
// the guess is that object, another one, or the one a reused slot once held.
TEST_F(Destroying, AnExpectedPointerNeverOverridesWhatTheHandleResolvesTo) {
  Object* live = Node("Live", nullptr, false);
  Object* other = Node("Other", nullptr, false);
  Object* gone = Node("Gone", nullptr, false);
  const Ref<Object> goneRef = gone;
  engine::DestroyImmediate(gone);
  engine.Step();
  Object* reuser = Node("Reuser", nullptr, false);
  for (int i = 0; i < 8 && reuser->handle().index != goneRef.handle().index; ++i) reuser = Node("More", nullptr, false);
  ASSERT_EQ(reuser->handle().index, goneRef.handle().index) << "a freed slot is reused";
  struct Case {
    const char* name;
    Ref<Object> ref;
    Object* expected;
    Object* answer;
  };
  // Each row pairs a reference with a guess and the answer wanted. In the row with reuser, the
  // guess sits in the very slot goneRef names, yet the handle carries the older generation, so the
  // answer is null. The pointer gone no longer names a live object and serves here only as a value
  // to pass.
  const Case cases[] = {
      {"the kept pointer still named", live, live, live},
      {"another object kept", live, other, live},
      {"nothing kept", live, nullptr, live},
      {"the object destroyed under its kept pointer", goneRef, gone, nullptr},
      {"the slot's new occupant kept for the old handle", goneRef, reuser, nullptr},
      {"a null reference", Ref<Object>(), live, nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(c.ref.ResolveExpecting(c.expected), c.answer) << c.name;
}

// The whole subtree is disabled before any of it is destroyed: A, A1, then A, A1 again. Late is
// destroyed from within A.OnDestroy, and its two entries follow A1's in the same Step, so the
// flush goes on until nothing is pending.
TEST_F(Destroying, SubtreeGoesInPreorderAndDestroysDuringTheFlushJoinAFurtherRound) {
  Object* a = Node("A");
  Node("A1", a);
  Object* late = Node("Late");
  Rec(a)->on["OnDestroy"] = [late](Recorder&) { engine::Destroy(late); };
  engine.Step();
  TakeJournal();
  engine::Destroy(a);
  engine::Destroy(a);  // pending: no-op
  engine.Step();
  EXPECT_THAT(WithoutFrame(TakeJournal()), ElementsAre("A.OnDisable", "A1.OnDisable", "A.OnDestroy", "A1.OnDestroy",
                                                       "Late.OnDisable", "Late.OnDestroy"));
  EXPECT_EQ(Object::Find("Late"), nullptr);
  EXPECT_EQ(engine.world().liveObjectCount(), 0u);
}

// The child is never marked itself; it counts as pending only while an ancestor is. Moving it to
// the root before the Step therefore takes it out of the destruction, and only P gets OnDestroy.
TEST_F(Destroying, ChildMovedOutBeforeTheFlushSurvives) {
  Object* parent = Node("P");
  Object* child = Node("C", parent);
  engine::Destroy(parent);
  EXPECT_TRUE(child->IsPendingDestroy()) << "pending through its ancestor";
  child->transform()->SetParent(nullptr);
  EXPECT_FALSE(child->IsPendingDestroy());
  TakeJournal();
  engine.Step();
  EXPECT_THAT(Only(TakeJournal(), ".OnDestroy"), ElementsAre("P.OnDestroy"));
  EXPECT_EQ(Object::Find("C"), child);
}

// A component follows the same timing as an object: it still gets Update and LateUpdate in the
// frame of Destroy, then OnDisable and OnDestroy. The one component left afterwards is the
// transform.
TEST_F(Destroying, ComponentAloneGoesAndItsObjectStays) {
  Object* o = Node("O");
  Ref<Recorder> rec = Rec(o);
  engine.Step();
  TakeJournal();
  engine::Destroy(Rec(o));
  EXPECT_TRUE(rec.Resolve()->IsPendingDestroy());
  EXPECT_NE(o->GetComponent<Recorder>(), nullptr) << "still attached until the flush";
  engine.Step();
  EXPECT_THAT(TakeJournal(), ElementsAre("O.Update", "O.LateUpdate", "O.OnDisable", "O.OnDestroy"));
  EXPECT_EQ(rec.Resolve(), nullptr);
  EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(o->components().size(), 1u);
  EXPECT_EQ(Object::Find("O"), o);
}

// Both forms of destroy are refused for a transform, each with one logged error, which makes the
// count of 2. The capture has to exist before the calls to catch them.
TEST_F(Destroying, TransformGoesOnlyWithItsObject) {
  engine::LogCapture log;
  Object* o = Node("O", nullptr, false);
  engine::Destroy(o->transform());
  engine::DestroyImmediate(o->transform());
  engine.Step();
  EXPECT_EQ(Object::Find("O"), o);
  EXPECT_EQ(log.Count(engine::LogType::Error), 2u) << log.Describe();
}

// The detached template is not counted by FindAll, so the first copy finds itself alone and stays.
// The second copy finds two, removes itself, and Instantiate returns null.
TEST_F(Destroying, DestroyImmediateInAwakeRemovesADuplicateBeforeItIsEnabled) {
  Object* tpl = Object::CreateDetached("Dup", engine::TypeOf<engine::Transform>());
  // The Recorder is attached before OnlyOne, so its Awake is already in the journal when OnlyOne's
  // Awake destroys the object.
  tpl->AddComponent<Recorder>();
  tpl->AddComponent<OnlyOne>();
  Object* first = Instantiate(tpl);
  ASSERT_NE(first, nullptr);
  TakeJournal();
  Object* second = Instantiate(tpl);
  EXPECT_EQ(second, nullptr);
  EXPECT_THAT(TakeJournal(), ElementsAre("Dup.Awake", "Dup.OnDestroy")) << "it was never enabled, so no OnDisable";
  EXPECT_EQ(engine::FindAll<OnlyOne>().size(), 1u);
}

// Late is created while P is being disabled, so it wakes and is enabled like any new object. It
// missed P's round of OnDisable calls, which is why its own OnDisable and OnDestroy come after
// P.OnDestroy, still within the same Step.
TEST_F(Destroying, ObjectAddedUnderADyingParentDuringTheFlushGoesWithIt) {
  Object* parent = Node("P");
  Rec(parent)->on["OnDisable"] = [parent](Recorder&) { Node("Late", parent); };
  engine.Step();
  TakeJournal();
  engine::Destroy(parent);
  engine.Step();
  EXPECT_THAT(WithoutFrame(TakeJournal()), ElementsAre("P.OnDisable", "Late.Awake", "Late.OnEnable", "P.OnDestroy",
                                                       "Late.OnDisable", "Late.OnDestroy"));
  EXPECT_EQ(Object::Find("Late"), nullptr);
  EXPECT_EQ(engine.world().liveObjectCount(), 0u);
}

}  // namespace
