#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Fields.hpp"

namespace Tovik {

// The task kinds (a task row's TypeID); value - 1 indexes the task checks.
enum class TaskType : int32_t {
  None = 0,
  buildShopRoom = 1,
  UpShoopRoom = 2,
  UnlockSit = 3,
  upRoomTime = 4,
  UpCustomerFlow = 5,
  unlockWorker = 6,
  upWorker = 7,
  mallStar = 8,
  gold = 9,
  parkingLot = 10,
  VIPNum = 11,
  parkingLot_Rota = 12,
  AdvancedStudent = 13,
  unlockCashCheck = 14,
  CashCheck_lv = 15,
  promote_lv3 = 16,
  promote_lv2 = 17,
  promote_lv1 = 18,
  unlockLive = 19,
  unlockLive_prob = 20,
  unlockLive_sit = 21,
  unlockWC = 22,
  wc_prob = 23,
  wcNum = 24,
  unlockTstage = 25,
  Tstage_lv1 = 26,
  Tstage_lv2 = 27,
  Tstage_lv3 = 28,
};

// The task panel's pointing tip, which the UI manager resets when another
// panel opens. The task manager (built above the framework) derives from this,
// so TaskManager::taskTipsType and TaskManager::taskTipsByteStr name these.
struct TaskTipsState {
  // The name of the panel the tip points into.
  static inline std::string taskTipsByteStr;
  // The kind of the task being pointed at; None when nothing is.
  static inline TaskType taskTipsType = TaskType::None;
};

}  // namespace Tovik
