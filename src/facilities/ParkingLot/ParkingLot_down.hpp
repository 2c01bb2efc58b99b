#pragma once

#include <vector>

#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/time/Coroutine.hpp"
#include "facilities/ParkingLot/ParkingLot_up.hpp"
#include "mall/Rooms/ListedAi.hpp"
#include "playerdata/SaveRecords.hpp"

namespace engine {
class Animator;
}

namespace Tovik {

class AiBase_Move;
class CarAi;

// The basement: it admits one car at a time while it has spaces, counts the
// cars (none is shown) and moves their customers by a lift that runs its
// passes for the whole scene.
class ParkingLot_down : public engine::Component {
 public:
  ListedAiList aiList;
  int carCount = 0;
  engine::Ref<engine::Animator> ganZiAnima_1, ganZiAnima_2, elevator_animat;
  ListedCar quqerlineCar;
  // Standing on a waiting spot to ride down, in order of arrival.
  ListedAiList elevator_Enter;
  // Below, waiting to ride up, in order of creation.
  ListedAiList elevator_out;
  float openGNCD = 0.0f;
  float waitOneS = 0.0f;
  SaveRef<ParkingSave> parkingSave;
  float waitS = 10.0f;
  float wait1 = 1.0f;
  float waitOut = 0.5f;
  int curCount_goOut = 0;
  bool elevatorOpen = false;
  // When each rider went down: one departing car is owed for each.
  std::vector<float> outCount;
  // Riders who found every waiting spot taken, first come first served.
  ListedAiList hallQueue;

  void OnInit();
  // The car drives to the gate and waits there, or is turned away.
  void ToParkingLot(CarAi* car);
  // No car at the gate and spaces exist (whether taken is not asked).
  bool CheckQueueLine() const;
  // Admits the waiting car when a space is free.
  void GoToParkingLot(CarAi* car);
  // The customer of a car that has just driven in, made below.
  void GeneratorAI();
  // A departing car drives out through the exit barrier.
  void OutParking(CarAi* car);
  void PlayGanAnimator(int count);
  float GetOnCD() const;
  float GetOffCD() const;
  // A rider reached the lift door below: his car is owed.
  void GeneratorCar_out();
  // A leaving customer reached the lift hall.
  void Elevator_Enter(AiBase_Move* ai);
  engine::Routine Elevator_open();

  // The basement's spaces, bounded at use (never negative).
  int Spaces() const;
  // The barrier value of the save now: seconds at the gate, a percent of the
  // lift's waits.
  static float ganZiCD();

 protected:
  void Update() override;

 private:
  // The rider stands on spot i and walks to it.
  void TakeSpot(size_t i, AiBase_Move* ai);
  void LetHallQueueIn();
  void OpenDoors();

  bool liftMissingLogged_ = false;
  // Set when a departing car came back to drive out.
  bool outParkingCalled_ = false;
};
ENGINE_COMPONENT_DECL(ParkingLot_down)

}  // namespace Tovik
