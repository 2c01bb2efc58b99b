// Layer names, masks, and which layers the game may name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PhysicsFixture.hpp"
#include "engine/base/Log.hpp"

using engine::LayerMask;

namespace {

using Layers = physicstest::PhysicsFixture;

TEST_F(Layers, FixedNamesMapBothWays) {
  struct Case {
    int layer;
    const char* name;
  };
  const Case cases[] = {{0, "Default"}, {1, "TransparentFX"}, {2, "Ignore Raycast"}, {4, "Water"}, {5, "UI"}};
  for (const Case& c : cases) {
    EXPECT_EQ(LayerMask::NameToLayer(c.name), c.layer) << c.name;
    EXPECT_EQ(LayerMask::LayerToName(c.layer), c.name) << c.layer;
  }
  // Unnamed layers inside the range (3, 6, 31) and numbers outside 0 to 31 give the same empty
  // name, so a caller cannot tell the two apart by it.
  for (int layer : {3, 6, 31, -1, 32}) EXPECT_EQ(LayerMask::LayerToName(layer), "") << layer;
  // The lookup is exact: case and a trailing space count, and the empty string gives -1 although
  // unnamed layers read back as "".
  for (const char* name : {"", "default", "UI ", "Nope"}) EXPECT_EQ(LayerMask::NameToLayer(name), -1) << name;
}

TEST_F(Layers, MasksSetOneBitPerKnownName) {
  // Naming layer 31 lets a mask reach the sign bit, where the int32_t value is INT32_MIN.
  ASSERT_TRUE(LayerMask::SetLayerName(31, "Top"));
  struct Case {
    std::vector<std::string> names;
    int32_t mask;
  };
  // Bits are combined with OR, not added: "UI" twice stays 32 rather than 64. Unknown and empty
  // names contribute nothing, so {"Water", "Nope", ""} is 1 << 4 = 16.
  const Case cases[] = {
      {{}, 0},
      {{"Default"}, 1},
      {{"Default", "UI"}, 1 | 32},
      {{"UI", "UI"}, 32},
      {{"Water", "Nope", ""}, 16},
      {{"Top"}, INT32_MIN},
      {{"Top", "Ignore Raycast"}, INT32_MIN | 4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LayerMask::GetMask(c.names), c.mask) << ::testing::PrintToString(c.names);
  }
  EXPECT_EQ(LayerMask::GetMask({"Default", "UI"}), 1 | 32);
  EXPECT_TRUE(LayerMask::Contains(INT32_MIN, 31));
  // Layers outside 0 to 31 are in no mask, not even this one; a bare shift by 32 or -1 would be
  // undefined behaviour.
  EXPECT_FALSE(LayerMask::Contains(LayerMask::kEverything, 32));
  EXPECT_FALSE(LayerMask::Contains(LayerMask::kEverything, -1));
}

TEST_F(Layers, OnlyFreeLayersTakeNamesAndNamesStayUnique) {
  engine::LogCapture log;
  struct Case {
    int layer;
    const char* name;
    bool accepted;
  };
  // In order: each step sees the names the earlier ones left.
  const Case steps[] = {
      {8, "Mall", true},    {3, "Floor", true},    {9, "Mall", false},  // taken by 8
      {8, "Mall", true},                                                // renaming to itself
      {2, "Ground", false}, {0, "Default", false}, {5, "", false},      // fixed layers
      {-1, "Below", false}, {32, "Above", false},  {8, "", true},       // unnamed again
      {9, "Mall", true},
  };
  // The log must hold as many errors as there were refused steps, here six, so an accepted step
  // may not log one.
  size_t errors = 0;
  for (const Case& s : steps) {
    EXPECT_EQ(LayerMask::SetLayerName(s.layer, s.name), s.accepted) << s.layer << " '" << s.name << "'";
    if (!s.accepted) ++errors;
  }
  EXPECT_EQ(log.Count(engine::LogType::Error), errors);
  // Layer 9 was refused this name while 8 held it, and got it once 8 was unnamed.
  EXPECT_EQ(LayerMask::NameToLayer("Mall"), 9);
  EXPECT_EQ(LayerMask::LayerToName(8), "");
  EXPECT_EQ(LayerMask::NameToLayer("Floor"), 3);
  EXPECT_EQ(LayerMask::LayerToName(2), "Ignore Raycast");
  EXPECT_EQ(LayerMask::NameToLayer("Ground"), -1);

  LayerMask::ResetNames();
  EXPECT_EQ(LayerMask::NameToLayer("Mall"), -1);
  EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
}

}  // namespace
