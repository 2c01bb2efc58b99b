#pragma once

#include "framework/Singleton/Singleton.hpp"
#include "mall/RoomType.hpp"
#include "playerdata/SaveRecords.hpp"

namespace Tovik {

class AiBase_Move;
class RoomKindMgr;

// The switchboard between the room kinds: sends customers to queues, lets
// queue heads in, picks each customer's next stop and carries builds and
// upgrades to the right kind's manager (found through RoomKinds).
class RoomMgrController : public Singleton<RoomMgrController> {
 public:
  SaveList<SaveRef<ClassRoomSave>> shopRoomSaveList;

  virtual void UnlockRoom(RoomType type, int index);
  virtual void UpdateRoomLevel(RoomType type, int index);
  virtual void UnlockRoomSit(RoomType type, int index);
  virtual void ExitDoorOverEvent(AiBase_Move* ai, bool shoppingSucc);

  void OnInit();
  bool CheckQueueLine(RoomType type, int index, AiBase_Move* ai);
  bool MoveTo_Room(RoomType type, int index, AiBase_Move* ai);
  void QuqueIsFull(RoomType type, int index, AiBase_Move* ai);
  void Prepare_OutRoom(RoomType type, int index);
  void WcExitDoor(AiBase_Move* ai);
  // A customer a room cannot take any more: turned away like a full queue.
  void SendOn(RoomType type, int index, AiBase_Move* ai) { QuqueIsFull(type, index, ai); }

  // The number of built shop rooms.
  int ShopRoomCount() const;

 private:
  // The chances draw only when their room's save exists.
  bool PhotoChance(AiBase_Move* ai);
  bool VendingChance(AiBase_Move* ai);
  bool ToiletChance(AiBase_Move* ai);
  void AfterLiveRoomWalk(AiBase_Move* ai);
  void AfterStageWalk(AiBase_Move* ai);
  void LeaveShopRoom(AiBase_Move* ai);
  void LeavePromote(AiBase_Move* ai);
};
ENGINE_COMPONENT_DECL(RoomMgrController)
SINGLETON_DECL(RoomMgrController)

}  // namespace Tovik
