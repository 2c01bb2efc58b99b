#pragma once

#include "engine/math/Vector.hpp"
#include "framework/Records/MyVertor3.hpp"

namespace Tovik {

class Vertor3Extension {
 public:
  // (x, y, z) of the record; a missing record is logged and gives zero.
  static engine::Vec3 CoverToVector3(const MyVertor3* myVertor3);
};

}  // namespace Tovik
