#pragma once

#include "mall/Rooms/RoomBase.hpp"
#include "playerdata/SaveRecords.hpp"

namespace engine {
class Transform;
}

namespace Tovik {

class LiveRoomLvCol;

// A live room: customers lie down on its beds for a timed rest and each
// rest pays the room's earning (no roll). Open exactly when it has a save.
class LiveRoom : public RoomBase {
 public:
  SaveRef<LiveRoomSave> liveRommSave;
  // The construction sign while the room waits to be built.
  engine::Ref<engine::Transform> waitOpen;

  void Init(RoomState state, int index) override;
  void SetState(RoomState state) override;
  void UnlockRoom() override;
  void UpdateRoomLevel() override;
  void UnlockSit() override;
  void CheckQueueLine(AiBase_Move* ai) override;

  // He has just lain down on bed ai->queueIndex.
  void BeginCd(AiBase_Move* ai);
  void EndofCD_Live(AiBase_Move* ai);

  // Room 0's second line while at most four shop rooms are built.
  QueueLineBase* ArrivalLine() const;
  LiveRoomLvCol* LevelView() const;
};
ENGINE_COMPONENT_DECL(LiveRoom)

}  // namespace Tovik
