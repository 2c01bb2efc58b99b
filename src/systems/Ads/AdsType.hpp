#pragma once

#include <cstdint>

namespace Tovik {

// What a rewarded advert is for.
enum class AdsType : int32_t {
  ad_reporter = 0,
  ad_tycoon1 = 1,
  ad_tycoon2 = 2,
  ad_tycoon3 = 3,
  ad_turntable = 4,
  ad_publicity = 5,
  ad_carnival = 6,
  ad_freeDiamond = 7,
  ad_offline = 8,
  ad_doubleProfit = 9,
  ad_dailyGift = 10,
};

}  // namespace Tovik
