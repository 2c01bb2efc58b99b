// Rect layout, canvas scaling, canvas groups and screen conversions.
#include <gtest/gtest.h>

#include "engine/input/Screen.hpp"
#include "engine/scene/Object.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "support/ui/UiHarness.hpp"

namespace {

using namespace engine;
using RectLayout = testsupport::UiHarnessTest;

// Makes a node under `parent` and returns its RectTransform with the default anchors and pivot,
// all at the centre. The tests below rely on those defaults wherever they set none.
RectTransform* Node(const char* name, RectTransform* parent) {
  return RectOf(Object::Create<RectTransform>(name, parent));
}

// The table follows three rules. Size is the parent's size times the anchor span, plus sizeDelta.
// The rect starts at minus pivot times size. The local position is the anchor point, taken between
// the anchors at the pivot's fraction, plus the anchored position. For the bottom strip: width 400
// * 1 + 0 = 400, height 200 * 0 + 60 = 60, and local y = -100 + 0 + 8 = -92.
TEST_F(RectLayout, RectAndLocalPositionFollowAnchorsPivotAndSizeDelta) {
  struct Case {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
    // Measured from the child's own pivot, not from the parent: a 30 x 40 box with its pivot at
    // the top left starts at (0, -40).
    Rect rect;
    Vec2 local;  // the pivot's place in the parent (a 400 x 200 rect, pivot at its centre)
  };
  const Case cases[] = {
      {"centred box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {-50, -25, 100, 50}, {10, 20}},
      {"full stretch with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {-190, -95, 380, 190}, {0, 0}},
      {"top-left corner, pivot top-left", {0, 1}, {0, 1}, {0, 1}, {5, -5}, {30, 40}, {0, -40, 30, 40}, {-195, 95}},
      {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 8}, {0, 60}, {-200, 0, 400, 60}, {0, -92}},
      {"right column, pivot right", {1, 0}, {1, 1}, {1, 0.5f}, {-4, 0}, {50, 0}, {-50, -100, 50, 200}, {196, 0}},
  };
  RectTransform* parent = Node("Parent", ui.Layer("View"));
  // The parent's anchors coincide, so its sizeDelta is its whole size.
  parent->SetSizeDelta({400, 200});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new child for each case, so no value set for one case carries over into the next.
    RectTransform* rt = Node("Child", parent);
    rt->SetAnchorMin(c.anchorMin);
    rt->SetAnchorMax(c.anchorMax);
    rt->SetPivot(c.pivot);
    rt->SetAnchoredPosition(c.anchored);
    rt->SetSizeDelta(c.sizeDelta);
    EXPECT_EQ(rt->rect(), c.rect);
    EXPECT_FLOAT_EQ(rt->localPosition().x, c.local.x);
    EXPECT_FLOAT_EQ(rt->localPosition().y, c.local.y);
  }
}

TEST_F(RectLayout, ValuesAreNeverStaleAfterTheParentResizes) {
  RectTransform* parent = Node("Parent", ui.Layer("View"));
  parent->SetSizeDelta({400, 200});
  RectTransform* top = Node("Top", parent);
  top->SetAnchorMin({0, 1});
  top->SetAnchorMax({1, 1});
  top->SetPivot({0.5f, 1});
  top->SetSizeDelta({0, 30});
  // The parent changes after the child is set up and no frame runs before the reads, so the
  // child's values must follow at the read itself.
  parent->SetSizeDelta({600, 500});
  // Width is 600 * 1 + 0 and height 30. With the pivot at the middle of the top edge the rect
  // starts at (-300, -30).
  EXPECT_EQ(top->rect(), Rect(-300, -30, 600, 30));
  EXPECT_FLOAT_EQ(top->localPosition().y, 250.0f) << "still pinned to the parent's top edge";
  // World reads through the plain Transform are current too.
  EXPECT_FLOAT_EQ(top->position().y, 640.0f + 250.0f);
}

TEST_F(RectLayout, WritingTheLocalPositionRewritesTheAnchoredPosition) {
  RectTransform* parent = Node("Parent", ui.Layer("View"));
  parent->SetSizeDelta({400, 200});
  RectTransform* rt = Node("Child", parent);
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({0, 0});
  rt->SetAnchoredPosition({10, 10});
  Transform* asTransform = rt;  // as a tween or game code holding a Transform would
  // The anchor is the parent's bottom-left corner, (-200, -100) from its centre, so the anchored
  // position becomes (-150 + 200, -50 + 100) = (50, 50). The z value passes through unchanged.
  asTransform->SetLocalPosition({-150, -50, 3});
  EXPECT_EQ(rt->anchoredPosition(), Vec2(50, 50));
  EXPECT_FLOAT_EQ(rt->anchoredPosition3D().z, 3.0f);
  // This world point is local (0, 0) in the parent, which lies (200, 100) from the bottom-left
  // anchor.
  asTransform->SetPosition({360, 640, 0});  // the screen centre is the parent's centre
  EXPECT_EQ(rt->anchoredPosition(), Vec2(200, 100));
}

TEST_F(RectLayout, OffsetsAndSizeWithCurrentAnchors) {
  RectTransform* parent = Node("Parent", ui.Layer("View"));
  parent->SetSizeDelta({400, 200});
  RectTransform* rt = Node("Child", parent);
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({1, 1});
  // Each offset runs from an anchor corner to the matching corner of the rect, so a positive min
  // and a negative max both shrink it: 400 - 10 - 30 = 360 wide and 200 - 20 - 40 = 140 high.
  rt->SetOffsetMin({10, 20});
  rt->SetOffsetMax({-30, -40});
  EXPECT_EQ(rt->rect().size(), Vec2(360, 140));
  EXPECT_EQ(rt->offsetMin(), Vec2(10, 20));
  EXPECT_EQ(rt->offsetMax(), Vec2(-30, -40));
  // The anchors stay stretched over 400 units, so a width of 100 has to be stored as a sizeDelta
  // of 100 - 400 = -300.
  rt->SetSizeWithCurrentAnchors(RectAxis::Horizontal, 100);
  EXPECT_FLOAT_EQ(rt->size().x, 100.0f);
  EXPECT_FLOAT_EQ(rt->sizeDelta().x, -300.0f);
}

// Match 0 takes the scale from the width over 720, match 1 from the height over 1280. Values
// between blend the two on a logarithmic scale, not a linear one: for 1080 x 2400 at 0.5 the
// result is sqrt(1.5 * 1.875) = 1.67705. The canvas size is the screen size divided by the scale,
// here 1080 / 1.67705 = 643.99.
TEST_F(RectLayout, CanvasScalesFromTheReferenceResolution) {
  struct Case {
    int width, height;
    float match;
    float scale;
    Vec2 canvasSize;
  };
  const Case cases[] = {
      {720, 1280, 0.0f, 1.0f, {720, 1280}},
      {720, 1280, 1.0f, 1.0f, {720, 1280}},
      {1080, 1920, 0.0f, 1.5f, {720, 1280}},
      {1080, 1920, 1.0f, 1.5f, {720, 1280}},
      {1080, 2400, 0.0f, 1.5f, {720, 1600}},
      {1080, 2400, 1.0f, 1.875f, {576, 1280}},
      {1080, 2400, 0.5f, 1.6770510f, {643.99f, 1431.08f}},
  };
  auto* scaler = ui.canvas()->GetComponent<CanvasScaler>();
  auto* canvas = ui.canvas()->GetComponent<Canvas>();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " match " << c.match);
    Screen::SetSize(c.width, c.height);
    // A plain field write with no notification and no frame after it; the scale read next must
    // already use it.
    scaler->matchWidthOrHeight = c.match;
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.scale);
    EXPECT_NEAR(ui.canvas()->size().x, c.canvasSize.x, 0.01f);
    EXPECT_NEAR(ui.canvas()->size().y, c.canvasSize.y, 0.01f);
    // The canvas sits at the screen centre, so UI world units are screen pixels.
    const auto corners = ui.canvas()->GetWorldCorners();
    // Corner 0 is the bottom left and corner 2 the top right, so these two fix the whole
    // rectangle.
    EXPECT_NEAR(corners[0].x, 0.0f, 1e-3f);
    EXPECT_NEAR(corners[0].y, 0.0f, 1e-3f);
    EXPECT_NEAR(corners[2].x, static_cast<float>(c.width), 1e-2f);
    EXPECT_NEAR(corners[2].y, static_cast<float>(c.height), 1e-2f);
  }
}

TEST_F(RectLayout, AFullStretchPanelAt720x1280IsOneScreenWide) {
  RectTransform* panel = Node("Panel", ui.Layer("View"));
  panel->SetAnchorMin({0, 0});
  panel->SetAnchorMax({1, 1});
  panel->SetSizeDelta({0, 0});
  const float w = panel->rect().width;
  EXPECT_FLOAT_EQ(w, 720.0f);
  // The pivot is at the panel's centre, so the centre moves to 360 - 722 = -362 and the right edge
  // to -362 + 360 = -2.
  panel->SetAnchoredPosition({-2 - w, 0});  // a panel sliding in from the left starts here
  EXPECT_FLOAT_EQ(panel->anchoredPosition().x, -722.0f);
  EXPECT_FLOAT_EQ(panel->GetWorldCorners()[2].x, -2.0f) << "its right edge is just off screen";
}

TEST_F(RectLayout, ScreenPointsConvertToLocalPoints) {
  ui.SetScreenSize(1080, 1920);  // scale 1.5
  RectTransform* box = Node("Box", ui.Layer("View"));
  box->SetAnchoredPosition({100, 50});
  box->SetSizeDelta({200, 100});
  // The box's centre is (100, 50) canvas units from the screen centre, which is (150, 75) pixels
  // at scale 1.5. That point is the box's pivot, hence local (0, 0).
  const auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*box, {540 + 150, 960 + 75});
  ASSERT_TRUE(local.has_value());
  EXPECT_NEAR(local->x, 0.0f, 1e-3f);
  EXPECT_NEAR(local->y, 0.0f, 1e-3f);
  // Half the box is 100 units or 150 pixels wide. The two probes lie one pixel to either side of
  // the edge, so rounding on the edge itself does not matter.
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*box, {540 + 150 + 149, 960 + 75}));
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*box, {540 + 150 + 151, 960 + 75}));
  // The screen's corner is (-540, -960) pixels from the centre, and dividing by 1.5 gives (-360,
  // -640).
  const Vec2 onCanvas = RectTransformUtility::ScreenToCanvasPoint(*ui.canvas()->GetComponent<Canvas>(), {0, 0});
  EXPECT_NEAR(onCanvas.x, -360.0f, 1e-3f);
  EXPECT_NEAR(onCanvas.y, -640.0f, 1e-3f);
}

TEST_F(RectLayout, CanvasGroupsCombineUpToTheFirstThatIgnoresItsParents) {
  RectTransform* outer = Node("Outer", ui.Layer("View"));
  RectTransform* middle = Node("Middle", outer);
  RectTransform* inner = Node("Inner", middle);
  auto* g1 = outer->object()->AddComponent<CanvasGroup>();
  auto* g2 = middle->object()->AddComponent<CanvasGroup>();
  g1->alpha = 0.5f;
  g1->interactable = false;
  g2->alpha = 0.5f;
  // `inner` has no group of its own, so the result comes from its ancestors: the alphas multiply,
  // 0.5 * 0.5, and one group that is not interactable is enough to make the whole not
  // interactable.
  GroupState s = EffectiveGroup(*inner->object());
  EXPECT_FLOAT_EQ(s.alpha, 0.25f);
  EXPECT_FALSE(s.interactable);
  EXPECT_TRUE(s.blocksRaycasts);
  g2->ignoreParentGroups = true;
  s = EffectiveGroup(*inner->object());
  EXPECT_FLOAT_EQ(s.alpha, 0.5f) << "the ignoring group itself still counts";
  EXPECT_TRUE(s.interactable);
  // Switching the group off also drops its ignoreParentGroups, so the walk reaches `outer` again.
  // Alpha is 0.5 before and after, from different groups; only `interactable` tells the two cases
  // apart.
  g2->SetEnabled(false);
  s = EffectiveGroup(*inner->object());
  EXPECT_FLOAT_EQ(s.alpha, 0.5f) << "a disabled group counts for nothing";
  EXPECT_FALSE(s.interactable);
}

}  // namespace
