#pragma once

#include <vector>

#include "engine/math/Vector.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"
#include "mall/Actors/AiEnums.hpp"
#include "mall/Rooms/ListedAi.hpp"

namespace engine {
class Transform;
}

namespace Tovik {

class AiBase_Move;
class RoomBase;

// The waiting area in front of a room: check points where an arriving
// customer asks to join, a row of slots (0 next to the door), and the moving
// up when the head goes in. Slots are counted, not stored: a joiner takes the
// number of flagged customers ahead of him.
class QueueLineBase : public engine::Component {
 public:
  engine::Ref<RoomBase> room;
  ListedAiList _inQueueAiList;
  std::vector<engine::Vec3> QueuePosArray;
  std::vector<engine::Ref<engine::Transform>> QueueTransArray;
  engine::Ref<engine::Transform> lineCheckTrans;
  engine::Vec3 lineCheckPoint;
  engine::Ref<engine::Transform> lineCheck2Trans;
  engine::Vec3 lineCheck2Point;
  bool hasLineCheck2 = false;
  int QueueCount_max = 5;
  int QueueCount_cur = 0;
  float queueTime = 0.0f;
  ListedAi lastAi;
  AiDir m_idleDir = AiDir::Up;

  virtual void Init();
  virtual engine::Vec3 GetQueuePos(int index) const;
  virtual bool IsCurLineQueueFull() const { return QueueCount_cur >= QueueCount_max; }
  virtual int GetVacancyCount() const { return QueueCount_max - QueueCount_cur; }
  virtual void ToCheckPos(AiBase_Move* aiLogic);
  virtual void ToQueuePos(AiBase_Move* aiLogic, int index);
  virtual void FirstQueueAi(AiBase_Move* aiLogic);
  virtual void FirstQueueAiExitEvent(AiBase_Move* aiLogic);
  virtual void FristAiQueueGoToRoom(int roomIndex);
  virtual void LateMoveInNext(int startIndex);
  virtual void QueueOutTime();

  // False (and an error logged) when he is not in the line.
  bool RemoveAi(AiBase_Move* ai);
  int GetQueueCount() const { return QueueCount_cur; }
  void SetMaxQueueCount(int count) { QueueCount_max = count; }
  const engine::Vec3& GetLineCheckPoint() const { return lineCheckPoint; }
  AiBase_Move* GetFirstQueueAi() const;
  // The listed customers still there, head first.
  std::vector<AiBase_Move*> GetInQueueLineAiList() const;
  AiDir GetAiLineDir() const { return m_idleDir; }

 protected:
  void Update() override { QueueOutTime(); }
  // The timeout bubble of the room's kind over the last customer.
  virtual void ShowTimeoutBubble(AiBase_Move* last);
  // Drops shells that went away while listed; the count follows the list.
  void SyncList();
  // Off the list (flag cleared) and sent on by the dispatcher's turn-away.
  void TurnAway(AiBase_Move* ai);
  // Lists him and gives him the slot after the flagged customers; the slot.
  int Append(AiBase_Move* ai);
  // His arrival at the check point; a kind may decide before he joins.
  virtual bool JoinAtCheckPoint(AiBase_Move* ai);
};
ENGINE_COMPONENT_DECL(QueueLineBase)

}  // namespace Tovik
