#pragma once

#include "mall/Rooms/RoomBase.hpp"
#include "playerdata/SaveRecords.hpp"

namespace engine {
class Transform;
}

namespace Tovik {

class AdcancerUpMsg_PropertyBase;
class Advancer_PropertyBase;
class PromoteLvCol;
class PromoteQueue;

// One promote room: rooms 0-2 are advancer 1's single-seat lanes, room 3 is
// advancer 2's booth room. A service pays card experience, never gold; its
// roll decides where the customer goes next.
class Promote : public RoomBase {
 public:
  static constexpr int kLanes = 3;

  const AdcancerUpMsg_PropertyBase* Promotelv_proper = nullptr;
  const Advancer_PropertyBase* PromoteBase_proper = nullptr;
  SaveRef<PromoteSave> promoteSave;
  engine::Ref<engine::Transform> waitOpen;
  // The last lane roll.
  bool succRate = false;

  void Init(RoomState state, int index) override;
  void SetState(RoomState state) override;
  void UnlockRoom() override;
  void UpdateRoomLevel() override;
  void UnlockSit() override;
  // Room 3's line.
  void CheckQueueLine(AiBase_Move* ai) override;

  // A lane's line: false when it is full.
  bool CheckQueue(AiBase_Move* ai);
  // He reached his seat.
  void BeginCd(AiBase_Move* ai);
  void EndofCD_shop(AiBase_Move* ai);

  bool IsLane() const { return index < kLanes; }
  PromoteLvCol* LevelView() const;
  PromoteQueue* Queue() const;

  // The start state: a lane by advancer 1's record and people level, room 3
  // by its record or the ninth shop room.
  static RoomState StartState(int roomIndex, const PromoteSave* save, bool ninthShopRoom);
  // The promote roll: the bonus part, or the advancer row's rate while no
  // bonus system is installed (said once).
  static float PromoteProb(int index, int roleId);
  // The id at i of an advancer's models (an index past the list takes entry
  // 0, with an error); 0 for an empty list.
  static int MagicianId(const Advancer_PropertyBase* row, int i);
  static int LastMagicianId(const Advancer_PropertyBase* row);

 private:
  void LaneRoll(AiBase_Move* ai);
  void EndLane(AiBase_Move* ai);
  void EndBooth(AiBase_Move* ai);
  // The customer becomes a runway model; null when no model could be made.
  AiBase_Move* SwapForModel(AiBase_Move* ai);
};
ENGINE_COMPONENT_DECL(Promote)

}  // namespace Tovik
