// The shared pieces of the room windows: the seat grid's shapes, the
// once-a-second ticker and the template rows.
#include <gtest/gtest.h>

#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Layout.hpp"
#include "support/EngineFixture.hpp"
#include "ui/rooms/kit/PanelKit.hpp"

namespace {

using Tovik::kit::ArrangeSeatGrid;

// Exercises the helpers with small hand-made objects and compares what they leave behind. The grid
// and delayed-call tests run tables of cases, making a fresh object for each, while the ticker and
// row-list tests depend on call order, since each call builds on the state left by the one before.
class SeatGrid : public testsupport::EngineFixture {};

TEST_F(SeatGrid, KnownCountsSetColumnsAndSpacingOthersLeaveTheGrid) {
  struct Case {
    int seats;
    bool known;
    int columns;
    float x;
  } const cases[] = {{4, true, 2, 61.0f}, {5, true, 3, 35.0f}, {6, true, 3, 21.0f},
                     {8, true, 4, 26.7f}, {7, false, 9, 1.0f}, {0, false, 9, 1.0f}};
  for (const Case& c : cases) {
    engine::Object* o = engine::Object::Create("Grid");
    auto* grid = o->AddComponent<engine::GridLayoutGroup>();
    // Nine columns and spacing (1, 2) match no known layout, so a count such as 7 must leave
    // exactly these values to show the grid was untouched.
    grid->constraintCount = 9;
    grid->spacing = engine::Vec2(1.0f, 2.0f);
    EXPECT_EQ(ArrangeSeatGrid(grid, c.seats), c.known) << c.seats;
    EXPECT_EQ(grid->constraintCount, c.columns) << c.seats;
    EXPECT_FLOAT_EQ(grid->spacing.x, c.x) << c.seats;
    EXPECT_FLOAT_EQ(grid->spacing.y, c.known ? 25.0f : 2.0f) << c.seats;
  }
  // The result tells whether the count is known, so 4 gives true even without a grid.
  EXPECT_TRUE(ArrangeSeatGrid(nullptr, 4)) << "no grid: nothing to touch";
}

TEST(SecondTicker, FiresOnceTheSumPassesOneSecondAndStartsAgain) {
  Tovik::kit::SecondTicker t;
  int fired = 0;
  for (int i = 0; i < 60; ++i) fired += t.Add(1.0f / 60.0f) ? 1 : 0;
  EXPECT_EQ(fired, 0) << "a whole second is not yet past it";
  EXPECT_TRUE(t.Add(1.0f / 60.0f));
  EXPECT_EQ(t.curtime, 0.0f) << "and it starts again";
  EXPECT_FALSE(t.Add(0.5f));
  // 0.5 + 0.6 makes 1.1; the 0.1 left over is dropped, not carried into the next second.
  EXPECT_TRUE(t.Add(0.6f));
  EXPECT_EQ(t.curtime, 0.0f);
}

class RowListTest : public testsupport::EngineFixture {};

TEST_F(RowListTest, CopiesTheTemplateUnderItsParentOnDemand) {
  engine::Object* parent = engine::Object::Create("Rows");
  engine::Object* row = engine::Object::Create("Row", parent->transform());
  Tovik::kit::RowList rows;
  EXPECT_EQ(rows.Get(0), nullptr) << "no template";
  rows.SetTemplate(row);
  EXPECT_EQ(rows.Get(0), row);
  // Index 1 was never asked for, so this call has to fill the gap too: the template as row 0 plus
  // two copies makes three.
  engine::Object* third = rows.Get(2);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(rows.size(), 3u);
  EXPECT_EQ(third->transform()->parent(), parent->transform());
  EXPECT_EQ(parent->transform()->childCount(), 3u);
  rows.HideAll();
  EXPECT_FALSE(row->activeSelf());
  EXPECT_FALSE(third->activeSelf());
}

class DelayedCallTest : public testsupport::EngineFixture {};

TEST_F(DelayedCallTest, RunsOnceAfterItsTimeAndNeverAfterItsOwnerIsGone) {
  struct Case {
    bool destroyOwner;
    int runs;
  } const cases[] = {{false, 1}, {true, 0}};
  for (const Case& c : cases) {
    engine::Object* owner = engine::Object::Create("Window");
    int runs = 0;
    Tovik::kit::DelayedCall(owner, 0.2f, [&runs] { ++runs; });
    engine.Step();
    EXPECT_EQ(runs, 0);
    if (c.destroyOwner) engine::Destroy(owner);
    // Enough steps to get past the 0.2 seconds; any left over would also expose a second run.
    for (int i = 0; i < 30; ++i) engine.Step();
    EXPECT_EQ(runs, c.runs) << c.destroyOwner;
  }
  EXPECT_FALSE(Tovik::kit::DelayedCall(nullptr, 0.2f, [] {}).IsAlive()) << "no owner, no call";
}

}  // namespace
