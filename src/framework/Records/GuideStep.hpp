#pragma once

#include <cstdint>

namespace Tovik {

// Tutorial steps. The main steps are stored as the guide rate (the step to
// run next); the trigger steps (100 on) have done flags.
enum class GuideStep : int32_t {
  GuideNull = 0,
  FirstSigninGame = 1,
  upCashcheck = 2,
  UpdateShopRoom = 3,
  GuideTask = 4,
  guideOver = 5,
  FirstSigninGame_2 = 10,
  guideOver_2 = 11,
  FirstSigninGame_3 = 20,
  guideOver_3 = 21,
  BuildShopRoom = 100,
  UpParking = 101,
  unlockTechnical = 102,
  unlockPromote = 103,
  unlockLiveRoom = 104,
};

}  // namespace Tovik
