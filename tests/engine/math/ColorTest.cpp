/*
 * Checks the conversion between float and 8-bit colours in both directions, the named constants,
 * interpolation with and without clamping of the factor, and the component-wise product.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Color.hpp"

#include "MathPrinters.hpp"

using engine::Color;
using engine::Color32;

TEST(Color, ToColor32RoundsToNearestAndClamps) {
  struct Case {
    float in;
    uint8_t out;
  };
  // Around the first step, 0.0019 * 255 = 0.48 gives 0 and 0.0021 * 255 = 0.54 gives 1. NaN needs
  // a result of its own, because casting it to an integer is undefined behaviour.
  const Case cases[] = {{0.0f, 0},     {1.0f, 255},        {0.5f, 128},  // 127.5 rounds up
                        {0.499f, 127}, {1.0f / 255.0f, 1}, {0.998f, 254},  {-3.0f, 0},   {7.0f, 255},
                        {NAN, 0},      {INFINITY, 255},    {-INFINITY, 0}, {0.0019f, 0}, {0.0021f, 1}};
  for (const Case& c : cases) {
    Color32 b(Color(c.in, c.in, c.in, c.in));
    EXPECT_EQ(b, Color32(c.out, c.out, c.out, c.out)) << c.in;
  }
}

TEST(Color, Color32RoundTripsThroughColor) {
  for (int v = 0; v < 256; ++v) {
    auto u = static_cast<uint8_t>(v);
    Color c = Color32(u, u, 0, 255);
    EXPECT_EQ(Color32(c), Color32(u, u, 0, 255)) << v;
  }
  EXPECT_EQ(Color(Color32(255, 0, 0, 255)), Color::red);
}

TEST(Color, ConstantsAndLerp) {
  EXPECT_EQ(Color::gray, Color::grey);
  EXPECT_EQ(Color::clear.a, 0.0f);
  EXPECT_EQ(Color::black.a, 1.0f);
  EXPECT_EQ(Color::Lerp(Color::black, Color::white, 0.5f), Color(0.5f, 0.5f, 0.5f, 1.0f));
  EXPECT_EQ(Color::Lerp(Color::black, Color::white, 4.0f), Color::white);
  EXPECT_EQ(Color::Lerp(Color::clear, Color::red, -1.0f), Color::clear);
  // A factor of 2 goes past gray: 0 + 0.5 * 2 = 1.
  EXPECT_EQ(Color::LerpUnclamped(Color::black, Color::gray, 2.0f), Color(1.0f, 1.0f, 1.0f, 1.0f));
  EXPECT_EQ(Color::white * Color(0.5f, 0.25f, 1.0f, 1.0f), Color(0.5f, 0.25f, 1.0f, 1.0f));
}
