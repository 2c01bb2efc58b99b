#pragma once

#include "framework/Singleton/Singleton.hpp"
#include "playerdata/SaveRecords.hpp"

namespace Tovik {

class AiBase_Move;
class Toilets;

// The chapter's toilets (child 0): start state, build, upgrades, stall
// purchases and arrivals, as the dispatcher forwards them.
class ToiletsMgr : public Singleton<ToiletsMgr> {
 public:
  engine::Ref<Toilets> room;
  SaveRef<ToiletSave> toiletsSaveList;

  void Init();
  void SetWaitOpen(int index);
  void UnlockRoom(int index);
  void UpdateRoomLevel(int index);
  void UnlockRoomSit(int index);
  void CheckQueueLine(int index, AiBase_Move* ai);
  bool GoIntoRoom(int index, AiBase_Move* ai) { return EnterDoor(index, ai); }
  bool EnterDoor(int index, AiBase_Move* ai);
  void FristAiQueueGoToRoom() { FristAiQueueGoToRoom(0); }
  void FristAiQueueGoToRoom(int roomIndex);

  Toilets* Room() const { return room.Resolve(); }
  // The start state from the save and the built shop rooms.
  static RoomState StartState(bool saved, int shopRooms);
};
ENGINE_COMPONENT_DECL(ToiletsMgr)
SINGLETON_DECL(ToiletsMgr)

}  // namespace Tovik
