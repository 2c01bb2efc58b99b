// The greedy way-finder over marker objects.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/Navigate/NodeNavigate.hpp"
#include "support/EngineFixture.hpp"

namespace {

using engine::Object;
using engine::Vec3;
using ::testing::ElementsAreArray;
using Tovik::Node;
using Tovik::NodeNavigate;

// Each test builds its markers as child objects of one root, because the navigator sits on that
// root and collects them from there.
class Navigation : public testsupport::EngineFixture {
 protected:
  // Markers are created in list order, which the tie case relies on. InitNodeArray comes last
  // because it records the markers and their positions as they stand at that call.
  NodeNavigate* Navigator(const std::vector<Vec3>& markers) {
    Object* root = Object::Create("Waypoints");
    for (const Vec3& at : markers) {
      Object* marker = Object::Create("Node", root->transform());
      marker->transform()->SetPosition(at);
      marker->AddComponent<Node>();
    }
    auto* nav = root->AddComponent<NodeNavigate>();
    nav->InitNodeArray();
    return nav;
  }
};

TEST_F(Navigation, PathsOverMarkerLayouts) {
  struct Case {
    const char* label;
    std::vector<Vec3> markers;
    Vec3 start, target;
    std::vector<Vec3> path;
  };
  // Together the cases bracket the reach of one step: 1.5 to 3.2 is 1.7 and is taken, while 1.5 to
  // 3.5 is 2 and is not. Start and target need not lie on a marker, since each is first matched to
  // its nearest one: 0.2 and -1 both match the marker at 0, so that path has a single entry.
  const Case cases[] = {
      {"same nearest marker", {{0, 0, 0}, {5, 0, 0}}, {0.2f, 0, 0}, {-1, 0, 0}, {{0, 0, 0}}},
      {"a line 1.5 apart",
       {{0, 0, 0}, {1.5f, 0, 0}, {3, 0, 0}, {4.5f, 0, 0}},
       {0, 0, 0},
       {5, 0, 0},
       {{0, 0, 0}, {1.5f, 0, 0}, {3, 0, 0}, {4.5f, 0, 0}}},
      {"a gap of 2 stops short",
       {{0, 0, 0}, {1.5f, 0, 0}, {3.5f, 0, 0}, {5, 0, 0}},
       {0, 0, 0},
       {5, 0, 0},
       {{0, 0, 0}, {1.5f, 0, 0}}},
      // 3.2 is in reach of 1.5 and within 0.5 of the goal marker 3.6, which is not in reach.
      {"close to the goal ends it",
       {{0, 0, 0}, {1.5f, 0, 0}, {3.2f, 0, 0}, {3.6f, 0, 0}},
       {0, 0, 0},
       {3.6f, 0, 0},
       {{0, 0, 0}, {1.5f, 0, 0}, {3.2f, 0, 0}}},
      // (1, 1) and (1, -1) are equally near the goal: the earlier marker wins.
      {"ties go to the earlier",
       {{0, 0, 0}, {1, 1, 0}, {1, -1, 0}, {2, 0, 0}},
       {0, 0, 0},
       {2, 0, 0},
       {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}},
      {"one marker", {{7, 0, 0}}, {0, 0, 0}, {100, 0, 0}, {{7, 0, 0}}},
      {"no marker", {}, {0, 0, 0}, {1, 0, 0}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    NodeNavigate* nav = Navigator(c.markers);
    const auto path = nav->GetMoveList(c.start, c.target);
    // With no markers the result is an empty list, not nullopt; nullopt is the answer before
    // InitNodeArray.
    ASSERT_TRUE(path.has_value());
    EXPECT_THAT(*path, ElementsAreArray(c.path));
    // A second query gives the same answer: the visit flags are cleared each time.
    EXPECT_THAT(*nav->GetMoveList(c.start, c.target), ElementsAreArray(c.path));
    // Destroying the root takes its markers along, and the Step completes that before the next
    // case builds its own root.
    engine::Destroy(nav->object());
    engine.Step();
  }
}

TEST_F(Navigation, NoPathBeforeInitAndRecordedPositionsOnly) {
  Object* root = Object::Create("Waypoints");
  Object* a = Object::Create("A", root->transform());
  a->AddComponent<Node>();
  Object* b = Object::Create("B", root->transform());
  b->transform()->SetPosition({1, 0, 0});
  b->AddComponent<Node>();
  auto* nav = root->AddComponent<NodeNavigate>();
  EXPECT_FALSE(nav->GetMoveList({0, 0, 0}, {1, 0, 0}).has_value());
  nav->InitNodeArray();
  EXPECT_EQ(nav->nodeLenth, 2);
  b->transform()->SetPosition({50, 0, 0});  // moved after the collection: its recorded place counts
  // Were the live position used, the marker at 0 would be nearest to the target and the path would
  // hold one entry instead of two.
  EXPECT_THAT(*nav->GetMoveList({0, 0, 0}, {1, 0, 0}), ElementsAreArray(std::vector<Vec3>{{0, 0, 0}, {1, 0, 0}}));
  engine::Destroy(b);
  engine.Step();
  // InitNodeArray is not called again here: the destroyed marker drops out by itself, leaving the
  // one at 0 nearest to both ends.
  EXPECT_THAT(*nav->GetMoveList({0, 0, 0}, {1, 0, 0}), ElementsAreArray(std::vector<Vec3>{{0, 0, 0}}));
  EXPECT_EQ(nav->nodeLenth, 1);
}

}  // namespace
