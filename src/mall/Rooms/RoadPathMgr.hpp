#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/math/Vector.hpp"
#include "engine/scene/Ref.hpp"
#include "framework/Singleton/Singleton.hpp"
#include "mall/Rooms/ListedAi.hpp"

namespace engine {
class Transform;
}

namespace Tovik {

class AiBase_Move;

// One waiting spot of the basement lift.
struct Elevator {
  ListedAi ai;
  bool pos = false;
};

// The chapter's waypoint network (the children of "AiPath_{ch}" by index) and
// the named walks over it. Every route starts a walk and returns; the arrival
// action does the rest. The routes are virtual so a test can watch them.
class RoadPathMgr : public Singleton<RoadPathMgr> {
 public:
  using Points = std::shared_ptr<const std::vector<engine::Vec3>>;
  using Nodes = std::vector<engine::Ref<engine::Transform>>;

  static constexpr size_t kChildCount = 29;

  Points in_parkingTODoor_Path, out_parkingDoor_Path, in_ShopRoom_Path, out_ShopRoom_Path;
  Nodes parking_Entr, parking_Exit;
  Points in_fountTODoor_Path, out_fountDoor_Path, in_otherPosTODoor_Path;
  std::vector<std::pair<engine::Ref<engine::Transform>, Elevator>> Elevator_wait;
  Nodes pathIn_bus, pathOut_bus;
  std::vector<std::pair<engine::Ref<engine::Transform>, engine::Ref<engine::Transform>>> sitdownCar;
  Nodes outLot_Up;
  Points in_cashCheck_path, out_cashCheck_path, in_cashCheck2_path, out_cashCheck2_path, in_cashCheck3_path,
      out_cashCheck3_path, parking_Remove_Path, walkToDoor_in, classRoomToWc_in;
  Nodes parking2_Entr, parking2_Exit, classRoom5ToDoor_Exit, classRoom5ToDoor2_Exit;
  Points in_BusToDoor;

  // Reads the network from this object's children; each missing child is logged.
  void OnInit();
  Points GetPathArr(const engine::Transform* parent, const Points& old) const;

  virtual void GoToSchoolDoor_parking(AiBase_Move* ai);
  virtual void GoToSchoolDoor_Fountion(AiBase_Move* ai);
  virtual void WalkToSchoolDoor(AiBase_Move* ai);
  virtual void AdditionalCustomers(AiBase_Move* ai);
  virtual void Door_To_CashCheck1(AiBase_Move* ai);
  virtual void Door_To_ShopRoom1(AiBase_Move* ai);
  virtual void CashCheck1_To_Door(AiBase_Move* ai);
  virtual void Promote_To_CashCheck2(AiBase_Move* ai);
  virtual void CashCheck2_To_Door(AiBase_Move* ai);
  virtual void ShopRoom_To_Door(AiBase_Move* ai);
  virtual void ShopRoom4_To_Door(AiBase_Move* ai);
  virtual void ShopRoom5_To_Door(AiBase_Move* ai);
  virtual void ShopRoom5_To_Door2(AiBase_Move* ai);
  virtual void ClassRoomToWc(AiBase_Move* ai);
  virtual void AiGoOut(AiBase_Move* ai);
  virtual void OutDespawn_parking(AiBase_Move* ai);
  virtual void OutDespawn_Fountion(AiBase_Move* ai);
  virtual void OutDespawn(AiBase_Move* ai);

  // The end of a visit: the spawner returns the customer to the pools.
  virtual void DestroyAi(AiBase_Move* ai);

 private:
  void AtFountainExit(AiBase_Move* ai);
};
ENGINE_COMPONENT_DECL(RoadPathMgr)
SINGLETON_DECL(RoadPathMgr)

// Walks the objects' present positions, then action; none arrives at once.
void WalkNodes(AiBase_Move* ai, const std::vector<engine::Ref<engine::Transform>>& nodes,
               std::function<void(AiBase_Move*)> action);

}  // namespace Tovik
