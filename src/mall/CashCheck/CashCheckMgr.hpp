#pragma once

#include <vector>

#include "framework/Singleton/Singleton.hpp"

namespace Tovik {

class AiBase_Move;
class CashCheck;

// The chapter's four cash-check counters (one child each, in counter order):
// which counter a customer joins, the hand-over at counter 3 to the live
// rooms, and the customers turned away for want of an open counter.
class CashCheckMgr : public Singleton<CashCheckMgr> {
 public:
  static constexpr float kWasterSeconds = 60.0f;

  std::vector<engine::Ref<CashCheck>> room;
  // The scaled clock at each turn-away, for a minute.
  std::vector<float> wastersNum;

  void Init();
  void UnlockRoom(int index);
  void UpdateRoomLevel(int index);
  void CheckQueueLine(int index, AiBase_Move* ai);
  bool GoIntoRoom(int index, AiBase_Move* ai) { return EnterDoor(index, ai); }
  bool EnterDoor(int index, AiBase_Move* ai);
  void FristAiQueueGoToRoom(int roomIndex);
  void AllotFakeData(AiBase_Move* ai);
  // Live room 0's opening tells the counters; they need nothing.
  void CashCheck3_LiveRoom_BeginCD() {}

  // Null past the counters.
  CashCheck* Room(int index) const;
  // Of counters 0-2, the open one with the fewest customers waiting and
  // inside (ties: the lower index); -1 when none is open.
  int LeastLoaded() const;
  // Of the open live rooms, the one with the fewest free places (ties: the
  // lower index; a full one counts); -1 when none is open.
  static int FullestLiveRoom();

 protected:
  void Update() override;

 private:
  void TurnAwayNoCounter(AiBase_Move* ai);
};
ENGINE_COMPONENT_DECL(CashCheckMgr)
SINGLETON_DECL(CashCheckMgr)

}  // namespace Tovik
