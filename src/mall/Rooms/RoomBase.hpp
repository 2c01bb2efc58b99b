#pragma once

#include <vector>

#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"
#include "mall/RoomType.hpp"
#include "playerdata/SaveRecords.hpp"  // RoomState

namespace engine {
class Object;
}

namespace Tovik {

class AiBase_Move;
class QueueLineBase;
class RoomPathBase;

// One room of a kind: its queue lines in front, its path inside. Each kind
// derives its room from this and its manager starts it with Init.
class RoomBase : public engine::Component {
 public:
  int index = 0;
  int id = 0;
  // Set in the scene; empty means the one line on the child "queueLine".
  std::vector<engine::Ref<QueueLineBase>> queueLineArr;
  // Set in the scene; unset means the path on child 1.
  engine::Ref<RoomPathBase> roomPathArr;
  RoomType roomType = RoomType::path;
  RoomState roomState = RoomState::_lock;

  virtual void Init(RoomState state, int index);
  virtual void SetState(RoomState state) {}
  virtual void UnlockRoom() {}
  virtual void UpdateRoomLevel() {}
  virtual void UnlockSit();
  virtual void CheckQueueLine(AiBase_Move* ai) = 0;
  virtual void FristAiQueueGoToRoom(int roomIndex);
  virtual void EnterDoorEvent(AiBase_Move* ai) {}
  virtual void ExitDoorOverEvent(int roomIndex, AiBase_Move* ai) {}
  // A place has become free: the dispatcher lets this room's queue head in.
  virtual void Prepare_OutRoom();

  QueueLineBase* GetQueueLine(size_t i = 0) const;
  RoomPathBase* GetPath() const;
};
ENGINE_COMPONENT_DECL(RoomBase)

// The look of one room by level: its seats (child 1's children) and its
// decorations (the children of child 0's first child).
class RoomLevelBase : public engine::Component {
 public:
  int _index = 0;
  std::vector<engine::Ref<engine::Object>> SitList;
  std::vector<engine::Ref<engine::Object>> decorationList;

  virtual void OnInit(int index);
  // Reads the scene again through OnInit, so a kind's override runs.
  virtual void UnlockRoom() { OnInit(_index); }
  virtual void UpdateRoom() = 0;
  virtual void UnlockSit() = 0;
  virtual const std::vector<engine::Ref<engine::Object>>& GetSitTrans() const { return SitList; }
};
ENGINE_COMPONENT_DECL(RoomLevelBase)

}  // namespace Tovik
