#pragma once

#include <vector>

#include "framework/Singleton/Singleton.hpp"
#include "playerdata/SaveRecords.hpp"

namespace Tovik {

class AiBase_Move;
class PhotoStudio;

// The chapter's photo studio (child 0): start state, build, upgrades, seat
// purchases and arrivals, as the dispatcher forwards them.
class PhotoStudioMgr : public Singleton<PhotoStudioMgr> {
 public:
  engine::Ref<PhotoStudio> room;
  SaveRef<PhotoStudioSave> photoStudioSave;

  void Init();
  void SetWaitOpen(int index);
  void UnlockRoom();
  void UpdateRoomLevel();
  void UnlockRoomSit();
  void CheckQueueLine(AiBase_Move* ai);
  bool EnterDoor(AiBase_Move* ai);
  bool GoIntoRoom(AiBase_Move* ai) { return EnterDoor(ai); }
  void FristAiQueueGoToRoom();
  // The celebration's speed-up for everybody inside with a running countdown.
  void UpSpeedPhotoStudio();
  std::vector<AiBase_Move*> GetAllCustomer(int index) const;
  // True when he was waiting in the queue and is taken out.
  bool RemoveAi(AiBase_Move* ai);

  PhotoStudio* Room() const { return room.Resolve(); }
  // The start state from the built shop rooms and the save.
  static RoomState StartState(bool saved, int shopRooms);
};
ENGINE_COMPONENT_DECL(PhotoStudioMgr)
SINGLETON_DECL(PhotoStudioMgr)

}  // namespace Tovik
