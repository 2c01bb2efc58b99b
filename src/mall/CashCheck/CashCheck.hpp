#pragma once

#include "engine/base/BigInteger.hpp"
#include "mall/Rooms/RoomBase.hpp"
#include "playerdata/SaveRecords.hpp"

namespace Tovik {

// One cash-check counter. Counters 0-2 check customers out one at a time;
// counter 3 is the pay point in front of the live rooms and serves nobody
// itself (its manager hands arrivals on). Open exactly when it has a save.
class CashCheck : public RoomBase {
 public:
  SaveRef<CashCheckSave> cashCheckSave;
  // True while a customer is being served.
  bool beginCD = false;

  void Init(RoomState state, int index) override;
  void UnlockRoom() override;
  void UpdateRoomLevel() override;
  // The manager chooses the counter: nothing here.
  void CheckQueueLine(AiBase_Move* ai) override {}

  // True when he walks to the line.
  bool CheckQueue(AiBase_Move* ai);
  void BeginCd(AiBase_Move* ai);
  void EndofCD_shop(AiBase_Move* ai);

  // Every counter pays counter 0's earning.
  static engine::BigInteger Revenue();
  // The service seconds: 3 in the opening tutorial's first step.
  float ServiceTime() const;

 private:
  // Counter 0-2's desk model (shown once built) and queue model (shown while open).
  void ShowModels() const;
};
ENGINE_COMPONENT_DECL(CashCheck)

}  // namespace Tovik
