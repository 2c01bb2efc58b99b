#include "engine/base/Random.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

using engine::Pcg32;
using engine::Random;

// The first outputs of the PCG32 reference demo: seed 42, stream 54.
TEST(Random, MatchesPcg32ReferenceOutput) {
  const uint32_t expected[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e};
  Pcg32 local(42, 54);
  Random::InitState(42);
  for (uint32_t value : expected) {
    EXPECT_EQ(local.Next(), value);
    EXPECT_EQ(Random::NextUInt(), value);
  }
}

TEST(Random, IntRangeMappingBounds) {
  struct Case {
    uint32_t r;
    int32_t a, b, out;
  };
  const Case cases[] = {
      {0, 0, 10, 0},
      {0xFFFFFFFFu, 0, 10, 9},  // never b
      {0x80000000u, 0, 10, 5},
      {0xa15c02b7, 0, 10, 6},
      {0xFFFFFFFFu, -5, 5, 4},
      {0, -5, 5, -5},
      {0xFFFFFFFFu, INT32_MIN, INT32_MAX, INT32_MAX - 1},  // span 2^32 - 1 needs the 64-bit product
      {0, INT32_MIN, INT32_MAX, INT32_MIN},
      {0x12345678u, 7, 7, 7},  // empty range gives a
      {0x12345678u, 9, 3, 9},
      {0xFFFFFFFFu, 1, 2, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Pcg32::MapRange(c.r, c.a, c.b), c.out) << c.r << " in [" << c.a << "," << c.b << ")";
}

TEST(Random, FloatMappingIncludesBothEnds) {
  EXPECT_EQ(Pcg32::MapUnit(0), 0.0f);
  EXPECT_EQ(Pcg32::MapUnit(0xFFu), 0.0f);  // the low 8 bits are dropped
  EXPECT_EQ(Pcg32::MapUnit(0xFFFFFFFFu), 1.0f);
  EXPECT_EQ(Pcg32::MapUnit(0x80000000u), 8388608.0f / 16777215.0f);
  struct Case {
    uint32_t r;
    float a, b, out;
  };
  const Case cases[] = {
      {0, 2.0f, 5.0f, 2.0f},           {0xFFFFFFFFu, 2.0f, 5.0f, 5.0f},
      {0, 5.0f, 2.0f, 5.0f},  // reversed ends still interpolate from a
      {0xFFFFFFFFu, 5.0f, 2.0f, 2.0f}, {0xFFFFFFFFu, -1.0f, 1.0f, 1.0f},
      {0x12345678u, 3.0f, 3.0f, 3.0f},
  };
  for (const Case& c : cases) EXPECT_EQ(Pcg32::MapRange(c.r, c.a, c.b), c.out) << c.r;
  // Interpolation rounding never leaves the interval.
  for (uint32_t r = 0; r < 0xFF000000u; r += 0x00FF0F01u) {
    float v = Pcg32::MapRange(r, 0.1f, 0.7f);
    ASSERT_GE(v, 0.1f);
    ASSERT_LE(v, 0.7f);
  }
}

TEST(Random, EachDrawConsumesExactlyItsOutputs) {
  Pcg32 reference(7);
  Pcg32 g(7);
  auto skip = [&reference](int n) {
    for (int i = 0; i < n; ++i) reference.Next();
  };
  g.Range(0, 0);  // even an empty range consumes one
  skip(1);
  g.Range(1.0f, 2.0f);
  skip(1);
  g.Value();
  skip(1);
  auto p = g.InsideUnitCircle();
  skip(2);
  EXPECT_LE(std::sqrt(p.x * p.x + p.y * p.y), 1.0f + 1e-6f);
  EXPECT_EQ(g.State(), reference.State());
}

TEST(Random, SavedStateReplaysTheSequence) {
  Random::InitState(123);
  Random::Range(0, 100);
  engine::PcgState saved = Random::State();
  int32_t first[4];
  for (auto& v : first) v = Random::Range(0, 1000000);
  Random::InitState(999);
  Random::SetState(saved);
  for (int32_t v : first) EXPECT_EQ(Random::Range(0, 1000000), v);
  // Another seed or another stream gives another sequence.
  EXPECT_NE(Pcg32(42, 54).Next(), Pcg32(43, 54).Next());
  EXPECT_NE(Pcg32(42, 54).Next(), Pcg32(42, 55).Next());
}

TEST(Random, InsideUnitCircleStaysInside) {
  Pcg32 g(2024);
  for (int i = 0; i < 10000; ++i) {
    auto p = g.InsideUnitCircle();
    ASSERT_LE(p.x * p.x + p.y * p.y, 1.0f + 1e-6f);
  }
}
