// The start-up sequence: its fixed order, the build models, the developer
// console, the scene-load hook and the small start-up managers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Time.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/scene/Find.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/FrameworkFixture.hpp"
#include "framework/Startup/DevelopMgr.hpp"
#include "framework/Startup/GameEntry.hpp"
#include "framework/Startup/GameMgr.hpp"

namespace {

using engine::LogType;
using ::testing::ElementsAre;
using Tovik::GameEntry;
using Tovik::StartupStep;

class Startup : public fwtest::FrameworkFixture {
 protected:
  Startup() {
    engine::Paths::Configure({.resourcesRoot = resources_.path()});
    // The builder creates a new entry object on every load of this scene, so loading it a second
    // time yields a second entry for the kept one to compete with.
    engine::SceneManager::RegisterScene(GameEntry::kLoadingScene,
                                        [] { engine::Object::Create("GameEntry")->AddComponent<GameEntry>(); });
    for (const char* name : {GameEntry::kJumpScene, "Chapter_1"}) engine::SceneManager::RegisterScene(name, [] {});
  }
  ~Startup() override { engine::Paths::Configure({}); }

  // Every step records its number and logs once at each level.
  void RecordAllSteps() {
    // Steps are numbered from 1. Each callback captures its own copy of the number, because the
    // loop variable is gone by the time the sequence runs.
    for (int step = 1; step <= Tovik::kStartupStepCount; ++step)
      services().Startup(static_cast<StartupStep>(step)) = [this, step] {
        order.push_back(step);
        engine::Log::Info("step " + std::to_string(step));
        engine::Log::Error("step " + std::to_string(step));
      };
  }
  // A load takes effect in a later frame, so one frame is run here to let the scene be built and
  // its entry start.
  void Load(const char* scene) {
    engine::SceneManager::LoadScene(scene);
    engine.Step();
  }
  // The template has a position and scale away from the defaults, so the console test can tell a
  // reset transform from an untouched one.
  void PutConsoleTemplate() {
    std::filesystem::create_directories(resources_.path() / "ModulesAssets");
    std::ofstream(resources_.path() / "ModulesAssets" / "DevelopPanel.json")
        << R"({"name": "DevelopPanel", "transform": {"position": [3, 4, 5], "scale": [2, 2, 2]},
               "components": [], "children": [{"name": "Fps"}]})";
  }

  std::vector<int> order;
  testsupport::TempDir resources_;
};

TEST_F(Startup, TheEntryRunsTheFourteenStepsInOrderKeepsItselfAndFixesTheFrameRate) {
  RecordAllSteps();
  // Starts from 30 so that the 60 read afterwards can only have been set by the entry.
  engine::Time::SetTargetFrameRate(30);
  Load(GameEntry::kLoadingScene);
  EXPECT_THAT(order, ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14));
  EXPECT_EQ(engine::Time::targetFrameRate(), 60);
  GameEntry* entry = engine::FindFirst<GameEntry>();
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(entry->object()->scene()->isKeepAlive());
  EXPECT_TRUE(entry->m_isLoadingScene);
}

TEST_F(Startup, AStepMayInstallTheCallOfALaterOne) {
  RecordAllSteps();
  // Step 8 replaces the call of step 9 while the sequence is already running, and 90 appears where
  // 9 would have been. The sequence therefore has to fetch each call when it reaches that step;
  // copying them all beforehand would break this.
  services().Startup(StartupStep::PlayerDataMgr) = [this] {
    order.push_back(8);
    services().Startup(StartupStep::GlobalFunction) = [this] { order.push_back(90); };
  };
  Load(GameEntry::kLoadingScene);
  EXPECT_THAT(order, ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 90, 10, 11, 12, 13, 14));
}

TEST_F(Startup, TheReleaseModelLogsNothingFromStepOneOnAndHasNoConsole) {
  RecordAllSteps();
  // The real console manager takes the place of the recorder for step 1, which is why the recorded
  // order starts at 2.
  services().Startup(StartupStep::DevelopMgr) = [] { Tovik::DevelopMgr::Ins()->Init(); };
  // The template is present, so the missing panel is due to the release model and not to a missing
  // file.
  PutConsoleTemplate();
  UseModel(Tovik::GameModel::Release);
  engine::LogCapture log;
  Load(GameEntry::kLoadingScene);
  EXPECT_THAT(order, ElementsAre(2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14));
  // The recorders log both information and errors in steps 2 to 14, so an empty capture means that
  // logging was already off when step 1 ended.
  EXPECT_TRUE(log.Entries().empty()) << log.Describe();
  EXPECT_EQ(engine::Object::Find("DevelopPanel"), nullptr);
  EXPECT_FALSE(engine::Log::IsEnabled());
}

TEST_F(Startup, TheDevelopmentModelLogsAndStartsTheConsoleUnderTheDevelopSwitch) {
  PutConsoleTemplate();
  engine::Object* started = nullptr;
  services().StartDevelopPanel = [&](engine::Object* instance) { started = instance; };
  // Logging is turned off first, so that finding it on afterwards proves that Init switched it on.
  engine::Log::SetEnabled(false);
  Tovik::DevelopMgr* develop = Tovik::DevelopMgr::Ins();
  develop->Init();
  EXPECT_TRUE(engine::Log::IsEnabled());
  ASSERT_NE(started, nullptr);
  EXPECT_EQ(started->transform()->parent(), develop->transform());
  EXPECT_TRUE(develop->object()->scene()->isKeepAlive());
  // The template says (3, 4, 5) and scale 2. Under its new parent the panel has to end up at zero
  // and at scale one.
  EXPECT_EQ(started->transform()->position(), engine::Vec3::zero);
  EXPECT_EQ(started->transform()->localScale(), engine::Vec3::one);
  EXPECT_NE(started->transform()->Find("Fps"), nullptr);
}

TEST_F(Startup, AMissingConsoleTemplateIsLoggedAndTheGameGoesOn) {
  bool started = false;
  services().StartDevelopPanel = [&](engine::Object*) { started = true; };
  engine::LogCapture log;
  Tovik::DevelopMgr::Ins()->Init();
  EXPECT_EQ(log.Messages(LogType::Error), std::vector<std::string>{"找不到调试面板预制体"});
  EXPECT_FALSE(started);
}

TEST_F(Startup, TheSceneHookMarksTheLoadingScenesOnly) {
  RecordAllSteps();
  Load(GameEntry::kLoadingScene);
  GameEntry* entry = engine::FindFirst<GameEntry>();
  ASSERT_NE(entry, nullptr);
  // The entry starts out marked as loading, and every load in this list flips the flag, so a hook
  // that missed one load would fail at that row.
  const std::pair<const char*, bool> cases[] = {
      {"Chapter_1", false}, {GameEntry::kJumpScene, true}, {"Chapter_1", false}, {GameEntry::kLoadingScene, true}};
  for (const auto& [scene, loading] : cases) {
    Load(scene);
    EXPECT_EQ(entry->m_isLoadingScene, loading) << scene;
  }
  // A second entry object (the start-up scene loaded again) starts nothing and removes itself.
  EXPECT_EQ(order.size(), 14u);
  // The last case built a second entry. One more frame lets its own removal take effect before the
  // entries are counted.
  engine.Step();
  EXPECT_EQ(engine::FindAll<GameEntry>().size(), 1u);
  EXPECT_EQ(engine::FindFirst<GameEntry>(), entry);
}

TEST_F(Startup, AddNewChapterAddsAChapterOnce) {
  // Chapter 1 is known from the start, so it is never added. Chapter 2 is added on the first call,
  // which also puts it in the set, so the second call finds it there.
  std::set<int> chapters{1};
  std::vector<int> added;
  services().HasChapter = [&](int id) { return chapters.contains(id); };
  services().AddChapter = [&](int id) {
    added.push_back(id);
    chapters.insert(id);
  };
  Tovik::GameMgr::Ins()->AddNewChapter(2);
  Tovik::GameMgr::Ins()->AddNewChapter(2);
  Tovik::GameMgr::Ins()->AddNewChapter(1);
  EXPECT_THAT(added, ElementsAre(2));
}

TEST_F(Startup, LoadJumpSceneReplacesTheSceneWithJump) {
  Tovik::GameMgr::Ins()->LoadJumpScene();
  engine.Step();
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), GameEntry::kJumpScene);
}

TEST_F(Startup, TheTestSwitchesAreAllOnWithoutAComponentAndKeepASceneComponentsValues) {
  Tovik::InputTestMgr* created = Tovik::InputTestMgr::Ins();
  EXPECT_TRUE(created->isHaveStore && created->isCloseGuide && created->closeUnlockSkill && created->showAllGift);
  EXPECT_TRUE(created->object()->scene()->isKeepAlive());
  // The created manager sits in a keep-alive scene and would survive the loads below, so it is
  // destroyed to let the shipped one be found.
  engine::Destroy(created->object());
  engine.Step();

  // Two switches are turned off and isHaveStore is left alone, which shows that a component's own
  // values win while untouched ones stay on.
  engine::SceneManager::RegisterScene("Shipped", [] {
    auto* mgr = engine::Object::Create("InputTestMgr")->AddComponent<Tovik::InputTestMgr>();
    mgr->isCloseGuide = false;
    mgr->showAllGift = false;
  });
  Load("Shipped");
  // Leaves the scene that holds the component before the first access, so the component has to
  // outlive its scene without anyone having asked for it.
  Load("Chapter_1");
  Tovik::InputTestMgr* shipped = Tovik::InputTestMgr::Ins();
  EXPECT_FALSE(shipped->isCloseGuide);
  EXPECT_FALSE(shipped->showAllGift);
  EXPECT_TRUE(shipped->isHaveStore);
}

// Frames of equal length until the counter renews: over 0.5 s it shows the
// rounded rate (halves to even); at 0.5 s exactly it waits.
TEST(FPSDisplayTest, RenewsOnlyOnceMoreThanHalfASecondHasPassed) {
  struct Case {
    int frames;
    float frameTime;
    float shown;
  } const cases[] = {
      {30, 0.017f, 59.0f},  // 0.51 s: 58.8
      {4, 0.125f, 0.0f},    // 0.5 s exactly: not yet
      {5, 0.125f, 8.0f},    // 0.625 s
      {2, 0.4f, 2.0f},      // 2.5 per second: the even neighbour
  };
  // Every case gets a fresh counter, since time and frames left from the previous one would shift
  // the moment of renewal.
  for (const Case& c : cases) {
    Tovik::FPSDisplay fps;
    for (int i = 0; i < c.frames; ++i) fps.Update(c.frameTime);
    EXPECT_EQ(fps.GetFPS(), c.shown) << c.frames << " x " << c.frameTime;
  }
  Tovik::FPSDisplay fps;
  // After 29 frames 0.493 s have passed, still under the limit. The 30th frame brings 0.51 s,
  // renews the value and resets the count, so the 31st is counted as 1.
  for (int i = 0; i < 31; ++i) fps.Update(0.017f);
  EXPECT_EQ(fps.m_FrameCount, 1);  // restarted after the 30th frame
}

}  // namespace
