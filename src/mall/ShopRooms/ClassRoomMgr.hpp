#pragma once

#include <vector>

#include "framework/Singleton/Singleton.hpp"
#include "playerdata/SaveRecords.hpp"

namespace Tovik {

class AiBase_Move;
class ClassRoom;

// The chapter's shop rooms (one child each, in room order): their start
// states, their builds and what each build unlocks elsewhere in the mall.
class ClassRoomMgr : public Singleton<ClassRoomMgr> {
 public:
  std::vector<engine::Ref<ClassRoom>> room;
  SaveList<SaveRef<ClassRoomSave>> shopRoomSaveList;

  void Init();
  void UnlockRoom(int index);
  void UpdateRoomLevel(int index);
  void UnlockRoomSit(int index);
  void CheckQueueLine(int index, AiBase_Move* ai);
  void FristAiQueueGoToRoom(int roomIndex);
  bool GoIntoRoom(int index, AiBase_Move* ai) { return EnterDoor(index, ai); }
  bool EnterDoor(int index, AiBase_Move* ai);
  // Halves what is left of every running service.
  void UpSpeedShopRoom();
  // The customers inside room index.
  std::vector<AiBase_Move*> GetAllCustomer(int index) const;
  // Out of the first shop-room line that holds him.
  bool RemoveAi(AiBase_Move* ai);

  // Null for an index past the rooms.
  ClassRoom* Room(int index) const;
};
ENGINE_COMPONENT_DECL(ClassRoomMgr)
SINGLETON_DECL(ClassRoomMgr)

}  // namespace Tovik
