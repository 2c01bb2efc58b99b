#include "facilities/ParkingLot/ParkingLotMgr.hpp"

#include <algorithm>
#include <string>

#include "engine/base/Random.hpp"
#include "engine/scene/Object.hpp"
#include "engine/ui/Text.hpp"
#include "facilities/ParkingLot/ParkingLot_up.hpp"
#include "framework/Pool/PoolMgr.hpp"
#include "mall/Actors/AiBase_Move.hpp"
#include "mall/Actors/CarAi.hpp"
#include "mall/ChapterSceneColl.hpp"
#include "mall/Rooms/RoomKindMgr.hpp"
#include "mall/Scene/AIGenerator.hpp"
#include "playerdata/PlayerDataMgr.hpp"

namespace Tovik {

namespace {

// The seam the mall's routes, spawner and start-up call.
class CarParkKind : public CarParkOps {
 public:
  void GoOutParkingLot(AiBase_Move* ai) override { ParkingLotMgr::Ins()->GoOutParkingLot(ai); }
  // The basement and its lift are not built yet: a rider is left where he stands.
  void Elevator_Enter(AiBase_Move*) override {}
  void OnInit() override { ParkingLotMgr::Ins()->OnInit(); }
  void GeneratorCar(CarAi* car, carState state) override { ParkingLotMgr::Ins()->GeneratorCar(car, state); }
  void CheckParkingLot() override { ParkingLotMgr::Ins()->CheckParkingLot(); }
};

const bool kRegistered = [] {
  RoomKinds::RegisterCarPark([] {
    static CarParkKind kind;
    return &kind;
  });
  return true;
}();

}  // namespace

int ParkingLotMgr::SurfaceSpaces() {
  if (!parkingSave) parkingSave = PlayerDataMgr::Ins()->GetParkingLotSave(-1);
  return parkingSave ? std::clamp(parkingSave->parkingSpacNum_2F, 0, 20) : 0;
}

void ParkingLotMgr::OnInit() {
  parkingLot_up = object()->GetComponent<ParkingLot_up_lift>();
  if (ParkingLot_up_lift* left = parkingLot_up.Resolve()) left->OnInit();
  if (ParkingLot_up_right* right = parkingLot_up_right.Resolve()) right->OnInit();
  parkingSave = PlayerDataMgr::Ins()->GetParkingLotSave(-1);
  const int S = SurfaceSpaces();
  const std::vector<engine::Ref<engine::Object>>& markers = AIGenerator::Ins()->parkingLotLvTab;
  for (size_t i = 0; i < markers.size(); ++i)
    if (engine::Object* marker = markers[i].Resolve()) marker->SetActive(MarkerShown(static_cast<int>(i), S));
}

void ParkingLotMgr::GeneratorCar(CarAi* car, carState state) {
  if (!car || state != carState::enter) return;
  ParkingLot_up* lot = parkingLot_up.Resolve();
  if (SurfaceSpaces() > 10 && engine::Random::Range(0, 100) <= 33) lot = parkingLot_up_right.Resolve();
  if (lot)
    lot->GeneratorCar(car);
  else
    PoolMgr::Ins()->Despawn(car->transform());  // a scene without its lot: the car is not kept out
}

void ParkingLotMgr::GoOutParkingLot(AiBase_Move* ai) {
  if (!ai) return;
  CarAi* car = ai->carAi.Resolve();
  ParkingLot_up* lot = car && !car->isLiftLot ? static_cast<ParkingLot_up*>(parkingLot_up_right.Resolve())
                                              : static_cast<ParkingLot_up*>(parkingLot_up.Resolve());
  if (lot) lot->GoOutParkingLot(ai);
}

void ParkingLotMgr::ShowFree(engine::Text* label, int free, const engine::Color& green, const engine::Color& red) {
  if (!label) return;
  label->text = std::to_string(std::max(free, 0));
  label->color = free > 0 ? green : red;
}

void ParkingLotMgr::CheckParkingLot() {
  const int S = SurfaceSpaces();
  const ParkingLot_up* left = parkingLot_up.Resolve();
  const ParkingLot_up* right = parkingLot_up_right.Resolve();
  const int leftCars = left ? left->CarCount() : 0;
  const int rightCars = right ? right->CarCount() : 0;
  const int basement = parkingSave ? std::max(parkingSave->parkingSpacNum_1F, 0) : 0;
  const int leftFree = S > 10 ? 10 - leftCars : S - leftCars;
  const int rightFree = S > 10 ? S - rightCars - 10 : 0;
  ChapterSceneColl* scene = ChapterSceneColl::Ins();
  if (!scene) return;
  ShowFree(scene->ParkingText_Down.Resolve(), basement, green, red);
  ShowFree(scene->ParkingText_Up_left.Resolve(), leftFree, green, red);
  ShowFree(scene->ParkingText_Up_right.Resolve(), rightFree, green, red);
}

int ParkingLotMgr::GetCurAllCarNum() {
  const ParkingLot_up* left = parkingLot_up.Resolve();
  const ParkingLot_up* right = parkingLot_up_right.Resolve();
  return (left ? left->CarCount() : 0) + (right ? right->CarCount() : 0);
}

void ParkingLotMgr::MergeAiData(AiBase_Move* ai, AiBase_Move* oldAi) {
  if (!ai || !oldAi || ai->sourceType != SourceType::parking_up) return;
  const CarAi* car = oldAi->carAi.Resolve();
  for (ParkingLot_up* lot : {static_cast<ParkingLot_up*>(parkingLot_up.Resolve()),
                             static_cast<ParkingLot_up*>(parkingLot_up_right.Resolve())}) {
    if (!lot) continue;
    if (ParkingTab* tab = lot->SpaceOf(car)) {
      tab->ai = engine::Ref<AiBase_Move>(ai);
      return;
    }
  }
}

}  // namespace Tovik
