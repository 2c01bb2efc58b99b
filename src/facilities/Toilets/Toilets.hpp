#pragma once

#include "mall/Rooms/RoomBase.hpp"
#include "playerdata/SaveRecords.hpp"

namespace engine {
class Transform;
}

namespace Tovik {

class ToiletsLevelCol;

// The chapter's toilets: up to eight stalls, six washbasins and a queue of
// five. Every visit pays the toilets' earning and adds their mood.
class Toilets : public RoomBase {
 public:
  SaveRef<ToiletSave> toiletSave;
  // The construction sign while the toilets wait to be built.
  engine::Ref<engine::Transform> waitOpen;

  void Init(RoomState state, int index) override;
  void SetState(RoomState state) override;
  void UnlockRoom() override;
  // The upgraded item: 1 the visit time, 2-9 the furnishing items.
  void UpdateRoomLevel(int index);
  void UnlockSit() override;
  void CheckQueueLine(AiBase_Move* ai) override;

  // Sent on as from a full queue.
  void AiReturnToClass(AiBase_Move* ai);
  void OpenDoor(int stall);
  void CloseDoor(int stall);
  // He has just sat down in stall ai->sitIndex.
  void BeginCd(AiBase_Move* ai);
  void EndofCD_shop(AiBase_Move* ai);

  ToiletsLevelCol* LevelView() const;
};
ENGINE_COMPONENT_DECL(Toilets)

}  // namespace Tovik
