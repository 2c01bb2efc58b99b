#pragma once

#include <cstdint>

namespace Tovik {

// The currency kinds of the resource fly-in effects (a CurrentMoney row id).
enum class RestId : int32_t {
  gold = 1,
  jewel = 2,
  star = 3,
  fruit = 4,
  balloon = 5,
};

}  // namespace Tovik
