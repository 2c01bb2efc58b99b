#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "mall/Rooms/RoomPathBase.hpp"
#include "mall/Rooms/RouteCache.hpp"

namespace Tovik {

class Promote;

// Inside a promote room: straight to the lowest free seat (no door walk). A
// lane's seat is reached by its node's children 2, 1, 0; a booth by its enter
// point and its three sit-down nodes, its doors closing before the last leg.
class PromotePath : public RoomPathBase {
 public:
  engine::Ref<Promote> room;
  // Room 3: the way out of a failed customer.
  std::shared_ptr<const Points> ExitDoorPosArr2;

  void Init(int index) override;
  void EnterDoor(AiBase_Move* ai) override;
  using RoomPathBase::GoToSit;
  void GoToSit(int sitIndex, AiBase_Move* ai, std::function<void(AiBase_Move*)> action) override;
  void ArrivedTarget_Sit(AiBase_Move* ai) override;
  void ExitDoor(AiBase_Move* ai) override;
  void SetCurMaxSitCount() override { maxAiCount = 1; }
  void UnlockSit() override;

  // Puts model at the place of the customer it replaces in the list.
  bool ReplaceListed(const AiBase_Move* old, AiBase_Move* model);
  // Index in the customer list; -1 when not listed.
  int ListIndex(const AiBase_Move* ai) const;

 private:
  // A seat's walks are kept per seat and its arrival action beside them, so
  // that the walker's callbacks hold only this path and the seat (they fit
  // the function's own buffer) and a visit allocates nothing.
  void RunSeatAction(int sitIndex, AiBase_Move* ai);
  std::vector<std::function<void(AiBase_Move*)>> seatActions_;
  std::vector<std::shared_ptr<const Points>> seatLastLegs_;
  RouteCache laneWalks_;
  RouteCache approachWalks_;
  RouteCache lastLegs_;
  RouteCache exitWalks_;
};
ENGINE_COMPONENT_DECL(PromotePath)

}  // namespace Tovik
