// The loading screens: the bar's fixed curve frame by frame, the canvas for
// the screen shape, the chapter scene it loads, the jump screen's chapter
// icon, and the general loader's pause.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Time.hpp"
#include "engine/input/Screen.hpp"
#include "engine/media/Sprite.hpp"
#include "engine/scene/Find.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/FrameworkFixture.hpp"
#include "framework/Loading/SceneLoadBase.hpp"
#include "framework/Loading/SceneLoadingMgr.hpp"

namespace {

using engine::Object;
using Tovik::SceneLoadingMgr;
using Tovik::SceneLoadingParm;

// One canvas of the start-up screen: bar, text, particle and both titles.
SceneLoadingParm* MakeCanvas(const std::string& name) {
  // Builds the canvas in code and links its parts to the SceneLoadingParm by hand, so both
  // canvases have the same layout and differ only in name.
  Object* canvas = Object::Create<engine::RectTransform>(name);
  canvas->AddComponent<engine::Canvas>();
  canvas->AddComponent<engine::CanvasScaler>();
  auto* parm = canvas->AddComponent<SceneLoadingParm>();
  parm->autoMachCanvasScaler = canvas->AddComponent<Tovik::AutoMachCanvasScaler>();
  parm->LoadFillImage =
      Object::Create<engine::RectTransform>("Fill", canvas->transform())->AddComponent<engine::Image>();
  parm->PrecenText = Object::Create<engine::RectTransform>("Text", canvas->transform())->AddComponent<engine::Text>();
  parm->ParticTrans = Object::Create<engine::RectTransform>("Partic", canvas->transform())->transform();
  parm->androidName = Object::Create<engine::RectTransform>("Android", canvas->transform());
  parm->iosName = Object::Create<engine::RectTransform>("Ios", canvas->transform());
  return parm;
}

// The curve as written, in float: the value after each frame until it loads.
std::vector<float> Curve() {
  // Each frame closes a fixed share of the gap to 100: 1 % below 30 and 4 % from there on. The
  // first values are 1 and 1.99. It takes 36 frames to pass 30 and 217 more to reach 99.99, 253 in
  // all.
  std::vector<float> values;
  float v = 0.0f;
  for (;;) {
    // The rate depends on the value before the step, so the frame that crosses 30 is still a slow
    // one.
    const float rate = v < 30.0f ? 0.5f : 2.0f;
    v += (100.0f - v) * std::clamp(0.02f * rate, 0.0f, 1.0f);
    // The steps shrink with the gap, so without this jump the value might never equal 100 exactly
    // and the loop would not end.
    if (v >= 99.99f) v = 100.0f;
    values.push_back(v);
    if (v == 100.0f) return values;
  }
}

class LoadingScreens : public fwtest::FrameworkFixture {
 protected:
  LoadingScreens() {
    // Reads the member at each call, so a test can change chapter after construction, as the one
    // with chapter 3 does.
    services().CurChapter = [this] { return chapter; };
    // The scenes are empty because the tests only look at which scene becomes active.
    for (const char* name : {"Chapter_1", "Chapter_2"}) engine::SceneManager::RegisterScene(name, [] {});
  }
  // The screen size is global; a size set by one test would otherwise choose the canvas in the
  // next.
  ~LoadingScreens() override { engine::Screen::ResetSize(); }

  // Both canvases must be linked before StartLoading, which picks one of them by the screen's
  // shape.
  SceneLoadingMgr* MakeStartScreen() {
    normal = MakeCanvas("Normal");
    tall = MakeCanvas("Tall");
    SceneLoadingMgr* mgr = SceneLoadingMgr::Ins();
    mgr->normalCanvasObj = normal->object();
    mgr->hightCanvasObj = tall->object();
    return mgr;
  }
  static std::string SceneName() { return engine::SceneManager::GetActiveScene()->name(); }

  int chapter = 2;
  SceneLoadingParm* normal = nullptr;
  SceneLoadingParm* tall = nullptr;
};

TEST_F(LoadingScreens, TheBarFollowsTheFixedCurveFrameByFrameAndLoadsTheChapterAtTheEnd) {
  SceneLoadingMgr* mgr = MakeStartScreen();
  mgr->StartLoading();
  const std::vector<float> curve = Curve();
  ASSERT_EQ(curve.size(), 253u);  // about 253 frames at the default step
  // The index counts from zero, so one is added to get the frame number.
  EXPECT_EQ(std::find_if(curve.begin(), curve.end(), [](float v) { return v >= 30.0f; }) - curve.begin() + 1, 36);
  // These pointers belong to the boot scene, so they are read only in the loop, before the chapter
  // replaces it.
  engine::Text* text = normal->PrecenText.Resolve();
  engine::Image* fill = normal->LoadFillImage.Resolve();
  engine::Transform* particle = normal->ParticTrans.Resolve();
  // The last value is left out: in that frame the chapter loads, so it is stepped separately
  // below.
  for (size_t frame = 0; frame + 1 < curve.size(); ++frame) {
    engine.Step();
    const float v = curve[frame];
    // The percentage is cut, not rounded: 1.99 shows as 1%.
    ASSERT_EQ(text->text, "Loading..." + std::to_string(static_cast<int>(v)) + "%") << "frame " << frame + 1;
    ASSERT_FLOAT_EQ(fill->fillAmount(), v / 100.0f);
    // The particle travels along with the bar's end: 541 is the full way on the normal canvas, so
    // half a bar would put it at 270.5.
    ASSERT_FLOAT_EQ(particle->localPosition().x, 541.0f * (v / 100.0f));
    ASSERT_EQ(SceneName(), "");  // the boot scene until the last frame
  }
  engine.Step();  // the frame that reaches 99.99 shows 100 and loads the chapter at its end
  EXPECT_EQ(SceneName(), "Chapter_2");
}

// The tall screen comes first, so the later rows also prove that StartLoading hides the tall
// canvas again and sets the shorter distance. The matching of width or height is a separate
// choice: 1080 by 2000 uses the normal canvas and still matches the height.
TEST_F(LoadingScreens, TheTallCanvasShowsOnScreensTallerThan2Point1) {
  struct Case {
    int width, height;
    bool tallShown;
    float distance;
    float match;                                          // the loading screen matches the height on narrow screens
  } const cases[] = {{1080, 2340, true, 720.0f, 1.0f},    // 2.17
                     {1080, 2000, false, 541.0f, 1.0f},   // 1.85
                     {1080, 1920, false, 541.0f, 0.0f}};  // 1.78, the base shape itself
  SceneLoadingMgr* mgr = MakeStartScreen();
  for (const Case& c : cases) {
    engine::Screen::SetSize(c.width, c.height);
    mgr->StartLoading();
    SceneLoadingParm* shown = c.tallShown ? tall : normal;
    SceneLoadingParm* hidden = c.tallShown ? normal : tall;
    EXPECT_TRUE(shown->object()->activeSelf()) << c.height;
    EXPECT_FALSE(hidden->object()->activeSelf()) << c.height;
    EXPECT_EQ(mgr->distance, c.distance);
    EXPECT_EQ(mgr->loadingParm.Resolve(), shown);
    // The tests take the Android branch, so its title shows and the other is hidden.
    EXPECT_TRUE(shown->androidName.Resolve()->activeSelf());
    EXPECT_FALSE(shown->iosName.Resolve()->activeSelf());
    EXPECT_EQ(shown->object()->GetComponent<engine::CanvasScaler>()->matchWidthOrHeight, c.match) << c.height;
  }
}

// Chapter 2 must take the second icon, index 1, since chapters count from one. The name goes
// through two services: the chapter id gives the pair {5, 2}, and the pair gives the text "name
// 5-2".
TEST_F(LoadingScreens, TheJumpScreenShowsTheChaptersIconAndFillsItsOwnBar) {
  engine::Ref<engine::Sprite> icons[] = {engine::Sprite::Create("map1", 64, 64),
                                         engine::Sprite::Create("map2", 64, 64)};
  services().ChapterNameRef = [](int id) { return std::optional<std::vector<int32_t>>({5, id}); };
  services().GetTranstion = [](const std::vector<int32_t>& pair) {
    return "name " + std::to_string(pair[0]) + "-" + std::to_string(pair[1]);
  };
  // The parts are linked inside the scene's builder, after AddComponent. The component has to read
  // them later than that, or it would find no icons. The icons are captured by reference, which
  // works because the scene is built while this test is still running.
  engine::SceneManager::RegisterScene("Jump", [&icons] {
    Object* root = Object::Create<engine::RectTransform>("Jump");
    auto* jump = root->AddComponent<Tovik::JumpSceneMgr>();
    jump->icon = {icons[0], icons[1]};
    jump->mapIcon = Object::Create<engine::RectTransform>("Icon", root->transform())->AddComponent<engine::Image>();
    jump->mapName = Object::Create<engine::RectTransform>("Name", root->transform())->AddComponent<engine::Text>();
    jump->PrecenText = Object::Create<engine::RectTransform>("Text", root->transform())->AddComponent<engine::Text>();
  });
  engine::SceneManager::LoadScene("Jump");
  // LoadScene takes effect with this frame, so the jump screen can be looked up only after it.
  engine.Step();
  auto* jump = engine::FindFirst<Tovik::JumpSceneMgr>();
  ASSERT_NE(jump, nullptr);
  EXPECT_EQ(jump->mapIcon.Resolve()->sprite.Resolve(), icons[1].Resolve());
  EXPECT_EQ(jump->mapName.Resolve()->text, "name 5-2");
  EXPECT_TRUE(engine.RunUntil([] { return engine::SceneManager::GetActiveScene()->name() == "Chapter_2"; }, 300));
  // One frame brings in the jump scene and the other 253 are the full length of the curve, the
  // same as on the start screen.
  EXPECT_EQ(engine::Time::frameCount(), 1 + 253);
}

TEST_F(LoadingScreens, AChapterWithoutAnIconIsLoggedAndTheBarStillRuns) {
  chapter = 3;
  engine::SceneManager::RegisterScene("Chapter_3", [] {});
  engine::LogCapture log;
  // No frame runs before the checks, so the icon is looked up and the error logged as soon as the
  // component is added. None of its images or texts are linked here either, and the bar must cope
  // with that.
  auto* jump = Object::Create("Jump")->AddComponent<Tovik::JumpSceneMgr>();
  EXPECT_TRUE(log.ContainsSubstring(engine::LogType::Error, "chapter 3"));
  EXPECT_TRUE(jump->startLoad);
  EXPECT_TRUE(engine.RunUntil([] { return engine::SceneManager::GetActiveScene()->name() == "Chapter_3"; }, 300));
}

}  // namespace

namespace loadingtest {

// The general loader in simulated mode with a pause above 50 %.
class Loader : public Tovik::SceneLoadBase, public Tovik::SceneLoadInterface {
 public:
  // Kept outside the object: the loaded scene replaces the loader's own.
  static inline std::vector<std::string> calls;
  void StartLoading(Tovik::GameScene) override { calls.push_back("start"); }
  // Not recorded, so the test can compare the whole list with just the start and the completion.
  void UpdateLoading(Tovik::GameScene, float) override {}
  void CompleteLoading(Tovik::GameScene) override { calls.push_back("complete"); }
};

ENGINE_COMPONENT(Loader, Tovik::SceneLoadBase, "fwtest")

}  // namespace loadingtest

namespace {

TEST_F(LoadingScreens, TheGeneralLoaderPausesOnceAboveItsPercentageAndGoesOnOnlyAfterResume) {
  engine::SceneManager::RegisterScene("Main", [] {});
  // The list is static and outlives each loader, so entries from an earlier test have to be
  // removed first.
  loadingtest::Loader::calls.clear();
  auto* loader = Object::Create("Loader")->AddComponent<loadingtest::Loader>();
  int paused = 0, completed = 0;
  loader->LoadScene(
      Tovik::GameScene::Main, 50.0f, [&] { ++completed; }, [&] { ++paused; });
  EXPECT_TRUE(engine.RunUntil([&] { return paused == 1; }, 1000));
  EXPECT_GT(loader->curLoadedValue, 50.0f);
  // Far more frames than the rest of the bar should need: without the pause the loading would
  // complete here.
  engine.Run(200);
  EXPECT_EQ(paused, 1);
  EXPECT_EQ(completed, 0);
  loader->Resume();
  EXPECT_TRUE(engine.RunUntil([&] { return completed == 1; }, 1000));
  // From here on the loader must not be used, because the new scene has replaced the one it lived
  // in.
  EXPECT_EQ(SceneName(), "Main");  // loaded at the end of the completing frame
  EXPECT_EQ(paused, 1);
  EXPECT_THAT(loadingtest::Loader::calls, ::testing::ElementsAre("start", "complete"));
}

}  // namespace

namespace loadingtest {

// The general loader in asynchronous mode, recording its hooks with the bar
// value and the scene current at each.
class AsyncLoader : public Tovik::SceneLoadBase, public Tovik::SceneLoadInterface {
 public:
  static inline std::vector<std::string> calls;
  static std::string Scene() { return engine::SceneManager::GetActiveScene()->name(); }
  void StartLoading(Tovik::GameScene) override { calls.push_back("start in " + Scene()); }
  void UpdateLoading(Tovik::GameScene, float) override { calls.push_back("update"); }
  void CompleteLoading(Tovik::GameScene) override { calls.push_back("complete in " + Scene()); }
  void SetProgramValue(float value) override {
    // The base call comes first, since it writes the text that the next line records.
    SceneLoadBase::SetProgramValue(value);
    calls.push_back("bar " + programText.Resolve()->text);
  }
};

ENGINE_COMPONENT(AsyncLoader, Tovik::SceneLoadBase, "fwtest")

}  // namespace loadingtest

namespace {

TEST_F(LoadingScreens, TheAsynchronousLoaderHoldsTheSceneBackUntilNinetyPercentThenCompletesBeforeTheSwitch) {
  engine::SceneManager::RegisterScene("Main", [] {});
  loadingtest::AsyncLoader::calls.clear();
  Object* obj = Object::Create("Loader");
  auto* loader = obj->AddComponent<loadingtest::AsyncLoader>();
  // Has to be set before LoadScene, which starts the loading in the chosen mode.
  loader->loadType = Tovik::SceneLoadBase::LoadType::Async;
  auto* fill = Object::Create<engine::RectTransform>("Fill", obj->transform())->AddComponent<engine::Image>();
  loader->programFillImg = fill;
  loader->programText = Object::Create<engine::RectTransform>("Text", obj->transform())->AddComponent<engine::Text>();
  const std::string before = SceneName();
  int completed = 0;
  std::string completedIn;
  // The callback notes the active scene at the moment it runs; after the step the old name could
  // no longer be read.
  loader->LoadScene(Tovik::GameScene::Main, [&] {
    ++completed;
    completedIn = SceneName();
  });
  // Started: the bar at 0, the load held back.
  EXPECT_THAT(loadingtest::AsyncLoader::calls, ::testing::ElementsAre("bar 0%", "start in " + before, "bar 0%"));
  ASSERT_TRUE(loader->async);
  EXPECT_FALSE(loader->async->allowSceneActivation);
  EXPECT_EQ(fill->fillAmount(), 0.0f);
  // A weak pointer watches the operation without keeping it alive. It also allows the check after
  // the switch, when the loader itself is gone with its scene.
  std::weak_ptr<engine::AsyncOperation> op = loader->async;

  // This frame still draws 0 %, because the bar reads the progress before the engine moves it to
  // 90 % at the frame's end.
  engine.Step();  // the engine reports 90 % from the end of this frame on
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(SceneName(), before);
  EXPECT_FLOAT_EQ(loader->async->progress, 0.9f);
  engine.Step();  // full bar, activation allowed, completion, then the switch at the frame's end
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(completedIn, before) << "the completion runs before the new scene replaces the old";
  EXPECT_EQ(SceneName(), "Main");
  // The first three entries come from LoadScene itself and the next from the first frame. The last
  // three all belong to the second frame: the 90 % it finds, the full bar, and the completion,
  // which still sees the old scene.
  EXPECT_THAT(loadingtest::AsyncLoader::calls,
              ::testing::ElementsAre("bar 0%", "start in " + before, "bar 0%", "bar 0%", "bar 90%", "bar 100%",
                                     "complete in " + before))
      << "no per-frame update hook in this mode";
  EXPECT_TRUE(op.expired()) << "the handle is forgotten";

  // Further frames must not report the completion a second time.
  engine.Run(5);
  EXPECT_EQ(completed, 1);
}

TEST_F(LoadingScreens, TheAsynchronousLoaderOfAnUnknownSceneLogsAndNeverCompletes) {
  auto* loader = Object::Create("Loader")->AddComponent<Tovik::SceneLoader>();
  loader->loadType = Tovik::SceneLoadBase::LoadType::Async;
  int completed = 0;
  engine::LogCapture log;
  loader->LoadScene(Tovik::GameScene::Main, [&] { ++completed; });  // no scene "Main" is registered
  engine.Run(5);
  EXPECT_TRUE(log.ContainsSubstring(engine::LogType::Error, "Main"));
  EXPECT_EQ(completed, 0);
  // The loader can still be read here because no scene was switched. An empty handle leaves later
  // frames nothing to wait for.
  EXPECT_FALSE(loader->async);
}

}  // namespace
