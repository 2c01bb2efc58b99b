#pragma once

#include <cstdint>

namespace Tovik {

// The kind of a tip. Only CommonTips shows a line on the tips overlay; the
// wish house passes WishHouseCDing with its remaining seconds as the text.
enum class TipsType : int32_t {
  WishHouseCDing = 0,
  magicTree = 1,
  CommonTips = 2,
  buildComplete = 3,
  Avatar = 4,
};

}  // namespace Tovik
