#pragma once

#include <cstdint>

namespace Tovik {

// A store product; the value is also its row index in the StoreSDKID table.
enum class StoreType : int32_t {
  S_FreeAds = 0,
  S_Offline = 1,
  S_Director = 2,
  S_Gift1 = 3,
  S_Gift2 = 4,
  S_Gift3 = 5,
  S_jewel_1 = 6,
  S_jewel_2 = 7,
  S_jewel_3 = 8,
  S_jewel_4 = 9,
  S_jewel_5 = 10,
  S_fruit_1 = 11,
  S_fruit_2 = 12,
  S_fruit_3 = 13,
  S_gold_1 = 14,
  S_gold_2 = 15,
  S_gold_3 = 16,
};

}  // namespace Tovik
