/*
 * Checks weighted index drawing, the texts for byte counts and timers, and decimal rounding. The
 * weight tests seed the shared generator, peek at the coming draw and compare the index with a
 * table, or count indices over many seeds. The text and rounding tests are plain tables of input
 * and expected output. Where no index can be given, the result is -1 together with a logged error.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "engine/base/Log.hpp"
#include "engine/base/Random.hpp"
#include "framework/Extension/MathExtension.hpp"
#include "support/RandomPeek.hpp"

using engine::LogCapture;
using engine::LogType;
using Tovik::MathExtension;

// Each weight owns as many consecutive draws as its size: with 3 and 5, draws 0 to 2 give index 0
// and draws 3 to 7 give index 1. A total of -1 stands for the sum of the weights. An explicit
// total may be larger, so with 1 and 1 of 5 the draws 2 to 4 hit no weight.
TEST(MathExtensionWeights, EachDrawMapsToTheHalfOpenRangeHoldingIt) {
  struct Case {
    const char* label;
    std::vector<int32_t> weights;
    int totalWeight;
    int drawSpan;                    // draws come from 0 .. drawSpan - 1
    std::map<int, int> indexOfDraw;  // every draw of the span
  };
  const Case cases[] = {
      {"3 and 5", {3, 5}, -1, 8, {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}}},
      {"0 and 2", {0, 2}, -1, 2, {{0, 1}, {1, 1}}},  // a zero weight is never drawn
      {"2, 0, 1", {2, 0, 1}, -1, 3, {{0, 0}, {1, 0}, {2, 2}}},
      {"1 and 1 of 5", {1, 1}, 5, 5, {{0, 0}, {1, 1}, {2, -1}, {3, -1}, {4, -1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::map<int, int> seen;
    // Seeds are tried until each draw of the span has come up as the first one, with 400 as the
    // limit; the size check after the loop catches a span that was not covered.
    for (uint64_t seed = 0; seed < 400 && seen.size() < c.indexOfDraw.size(); ++seed) {
      engine::Random::InitState(seed);
      const int draw = testpeek::NextRange(0, c.drawSpan);
      // A new capture per seed keeps an error from an earlier draw from counting for this one.
      LogCapture capture;
      const int index = MathExtension::GetIndexByWeight(c.weights, c.totalWeight);
      EXPECT_EQ(index, c.indexOfDraw.at(draw)) << "draw " << draw;
      EXPECT_EQ(capture.Contains(LogType::Error, "权值范围计算错误！"), index == -1) << "draw " << draw;
      // Exactly one output per call, for the list and the array form alike.
      const int next = testpeek::NextRange(0, c.drawSpan);
      EXPECT_EQ(MathExtension::GetIndexByWeight(std::span<const int32_t>(c.weights), c.totalWeight),
                c.indexOfDraw.at(next));
      seen[draw] = index;
    }
    EXPECT_EQ(seen.size(), c.indexOfDraw.size()) << "not every draw came up";
  }
}

// The total is 0 by summing, 0 by argument, or negative; of the negative totals only -1 asks for
// the sum, so -4 draws nothing. The unchanged state matters to callers that rely on a repeatable
// sequence.
TEST(MathExtensionWeights, NothingToDrawGivesNoIndexAndTakesNoDraw) {
  const std::vector<std::pair<std::vector<int32_t>, int>> cases = {{{0, 0}, -1}, {{}, -1}, {{3, 5}, 0}, {{3, 5}, -4}};
  for (const auto& [weights, total] : cases) {
    engine::Random::InitState(7);
    const engine::PcgState before = engine::Random::State();
    LogCapture capture;
    EXPECT_EQ(MathExtension::GetIndexByWeight(weights, total), -1) << weights.size() << " " << total;
    EXPECT_TRUE(capture.Contains(LogType::Error, "权值范围计算错误！"));
    EXPECT_EQ(engine::Random::State(), before);
  }
}

TEST(MathExtensionWeights, ShareOfEachIndexFollowsItsWeightOverManySeeds) {
  const std::vector<int32_t> weights = {1, 0, 3, 6};
  constexpr int kDraws = 20000;
  int counts[4] = {};
  for (uint64_t seed = 0; seed < kDraws; ++seed) {
    engine::Random::InitState(seed);
    const int index = MathExtension::GetIndexByWeight(weights, -1);
    // A failed draw returns -1, which must stop the test before it is used as an array index.
    ASSERT_GE(index, 0);
    ++counts[index];
  }
  EXPECT_EQ(counts[1], 0);
  // Expected 10 %, 30 %, 60 %; 1 % of slack is over four standard deviations here.
  EXPECT_NEAR(counts[0] / double(kDraws), 0.1, 0.01);
  EXPECT_NEAR(counts[2] / double(kDraws), 0.3, 0.015);
  EXPECT_NEAR(counts[3] / double(kDraws), 0.6, 0.015);
}

// The two weights add up to 4294967294, which would wrap to -2 in 32 bits and look like an empty
// total. Index 0 for each seed means that the draw stays below the first weight.
TEST(MathExtensionWeights, SumsBeyondTheIntRangeDoNotWrap) {
  const std::vector<int32_t> weights = {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max()};
  LogCapture capture;
  for (uint64_t seed = 0; seed < 20; ++seed) {
    engine::Random::InitState(seed);
    EXPECT_EQ(MathExtension::GetIndexByWeight(weights, -1), 0);
  }
  EXPECT_TRUE(capture.ExpectNoErrors()) << capture.Describe();
}

TEST(MathExtensionText, ByteCountsWithUnits) {
  struct Case {
    int64_t bytes;
    const char* text;
  };
  // The unit is chosen before rounding: one byte less than 1 MB is 1023.999 KB and therefore
  // prints as "1024.00 KB". Values below 1024, negative ones included, are printed as plain bytes.
  // 5 x 2^29 is 2.5 x 2^30, hence "2.50 GB".
  const Case cases[] = {
      {0, "0 Bytes"},
      {-5, "-5 Bytes"},
      {1023, "1023 Bytes"},
      {1024, "1.00 KB"},
      {1536, "1.50 KB"},
      {(int64_t{1} << 20) - 1, "1024.00 KB"},
      {int64_t{1} << 20, "1.00 MB"},
      {int64_t{5} << 29, "2.50 GB"},
      {int64_t{1} << 40, "1.00 TB"},
      {int64_t{3} << 50, "3.00 PB"},
      {int64_t{1} << 60, "1.00 EB"},
      {std::numeric_limits<int64_t>::max(), "8.00 EB"},
  };
  for (const auto& c : cases) EXPECT_EQ(MathExtension::CoverByteToUnit(c.bytes), c.text) << c.bytes;
}

TEST(MathExtensionText, TimerTextWithAndWithoutHours) {
  struct Case {
    double seconds;
    bool haveHour;
    const char* text;
  };
  // Seconds are cut, not rounded, so 9.9 shows as 09. 3725 is 1 h 2 min 5 s, and a negative time
  // gets one sign in front of the whole text.
  const Case cases[] = {
      {65, false, "01:05"},      {3725, true, "01:02:05"}, {3725, false, "02:05"},  // hours dropped
      {0, true, "00:00:00"},     {9.9, false, "00:09"},    {600, false, "10:00"},
      {90061, true, "25:01:01"},  // a day and more keeps counting hours
      {-65, false, "-01:05"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MathExtension::CoverNumberToTimer(c.seconds, c.haveHour), c.text) << c.seconds;
  }
}

TEST(MathExtensionRounding, DecimalHalfToEvenOfTheShownDigits) {
  struct FloatCase {
    float value;
    int keepNum;
    float expected;
  };
  // Ties are judged on the decimal digits and go to the even neighbour: 0.125 becomes 0.12, 0.135
  // becomes 0.14 and 1.005 becomes 1.00, even though most of these values have no exact binary
  // form.
  const FloatCase floats[] = {
      {0.125f, 2, 0.12f}, {0.135f, 2, 0.14f}, {2.675f, 2, 2.68f},   {1.005f, 2, 1.0f},
      {2.5f, 0, 2.0f},    {3.5f, 0, 4.0f},    {-0.125f, 2, -0.12f}, {12.3456f, 3, 12.346f},
  };
  for (const auto& c : floats) {
    EXPECT_EQ(MathExtension::ConvertTwoDecimal(c.value, c.keepNum), c.expected) << c.value << " " << c.keepNum;
  }
  struct DoubleCase {
    double value;
    float expected;
  };
  // 2.675 is stored just below its decimal; the 15-digit form rounds it as written.
  const DoubleCase doubles[] = {
      {0.125, 0.12f},   {0.135, 0.14f},   {2.675, 2.68f}, {0.015, 0.02f}, {0.005, 0.0f},
      {-2.675, -2.68f}, {99.995, 100.0f}, {1e20, 1e20f},  {0.0, 0.0f},
  };
  // Without a second argument two decimals are kept.
  for (const auto& c : doubles) EXPECT_EQ(MathExtension::ConvertTwoDecimal(c.value), c.expected) << c.value;
}
