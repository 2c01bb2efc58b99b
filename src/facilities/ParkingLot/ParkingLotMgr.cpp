/*
 * Directs cars and their customers between a left and a right surface lot and a basement, keeps
 * the free-space signs current, and fills the mall with a start-up crowd. The rest of the mall
 * reaches it through the CarParkOps object registered at load time, which forwards each call to
 * the ParkingLotMgr singleton. OnInit has to come first, because it looks up the left lot and the
 * basement that later calls resolve. For the crowd, FakeData or FakeData_Guide adds one car and
 * one customer to two parallel lists; AllotFakeData then shares them out by index and hands the
 * customers to SeatFakeAi, which empties the customer list.
 */
#include "facilities/ParkingLot/ParkingLotMgr.hpp"

#include <algorithm>
#include <climits>
#include <string>

#include "engine/base/Random.hpp"
#include "engine/math/Quat.hpp"
#include "engine/scene/Object.hpp"
#include "engine/ui/Text.hpp"
#include "facilities/ParkingLot/ParkingLot_up.hpp"
#include "framework/Pool/PoolMgr.hpp"
#include "mall/Actors/AiBase_Col.hpp"
#include "mall/Actors/AiBase_Move.hpp"
#include "mall/Actors/AiBubble.hpp"
#include "mall/Actors/CarAi.hpp"
#include "mall/ChapterSceneColl.hpp"
#include "mall/Rooms/RoadPathMgr.hpp"
#include "mall/Rooms/RoomKindMgr.hpp"
#include "mall/Rooms/RoomPathBase.hpp"
#include "mall/Scene/AIGenerator.hpp"
#include "mall/ShopRooms/ClassRoom.hpp"
#include "mall/ShopRooms/ClassRoomMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "tables/gen/AllTables.hpp"

namespace Tovik {

namespace {

// The seam the mall's routes, spawner and start-up call.
class CarParkKind : public CarParkOps {
 public:
  void GoOutParkingLot(AiBase_Move* ai) override { ParkingLotMgr::Ins()->GoOutParkingLot(ai); }
  void Elevator_Enter(AiBase_Move* ai) override { ParkingLotMgr::Ins()->Elevator_Enter(ai); }
  void OnInit() override { ParkingLotMgr::Ins()->OnInit(); }
  void GeneratorCar(CarAi* car, carState state) override { ParkingLotMgr::Ins()->GeneratorCar(car, state); }
  void CheckParkingLot() override { ParkingLotMgr::Ins()->CheckParkingLot(); }
  void FakeData(CarAi* car) override { ParkingLotMgr::Ins()->FakeData(car); }
  void AllotFakeData() override { ParkingLotMgr::Ins()->AllotFakeData(); }
  void FakeData_Guide(CarAi* car) override { ParkingLotMgr::Ins()->FakeData_Guide(car); }
};

// The car stands parked in space i of the lot with its customer.
void Park(ParkingLot_up& lot, size_t i, CarAi* car, AiBase_Move* ai) {
  // An index past the lot's last space, or a null car, changes nothing: the car stays where it was
  // and is not listed.
  if (i >= lot.ParkingTabList.size() || !car) return;
  ParkingTab& tab = *lot.ParkingTabList[i];
  // A pooled car may come back from a chapter left while it drove: that drive
  // (and its end, which may send the car back to its pool) is over.
  car->targetLineList.clear();
  car->m_nextPoint = {};
  car->arrivedAction = nullptr;
  lot.carList.push_back(ListedCar::Of(car));
  tab.Car = ListedCar::Of(car);
  tab.ai = engine::Ref<AiBase_Move>(ai);
  car->sitIndex = static_cast<int>(i);
  // The last point of parking_arr is the standing position; with no points, or a dead one, the car
  // only turns.
  if (!tab.parking_arr.empty())
    if (const engine::Transform* last = tab.parking_arr.back().Resolve())
      car->transform()->SetPosition(last->position());
  // Even spaces face 0 degrees and odd ones 180, so space 3 is turned round against space 2.
  car->transform()->SetRotation(engine::Quat::Euler({0.0f, i % 2 != 0 ? 180.0f : 0.0f, 0.0f}));
}

// The bool exists for its initializer, which registers the factory during static initialization.
// The kind itself is built on the factory's first call and shared by later ones.
const bool kRegistered = [] {
  RoomKinds::RegisterCarPark([] {
    static CarParkKind kind;
    return &kind;
  });
  return true;
}();

}  // namespace

// Fetches the save on first need, so it also works before OnInit. The result stays within 0 to 20:
// a saved 25 counts as 20, and no save counts as 0.
int ParkingLotMgr::SurfaceSpaces() {
  if (!parkingSave) parkingSave = PlayerDataMgr::Ins()->GetParkingLotSave(-1);
  return parkingSave ? std::clamp(parkingSave->parkingSpacNum_2F, 0, 20) : 0;
}

void ParkingLotMgr::OnInit() {
  parkingLot_up = object()->GetComponent<ParkingLot_up_lift>();
  parkingLot_down = object()->GetComponent<ParkingLot_down>();
  if (ParkingLot_up_lift* left = parkingLot_up.Resolve()) left->OnInit();
  if (ParkingLot_down* down = parkingLot_down.Resolve()) down->OnInit();
  if (ParkingLot_up_right* right = parkingLot_up_right.Resolve()) right->OnInit();
  // Fetched again even when a save is already held, since SurfaceSpaces on the next line would
  // keep the old one.
  parkingSave = PlayerDataMgr::Ins()->GetParkingLotSave(-1);
  const int S = SurfaceSpaces();
  const std::vector<engine::Ref<engine::Object>>& markers = AIGenerator::Ins()->parkingLotLvTab;
  for (size_t i = 0; i < markers.size(); ++i)
    if (engine::Object* marker = markers[i].Resolve()) marker->SetActive(MarkerShown(static_cast<int>(i), S));
}

// A leaving car goes to the basement and an entering one to a surface lot; any other state is
// ignored.
void ParkingLotMgr::GeneratorCar(CarAi* car, carState state) {
  if (!car) return;
  if (state == carState::exit) {
    if (ParkingLot_down* down = parkingLot_down.Resolve())
      down->OutParking(car);
    else
      PoolMgr::Ins()->Despawn(car->transform());
    return;
  }
  if (state != carState::enter) return;
  ParkingLot_up* lot = parkingLot_up.Resolve();
  // The left lot owns the first 10 spaces, so the right one is drawn, about one time in three,
  // only above that. If the draw picks a right lot that does not resolve, the car goes back to the
  // pool rather than to the left lot.
  if (SurfaceSpaces() > 10 && engine::Random::Range(0, 100) <= 33) lot = parkingLot_up_right.Resolve();
  if (lot)
    lot->GeneratorCar(car);
  else
    PoolMgr::Ins()->Despawn(car->transform());  // a scene without its lot: the car is not kept out
}

void ParkingLotMgr::GoOutParkingLot(AiBase_Move* ai) {
  if (!ai) return;
  CarAi* car = ai->carAi.Resolve();
  // A customer without a car is handled by the left lot. The casts give both branches the common
  // base type the conditional needs.
  ParkingLot_up* lot = car && !car->isLiftLot ? static_cast<ParkingLot_up*>(parkingLot_up_right.Resolve())
                                              : static_cast<ParkingLot_up*>(parkingLot_up.Resolve());
  if (lot) lot->GoOutParkingLot(ai);
}

void ParkingLotMgr::Elevator_Enter(AiBase_Move* ai) {
  if (ParkingLot_down* down = parkingLot_down.Resolve()) {
    down->Elevator_Enter(ai);
    return;
  }
  // A scene without the basement: he still leaves.
  RoadPathMgr::Ins()->OutDespawn(ai);
}

void ParkingLotMgr::ToParkingLot_Down(CarAi* car) {
  if (ParkingLot_down* down = parkingLot_down.Resolve()) down->ToParkingLot(car);
}

// A negative count is shown as 0, and both 0 and below are red.
void ParkingLotMgr::ShowFree(engine::Text* label, int free, const engine::Color& green, const engine::Color& red) {
  if (!label) return;
  label->SetText(std::to_string(std::max(free, 0)));
  label->color = free > 0 ? green : red;
}

void ParkingLotMgr::CheckParkingLot() {
  // Runs before the basement figure because it also loads parkingSave, which that line reads
  // directly.
  const int S = SurfaceSpaces();
  const ParkingLot_up* left = parkingLot_up.Resolve();
  const ParkingLot_up* right = parkingLot_up_right.Resolve();
  const int leftCars = left ? left->CarCount() : 0;
  const int rightCars = right ? right->CarCount() : 0;
  const ParkingLot_down* down = parkingLot_down.Resolve();
  const int basement = (parkingSave ? std::max(parkingSave->parkingSpacNum_1F, 0) : 0) - (down ? down->carCount : 0);
  // Above 10 spaces the left lot holds 10 and the right the remainder. With S = 14, 7 cars left
  // and 1 right, leftFree is 10 - 7 = 3 and rightFree is 14 - 1 - 10 = 3. With S = 8 the left lot
  // has them all and the right shows 0.
  const int leftFree = S > 10 ? 10 - leftCars : S - leftCars;
  const int rightFree = S > 10 ? S - rightCars - 10 : 0;
  ChapterSceneColl* scene = ChapterSceneColl::Ins();
  if (!scene) return;
  ShowFree(scene->ParkingText_Down.Resolve(), basement, green, red);
  ShowFree(scene->ParkingText_Up_left.Resolve(), leftFree, green, red);
  ShowFree(scene->ParkingText_Up_right.Resolve(), rightFree, green, red);
}

// Both lists grow on every call, whatever CreateAiModel returns, so index i stays one car and its
// own customer.
void ParkingLotMgr::FakeData(CarAi* car) {
  fakeCar.emplace_back(car);
  fakeAi.emplace_back(AIGenerator::Ins()->CreateAiModel(car));
}

void ParkingLotMgr::FakeData_Guide(CarAi* car) {
  AIGenerator& spawner = *AIGenerator::Ins();
  fakeCar.emplace_back(car);
  AiBase_Move* ai = spawner.CreateAiModel(car);
  fakeAi.emplace_back(ai);
  // The first customer in the list becomes the guide's, unless a living one is already set.
  if (!spawner.guide_ai.Resolve() && !fakeAi.empty()) spawner.guide_ai = fakeAi.front();
  if (ai) {
    ai->transform()->SetPosition({3.8f, -2.3f, 81.22f});
    RoadPathMgr::Ins()->GoToSchoolDoor_Fountion(ai);
    ai->sourceType = SourceType::parking_up;
  }
  ParkingLot_up* left = parkingLot_up.Resolve();
  if (!car || !left) return;
  car->isLiftLot = true;
  // The car's place in fakeCar is its space, so the third car listed takes space 2.
  Park(*left, fakeCar.size() - 1, car, ai);
}

// Fills about half of the surface spaces, right lot first, then counts cars into the basement.
// With S = 16, B = 4 and N = 15: r = 3 and l = 5, so pairs 0-2 go right, 3-7 left and 8-11 to the
// basement, while 12-14 have no space. Cars 8-14 all return to the pool.
void ParkingLotMgr::AllotFakeData() {
  PlayerDataMgr& data = *PlayerDataMgr::Ins();
  const int S = std::clamp(data.GetAllParkingSpaceNum_2F(-1), 0, 20);
  const int B = std::max(data.GetAllParkingSpaceNum_1F(-1), 0);
  const int N = static_cast<int>(std::min(fakeCar.size(), fakeAi.size()));
  ParkingLot_up* left = parkingLot_up.Resolve();
  ParkingLot_up* right = parkingLot_up_right.Resolve();
  ParkingLot_down* down = parkingLot_down.Resolve();
  auto place = [this](ParkingLot_up* lot, int from, int i, bool liftLot) {
    CarAi* car = fakeCar[static_cast<size_t>(from)].Resolve();
    AiBase_Move* ai = fakeAi[static_cast<size_t>(from)].Resolve();
    if (ai) ai->sourceType = SourceType::parking_up;
    if (!car || !lot) return;
    car->isLiftLot = liftLot;
    Park(*lot, static_cast<size_t>(i), car, ai);
  };
  const int r = S > 10 ? std::min((S - 10) / 2, N) : 0;
  for (int i = 0; i < r; ++i) place(right, i, i, false);
  const int l = S < 12 ? S / 2 : 5;
  // p ends just past the last pair given to the left lot, which is where the basement's share
  // starts.
  int p = r;
  for (int j = 0; j < l && r + j < N; ++j, ++p) place(left, r + j, j, true);
  // Basement cars are only counted; their customers come back by the lift.
  const int m = B > 0 ? std::min(N - (r + l), B) : 0;
  for (int i = p; i < p + m && i < N; ++i) {
    if (AiBase_Move* ai = fakeAi[static_cast<size_t>(i)].Resolve()) ai->sourceType = SourceType::parking_down;
    if (down) ++down->carCount;
  }
  // Starts at r + l, not after the basement's share, because basement customers give up their car
  // objects too.
  for (int i = r + l; i < N; ++i) {
    if (CarAi* car = fakeCar[static_cast<size_t>(i)].Resolve()) PoolMgr::Ins()->Despawn(car->transform());
    if (AiBase_Move* ai = fakeAi[static_cast<size_t>(i)].Resolve()) ai->carAi = {};
  }
  // Comes last because it empties fakeAi, which the loops above index.
  std::vector<AiBase_Move*> leftovers = SeatFakeAi();
  for (AiBase_Move* ai : leftovers) {
    if (!down) {
      // A scene without the basement: he walks in from the fountain.
      RoadPathMgr::Ins()->GoToSchoolDoor_Fountion(ai);
      continue;
    }
    // Held far below the ground while listed for the lift.
    down->elevator_out.push_back(ListedAi::Of(ai));
    ai->creatTime = -100.0f;
    ai->transform()->SetPosition({0.0f, -100.0f, 0.0f});
  }
}

// Deals customers round the rooms one at a time: 5 customers and 3 rooms give rooms 0, 1, 2, 0, 1.
// A customer whose room cannot take him is returned to the caller, not tried in the next room.
std::vector<AiBase_Move*> ParkingLotMgr::SeatFakeAi() {
  std::vector<AiBase_Move*> remaining, leftovers;
  for (const engine::Ref<AiBase_Move>& ref : fakeAi)
    if (AiBase_Move* ai = ref.Resolve()) remaining.push_back(ai);
  fakeAi.clear();
  const SaveList<SaveRef<ClassRoomSave>> built = PlayerDataMgr::Ins()->GetAllClassRoomData(-1);
  const int k = built ? static_cast<int>(built->size()) : 0;
  // Also guards the loop below: with no rooms, next would never advance.
  if (k == 0) return remaining;
  size_t next = 0;
  while (next < remaining.size()) {
    for (int room = 0; room < k && next < remaining.size(); ++room) {
      AiBase_Move* ai = remaining[next++];
      ClassRoom* shop = ClassRoomMgr::Ins()->Room(room);
      RoomPathBase* path = shop ? shop->GetPath() : nullptr;
      // A room offering a place it cannot seat sends him up the lift too.
      if (!path || path->GetVacancyCount() < 1 || !SeatFake(*shop, *path, room, ai)) leftovers.push_back(ai);
    }
  }
  return leftovers;
}

// The pose for a seated customer by chapter and room; stop means none, and SeatFake then leaves
// his state and animation alone.
AiState ParkingLotMgr::FakePose(int chapter, int room, const ClassRoom& shop) {
  static constexpr AiState kChapter1[] = {AiState::coffee,   AiState::clothing, AiState::Cap,
                                          AiState::clothing, AiState::shoe,     AiState::Bag,
                                          AiState::makeup,   AiState::perfume,  AiState::jewelrystore};
  static constexpr AiState kChapter2[] = {AiState::Jewelrystore2, AiState::makeup, AiState::hair, AiState::clothing2,
                                          AiState::shoe,          AiState::Bag,    AiState::stop, AiState::Manicure};
  if (room < 0 || room > 8) return AiState::stop;
  if (chapter == 1) return kChapter1[room];
  if (chapter != 2) return AiState::stop;
  if (room < 8) return kChapter2[room];
  // Room 8 seats its customers until its second chair change, then lays them down.
  const auto& change = ClassRoomBasic_DataGetter::GetDataByID(shop.id).ChairChangeLv;
  // Without a second entry the limit is never reached. With changes at 3 and 6, level 5 still sits
  // and level 6 lies.
  const int lieFrom = change && change->size() > 1 ? (*change)[1] : INT32_MAX;
  const int level = shop.shopRommSave ? shop.shopRommSave->roomLevel : 0;
  return level < lieFrom ? AiState::sit : AiState::Lie;
}

// Takes the first free seat, or returns false before changing anything. The seat flag,
// StudyingList and CurAiCount must change together, or the room's vacancies and its customers
// disagree.
bool ParkingLotMgr::SeatFake(ClassRoom& shop, RoomPathBase& path, int room, AiBase_Move* ai) {
  const auto seat = std::find(path.isCanComeIn.begin(), path.isCanComeIn.end(), true);
  if (seat == path.isCanComeIn.end()) return false;
  const int s = static_cast<int>(seat - path.isCanComeIn.begin());
  // The purchases of the rooms before this one are already made.
  if (room > 2) {
    ai->SetBody(0);
    ai->SetBody(1);
  }
  // Part 2 needs a room above 3, part 3 above 4 and part 4 above 5, so a customer in room 5 has
  // parts 0 to 3.
  for (int part = 2; part <= 4; ++part)
    if (room > part + 1) ai->SetBody(part);
  ai->SetRoomIndex(room);
  ai->SetClassRoomIndex(room);
  ai->SetRoomType(RoomType::ShopRoom);
  *seat = false;
  ai->SetQueueIndex(s);
  ListedAi listed = ListedAi::Of(ai);
  // Set before the push, since the list keeps its own copy of the entry.
  listed.seat = s;
  path.StudyingList.push_back(listed);
  ++path.CurAiCount;
  shop.BeginCd(ai);
  if (AiBase_Col* col = ai->GetAiBase_Col())
    if (AiBubble* bubble = col->GetBubble()) bubble->FakeData();
  // The seat's first child, where there is one, marks the exact spot; otherwise the seat itself
  // does.
  if (static_cast<size_t>(s) < path.sitPosArr.size())
    if (const engine::Transform* sitAt = path.sitPosArr[static_cast<size_t>(s)].Resolve())
      ai->transform()->SetPosition(sitAt->childCount() > 0 ? sitAt->GetChild(0)->position() : sitAt->position());
  ai->SetAiDir(AiDir::Up);
  const AiState pose = FakePose(PlayerDataMgr::Ins()->GetGameChaperId(), room, shop);
  if (pose != AiState::stop) {
    ai->SetAiState(pose);
    ai->SetAiAnimator(pose);
  }
  return true;
}

int ParkingLotMgr::GetCurAllCarNum() {
  const ParkingLot_up* left = parkingLot_up.Resolve();
  const ParkingLot_up* right = parkingLot_up_right.Resolve();
  const ParkingLot_down* down = parkingLot_down.Resolve();
  return (left ? left->CarCount() : 0) + (down ? down->carCount : 0) + (right ? right->CarCount() : 0);
}

// Passes a surface space from oldAi to ai: the space holding oldAi's car now names ai as its
// customer. The car reference of ai is not touched here.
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

ENGINE_COMPONENT_DEFINE(ParkingLotMgr, engine::Component, "Tovik")
SINGLETON_DEFINE(ParkingLotMgr)

}  // namespace Tovik
