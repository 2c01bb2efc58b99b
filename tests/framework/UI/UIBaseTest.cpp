// Panel open and close sequences, on unscaled time, and the UI root made at start-up.
#include <gtest/gtest.h>

#include "engine/core/Time.hpp"
#include "engine/input/Screen.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/ui/Canvas.hpp"
#include "framework/UI/AutoMachCanvasScaler.hpp"
#include "framework/UI/UIMgrLoader.hpp"
#include "framework/UI/UiFixture.hpp"

namespace uifw {
namespace {

class UIBaseTest : public UiTest {
 protected:
  // Registers the AnimPanel template with the given animType and shows the panel. A panel that is
  // already loaded is reused and keeps its earlier fields, so a test that changes the kind must
  // first clear the UI root.
  AnimPanel* ShowAnim(const char* animType) {
    AddPanel("AnimPanel", std::string(R"({"animType": ")") + animType + "\"}");
    Mgr().ShowUI<AnimPanel>();
    return Mgr().GetUIByAllUIDic<AnimPanel>();
  }
  // Looks the panel up afresh and dereferences it unchecked, so ShowAnim must have run since the
  // last ClearUIRoot.
  engine::Object* Panel() { return Mgr().GetUIByAllUIDic<AnimPanel>()->object(); }
  // Needs an animated panel: one of kind DoNothing has no CanvasGroup, and this would dereference
  // null.
  float Alpha() { return Panel()->GetComponent<engine::CanvasGroup>()->alpha; }
};

TEST_F(UIBaseTest, APanelWithoutAnimationIsInactiveWhenHideReturns) {
  ShowAnim("DoNothing");
  Mgr().HideUI<AnimPanel>();
  EXPECT_FALSE(Panel()->activeSelf());
  EXPECT_EQ(Panel()->GetComponent<engine::CanvasGroup>(), nullptr) << "no animation, no group added";
}

TEST_F(UIBaseTest, AnimatedPanelsGoInactiveAfterTheirCloseTimeAtAnyTimeScale) {
  // A close timed on scaled time would never end at scale 0, and at 0.01 would take a hundred
  // times as long, so both would fail the frame count below.
  for (float scale : {1.0f, 0.0f, 0.01f}) {
    for (const char* kind : {"DoScale", "DoHoriz", "DoVertl", "DoFade"}) {
      SCOPED_TRACE(std::string(kind) + " at time scale " + std::to_string(scale));
      // The clear makes the next show build a new panel from the template just registered; the
      // tick lets the old one be destroyed first.
      Mgr().ClearUIRoot();
      ui.Tick();
      engine::Time::SetTimeScale(scale);
      ShowAnim(kind);
      ui.Advance(0.5);
      Mgr().HideUI<AnimPanel>();
      // The open has finished by now, so these frames belong to the close alone. Checking after 29
      // frames and again after the 30th catches an end that comes too early as well as one too
      // late.
      ui.Tick(29);
      EXPECT_TRUE(Panel()->activeSelf()) << "still closing";
      ui.Tick();
      EXPECT_FALSE(Panel()->activeSelf()) << "closed after animPlayTime, 30 frames";
    }
  }
  // The loop leaves the time scale at 0.01, and it is set back so that it does not carry over.
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(UIBaseTest, ShowingDuringTheCloseAnimationCancelsTheDeactivation) {
  ShowAnim("DoFade");
  ui.Advance(0.5);
  Mgr().HideUI<AnimPanel>();
  // Ten of the 30 closing frames pass. The second beyond the new show covers the other twenty, so
  // a deactivation still pending would fire before the checks.
  ui.Tick(10);
  Mgr().ShowUI<AnimPanel>();
  ui.Advance(1.0);
  EXPECT_TRUE(Panel()->activeSelf());
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
}

TEST_F(UIBaseTest, ScaleAndFadeStartEveryShowFromNothing) {
  ShowAnim("DoScale");
  for (int show = 0; show < 2; ++show) {
    SCOPED_TRACE(show);
    // ShowAnim has already made the first show, so the first pass tests a new panel and the second
    // one reused after a close. No frame runs before the checks: the start values must be set
    // within the show itself.
    if (show) Mgr().ShowUI<AnimPanel>();
    EXPECT_EQ(Panel()->transform()->localScale(), engine::Vec3::zero);
    EXPECT_EQ(Alpha(), 0.0f);
    ui.Advance(0.5);
    EXPECT_EQ(Panel()->transform()->localScale(), engine::Vec3::one);
    EXPECT_EQ(Alpha(), 1.0f);
    Mgr().HideUI<AnimPanel>();
    ui.Advance(0.5);
    EXPECT_EQ(Panel()->transform()->localScale(), engine::Vec3::zero);
  }
}

TEST_F(UIBaseTest, SlidesStartOffTheLayerAndReturnThereOnClose) {
  struct Case {
    const char* kind;
    engine::Vec2 hidden;
  };
  // The layers are 720 x 1280 on the default screen.
  for (const Case& c : {Case{"DoHoriz", {-722.0f, 0.0f}}, Case{"DoVertl", {0.0f, 1282.0f}}}) {
    SCOPED_TRACE(c.kind);
    Mgr().ClearUIRoot();
    ui.Tick();
    ShowAnim(c.kind);
    auto* rect = engine::RectOf(Panel());
    // The template asks for 300 x 200, so these sizes show that the panel was stretched to its
    // layer.
    EXPECT_EQ(rect->rect().width, 720.0f);
    EXPECT_EQ(rect->rect().height, 1280.0f);
    EXPECT_EQ(rect->anchoredPosition(), c.hidden);
    ui.Advance(0.5);
    EXPECT_EQ(rect->anchoredPosition(), engine::Vec2::zero);
    Mgr().HideUI<AnimPanel>();
    ui.Advance(0.5);
    EXPECT_EQ(rect->anchoredPosition(), c.hidden);
  }
}

TEST_F(UIBaseTest, TheUIRootComesFromItsTemplateWithSevenLayersAndTheDesignImageHidden) {
  engine::Object* root = engine::Object::Find("UIRoot");
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(root->scene()->isKeepAlive());
  EXPECT_EQ(root->transform()->position(), engine::Vec3::zero);
  for (const char* layer : {"WorldToScreen", "Bottom", "View", "Dialog", "Front", "Guide", "Tips"})
    EXPECT_NE(Layer(layer), nullptr) << layer;
  EXPECT_EQ(Mgr().GetPanelParen(Tovik::UILevel::Guide), Layer("Guide")->transform());
  // A level without a layer gives null, so callers must check the parent they get.
  EXPECT_EQ(Mgr().GetPanelParen(static_cast<Tovik::UILevel>(7)), nullptr);
  EXPECT_FALSE(Layer("DesignObj")->activeSelf());
  ASSERT_NE(Mgr().GetUICamera(), nullptr);
  EXPECT_EQ(Mgr().GetUICameraTrans(), Mgr().GetUICamera()->transform());
  EXPECT_EQ(Mgr().object(), root) << "the manager is the root's own";
}

TEST_F(UIBaseTest, TheCanvasMatchFollowsTheScreenAspect) {
  struct Case {
    int width, height;
    bool rever;
    float match;
  };
  // The unreversed match is 0 at 720/1280 = 0.5625 and at the narrower 720/1600 = 0.45, and 1 at
  // the wider 1080/1440 = 0.75. Reversing swaps the two results.
  for (const Case& c : {Case{720, 1280, false, 0.0f}, Case{1080, 1440, false, 1.0f}, Case{720, 1600, false, 0.0f},
                        Case{1080, 1440, true, 0.0f}, Case{720, 1600, true, 1.0f}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + (c.rever ? " reversed" : ""));
    engine::Screen::SetSize(c.width, c.height);
    auto* scaler = Layer("View")->transform()->parent()->GetComponent<Tovik::AutoMachCanvasScaler>();
    ASSERT_NE(scaler, nullptr);
    scaler->SetScaler(c.rever);
    EXPECT_EQ(scaler->GetComponent<engine::CanvasScaler>()->matchWidthOrHeight, c.match);
  }
}

TEST_F(UIBaseTest, AnExistingUIRootIsStartedWithoutLoadingTheTemplate) {
  // The fixture has already built a root, which has to go so that Init finds only the one made
  // here.
  engine::DestroyImmediate(engine::Object::Find("UIRoot"));
  // The resources path names a directory the test does not create, so an attempt to load the
  // template would find nothing there.
  engine::Paths::Configure({dir.path() / "p", dir.path() / "s", dir.path() / "c", dir.path() / "no-resources"});
  engine::Object* own = engine::Object::Create("UIRoot");
  own->AddComponent<Tovik::UIMgr>();
  engine::LogCapture log;
  UIMgrLoader::Init();
  EXPECT_TRUE(log.ExpectNoErrors()) << log.Describe();
  EXPECT_EQ(Tovik::UIMgr::Ins()->object(), own);
  EXPECT_TRUE(own->scene()->isKeepAlive());
}

}  // namespace
}  // namespace uifw
