// Layout groups and content size fitters, applied at the UI rebuild.
#include <gtest/gtest.h>

#include "engine/scene/Object.hpp"
#include "engine/ui/Layout.hpp"
#include "support/ui/UiHarness.hpp"

namespace {

using namespace engine;
using LayoutGroups = testsupport::UiHarnessTest;

// Checks where layout groups place their children and what sizes fitters give, by building small
// UI trees and reading them back after a tick. Each test adds groups or fitters to nodes, sets
// their plain fields and calls ui.Tick(), which runs the rebuild; positions read before that tick
// would still be the old ones. Expected corners are worked out by hand and compared through a
// helper that measures from the parent's top-left.
RectTransform* Child(Transform* parent, const char* name, Vec2 size) {
  RectTransform* rt = RectOf(Object::Create<RectTransform>(name, parent));
  rt->SetSizeDelta(size);
  return rt;
}

// Top-left corner of a child in its parent's rect, y measured downward from the top.
Vec2 TopLeft(const RectTransform& child) {
  const Rect p = child.parentRect();
  const Vec3 lp = child.localPosition();
  const Rect r = child.rect();
  // Rects are relative to their own pivot, so the local position links the two spaces. With a 300
  // wide parent and 50 wide child, both centre-pivoted, x -115 gives -115 - 25 + 150 = 10.
  return {lp.x + r.xMin() - p.xMin(), p.yMax() - (lp.y + r.yMax())};
}

class Groups : public LayoutGroups {
 protected:
  // Initializers run in declaration order, so the box exists before its children, and the skipped
  // nodes sit among the laid-out ones as siblings.
  RectTransform* box = Child(ui.Layer("View"), "Box", {300, 200});
  RectTransform* a = Child(box, "A", {50, 20});
  RectTransform* hidden = Child(box, "Hidden", {999, 999});
  RectTransform* b = Child(box, "B", {70, 40});
  RectTransform* ignored = Child(box, "Ignored", {10, 10});
  Groups() {
    hidden->object()->SetActive(false);
    ignored->object()->AddComponent<LayoutElement>()->ignoreLayout = true;
    ignored->SetAnchoredPosition({123, 45});
  }
};

TEST_F(Groups, RowsAndColumnsKeepChildSizesAndAlignTheBlock) {
  struct Case {
    bool vertical;
    TextAnchor alignment;
    Vec2 a, b;  // top-left corners
  };
  // Padding left 10, right 20, top 5, bottom 15: inner 270 x 180; spacing 6.
  const Case cases[] = {
      {false, TextAnchor::UpperLeft, {10, 5}, {66, 5}},
      {false, TextAnchor::MiddleCenter, {10 + 72, 5 + 80}, {10 + 72 + 56, 5 + 70}},
      {false, TextAnchor::LowerRight, {10 + 144, 5 + 160}, {10 + 200, 5 + 140}},
      {true, TextAnchor::UpperLeft, {10, 5}, {10, 31}},
      {true, TextAnchor::LowerCenter, {10 + 110, 5 + 114}, {10 + 100, 5 + 140}},
  };
  // Horizontal MiddleCenter: the block is 50 + 6 + 70 = 126 wide, leaving 144, half of it 72.
  // Across the row each child is centred alone: (180 - 20) / 2 = 80 and (180 - 40) / 2 = 70.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.vertical ? "vertical " : "horizontal ") << static_cast<int>(c.alignment));
    HorizontalOrVerticalLayoutGroup* g =
        c.vertical ? static_cast<HorizontalOrVerticalLayoutGroup*>(box->object()->AddComponent<VerticalLayoutGroup>())
                   : box->object()->AddComponent<HorizontalLayoutGroup>();
    g->padding = {10, 20, 5, 15};
    g->spacing = 6;
    g->childAlignment = c.alignment;
    ui.Tick();
    EXPECT_EQ(TopLeft(*a), c.a);
    EXPECT_EQ(TopLeft(*b), c.b);
    EXPECT_EQ(a->size(), Vec2(50, 20));
    EXPECT_EQ(a->anchorMin(), Vec2(0, 1));
    EXPECT_EQ(hidden->size(), Vec2(999, 999)) << "inactive children are skipped";
    EXPECT_EQ(ignored->anchoredPosition(), Vec2(123, 45)) << "ignoreLayout children are left alone";
    EXPECT_EQ(g->PreferredSize(), c.vertical ? Vec2(30 + 70, 20 + 20 + 6 + 40) : Vec2(30 + 126, 20 + 40));
    // Removed at once, so the next case's group is the only one driving the box.
    DestroyImmediate(g);
  }
}

TEST_F(Groups, GridFillsRowByRowAndChildrenTakeTheCellSize) {
  RectTransform* c = Child(box, "C", {5, 5});
  auto* grid = box->object()->AddComponent<GridLayoutGroup>();
  grid->cellSize = {80, 30};
  grid->spacing = {4, 2};
  grid->constraint = GridConstraint::FixedColumnCount;
  grid->constraintCount = 2;
  grid->padding = {1, 0, 3, 0};
  ui.Tick();
  EXPECT_EQ(TopLeft(*a), Vec2(1, 3));
  EXPECT_EQ(TopLeft(*b), Vec2(85, 3));
  // The third counted child wraps to row two: 3 + 30 + 2 = 35.
  EXPECT_EQ(TopLeft(*c), Vec2(1, 35));
  EXPECT_EQ(c->size(), Vec2(80, 30));
  EXPECT_EQ(grid->PreferredSize(), Vec2(1 + 164, 3 + 62));
  grid->constraint = GridConstraint::Flexible;  // 300 wide fits three 80 + 4 columns
  ui.Tick();
  // Third column: 1 + 2 * (80 + 4) = 169.
  EXPECT_EQ(TopLeft(*c), Vec2(169, 3));
}

TEST_F(Groups, AFitterSizesTheGroupToPaddingChildrenAndSpacingBeforeItsParentLaysItOut) {
  auto* row = box->object()->AddComponent<HorizontalLayoutGroup>();
  row->padding = {4, 4, 2, 2};
  row->spacing = 10;
  auto* fit = box->object()->AddComponent<ContentSizeFitter>();
  fit->horizontalFit = FitMode::PreferredSize;
  fit->verticalFit = FitMode::PreferredSize;
  // The box itself sits in a column that places it by its fitted size.
  auto* outer = ui.Layer("View")->object()->AddComponent<VerticalLayoutGroup>();
  RectTransform* below = Child(ui.Layer("View"), "Below", {10, 10});
  ui.Tick();
  EXPECT_EQ(box->size(), Vec2(4 + 50 + 10 + 70 + 4, 2 + 40 + 2));
  EXPECT_EQ(TopLeft(*below), Vec2(0, 44)) << "the parent used the fitted size";
  // The label below joins the same layer, so the column must go first or it would place the label
  // too.
  DestroyImmediate(outer);
  Text* label = Object::Create<RectTransform>("Label", ui.Layer("View"))->AddComponent<Text>();
  label->SetText("12345");
  label->fontSize = 20;
  auto* labelFit = label->object()->AddComponent<ContentSizeFitter>();
  labelFit->horizontalFit = FitMode::PreferredSize;
  ui.Tick();
  EXPECT_EQ(label->rectTransform()->size(), Vec2(50, 100)) << "a text fits its width, the height is unconstrained";
}

}  // namespace
