// Scene switching, boot, keep-alive and find order.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Recorder.hpp"
#include "engine/base/Log.hpp"
#include "engine/scene/Find.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Transform.hpp"

using engine::Object;
using engine::SceneManager;
using scenetest::Recorder;
using scenetest::TakeJournal;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// These tests drive scene loads through the engine and compare a shared journal of component
// callbacks with the exact order expected. The fixture registers two scenes as functions that
// build their objects. LoadScene only leaves a request, which a later engine.Step() carries out,
// so a test must step before it looks for the new objects. Reading the journal with TakeJournal
// also empties it, so each check covers what happened since the last one. The BootConfigured tests
// build an engine of their own and let Boot do the first load.
class SceneLoad : public scenetest::SceneFixture {
 protected:
  SceneLoad() {
    // Old: O1{O2}; New: N1{N2}, N3. N1's Awake looks for N3, created after it.
    SceneManager::RegisterScene("Old", [] {
      Object* o1 = Node("O1");
      Node("O2", o1);
    });
    SceneManager::RegisterScene("New", [this] {
      Object* n1 = Node("N1");
      Node("N2", n1);
      Node("N3");
      // The hook is set while the scene is still being built, so it is in place before N1 wakes.
      // N3 can be found from it only because Awake waits until the whole source has run.
      Rec(n1)->on["Awake"] = [this](Recorder&) { foundFromFirstAwake = Object::Find("N3") != nullptr; };
    });
  }
  bool foundFromFirstAwake = false;
};

// A load asked for in Update does not cut the frame short: the old objects still get LateUpdate.
// Then all old objects are disabled before the first is destroyed, and all new ones get Awake
// before the first OnEnable. The hooks come last, in the order they were added.
TEST_F(SceneLoad, LoadFromUpdateFinishesTheFrameThenSwitchesInOrder) {
  Object* keep = Node("K");
  engine::KeepAlive(keep);
  SceneManager::LoadScene("Old");
  // The first step brings Old in and the second runs its Start calls, so the frame checked below
  // holds no Start lines.
  engine.Step();
  engine.Step();
  TakeJournal();
  SceneManager::AddSceneLoaded(
      [](const std::string& name, engine::LoadSceneMode) { scenetest::Journal().push_back("hook1:" + name); });
  SceneManager::AddSceneLoaded(
      [](const std::string& name, engine::LoadSceneMode) { scenetest::Journal().push_back("hook2:" + name); });
  Rec(Object::Find("O1"))->on["Update"] = [](Recorder&) { SceneManager::LoadScene("New"); };

  engine.Step();
  EXPECT_THAT(TakeJournal(),
              ElementsAre("K.Update", "O1.Update", "O2.Update", "K.LateUpdate", "O1.LateUpdate", "O2.LateUpdate",
                          "O1.OnDisable", "O2.OnDisable", "O1.OnDestroy", "O2.OnDestroy", "N1.Awake", "N2.Awake",
                          "N3.Awake", "N1.OnEnable", "N2.OnEnable", "N3.OnEnable", "hook1:New", "hook2:New"));
  EXPECT_TRUE(foundFromFirstAwake);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "New");
  engine.Step();
  // K started long before, so it adds no line here although it is still alive.
  EXPECT_THAT(Only(TakeJournal(), ".Start"), ElementsAre("N1.Start", "N2.Start", "N3.Start"));

  std::vector<std::string> order;
  for (Recorder* r : engine::FindAll<Recorder>()) order.push_back(r->object()->name);
  EXPECT_THAT(order, ElementsAre("K", "N1", "N2", "N3")) << "the keep-alive scene comes first";
  EXPECT_EQ(engine::FindFirst<Recorder>()->object(), keep);
}

// One request can be pending at a time. The unknown name is refused when it is asked for and
// leaves the pending Old alone, so the warning says that New replaced Old.
TEST_F(SceneLoad, LastRequestWinsAndUnknownNamesChangeNothing) {
  engine::LogCapture log;
  SceneManager::LoadScene("Old");
  SceneManager::LoadScene("Nowhere");
  SceneManager::LoadScene("New");
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "LoadScene: no scene named 'Nowhere'")) << log.Describe();
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, "LoadScene('Old') replaced by LoadScene('New')"));
  engine.Step();
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "New");
  EXPECT_EQ(Object::Find("O1"), nullptr);
  SceneManager::LoadScene("Nowhere");
  engine.Step();
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "New");
  EXPECT_NE(Object::Find("N1"), nullptr);
}

TEST_F(SceneLoad, AsyncLoadWaitsAtNinetyPercentUntilActivationIsAllowed) {
  auto op = SceneManager::LoadSceneAsync("New");
  ASSERT_NE(op, nullptr);
  // Must be set before the first step, or the load could activate during the run below.
  op->allowSceneActivation = false;
  EXPECT_EQ(op->progress, 0.0f);
  // Several steps show that progress stays at 0.9 for as long as activation is held back.
  engine.Run(3);
  EXPECT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(Object::Find("N1"), nullptr);
  op->allowSceneActivation = true;
  engine.Step();
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(op->progress, 1.0f);
  EXPECT_NE(Object::Find("N1"), nullptr);
  // An unknown name gives a null operation, so a caller has to check the result before using it.
  EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
}

// Keep-alive holds for a whole tree. Asking for the child O2 moves its root O1, and both survive
// the next load.
TEST_F(SceneLoad, KeepAliveOnAChildKeepsItsRootAndWarns) {
  SceneManager::LoadScene("Old");
  engine.Step();
  engine::LogCapture log;
  engine::KeepAlive(Object::Find("O2"));
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, "KeepAlive on non-root 'O2': keeping root 'O1'"))
      << log.Describe();
  EXPECT_TRUE(Object::Find("O1")->scene()->isKeepAlive());
  EXPECT_TRUE(Object::Find("O2")->scene()->isKeepAlive());
  SceneManager::LoadScene("New");
  engine.Step();
  EXPECT_NE(Object::Find("O1"), nullptr);
  EXPECT_NE(Object::Find("O2"), nullptr);
}

TEST_F(SceneLoad, ObjectsMadeByTheOutgoingSceneLandInTheIncomingOne) {
  SceneManager::LoadScene("Old");
  engine.Step();
  // Orphan is created while Old is being torn down. It must not be swept away with Old, nor stay
  // without a scene.
  Rec(Object::Find("O1"))->on["OnDestroy"] = [](Recorder&) { Node("Orphan"); };
  bool hookAdded = false;
  int lateHookRuns = 0;
  SceneManager::AddSceneLoaded([&](const std::string&, engine::LoadSceneMode) {
    // The outer hook runs at every load, so this guard makes it add the inner hook just once.
    if (hookAdded) return;
    hookAdded = true;
    SceneManager::AddSceneLoaded([&](const std::string&, engine::LoadSceneMode) { ++lateHookRuns; });
  });
  SceneManager::LoadScene("New");
  engine.Step();
  Object* orphan = Object::Find("Orphan");
  ASSERT_NE(orphan, nullptr);
  EXPECT_EQ(orphan->scene()->name(), "New");
  EXPECT_EQ(lateHookRuns, 0) << "a hook added during the hooks runs from the next load";
  // The second load runs the late hook for the first time and removes Orphan together with New,
  // the scene it had joined.
  SceneManager::LoadScene("Old");
  engine.Step();
  EXPECT_EQ(lateHookRuns, 1);
  EXPECT_EQ(Object::Find("Orphan"), nullptr);
}

TEST_F(SceneLoad, MembershipFollowsTheRoot) {
  SceneManager::LoadScene("Old");
  engine.Step();
  Object* keep = Node("K");
  engine::KeepAlive(keep);
  Object* loose = Node("Loose");
  EXPECT_EQ(loose->scene(), SceneManager::GetActiveScene()) << "a new parentless object joins the active scene";
  Object* child = Node("Child", keep);
  EXPECT_TRUE(child->scene()->isKeepAlive()) << "a child belongs to its root's scene";
  loose->transform()->SetParent(keep->transform());
  EXPECT_TRUE(loose->scene()->isKeepAlive()) << "SetParent moves an object into the parent's scene";
  loose->transform()->SetParent(nullptr);
  EXPECT_TRUE(loose->scene()->isKeepAlive()) << "unparenting keeps its scene";
  // K and Loose are the two roots. Child is not counted because it has a parent.
  EXPECT_EQ(SceneManager::KeepAliveScene()->rootCount(), 2u);
}

// The scene's own object S wakes first. What the source added to the kept tree follows one object
// at a time, Awake and OnEnable together, not grouped as in a scene batch.
TEST_F(SceneLoad, SourceThatTouchesAKeptObjectWakesWhatItAddedAfterTheSceneBatch) {
  Object* keep = Node("K", nullptr, false);
  engine::KeepAlive(keep);
  SceneManager::RegisterScene("Touch", [keep] {
    Node("S");
    keep->AddComponent<Recorder>();
    Node("KChild", keep);
  });
  SceneManager::LoadScene("Touch");
  engine.Step();
  EXPECT_THAT(WithoutFrame(TakeJournal()),
              ElementsAre("S.Awake", "S.OnEnable", "K.Awake", "K.OnEnable", "KChild.Awake", "KChild.OnEnable"));
}

TEST_F(SceneLoad, FindAllCountsDisabledAndPendingButNotInactive) {
  Object* a = Node("A");
  Object* b = Node("B");
  Object* c = Node("C");
  Rec(a)->SetEnabled(false);
  // Destroy only marks B, which is still found until the step below removes it. After that A alone
  // is left, as C stays inactive.
  engine::Destroy(b);
  c->SetActive(false);
  std::vector<std::string> names;
  for (Recorder* r : engine::FindAll<Recorder>()) names.push_back(r->object()->name);
  EXPECT_THAT(names, ElementsAre("A", "B"));
  engine.Step();
  EXPECT_EQ(engine::FindAll<Recorder>().size(), 1u);
}

TEST(BootConfigured, RunsConstructionAwakeEnableAndHooksThenStartsInFrameOne) {
  // No fixture prepares this test, so lines left in the journal by an earlier one are dropped
  // here.
  scenetest::Journal().clear();
  engine::EngineConfig config;
  config.firstScene = "Start";
  config.workerCount = 1;
  engine::Engine e(config);
  // The scene has to be registered before Boot, which looks up firstScene by name and finishes the
  // load before it returns. Start and Update wait for the first step.
  SceneManager::RegisterScene("Start", [] {
    Object* s = Object::Create("S");
    s->AddComponent<Recorder>();
    Object* t = Object::Create("T", s->transform());
    t->AddComponent<Recorder>();
  });
  SceneManager::AddSceneLoaded(
      [](const std::string& name, engine::LoadSceneMode) { scenetest::Journal().push_back("loaded:" + name); });
  ASSERT_TRUE(e.Boot());
  EXPECT_THAT(TakeJournal(), ElementsAre("S.Awake", "T.Awake", "S.OnEnable", "T.OnEnable", "loaded:Start"));
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Start");
  EXPECT_FALSE(e.Boot()) << "booting twice is refused";
  e.Step();
  EXPECT_THAT(TakeJournal(), ElementsAre("S.Start", "T.Start", "S.Update", "T.Update", "S.LateUpdate", "T.LateUpdate"));
}

TEST(BootConfigured, UnknownFirstSceneIsAnError) {
  engine::LogCapture log;
  engine::EngineConfig config;
  config.firstScene = "Missing";
  config.workerCount = 1;
  engine::Engine e(config);
  EXPECT_FALSE(e.Boot());
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "LoadScene: no scene named 'Missing'")) << log.Describe();
}

}  // namespace
