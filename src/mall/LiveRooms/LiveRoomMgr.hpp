#pragma once

#include <vector>

#include "framework/Singleton/Singleton.hpp"
#include "playerdata/SaveRecords.hpp"

namespace Tovik {

class AiBase_Move;
class LiveRoom;

// The chapter's live rooms (one child each, in room order): their start
// states, builds, bed purchases and arrivals.
class LiveRoomMgr : public Singleton<LiveRoomMgr> {
 public:
  std::vector<engine::Ref<LiveRoom>> room;
  SaveList<SaveRef<LiveRoomSave>> LiveRoomSaveList;

  void Init();
  void UnlockRoom(int index);
  void UpdateRoomLevel(int index);
  void UnlockRoomSit(int index);
  void CheckQueueLine(int index, AiBase_Move* ai);
  bool GoIntoRoom(int index, AiBase_Move* ai) { return EnterDoor(index, ai); }
  bool EnterDoor(int index, AiBase_Move* ai);
  void FristAiQueueGoToRoom(int roomIndex);
  // Halves what is left of every running rest.
  void UpSpeedLiveRoom();
  std::vector<AiBase_Move*> GetAllCustomer(int index) const;
  // Off queue line 0 of the first room that holds him.
  bool RemoveAi(AiBase_Move* ai);

  // Null past the rooms.
  LiveRoom* Room(int index) const;
  // The start state of a room from the saves.
  static RoomState StartState(int index, int shopRooms, int liveSaves);
};
ENGINE_COMPONENT_DECL(LiveRoomMgr)
SINGLETON_DECL(LiveRoomMgr)

}  // namespace Tovik
