#include <gtest/gtest.h>

#include <algorithm>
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

Map MakeMap(std::initializer_list<std::pair<int, std::string>> pairs) {
  Map map;
  for (const auto& [key, value] : pairs) map.InsertOrAssign(key, value);
  return map;
}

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
    const int expected = items[static_cast<size_t>(testpeek::NextRange(0, 4))];
    EXPECT_EQ(CollectionExtention::GetRandomItem(items), expected);

    // Element i swaps with a draw over the whole array, in order.
    std::vector<int> shuffled = items;
    std::vector<int> byHand = items;
    engine::Pcg32 probe;
    probe.SetState(engine::Random::State());
    for (int i = 0; i < 4; ++i)
      std::swap(byHand[static_cast<size_t>(i)], byHand[static_cast<size_t>(probe.Range(0, 4))]);
    EXPECT_EQ(&CollectionExtention::RandomArray(shuffled), &shuffled);
    EXPECT_EQ(shuffled, byHand);
    EXPECT_EQ(engine::Random::State(), probe.State());
  }
  EXPECT_THROW(CollectionExtention::GetRandomItem(std::vector<int>{}), std::out_of_range);
}

TEST(CollectionExtentionRandom, RandomListNeverPutsAnElementAtTheEnd) {
  const std::vector<std::string> items = {"first", "second", "third"};
  std::vector<std::vector<std::string>> orders;
  for (uint64_t seed = 0; seed < 50; ++seed) {
    engine::Random::InitState(seed);
    const auto shuffled = CollectionExtention::RandomList(items);
    ASSERT_EQ(shuffled.size(), 3u);
    EXPECT_EQ(shuffled.back(), "first");
    if (std::find(orders.begin(), orders.end(), shuffled) == orders.end()) orders.push_back(shuffled);
  }
  EXPECT_EQ(orders.size(), 2u);  // second and third still change places
  EXPECT_EQ(items, (std::vector<std::string>{"first", "second", "third"}));
  EXPECT_TRUE(CollectionExtention::RandomList(std::vector<int>{}).empty());
}

TEST(CollectionExtentionMaps, MergeFoldsFromTheLeftAndRefusesConflicts) {
  EXPECT_EQ(Pairs(CollectionExtention::Merge(MakeMap({{1, "a"}}), {MakeMap({{1, "a"}}), MakeMap({{2, "b"}})})),
            (PairList{{1, "a"}, {2, "b"}}));
  EXPECT_EQ(Pairs(CollectionExtention::Merge(MakeMap({{2, "b"}}), {MakeMap({{1, "a"}, {2, "b"}})})),
            (PairList{{2, "b"}, {1, "a"}}));
  EXPECT_EQ(Pairs(CollectionExtention::Merge(MakeMap({{3, "c"}}), {})), (PairList{{3, "c"}}));

  const Map left = MakeMap({{1, "a"}});
  EXPECT_THROW(CollectionExtention::Merge(left, {MakeMap({{2, "b"}}), MakeMap({{1, "c"}})}), std::invalid_argument);
  EXPECT_EQ(Pairs(left), (PairList{{1, "a"}}));
}

TEST(CollectionExtentionMaps, AddRangeOverridesOnlyWhenAsked) {
  Map kept = MakeMap({{1, "a"}, {2, "b"}});
  EXPECT_EQ(&CollectionExtention::AddRange(kept, MakeMap({{2, "x"}, {3, "c"}}), false), &kept);
  EXPECT_EQ(Pairs(kept), (PairList{{1, "a"}, {2, "b"}, {3, "c"}}));

  Map overridden = MakeMap({{1, "a"}, {2, "b"}});
  CollectionExtention::AddRange(overridden, MakeMap({{2, "x"}, {3, "c"}}), true);
  EXPECT_EQ(Pairs(overridden), (PairList{{1, "a"}, {2, "x"}, {3, "c"}}));

  CollectionExtention::AddRange(overridden, overridden, true);
  EXPECT_EQ(Pairs(overridden), (PairList{{1, "a"}, {2, "x"}, {3, "c"}}));
}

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
    const int draw = testpeek::NextRange(0, 2);
    EXPECT_EQ(CollectionExtention::GetRandomWithPower(powers), draw == 0 ? "zero" : "two");
  }
  engine::LogCapture capture;
  EXPECT_THROW(CollectionExtention::GetRandomWithPower(OrderedMap<std::string, int32_t>{}), std::runtime_error);
  EXPECT_TRUE(capture.Contains(engine::LogType::Error, "权值范围计算错误！"));
}
