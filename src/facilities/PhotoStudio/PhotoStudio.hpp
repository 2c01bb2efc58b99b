#pragma once

#include <vector>

#include "engine/base/Handle.hpp"
#include "mall/Actors/AiEnums.hpp"
#include "mall/Rooms/ListedAi.hpp"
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

 private:
  // A sitting's flash moment holds only the studio and the sitter's shell
  // (small enough for the callback's own storage: no allocation a photo);
  // the sitting itself is kept here, one entry per shell, the latest.
  struct Sitting {
    engine::Handle shell;
    ListedAi who;
    int seat = -1;
  };
  Sitting* SittingOf(engine::Handle shell);
  std::vector<Sitting> sittings_;
};
ENGINE_COMPONENT_DECL(PhotoStudio)

}  // namespace Tovik
