#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {
class BigInteger;
}

namespace Tovik {

// The condition arrays of the current task row, refreshed before each check.
// Only element 0 of each is read.
struct TaskProper {
  std::vector<int32_t> ConditionId;
  std::vector<int32_t> ConditionNum;
};

// One completion check per task kind. Each reads the current chapter's save,
// writes the progress the task panel shows into the chapter's task record and
// answers whether the task is fulfilled. Below, id = ConditionId[0] and
// n = ConditionNum[0]. No state of its own.
class TaskDecideCheck {
 public:
  using Check = bool (TaskDecideCheck::*)(const TaskProper& proper);

  // Declared and listed in TaskType order: position TaskType - 1 is that kind's check.
  bool BuildShopRoom(const TaskProper& proper);
  bool UpgradeShopRoom(const TaskProper& proper);
  bool UpgradeShopRoomSit(const TaskProper& proper);
  bool UpShopRoomTime(const TaskProper& proper);
  bool UpgradeAdmisEfficiency(const TaskProper& proper);
  bool UnlockShopRoomWoreker(const TaskProper& proper);
  bool UnlockShopRoomWorekerLv(const TaskProper& proper);
  bool MallStar(const TaskProper& proper);
  bool GoldTask(const TaskProper& proper);
  bool ParkingLotLv(const TaskProper& proper);
  bool VIPNum(const TaskProper& proper);
  bool ParkingLot_Rota(const TaskProper& proper);
  bool AdvancedStudent(const TaskProper& proper);
  bool unlockCashCheck(const TaskProper& proper);
  bool CashCheck_lv(const TaskProper& proper);
  bool promote_lv3(const TaskProper& proper);
  bool promote_lv2(const TaskProper& proper);
  bool promote_lv1(const TaskProper& proper);
  bool unlockLive(const TaskProper& proper);
  bool unlockLive_prob(const TaskProper& proper);
  bool unlockLive_sit(const TaskProper& proper);
  bool unlockWC(const TaskProper& proper);
  bool wc_prob(const TaskProper& proper);
  bool WCNum(const TaskProper& proper);
  bool unlockTstage(const TaskProper& proper);
  bool Tstage_lv1(const TaskProper& proper);
  bool Tstage_lv2(const TaskProper& proper);
  bool Tstage_lv3(const TaskProper& proper);

  static constexpr std::size_t kCheckCount = 28;
  static const std::array<Check, kCheckCount> kChecks;

 private:
  // The chapter's task record takes the progress.
  static void SetCompletion(const engine::BigInteger& value);
  static void SetCompletion(int64_t value);
  // Writes value as progress and answers value >= n.
  static bool Reached(int64_t value, int32_t n);
};

}  // namespace Tovik
