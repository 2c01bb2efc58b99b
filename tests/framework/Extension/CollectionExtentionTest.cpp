/*
 * Checks the collection helpers: random picks and shuffles, and the merging, searching and walking
 * of ordered maps and vectors. The random tests seed the shared engine generator and then either
 * predict its draws or count outcomes over many seeds, so they are repeatable. The map tests build
 * their input with MakeMap and flatten results with Pairs, which makes entry order part of each
 * comparison.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Log.hpp"
#include "engine/base/OrderedMap.hpp"
#include "engine/base/Random.hpp"
#include "framework/Extension/CollectionExtention.hpp"
#include "support/RandomPeek.hpp"

using engine::OrderedMap;
using Tovik::CollectionExtention;

namespace {

using Map = OrderedMap<int, std::string>;

// Keys go in one after another, so the order of the list becomes the order of the map; a repeated
// key would overwrite the earlier value.
Map MakeMap(std::initializer_list<std::pair<int, std::string>> pairs) {
  Map map;
  for (const auto& [key, value] : pairs) map.InsertOrAssign(key, value);
  return map;
}

// Copies the entries in iteration order, so a comparison with a PairList fails on a wrong order as
// well as on a wrong value.
std::vector<std::pair<int, std::string>> Pairs(const Map& map) {
  std::vector<std::pair<int, std::string>> out;
  for (const auto& [key, value] : map) out.emplace_back(key, value);
  return out;
}

using PairList = std::vector<std::pair<int, std::string>>;

}  // namespace

TEST(CollectionExtentionRandom, ItemsAndShufflesFollowTheGeneratorDraws) {
  const std::vector<int> items = {10, 20, 30, 40};
  for (uint64_t seed = 0; seed < 20; ++seed) {
    engine::Random::InitState(seed);
    // The peek has to leave the generator untouched, or GetRandomItem would use the draw after the
    // predicted one.
    const int expected = items[static_cast<size_t>(testpeek::NextRange(0, 4))];
    EXPECT_EQ(CollectionExtention::GetRandomItem(items), expected);

    // Fisher-Yates: from the last position down, each swaps with a draw over the positions up to it.
    std::vector<int> shuffled = items;
    std::vector<int> byHand = items;
    engine::Pcg32 probe;
    // The probe starts from the state GetRandomItem left behind and replays the shuffle on its own
    // copy. Four items take three draws, over 4, 3 and 2 positions.
    probe.SetState(engine::Random::State());
    for (int i = 3; i > 0; --i)
      std::swap(byHand[static_cast<size_t>(i)], byHand[static_cast<size_t>(probe.Range(0, i + 1))]);
    // The shuffle works in place and returns the same vector, not a copy.
    EXPECT_EQ(&CollectionExtention::RandomArray(shuffled), &shuffled);
    EXPECT_EQ(shuffled, byHand);
    // Equal end states show that the shuffle took exactly the three draws of the replay, no more
    // and no fewer.
    EXPECT_EQ(engine::Random::State(), probe.State());
  }
  EXPECT_THROW(CollectionExtention::GetRandomItem(std::vector<int>{}), std::out_of_range);
}

// Both shuffles run on the same seed within a round, but RandomList continues from the state that
// RandomArray left. The map keys are whole orders, so each distinct result gets its own counter.
TEST(CollectionExtentionRandom, ShufflesMakeEveryOrderEquallyOften) {
  const std::vector<std::string> items = {"first", "second", "third"};
  constexpr int kRuns = 12000;
  std::map<std::vector<std::string>, int> arrayOrders, listOrders;
  for (uint64_t seed = 0; seed < kRuns; ++seed) {
    engine::Random::InitState(seed);
    std::vector<std::string> inPlace = items;
    ++arrayOrders[CollectionExtention::RandomArray(inPlace)];
    const auto copy = CollectionExtention::RandomList(items);
    ASSERT_EQ(copy.size(), 3u);
    ++listOrders[copy];
  }
  EXPECT_EQ(items, (std::vector<std::string>{"first", "second", "third"}));  // RandomList leaves its input
  for (const auto* orders : {&arrayOrders, &listOrders}) {
    // Three distinct items have 3! = 6 orders; a missing one would otherwise go unnoticed, because
    // the loop below only visits orders that occurred.
    ASSERT_EQ(orders->size(), 6u);
    // Each of the 6 orders expects 2000; 150 is over four standard deviations.
    for (const auto& [order, count] : *orders) EXPECT_NEAR(count, kRuns / 6, 150) << order.front() << order.back();
  }
  std::vector<int> empty;
  EXPECT_TRUE(CollectionExtention::RandomArray(empty).empty());
  EXPECT_TRUE(CollectionExtention::RandomList(std::vector<int>{}).empty());
}

// A key present on both sides is accepted when the values agree and refused when they differ.
TEST(CollectionExtentionMaps, MergeFoldsFromTheLeftAndRefusesConflicts) {
  EXPECT_EQ(Pairs(CollectionExtention::Merge(MakeMap({{1, "a"}}), {MakeMap({{1, "a"}}), MakeMap({{2, "b"}})})),
            (PairList{{1, "a"}, {2, "b"}}));
  // Key 2 stays in front of key 1: new keys are appended, not sorted in.
  EXPECT_EQ(Pairs(CollectionExtention::Merge(MakeMap({{2, "b"}}), {MakeMap({{1, "a"}, {2, "b"}})})),
            (PairList{{2, "b"}, {1, "a"}}));
  EXPECT_EQ(Pairs(CollectionExtention::Merge(MakeMap({{3, "c"}}), {})), (PairList{{3, "c"}}));

  const Map left = MakeMap({{1, "a"}});
  // The first map merges without trouble and only the second conflicts, on key 1. The input must
  // still hold its single entry afterwards, so the fold may not write into it.
  EXPECT_THROW(CollectionExtention::Merge(left, {MakeMap({{2, "b"}}), MakeMap({{1, "c"}})}), std::invalid_argument);
  EXPECT_EQ(Pairs(left), (PairList{{1, "a"}}));
}

TEST(CollectionExtentionMaps, AddRangeOverridesOnlyWhenAsked) {
  Map kept = MakeMap({{1, "a"}, {2, "b"}});
  EXPECT_EQ(&CollectionExtention::AddRange(kept, MakeMap({{2, "x"}, {3, "c"}}), false), &kept);
  EXPECT_EQ(Pairs(kept), (PairList{{1, "a"}, {2, "b"}, {3, "c"}}));

  // Overriding replaces the value of key 2 but keeps its place between 1 and 3.
  Map overridden = MakeMap({{1, "a"}, {2, "b"}});
  CollectionExtention::AddRange(overridden, MakeMap({{2, "x"}, {3, "c"}}), true);
  EXPECT_EQ(Pairs(overridden), (PairList{{1, "a"}, {2, "x"}, {3, "c"}}));

  // Source and target are the same map here, so the call must cope with writing to what it reads.
  CollectionExtention::AddRange(overridden, overridden, true);
  EXPECT_EQ(Pairs(overridden), (PairList{{1, "a"}, {2, "x"}, {3, "c"}}));
}

// The last argument picks the end to search from: true gives key 1, false gives key 3. With no
// match the answer tests as false.
TEST(CollectionExtentionMaps, FindFirstLastAndAll) {
  const Map map = MakeMap({{1, "odd"}, {2, "even"}, {3, "odd"}, {4, "even"}});
  auto isOdd = [](int, const std::string& value) { return value == "odd"; };
  EXPECT_EQ(CollectionExtention::Find(map, isOdd, true), (std::pair<int, std::string>{1, "odd"}));
  EXPECT_EQ(CollectionExtention::Find(map, isOdd, false), (std::pair<int, std::string>{3, "odd"}));
  EXPECT_FALSE(CollectionExtention::Find(
      map, [](int key, const std::string&) { return key > 9; }, true));
  EXPECT_EQ(Pairs(CollectionExtention::FindAll(map, isOdd)), (PairList{{1, "odd"}, {3, "odd"}}));
}

TEST(CollectionExtentionMaps, ForEachVisitsInOrderAndAnswersTheArray) {
  std::vector<int> values = {3, 1, 2};
  std::vector<int> seen;
  EXPECT_EQ(&CollectionExtention::ForEach(values, [&](int& v) { seen.push_back(v); }), &values);
  EXPECT_EQ(seen, values);
  // An action that grows the array does not invalidate the walk.
  CollectionExtention::ForEach(values, [&](int& v) {
    // Only one element equals 3, so a single 4 is appended. The push_back may move the storage,
    // which would leave a plain iterator or the reference v dangling; v is therefore read before
    // it.
    if (v == 3) values.push_back(4);
  });
  EXPECT_EQ(values, (std::vector<int>{3, 1, 2, 4}));
}

TEST(CollectionExtentionMaps, WeightedKeyDrawInTheMapsOrder) {
  OrderedMap<std::string, int32_t> powers;
  powers.InsertOrAssign("zero", 0);
  powers.InsertOrAssign("two", 2);
  for (uint64_t seed = 0; seed < 20; ++seed) {
    engine::Random::InitState(seed);
    EXPECT_EQ(CollectionExtention::GetRandomWithPower(powers), "two");  // weight 0 is never drawn
  }
  engine::LogCapture capture;
  EXPECT_THROW(CollectionExtention::GetRandomWithPower(OrderedMap<std::string, int32_t>{}), std::runtime_error);
  EXPECT_TRUE(capture.Contains(engine::LogType::Error, "权值范围计算错误！"));
  // A map whose weights sum to 0 has nothing to draw, just like an empty one, and throws the same
  // exception type.
  OrderedMap<std::string, int32_t> zeros;
  zeros.InsertOrAssign("none", 0);
  EXPECT_THROW(CollectionExtention::GetRandomWithPower(zeros), std::runtime_error);
}
