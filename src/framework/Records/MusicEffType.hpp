#pragma once

#include <cstdint>

namespace Tovik {

// The one-shot sound effects (clip names in the audio manager).
enum class MusicEffType : int32_t {
  M_Click = 0,
  M_panelClick = 1,
  M_Return = 2,
  M_Up = 3,
  M_upSit = 4,
  M_upTime = 5,
  M_upRole = 6,
  M_wishhouse = 7,
  M_unlockRoom = 8,
  M_lottery = 9,
  M_money = 10,
  M_openOffec = 11,
  M_goldanim = 12,
  M_getStar = 13,
  M_roomAdvanced = 14,
  M_taskFinish = 15,
  M_taskTips = 16,
  M_techClick = 17,
  M_creatProp = 18,
};

}  // namespace Tovik
