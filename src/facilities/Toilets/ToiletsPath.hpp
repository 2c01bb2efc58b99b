#pragma once

#include <array>
#include <functional>
#include <memory>

#include "mall/Rooms/RoomPathBase.hpp"
#include "mall/Rooms/RouteCache.hpp"

namespace Tovik {

class Toilets;

// The inside of the toilets: eight stall points (children: approach, in
// front of the door, seat), the exit points, and the six washbasins of
// "washbasinPos" (each with its approach point as child 0).
class ToiletsPath : public RoomPathBase {
 public:
  static constexpr int kStalls = 8;
  static constexpr int kBasins = 6;

  engine::Ref<Toilets> room;
  // True while a basin is taken; lives only for the chapter scene.
  std::array<bool, kBasins> washbasin{};
  Nodes washbasinPos;
  Points ExitDoorPosArr2;

  void Init(int index) override;
  using RoomPathBase::GoToSit;
  void GoToSit(int sitIndex, AiBase_Move* ai, std::function<void(AiBase_Move*)> action) override;
  void ArrivedTarget_Sit(AiBase_Move* ai) override;
  void ExitDoor(AiBase_Move* ai) override;
  void SetCurMaxSitCount() override;
  void UnlockSit() override { SetCurMaxSitCount(); }

  // The first basin not taken, or -1.
  int FreeBasin() const;

 private:
  void AfterStall(AiBase_Move* ai);
  void Wash(AiBase_Move* ai, int basin);
  void LeaveDirectly(AiBase_Move* ai);

  // The walks are kept per stall and basin, and a stall's arrival action
  // beside them, so that the walker's callbacks hold only this path and the
  // stall (they fit the function's own buffer) and a visit allocates nothing.
  std::array<std::function<void(AiBase_Move*)>, kStalls> stallActions_;
  std::array<std::shared_ptr<const Points>, kStalls> stallSeatLegs_;
  RouteCache stallWalks_;
  RouteCache seatLegs_;
  RouteCache exitWalks_;
  RouteCache basinWalks_;
  RouteCache washWalks_;
};
ENGINE_COMPONENT_DECL(ToiletsPath)

}  // namespace Tovik
