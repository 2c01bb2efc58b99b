#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Transform.hpp"
#include "playerdata/SaveRecords.hpp"

namespace engine {
class Animator;
}

namespace Tovik {

class AiBase_Move;
class CarAi;
class PoolMgr;

// A car as the car park holds it: cars are pooled, so the spawn count taken
// when it was listed tells this car from the next one the shell becomes.
struct ListedCar {
  engine::Ref<CarAi> car;
  uint64_t spawn = 0;
  // The car's object, so that a count over the lanes reads the spawn count
  // without loading it; an entry made without it reads the object.
  engine::Handle object;

  static ListedCar Of(CarAi* c);
  // Null when the car is gone or has been spawned again since.
  CarAi* Get() const;
  // The same with the pools at hand: a walk over a list resolves them once.
  CarAi* Get(const PoolMgr& pools) const;
  bool Is(const CarAi* c) const { return c && Get() == c; }
};

using Nodes = std::vector<engine::Ref<engine::Transform>>;

// One parking space with the car in or bound for it and its customer.
struct ParkingTab : std::enable_shared_from_this<ParkingTab> {
  ListedCar Car;
  engine::Ref<AiBase_Move> ai;
  // Its nodes in driving order: node 0 in front, the last one parked.
  Nodes parking_arr;
  // Where the customer gets out beside the car, and his first step.
  std::pair<engine::Ref<engine::Transform>, engine::Ref<engine::Transform>> sitdownCar;
  // 0-9 in the left lot, 10-19 in the right lot.
  int index = 0;

  ParkingTab(int _index, Nodes _parking_arr);
  bool IsFree() const { return Car.Get() == nullptr; }
  // The car reverses in along the whole path; its customer gets out.
  void StartParking(CarAi* car);
  // The customer walks from the car to the mall door past the fountain.
  void GoToSchoolDoor();
};

// A surface lot: a gate with one waiting place, admissions at least the
// barrier time apart, and ten spaces taken in the lot's fixed order.
class ParkingLot_up : public engine::Component {
 public:
  std::vector<ListedCar> carList;
  ListedCar quqerlineCar;
  float openGNCD = 0.0f;
  // Shared so a drive's callback can tell its space still exists.
  std::vector<std::shared_ptr<ParkingTab>> ParkingTabList;
  SaveRef<ParkingSave> parkingSave;
  engine::Ref<engine::Animator> ganZiAnima_1, ganZiAnima_2;
  Nodes Enter_Path, ChangeDir_Path, Exit_Path, Exit2_Path;
  Nodes parking_Entr, parking_Exit;
  int curCount_goOut = 0;

  virtual void OnInit();
  // An arriving car drives to the gate and waits there, or is turned away
  // when another car holds the gate.
  virtual void GeneratorCar(CarAi* car);
  // The lot's capacity from the chapter's surface spaces.
  virtual int curF2Count() const;
  // True exactly when no car waits at the gate.
  virtual bool CheckQueueLine() const { return quqerlineCar.Get() == nullptr; }
  // Takes the first free space in the lot's order for the waiting car and
  // admits it; nothing when no space is free (it tries again next frame).
  virtual void GoToParkingLot(CarAi* car);
  // The customer is back at his car: the space and the lot let it go and
  // both return to their pools. A customer whose car is in no space of the
  // lot is logged and destroyed, and his car goes back to its pool.
  virtual void GoOutParkingLot(AiBase_Move* ai);
  // The exit barrier opens for the first car between the exit nodes and
  // closes after the last.
  virtual void PlayGanAnimator(int count);
  // The car, standing at the gate, takes it when it is free; false when busy.
  bool WaitAtGate(CarAi* car);
  // The space the next admitted car takes, -1 when none is free.
  int ChooseSpace() const;
  // Live cars admitted and not yet leaving.
  int CarCount() const;
  // The first space whose car is c, null for none.
  ParkingTab* SpaceOf(const CarAi* c);
  // The barrier time, bounded at use (never negative).
  float ganZiCD() const;
  // The save's surface spaces, bounded to 0..20.
  int SurfaceSpaces() const;

  FIELDS(ParkingLot_up, field("Enter_Path", &ParkingLot_up::Enter_Path),
         field("ChangeDir_Path", &ParkingLot_up::ChangeDir_Path), field("Exit_Path", &ParkingLot_up::Exit_Path),
         field("Exit2_Path", &ParkingLot_up::Exit2_Path))

 protected:
  void Update() override;
  virtual bool IsRight() const { return false; }
  // The first space index of the lot (10 on the right).
  int FirstIndex() const { return IsRight() ? 10 : 0; }
  // The node the waiting car stands on: approach node 2 on the left, 3 on the right.
  size_t GateNode() const { return IsRight() ? 3 : 2; }

 private:
  void DriveIn(CarAi* car, int space);
  void DriveOut(CarAi* car, ParkingTab& tab);
  // Turns the car away at a busy gate.
  void TurnAway(CarAi* car);
  engine::Animator* Barrier(const engine::Ref<engine::Animator>& anima) const;
};
ENGINE_COMPONENT_DECL(ParkingLot_up)

// The left lot; it adds nothing to the common lot.
class ParkingLot_up_lift : public ParkingLot_up {};
ENGINE_COMPONENT_DECL(ParkingLot_up_lift)

// The right lot: the spaces above ten, preferred from the far end.
class ParkingLot_up_right : public ParkingLot_up {
 public:
  int curF2Count() const override;

 protected:
  bool IsRight() const override { return true; }
};
ENGINE_COMPONENT_DECL(ParkingLot_up_right)

}  // namespace Tovik
