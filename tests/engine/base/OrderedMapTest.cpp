#include "engine/base/OrderedMap.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

using engine::OrderedMap;
using engine::OrderedSet;

namespace {

template <class Map>
std::vector<std::string> Dump(const Map& map) {
  std::vector<std::string> out;
  for (const auto& [key, value] : map) out.push_back(std::to_string(key) + "=" + std::to_string(value));
  return out;
}

using Strings = std::vector<std::string>;

}  // namespace

TEST(OrderedMap, IteratesInInsertionOrderWithoutRemovals) {
  OrderedMap<int, int> map;
  for (int key : {5, -3, 100, 0, 42}) map[key] = key * 2;
  EXPECT_EQ(Dump(map), (Strings{"5=10", "-3=-6", "100=200", "0=0", "42=84"}));
  EXPECT_EQ(map.Keys(), (std::vector<int>{5, -3, 100, 0, 42}));
  EXPECT_EQ(map.size(), 5u);
}

TEST(OrderedMap, NewKeyTakesMostRecentlyFreedSlot) {
  OrderedMap<int, int> map;
  for (int key = 1; key <= 5; ++key) map.InsertOrAssign(key, key);
  EXPECT_TRUE(map.Erase(2));
  EXPECT_TRUE(map.Erase(4));
  // Slots 1 and 3 are free; 3 was freed last, so 10 goes there, then 11 into slot 1.
  map.InsertOrAssign(10, 10);
  EXPECT_EQ(Dump(map), (Strings{"1=1", "3=3", "10=10", "5=5"}));
  map.InsertOrAssign(11, 11);
  EXPECT_EQ(Dump(map), (Strings{"1=1", "11=11", "3=3", "10=10", "5=5"}));
  // No free slot left: the next key goes at the end.
  map.InsertOrAssign(12, 12);
  EXPECT_EQ(map.Keys(), (std::vector<int>{1, 11, 3, 10, 5, 12}));
}

TEST(OrderedMap, ReinsertingAnErasedKeyReusesItsSlotAndAssignKeepsPosition) {
  OrderedMap<int, int> map;
  for (int key : {1, 2, 3}) map[key] = 0;
  map.Erase(1);
  map[1] = 7;  // takes slot 0 back
  map.InsertOrAssign(3, 9);
  EXPECT_EQ(Dump(map), (Strings{"1=7", "2=0", "3=9"}));
}

TEST(OrderedMap, ClearStartsAgainFromSlotZero) {
  OrderedMap<int, int> map;
  for (int key : {1, 2, 3}) map[key] = key;
  map.Erase(2);
  map.Clear();
  EXPECT_TRUE(map.empty());
  map[9] = 9;
  map[8] = 8;
  EXPECT_EQ(map.Keys(), (std::vector<int>{9, 8}));
}

TEST(OrderedMap, FindTryEmplaceAndEraseReportPresence) {
  OrderedMap<std::string, int> map;
  auto [first, inserted] = map.TryEmplace("gold", 10);
  EXPECT_TRUE(inserted);
  EXPECT_EQ(*first, 10);
  auto [again, insertedAgain] = map.TryEmplace("gold", 99);
  EXPECT_FALSE(insertedAgain);
  EXPECT_EQ(*again, 10);
  ASSERT_NE(map.Find("gold"), nullptr);
  EXPECT_EQ(map.Find("gems"), nullptr);
  EXPECT_TRUE(map.Contains("gold"));
  EXPECT_FALSE(map.Erase("gems"));
  EXPECT_TRUE(map.Erase("gold"));
  EXPECT_FALSE(map.Erase("gold"));
  EXPECT_FALSE(map.Contains("gold"));
  const auto& constMap = map;
  EXPECT_EQ(constMap.Find("gold"), nullptr);
}

// Many inserts and erases through table growth and probe-chain repair: the
// map must agree with a plain model on both contents and slot order.
TEST(OrderedMap, AgreesWithSlotModelUnderChurn) {
  OrderedMap<int, int> map;
  std::vector<std::optional<int>> slots;  // the model: key per slot
  std::vector<size_t> freed;
  uint32_t x = 12345;
  auto next = [&x] {
    x = x * 1664525u + 1013904223u;
    return x >> 8;
  };
  for (int step = 0; step < 20000; ++step) {
    // Keys are multiples of 64 so that many collide in the table's low bits.
    int key = static_cast<int>(next() % 300) * 64;
    auto it = std::find(slots.begin(), slots.end(), std::optional<int>(key));
    bool present = it != slots.end();
    ASSERT_EQ(map.Contains(key), present) << "step " << step;
    if (next() % 3 == 0) {
      ASSERT_EQ(map.Erase(key), present);
      if (present) {
        freed.push_back(static_cast<size_t>(it - slots.begin()));
        it->reset();
      }
    } else {
      map.InsertOrAssign(key, step);
      if (!present) {
        if (!freed.empty()) {
          slots[freed.back()] = key;
          freed.pop_back();
        } else {
          slots.push_back(key);
        }
      }
      ASSERT_EQ(*map.Find(key), step);
    }
  }
  std::vector<int> expected;
  for (auto& slot : slots)
    if (slot) expected.push_back(*slot);
  EXPECT_EQ(map.Keys(), expected);
  EXPECT_EQ(map.size(), expected.size());
}

TEST(OrderedMap, CopiesAreIndependentAndMovesLeaveAnEmptyMap) {
  OrderedMap<int, std::string> a;
  a[1] = "one";
  OrderedMap<int, std::string> b = a;
  b[1] = "uno";
  b[2] = "dos";
  EXPECT_EQ(*a.Find(1), "one");
  EXPECT_FALSE(a.Contains(2));
  EXPECT_EQ(b.Keys(), (std::vector<int>{1, 2}));

  OrderedMap<int, std::string> c = std::move(b);
  EXPECT_EQ(c.Keys(), (std::vector<int>{1, 2}));
  EXPECT_EQ(b.size(), 0u);  // NOLINT(bugprone-use-after-move): the moved-from state is the point
  EXPECT_TRUE(b.empty());
  EXPECT_FALSE(b.Contains(1));
  b[7] = "seven";
  EXPECT_EQ(b.Keys(), (std::vector<int>{7}));
  a = std::move(c);
  EXPECT_EQ(*a.Find(2), "dos");
  EXPECT_TRUE(c.empty());  // NOLINT(bugprone-use-after-move)
}

TEST(OrderedSet, FollowsTheSameSlotOrder) {
  OrderedSet<std::string> set;
  EXPECT_TRUE(set.Insert("a"));
  EXPECT_TRUE(set.Insert("b"));
  EXPECT_TRUE(set.Insert("c"));
  EXPECT_FALSE(set.Insert("a"));
  EXPECT_TRUE(set.Erase("a"));
  EXPECT_TRUE(set.Insert("d"));
  std::vector<std::string> seen(set.begin(), set.end());
  EXPECT_EQ(seen, (Strings{"d", "b", "c"}));
  EXPECT_TRUE(set.Contains("d"));
  EXPECT_FALSE(set.Contains("a"));
  EXPECT_EQ(set.size(), 3u);
}
