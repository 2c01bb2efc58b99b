#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/math/Vector.hpp"

namespace Tovik {

// The walks a room hands out again and again (a seat's way in, its way out),
// built afresh at each visit but shared while they come out the same: a
// crowd's arrivals then allocate nothing. A route a walker still holds is
// never changed, only replaced when its points differ (compared bit for bit).
class RouteCache {
 public:
  using Points = std::vector<engine::Vec3>;
  static_assert(sizeof(engine::Vec3) == 3 * sizeof(float));

  // The emptied points of the walk being built.
  Points& Build() {
    scratch_.clear();
    return scratch_;
  }
  // The walk just built, as the route kept under the key.
  std::shared_ptr<const Points> Shared(size_t key) {
    if (key >= routes_.size()) routes_.resize(key + 1);
    std::shared_ptr<const Points>& kept = routes_[key];
    if (!kept || kept->size() != scratch_.size() ||
        (!scratch_.empty() && std::memcmp(kept->data(), scratch_.data(), scratch_.size() * sizeof(engine::Vec3)) != 0))
      kept = std::make_shared<const Points>(scratch_);
    return kept;
  }

 private:
  Points scratch_;
  std::vector<std::shared_ptr<const Points>> routes_;
};

}  // namespace Tovik
