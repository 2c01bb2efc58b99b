// Callback order and eligibility rules of components, observed through Recorder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "Recorder.hpp"
#include "engine/base/Log.hpp"
#include "engine/core/Calls.hpp"
#include "engine/core/Time.hpp"
#include "engine/platform/AppInfo.hpp"
#include "engine/scene/Instantiate.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Transform.hpp"

using engine::Object;
using engine::Transform;
using engine::TypeOf;
using scenetest::Recorder;
using scenetest::TakeJournal;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Adds a ready-made template tree to the scene fixture. The tests follow one pattern: build nodes,
// empty the journal, run a frame or an action, then compare the exact lines.
class Lifecycle : public scenetest::SceneFixture {
 protected:
  // A template tree outside every scene: Root{A{A1}, B}, each with a Recorder.
  Object* Template() {
    Object* root = Object::CreateDetached("Root", TypeOf<Transform>());
    // Creates each child detached and puts a Recorder on it after parenting. Called for A, A1 and
    // B in turn, so the order of creation equals pre-order in this tree; the test with X, Y and Z
    // tells the two orders apart.
    auto add = [](const char* name, Object* parent) {
      Object* o = Object::CreateDetached(name, TypeOf<Transform>());
      o->transform()->SetParent(parent->transform(), false);
      o->AddComponent<Recorder>();
      return o;
    };
    root->AddComponent<Recorder>();
    Object* a = add("A", root);
    add("A1", a);
    add("B", root);
    return root;
  }
};

TEST_F(Lifecycle, InstantiatedTreeAwakesAllThenEnablesAllInPreorderThenStartsNextStep) {
  Object* tpl = Template();
  EXPECT_THAT(TakeJournal(), IsEmpty()) << "a template gets no callbacks";
  Instantiate(tpl);
  EXPECT_THAT(TakeJournal(), ElementsAre("Root.Awake", "A.Awake", "A1.Awake", "B.Awake", "Root.OnEnable", "A.OnEnable",
                                         "A1.OnEnable", "B.OnEnable"));
  // Each phase goes through the whole tree before the next begins: four Start lines, then four
  // Update lines, then four LateUpdate lines.
  engine.Step();
  EXPECT_THAT(TakeJournal(),
              ElementsAre("Root.Start", "A.Start", "A1.Start", "B.Start", "Root.Update", "A.Update", "A1.Update",
                          "B.Update", "Root.LateUpdate", "A.LateUpdate", "A1.LateUpdate", "B.LateUpdate"));
  engine.Step();
  // The dot in the suffix matters: "Root.Update" ends in ".Update" while "Root.LateUpdate" does
  // not, so late updates are filtered out.
  EXPECT_THAT(Only(TakeJournal(), ".Update"), ElementsAre("Root.Update", "A.Update", "A1.Update", "B.Update"))
      << "the template itself is never updated";
}

TEST_F(Lifecycle, UpdateRunsInCreationOrderWhateverTheHierarchy) {
  Object* x = Node("X");
  Object* y = Node("Y");
  // Y becomes the parent of the older X, so a walk through the hierarchy would reach Y first.
  x->transform()->SetParent(y->transform());
  Object* z = Node("Z");
  z->transform()->SetParent(y->transform());
  z->transform()->SetAsFirstSibling();  // pre-order is now Y, Z, X
  TakeJournal();
  engine.Step();
  const auto lines = TakeJournal();
  EXPECT_THAT(Only(lines, ".Start"), ElementsAre("X.Start", "Y.Start", "Z.Start"));
  EXPECT_THAT(Only(lines, ".Update"), ElementsAre("X.Update", "Y.Update", "Z.Update"));
  EXPECT_THAT(Only(lines, ".LateUpdate"), ElementsAre("X.LateUpdate", "Y.LateUpdate", "Z.LateUpdate"));
}

TEST_F(Lifecycle, SwitchedOffAndOnWithinAFrameSitsOutTheRestOfIt) {
  Object* a = Node("A");
  Object* b = Node("B");
  // Uses up the Start calls, so that the frames compared below hold updates only.
  engine.Step();
  TakeJournal();
  // Runs during A's Update, while B's turn in the same pass is still to come.
  Rec(a)->on["Update"] = [b](Recorder& self) {
    b->SetActive(false);
    b->SetActive(true);
    // Makes the action run once. Recorder calls a copy of the stored function, so removing the
    // entry here does not destroy the one being executed.
    self.on.erase("Update");
  };
  engine.Step();
  // B is active again before its turn, yet gets neither Update nor LateUpdate in this frame.
  EXPECT_THAT(TakeJournal(), ElementsAre("A.Update", "B.OnDisable", "B.OnEnable", "A.LateUpdate"));
  engine.Step();
  EXPECT_THAT(TakeJournal(), ElementsAre("A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"))
      << "no second Start; updates resume the next frame";
}

TEST_F(Lifecycle, DisabledComponentAwakesButIsNotEnabledUntilSwitchedOn) {
  Object* tpl = Object::CreateDetached("T", TypeOf<Transform>());
  // The disabled flag is set on the template and carried over to the clone, whose first callbacks
  // already obey it.
  tpl->AddComponent<Recorder>()->SetEnabled(false);
  Object* clone = Instantiate(tpl);
  EXPECT_THAT(TakeJournal(), ElementsAre("T.Awake"));
  Recorder* r = Rec(clone);
  EXPECT_FALSE(r->enabled());
  EXPECT_FALSE(r->isActiveAndEnabled());
  // Frames pass without a Start, because Start waits until the component is enabled.
  engine.Run(2);
  EXPECT_THAT(TakeJournal(), IsEmpty());
  r->SetEnabled(true);
  EXPECT_THAT(TakeJournal(), ElementsAre("T.OnEnable"));
  engine.Step();
  // The delayed Start comes in the first frame after enabling, ahead of that frame's Update.
  EXPECT_THAT(TakeJournal(), ElementsAre("T.Start", "T.Update", "T.LateUpdate"));
  r->SetEnabled(false);
  engine.Step();
  // OnDisable comes from SetEnabled itself; the frame after it adds nothing.
  EXPECT_THAT(TakeJournal(), ElementsAre("T.OnDisable"));
}

TEST_F(Lifecycle, InactiveObjectAwakesOnItsFirstActivation) {
  Object* parent = Node("P", nullptr, false);
  // Switched off before the child exists, so C is created under an inactive parent while its own
  // flag stays true.
  parent->SetActive(false);
  Object* child = Node("C", parent);
  EXPECT_THAT(TakeJournal(), IsEmpty()) << "AddComponent on an inactive object runs nothing";
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  engine.Step();
  EXPECT_THAT(TakeJournal(), IsEmpty());
  // Activating the parent is enough to wake the child, with Awake before OnEnable and no frame in
  // between.
  parent->SetActive(true);
  EXPECT_THAT(TakeJournal(), ElementsAre("C.Awake", "C.OnEnable"));
  parent->SetActive(false);
  parent->SetActive(true);
  EXPECT_THAT(TakeJournal(), ElementsAre("C.OnDisable", "C.OnEnable")) << "Awake runs once";
}

TEST_F(Lifecycle, AddComponentOnActiveObjectAwakesAndEnablesBeforeReturning) {
  Object* o = Node("O", nullptr, false);
  o->AddComponent<Recorder>();
  // No Step lies between the two lines, so both callbacks must have run inside AddComponent.
  EXPECT_THAT(TakeJournal(), ElementsAre("O.Awake", "O.OnEnable"));
}

TEST_F(Lifecycle, DestroyRunsTheDisablePassThenTheDestroyPassAtTheFlush) {
  Object* a = Node("A");
  Node("A1", a);
  Object* b = Node("B");
  engine.Step();
  TakeJournal();
  // Both objects are marked for destruction in the first Update of the frame, when A1 and B have
  // not had their turn yet.
  Rec(a)->on["Update"] = [a, b](Recorder&) {
    engine::Destroy(a);
    engine::Destroy(b);
  };
  engine.Step();
  // Marked objects live on until the flush, so they finish Update and LateUpdate. The flush treats
  // both trees together: the three OnDisable calls, B's included, come before the first OnDestroy.
  EXPECT_THAT(TakeJournal(),
              ElementsAre("A.Update", "A1.Update", "B.Update", "A.LateUpdate", "A1.LateUpdate", "B.LateUpdate",
                          "A.OnDisable", "A1.OnDisable", "B.OnDisable", "A.OnDestroy", "A1.OnDestroy", "B.OnDestroy"));
}

TEST_F(Lifecycle, ThrowingCallbackIsLoggedAndTheFrameGoesOn) {
  engine::LogCapture log;
  // Has no Recorder; it is there so that the logged path has two parts, "Parent/A".
  Object* parent = Node("Parent", nullptr, false);
  Object* a = Node("A", parent);
  Node("B");
  Rec(a)->on["Start"] = [](Recorder&) { throw std::runtime_error("start failed"); };
  Rec(a)->on["Update"] = [](Recorder&) { throw std::runtime_error("boom"); };
  TakeJournal();
  engine.Run(2);
  // Recorder writes its line before it runs the action, so A.Update appears even though it throws.
  // B follows in both frames, which shows that the pass was not cut short.
  EXPECT_THAT(Only(TakeJournal(), ".Update"), ElementsAre("A.Update", "B.Update", "A.Update", "B.Update"));
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "Exception in Recorder.Update on 'Parent/A': boom"))
      << log.Describe();
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "Exception in Recorder.Start on 'Parent/A': start failed"));
  // Two frames give one error from Start and two from Update, 1 + 2 = 3. A repeated Start would
  // make it four.
  EXPECT_EQ(log.Count(engine::LogType::Error), 3u) << "a throwing Start counts as done: it is not retried";
}

TEST_F(Lifecycle, PassesRecheckEligibilityBeforeEveryCall) {
  Object* a = Node("A");
  Object* b = Node("B");
  Object* c = Node("C");
  engine.Step();
  TakeJournal();
  // Taken before the destruction, so that it can show the reference turning null while the pointer
  // c still holds its old value.
  engine::Ref<Object> cRef = c;
  // A is first in the pass, so what it does to B and C happens before their turn.
  Rec(a)->on["Update"] = [b, c, cRef](Recorder& self) {
    Rec(b)->SetEnabled(false);
    engine::DestroyImmediate(c);
    EXPECT_EQ(cRef.Resolve(), nullptr) << "DestroyImmediate is null at once";
    Node("D");  // created now: awake and enabled at once, first Update next frame
    self.on.erase("Update");
  };
  engine.Step();
  // B and C get no Update, since one is disabled and the other destroyed by the time the pass
  // reaches them. The lines they do get come straight from the calls inside A's action.
  EXPECT_THAT(TakeJournal(), ElementsAre("A.Update", "B.OnDisable", "C.OnDisable", "C.OnDestroy", "D.Awake",
                                         "D.OnEnable", "A.LateUpdate"));
  engine.Step();
  // D's Start comes before A's Update because Start calls are made ahead of the update pass, even
  // for the newest object.
  EXPECT_THAT(TakeJournal(), ElementsAre("D.Start", "A.Update", "D.Update", "A.LateUpdate", "D.LateUpdate"));
}

TEST_F(Lifecycle, FixedUpdateRunsFiveTimesInSixFramesAndReadsTheFixedClock) {
  Object* o = Node("O");
  std::vector<float> deltas, times;
  // With noteFixed left false, Recorder runs this action without a journal line.
  Rec(o)->on["FixedUpdate"] = [&](Recorder&) {
    deltas.push_back(engine::Time::deltaTime());
    times.push_back(engine::Time::time());
  };
  float updateDelta = -1.0f;
  Rec(o)->on["Update"] = [&](Recorder&) { updateDelta = engine::Time::deltaTime(); };
  // Six frames of 1/60 s make 0.1 s, which holds five fixed steps of 0.02 s.
  engine.Run(6);
  ASSERT_EQ(deltas.size(), 5u);
  for (size_t i = 0; i < deltas.size(); ++i) {
    EXPECT_EQ(deltas[i], 0.02f);
    // Inside a fixed step, time() counts in fixed steps too: 0.02 at the first call, 0.1 at the
    // fifth.
    EXPECT_FLOAT_EQ(times[i], 0.02f * static_cast<float>(i + 1));
  }
  EXPECT_EQ(updateDelta, 1.0f / 60.0f) << "outside the fixed step deltaTime is the frame's";
  EXPECT_EQ(engine::Time::fixedDeltaTime(), 0.02f);
}

TEST_F(Lifecycle, ApplicationEventsReachEligibleComponentsInCreationOrder) {
  Node("A");
  Object* b = Node("B");
  Node("C");
  // Disabled before the events, so B must be passed over by each of them. Its OnDisable line is
  // dropped with the journal.
  Rec(b)->SetEnabled(false);
  TakeJournal();
  // Leaving takes focus away before pausing; coming back undoes this in reverse, first the pause
  // and then the focus.
  engine.Background();
  engine.Foreground();
  EXPECT_THAT(TakeJournal(),
              ElementsAre("A.OnApplicationFocus(false)", "C.OnApplicationFocus(false)", "A.OnApplicationPause(true)",
                          "C.OnApplicationPause(true)", "A.OnApplicationPause(false)", "C.OnApplicationPause(false)",
                          "A.OnApplicationFocus(true)", "C.OnApplicationFocus(true)"));
  // Called outside a frame, Quit acts at once: focus is lost first, then the quit callbacks run.
  engine.Quit();
  EXPECT_THAT(TakeJournal(), ElementsAre("A.OnApplicationFocus(false)", "C.OnApplicationFocus(false)",
                                         "A.OnApplicationQuit", "C.OnApplicationQuit"));
  EXPECT_TRUE(engine.isShutDown());
  engine.Step();
  EXPECT_THAT(TakeJournal(), IsEmpty()) << "no frame runs after shutdown";
}

TEST_F(Lifecycle, ApplicationQuitFromGameCodeActsAfterTheCurrentFrame) {
  Object* a = Node("A");
  Node("B");
  engine.Step();
  TakeJournal();
  // The request is made while B still waits for its Update; the frame has to finish for both
  // objects before the quit callbacks begin.
  Rec(a)->on["Update"] = [](Recorder&) { engine::Application::Quit(); };
  engine.Step();
  EXPECT_THAT(TakeJournal(),
              ElementsAre("A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate", "A.OnApplicationFocus(false)",
                          "B.OnApplicationFocus(false)", "A.OnApplicationQuit", "B.OnApplicationQuit"));
  EXPECT_TRUE(engine.isShutDown());
}

// Waits before it writes, so it adds no line in advance of the first resume. It does not return by
// itself and has to be stopped from outside, here by the end of its owner.
engine::Routine NoteEachFrame() {
  for (;;) {
    co_await engine::NextFrame();
    scenetest::Journal().push_back("routine");
  }
}

// Arranges one event for each phase, then runs a single frame and compares the whole order. Some
// of the work is set up in a different order from the one expected, so the journal shows the
// engine's order and not that of the calls below.
TEST_F(Lifecycle, FramePhasesRunInOrder) {
  engine::LogCapture log;
  Object* a = Node("A");
  Object* doomed = Node("Doomed");
  // Already disabled, so its destruction gives OnDestroy without an OnDisable line.
  Rec(doomed)->SetEnabled(false);
  // Takes A's Start out of the way and adds 1/60 s to the clock. That is less than a fixed step of
  // 0.02 s; the second frame brings it to about 0.033 s, which yields the single FixedUpdate
  // expected below.
  engine.Step();
  auto note = [](const char* what) { return [what] { scenetest::Journal().push_back(what); }; };
  engine.AddFrameHook(engine::FrameHook::UiRebuild, note("ui"));
  engine.AddFrameHook(engine::FrameHook::Tweens, note("tweens"));
  engine.AddFrameHook(engine::FrameHook::Input, note("input"));
  // Shares the input phase with the hook above; its exception must be logged without stopping the
  // later phases.
  engine.AddFrameHook(engine::FrameHook::Input, [] { throw std::runtime_error("hook failed"); });
  engine.PostToMain(note("posted"));
  // A delay of zero does not mean at once: the call waits for the next frame and runs after the
  // Update pass.
  Rec(a)->CallLater(0.0f, note("call"));
  Rec(a)->StartCoroutine(NoteEachFrame());
  Rec(a)->noteFixed = true;
  Node("Fresh");
  engine::Destroy(doomed);
  engine::SceneManager::RegisterScene("Next", note("scene"));
  // Loading is put off to the end of the frame. The old objects are disabled and destroyed first,
  // and only then does the registered function write "scene".
  engine::SceneManager::LoadScene("Next");
  TakeJournal();
  engine.Step();
  EXPECT_THAT(TakeJournal(),
              ElementsAre("posted", "input", "Fresh.Start", "A.FixedUpdate", "A.Update", "Fresh.Update", "call",
                          "routine", "tweens", "A.LateUpdate", "Fresh.LateUpdate", "ui", "Doomed.OnDestroy",
                          "A.OnDisable", "Fresh.OnDisable", "A.OnDestroy", "Fresh.OnDestroy", "scene"));
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "Exception in input frame hook: hook failed")) << log.Describe();
}

TEST_F(Lifecycle, FrameCannotBeSteppedOrShutFromInsideItself) {
  engine::LogCapture log;
  Object* a = Node("A");
  Node("B");
  engine.Step();
  TakeJournal();
  // Both calls arrive while a frame is running. The nested Step is refused with an error, whereas
  // the quit is remembered until the frame is over.
  Rec(a)->on["Update"] = [this](Recorder& self) {
    engine.Step();
    engine.Quit();
    self.on.erase("Update");
  };
  engine.Step();
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "Engine::Step: called from inside a frame; ignored"));
  // Only the two outer Steps count; the refused one must not advance the frame number.
  EXPECT_EQ(engine::Time::frameCount(), 2);
  EXPECT_THAT(TakeJournal(),
              ElementsAre("A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate", "A.OnApplicationFocus(false)",
                          "B.OnApplicationFocus(false)", "A.OnApplicationQuit", "B.OnApplicationQuit"))
      << "a quit from inside the frame acts after it";
}

}  // namespace
