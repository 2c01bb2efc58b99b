#include "engine/base/VersionedList.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using List = engine::VersionedList<int>;

// A holder that keeps what it found tests only the version: every access
// that could change an element must move it, and a read must not (a holder
// reading its own list every frame would otherwise search every frame).
TEST(VersionedList, EveryAccessThatCouldChangeItMovesTheVersionAndReadsDoNot) {
  struct Case {
    const char* name;
    std::function<void(List&)> touch;
    bool moves;
    std::vector<int> after;
  };
  const std::vector<Case> cases = {
      {"an element written", [](List& l) { l[1] = 9; }, true, {1, 9, 3}},
      {"an element written through at", [](List& l) { l.at(2) = 7; }, true, {1, 2, 7}},
      {"through an iterator", [](List& l) { *(l.begin() + 1) = 5; }, true, {1, 5, 3}},
      {"through data", [](List& l) { l.data()[0] = 4; }, true, {4, 2, 3}},
      {"through front and back", [](List& l) { l.back() = l.front(); }, true, {1, 2, 1}},
      {"an element erased", [](List& l) { l.erase(l.begin()); }, true, {2, 3}},
      {"removed by a test", [](List& l) { erase_if(l, [](int v) { return v % 2 == 1; }); }, true, {2}},
      {"resized", [](List& l) { l.resize(1); }, true, {1}},
      {"pushed", [](List& l) { l.push_back(4); }, true, {1, 2, 3, 4}},
      {"inserted", [](List& l) { l.insert(l.cbegin(), 0); }, true, {0, 1, 2, 3}},
      {"cleared", [](List& l) { l.clear(); }, true, {}},
      {"assigned", [](List& l) { l = List{8}; }, true, {8}},
      {"moved from", [](List& l) { List taken = std::move(l); }, true, {}},
      {"read through a const reference",
       [](List& l) {
         const List& read = l;
         int sum = 0;
         for (int v : read) sum += v;
         sum += read[0] + read.at(1) + read.front() + read.back() + static_cast<int>(read.size());
         EXPECT_EQ(sum, 16);
       },
       false,
       {1, 2, 3}},
      {"reserved", [](List& l) { l.reserve(64); }, false, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    List list{1, 2, 3};
    const uint32_t before = list.version();
    c.touch(list);
    EXPECT_EQ(list.version() != before, c.moves);
    EXPECT_EQ(list.items(), c.after);
  }
}

// A copy is a list of its own: touching it leaves the original's version.
TEST(VersionedList, ACopyMovesOnItsOwn) {
  List original{1, 2};
  List copy = original;
  const uint32_t before = original.version();
  copy[0] = 5;
  EXPECT_EQ(original.version(), before);
  EXPECT_EQ(original.items(), (std::vector<int>{1, 2}));
  EXPECT_EQ(copy.items(), (std::vector<int>{5, 2}));
}

}  // namespace
