#pragma once

#include <cstdint>

namespace Tovik {

// The technology bonus kinds (a technology row's Effect), each a percent.
// The order is the table's: skill12 is 10, skill10 11 and skill11 12.
enum class TechType : int32_t {
  skill1 = 1,
  skill2 = 2,
  skill3 = 3,
  skill4 = 4,
  skill5 = 5,
  skill6 = 6,
  skill7 = 7,
  skill8 = 8,
  skill9 = 9,
  skill12 = 10,
  skill10 = 11,
  skill11 = 12,
};

}  // namespace Tovik
