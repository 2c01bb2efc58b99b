#pragma once

#include <vector>

#include "engine/math/Color.hpp"
#include "engine/scene/Ref.hpp"
#include "facilities/ParkingLot/ParkingLot_down.hpp"
#include "facilities/ParkingLot/ParkingLot_up.hpp"
#include "framework/Singleton/Singleton.hpp"
#include "playerdata/SaveRecords.hpp"

namespace engine {
class Text;
}

namespace Tovik {

class AiBase_Move;
class CarAi;
class ClassRoom;
class RoomPathBase;
enum class carState : int32_t;
enum class AiState : int32_t;

// The chapter's car park: starts the lots, routes arriving cars, sends a
// returning customer to his lot, keeps the free-space labels and counts the
// parked cars for the panels.
class ParkingLotMgr : public Singleton<ParkingLotMgr> {
 public:
  engine::Ref<ParkingLot_up_lift> parkingLot_up;
  engine::Ref<ParkingLot_down> parkingLot_down;
  engine::Ref<ParkingLot_up_right> parkingLot_up_right;
  SaveRef<ParkingSave> parkingSave;
  engine::Color green{0.094f, 0.988f, 0.3019f, 1.0f};
  engine::Color red{0.877f, 0.245f, 0.0869f, 1.0f};
  std::vector<engine::Ref<CarAi>> fakeCar;
  std::vector<engine::Ref<AiBase_Move>> fakeAi;

  void OnInit();
  void GeneratorCar(CarAi* car, carState state);
  void GoOutParkingLot(AiBase_Move* ai);
  void CheckParkingLot();
  int GetCurAllCarNum();
  void FakeData(CarAi* car);
  void FakeData_Guide(CarAi* car);
  // Parks the fill's cars: the right lot's pairs first, then up to five in
  // the left lot, then the basement's count; the other cars go back to the
  // pool. Every fill customer is then seated in a shop room or rides up.
  void AllotFakeData();
  // The fill's customers dealt to the built shop rooms in passes; those no
  // room seats, in order.
  std::vector<AiBase_Move*> SeatFakeAi();
  // The pose of a fill customer in shop room `room`; stop for none.
  static AiState FakePose(int chapter, int room, const ClassRoom& shop);
  // Repoints the surface space of oldAi's car (left lot first) to ai.
  virtual void MergeAiData(AiBase_Move* ai, AiBase_Move* oldAi);
  void ToParkingLot_Down(CarAi* car);
  void CheckParking(CarAi*) {}
  // A leaving basement customer reached the lift hall.
  void Elevator_Enter(AiBase_Move* ai);

  // Marker i stands on a space pair not yet bought.
  static bool MarkerShown(int marker, int surfaceSpaces) { return marker >= surfaceSpaces / 2; }
  // A label's text and whether it shows red, for `free` spaces.
  static void ShowFree(engine::Text* label, int free, const engine::Color& green, const engine::Color& red);

  FIELDS(ParkingLotMgr, field("parkingLot_up_right", &ParkingLotMgr::parkingLot_up_right))

 private:
  int SurfaceSpaces();
  bool SeatFake(ClassRoom& shop, RoomPathBase& path, int room, AiBase_Move* ai);
};
ENGINE_COMPONENT_DECL(ParkingLotMgr)
SINGLETON_DECL(ParkingLotMgr)

}  // namespace Tovik
