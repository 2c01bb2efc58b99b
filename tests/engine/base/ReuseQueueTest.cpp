#include "engine/base/ReuseQueue.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <vector>

namespace {

// The reuse queue against a deque: runs of pushes and pops that fill its
// array, take most of it, push again at full capacity (where the taken front
// is reclaimed or the array grows), and drain it, each checked in order.
TEST(ReuseQueue, KeepsFirstInFirstOutOrderThroughEveryReclaimAndDrain) {
  struct Run {
    int push;
    int pop;
  };
  const std::vector<std::vector<Run>> plans = {
      {{8, 7}, {20, 0}, {0, 21}, {3, 1}},          // most of the front taken, then a long refill
      {{16, 1}, {1, 0}, {40, 40}, {5, 16}},        // one taken at full: the array grows instead
      {{1, 1}, {1, 1}, {2, 1}, {64, 60}, {9, 9}},  // drained to empty, then up and down again
      {{100, 50}, {50, 50}, {50, 0}, {0, 100}},
  };
  for (size_t p = 0; p < plans.size(); ++p) {
    engine::ReuseQueue<int> queue;
    std::deque<int> expected;
    int next = 0;
    for (const Run& run : plans[p]) {
      for (int i = 0; i < run.push; ++i) {
        queue.push_back(next);
        expected.push_back(next++);
      }
      for (int i = 0; i < run.pop && !expected.empty(); ++i) {
        ASSERT_EQ(queue.front(), expected.front()) << "plan " << p;
        queue.pop_front();
        expected.pop_front();
      }
      ASSERT_EQ(queue.size(), expected.size()) << "plan " << p;
      ASSERT_EQ(queue.empty(), expected.empty()) << "plan " << p;
      ASSERT_TRUE(std::equal(queue.begin(), queue.end(), expected.begin(), expected.end())) << "plan " << p;
    }
  }
}

}  // namespace
