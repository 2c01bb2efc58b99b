/*
 * Checks when the route cache hands out a route it already has and when it makes a new one. Points
 * are written into the buffer from Build, and Shared then turns them into a route for a key, so
 * the two calls belong together in that order.
 */
#include "mall/Rooms/RouteCache.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using Points = Tovik::RouteCache::Points;

std::shared_ptr<const Points> Walk(Tovik::RouteCache& cache, size_t key, const Points& points) {
  cache.Build() = points;
  return cache.Shared(key);
}

// A route is shared while its points come out the same bit for bit; any other
// walk replaces it, and a walker holding the old one keeps his points.
TEST(RouteCache, SharesARouteOnlyWhileItsPointsAreTheSame) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    Points first;
    Points second;
    bool shared;
  };
  // Plain float comparison would fail two of these cases: 0 equals -0, which would share the
  // route, and NaN differs from itself, which would never share it.
  const std::vector<Case> cases = {
      {"same points", {{1, 0, 2}, {3, 0, 4}}, {{1, 0, 2}, {3, 0, 4}}, true},
      {"a point moved", {{1, 0, 2}, {3, 0, 4}}, {{1, 0, 2}, {3, 0, 4.5f}}, false},
      {"a point fewer", {{1, 0, 2}, {3, 0, 4}}, {{1, 0, 2}}, false},
      {"zero and minus zero", {{0, 0, 0}}, {{-0.0f, 0, 0}}, false},
      {"the same NaN", {{nan, 0, 0}}, {{nan, 0, 0}}, true},
      {"both empty", {}, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tovik::RouteCache cache;
    const std::shared_ptr<const Points> first = Walk(cache, 2, c.first);
    const std::shared_ptr<const Points> second = Walk(cache, 2, c.second);
    EXPECT_EQ(first == second, c.shared);
    ASSERT_EQ(first->size(), c.first.size());
    ASSERT_EQ(second->size(), c.second.size());
    // The sign bit is compared because == cannot tell 0 from -0.
    for (size_t i = 0; i < c.first.size(); ++i) EXPECT_EQ(std::signbit((*first)[i].x), std::signbit(c.first[i].x));
    for (size_t i = 0; i < c.second.size(); ++i) {
      EXPECT_EQ(std::signbit((*second)[i].x), std::signbit(c.second[i].x));
      if (!std::isnan(c.second[i].z)) EXPECT_EQ((*second)[i].z, c.second[i].z);
    }
  }
}

TEST(RouteCache, KeepsOneRoutePerKey) {
  Tovik::RouteCache cache;
  const auto seat0 = Walk(cache, 0, {{1, 0, 0}});
  const auto seat5 = Walk(cache, 5, {{5, 0, 0}});
  EXPECT_NE(seat0, seat5);
  // Key 5 was built in between, yet key 0 still returns its first route, so keys do not push each
  // other out.
  EXPECT_EQ(Walk(cache, 0, {{1, 0, 0}}), seat0);
  EXPECT_EQ(Walk(cache, 5, {{5, 0, 0}}), seat5);
  EXPECT_EQ((*seat5)[0].x, 5.0f);
}

}  // namespace
