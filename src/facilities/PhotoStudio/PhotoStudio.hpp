#pragma once

#include "mall/Actors/AiEnums.hpp"
#include "mall/Rooms/RoomBase.hpp"
#include "playerdata/SaveRecords.hpp"

namespace engine {
class Transform;
}

namespace Tovik {

class PhotoStudioLvCol;

// The chapter's photo studio: customers sit for a photo, pose by the
// studio's level and pay for every photo (no roll).
class PhotoStudio : public RoomBase {
 public:
  // The flash shows when this much of the photo is left.
  static constexpr float kFlashAt = 1.5f;

  SaveRef<PhotoStudioSave> rommSave;
  // The construction sign while the studio waits to be built.
  engine::Ref<engine::Transform> waitOpen;

  void Init(RoomState state, int index) override;
  void SetState(RoomState state) override;
  void UnlockRoom() override;
  void UpdateRoomLevel() override;
  void UnlockSit() override;
  void CheckQueueLine(AiBase_Move* ai) override;

  // He has just sat down on seat ai->queueIndex.
  void BeginCd(AiBase_Move* ai);
  void EndofCD_shop(AiBase_Move* ai);

  PhotoStudioLvCol* photoStudioLvCol() const;
  // The pose of a photo at this studio level.
  static AiState PoseFor(int roomLevel);
  // The pooled flash, at the seat marker's position.
  void ShowFlash(int seat);
};
ENGINE_COMPONENT_DECL(PhotoStudio)

}  // namespace Tovik
