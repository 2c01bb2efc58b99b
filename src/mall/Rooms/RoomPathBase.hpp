#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Vector.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"
#include "mall/Rooms/ListedAi.hpp"
#include "mall/Rooms/RouteCache.hpp"

namespace engine {
class Transform;
}

namespace Tovik {

class AiBase_Move;
class RoomBase;

// The inside of a room: the door walk, the seats and which are free, the
// walk to the lowest free seat. Each kind adds its service and its exit.
class RoomPathBase : public engine::Component {
 public:
  using Points = std::vector<engine::Vec3>;
  using Nodes = std::vector<engine::Ref<engine::Transform>>;

  ListedAiList StudyingList;
  engine::Ref<RoomBase> roomBase;
  Nodes sitPosArr;
  Points EnterSitPosArr;
  Points ExitSitPosArr;
  // Shared with the walks that follow them.
  std::shared_ptr<const Points> EnterDoorPosArr;
  std::shared_ptr<const Points> ExitDoorPosArr;
  // Empty when the path has no "waiterWalkPos".
  Nodes waiterWalkPosArr;
  bool hasWaiterWalkPos = false;
  std::vector<std::array<engine::Ref<engine::Transform>, 3>> sitDownArr;
  std::vector<bool> isCanComeIn;
  int maxAiCount = 0;
  int CurAiCount = 0;
  int roomIndex = 0;

  virtual void Init(int index);
  virtual Points SetPosArr(const engine::Transform* parent, const Points& old) const;
  virtual Nodes SetTransArr(const engine::Transform* parent, const Nodes& old) const;
  virtual void EnterDoor(AiBase_Move* ai);
  virtual void EnterDoorEvent(AiBase_Move* ai);
  virtual void GoToSit(int sitIndex, AiBase_Move* aiLogic);
  virtual void GoToSit(int sitIndex, AiBase_Move* aiLogic, std::function<void(AiBase_Move*)> action);
  virtual void ArrivedTarget_Sit(AiBase_Move* aiLogic) {}
  virtual void ExitDoor(AiBase_Move* ai) {}
  virtual void SetCurMaxSitCount() {}
  virtual void UnlockSit() {}
  virtual std::vector<AiBase_Move*> GetAllCustomer() const;

  int GetVacancyCount() const { return maxAiCount - CurAiCount; }
  const std::vector<bool>& GetCanComeInList() const { return isCanComeIn; }

 protected:
  // He goes on the room's list and count (places and seats of shells despawned
  // inside given back first) and leaves the queue.
  void AdmitIn(AiBase_Move* ai);
  // The kinds' exit: he walks the exit points to onOut while his seat and
  // place are given back at once; when exactly one place is free again the
  // room lets its queue head in.
  void StartExitDoor(AiBase_Move* ai, std::function<void(AiBase_Move*)> onOut);
  // The same with the kind's own walk out (its seat points, then the exit points).
  void StartExitDoor(AiBase_Move* ai, std::shared_ptr<const Points> walk, std::function<void(AiBase_Move*)> onOut);
  // A customer the room cannot seat: off the list and the count, and sent on.
  void SendOn(AiBase_Move* ai);
  // sitDownArr from the seat points' first three children (unset where a seat has fewer).
  void TakeSitDownTriples();

  // The seats' walks in and out, by seat.
  RouteCache seatWalksIn_;
  RouteCache seatWalksOut_;
};
ENGINE_COMPONENT_DECL(RoomPathBase)

}  // namespace Tovik
