/*
 * Runs a surface lot from the approach road to the exit, one code for both lots with IsRight()
 * switching routes and preferences. A car claims the gate, Update admits it when there is room,
 * and chained drives take it into a ParkingTab, which then makes its customer and sends him to the
 * door. On his return the customer walks back and the car drives out. Capacity is counted in
 * carList while the space itself is held by the tab's Car, and the two are released at different
 * points. Callbacks check lot and car again, because cars are pooled and OnInit, which must run
 * first, rebuilds the spaces.
 */
#include "facilities/ParkingLot/ParkingLot_up.hpp"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/base/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/math/Quat.hpp"
#include "engine/media/Animation.hpp"
#include "engine/scene/Object.hpp"
#include "facilities/ParkingLot/CarDrive.hpp"
#include "facilities/ParkingLot/ParkingLot_down.hpp"
#include "framework/Pool/PoolMgr.hpp"
#include "mall/Actors/AiBase_Move.hpp"
#include "mall/Actors/CarAi.hpp"
#include "mall/Rooms/RoadPathMgr.hpp"
#include "mall/Scene/AIGenerator.hpp"
#include "playerdata/PlayerDataMgr.hpp"

namespace Tovik {

namespace {

// The container holds both lots' paths in a row: the left lot reads 0 to 9, the right lot 10 to
// 19.
constexpr int kSpacesPerLot = 10;
constexpr size_t kSpaceNodes = 5;

Nodes ChildNodes(const engine::Transform* t) {
  Nodes nodes;
  if (t)
    for (size_t i = 0; i < t->childCount(); ++i) nodes.emplace_back(t->GetChild(i));
  return nodes;
}

// Skips the nodes before first: from three nodes, From(nodes, 1) keeps the last two. A path too
// short gives an empty list, which Drive treats as arrived.
Nodes From(const Nodes& nodes, size_t first) {
  return first < nodes.size() ? Nodes(nodes.begin() + static_cast<std::ptrdiff_t>(first), nodes.end()) : Nodes{};
}

}  // namespace

// Drives the car over nodes (reversing when asked) and then runs then; a leg
// the layout lacks arrives at once, so no car stands for good.
void Drive(CarAi* car, Nodes nodes, CarAi::ArrivedAction then, bool reverse) {
  if (!car) return;
  // Here the callback runs inside this call, before Drive returns. Callers must therefore set up
  // their state before they call Drive, not after.
  if (nodes.empty()) {
    if (then) then(car);
    return;
  }
  if (reverse)
    car->SetAiTarget(std::move(then), -1, nodes);
  else
    car->SetAiTarget(std::move(then), nodes);
}

// The pool can hand the same car out again, so code that keeps a car for later holds a ListedCar
// and not a bare pointer.
void Despawn(CarAi* car) {
  if (car) PoolMgr::Ins()->Despawn(car->transform());
}

void Place(CarAi* car, const Nodes& nodes) {
  const engine::Transform* from = nodes.empty() ? nullptr : nodes[0].Resolve();
  if (!from) return;
  car->transform()->SetPosition(from->position());
  const engine::Transform* to = nodes.size() > 1 ? nodes[1].Resolve() : nullptr;
  // Two nodes closer than about 0.00001 apart give no usable direction, so the car then keeps its
  // rotation.
  if (to && (to->position() - from->position()).sqrMagnitude() > 1e-10f)
    car->transform()->SetRotation(engine::Quat::LookRotation(to->position() - from->position(), engine::Vec3::up));
}

// Notes the spawn count along with the car, so that a later use can tell this trip from another
// one of the same pooled object.
ListedCar ListedCar::Of(CarAi* c) {
  return c ? ListedCar{engine::Ref<CarAi>(c), PoolMgr::Ins()->SpawnCount(c), c->object()->handle()} : ListedCar{};
}

CarAi* ListedCar::Get() const { return Get(*PoolMgr::Ins()); }

// A car noted with count 4 whose count now reads 5 is on another trip and yields null. Taking the
// pools as an argument lets loops fetch the singleton once.
CarAi* ListedCar::Get(const PoolMgr& pools) const {
  CarAi* c = car.Resolve();
  if (!c) return nullptr;
  if ((object ? pools.SpawnCountOfObject(object) : pools.SpawnCount(c)) != spawn) return nullptr;
  return c;
}

// _index is the number used for sitdownCar, which is not the position in ParkingTabList; that is
// index minus FirstIndex(). Without a matching pair the marks stay empty and the walks skip them.
ParkingTab::ParkingTab(int _index, Nodes _parking_arr) : parking_arr(std::move(_parking_arr)), index(_index) {
  const auto& pairs = RoadPathMgr::Ins()->sitdownCar;
  if (_index >= 0 && static_cast<size_t>(_index) < pairs.size()) sitdownCar = pairs[static_cast<size_t>(_index)];
}

// The car drives to the first node and then reverses along the whole path. Its customer is made
// only when it stands, so none exists during the manoeuvre.
void ParkingTab::StartParking(CarAi* car) {
  Car = ListedCar::Of(car);
  if (!car) return;
  // The lot may be started again meanwhile, dropping this space.
  std::weak_ptr<ParkingTab> weak = weak_from_this();
  const ListedCar mine = Car;
  auto parked = [weak, mine](CarAi* c) {
    const std::shared_ptr<ParkingTab> self = weak.lock();
    // Checks both that the car is on the same trip and that this space still belongs to it, since
    // either can change during the drive.
    if (!self || !mine.Is(c) || !self->Car.Is(c)) return;
    AiBase_Move* ai = AIGenerator::Ins()->GeneratorAI(false, c);
    self->ai = engine::Ref<AiBase_Move>(ai);
    if (ai) ai->sourceType = SourceType::parking_up;
    self->GoToSchoolDoor();
  };
  const Nodes front = parking_arr.empty() ? Nodes{} : Nodes{parking_arr[0]};
  const Nodes path = parking_arr;
  Drive(car, front, [path, parked](CarAi* c) { Drive(c, path, parked, true); });
}

// Puts the customer on the first mark, then walks him to the second and, for an odd index, on to
// the marks' parent. GoOutParkingLot walks the same points backwards.
void ParkingTab::GoToSchoolDoor() {
  AiBase_Move* customer = ai.Resolve();
  if (!customer) return;
  const engine::Transform* out = sitdownCar.first.Resolve();
  if (out) customer->transform()->SetPosition(out->position());
  const engine::Transform* group = out ? out->parent() : nullptr;
  const bool odd = index % 2 != 0;
  auto toDoor = [](AiBase_Move* a) { RoadPathMgr::Ins()->GoToSchoolDoor_Fountion(a); };
  Nodes walk;
  if (sitdownCar.second.Resolve()) walk.push_back(sitdownCar.second);
  if (odd && group) walk.emplace_back(const_cast<engine::Transform*>(group));
  WalkNodes(customer, walk, toDoor);
}

// Can run again for a lot in use: the old spaces are dropped, and parking callbacks that hold them
// weakly then do nothing.
void ParkingLot_up::OnInit() {
  RoadPathMgr& roads = *RoadPathMgr::Ins();
  parking_Entr = IsRight() ? roads.parking2_Entr : roads.parking_Entr;
  parking_Exit = IsRight() ? roads.parking2_Exit : roads.parking_Exit;
  parkingSave = PlayerDataMgr::Ins()->GetParkingLotSave(-1);
  curCount_goOut = 0;
  const std::vector<engine::Ref<engine::Animator>>& anima = AIGenerator::Ins()->parkingAnimator;
  // The left lot's barriers are entries 0 and 1, the right lot's 4 and 5; the basement uses the
  // two between.
  const size_t first = IsRight() ? 4 : 0;
  ganZiAnima_1 = first < anima.size() ? anima[first] : engine::Ref<engine::Animator>();
  ganZiAnima_2 = first + 1 < anima.size() ? anima[first + 1] : engine::Ref<engine::Animator>();
  carList.clear();
  quqerlineCar = {};
  openGNCD = 0.0f;

  // The right lot looks for the space container under its parent, the left lot under itself.
  const engine::Transform* owner = IsRight() ? transform()->parent() : transform();
  const engine::Transform* spaces = owner && owner->childCount() > 0 ? owner->GetChild(0) : nullptr;
  const Nodes paths = ChildNodes(spaces);
  const std::string where = object()->name;
  if (spaces && paths.size() < static_cast<size_t>(2 * kSpacesPerLot))
    engine::Log::Error(where + ": the space container has " + std::to_string(paths.size()) + " paths, not 20");
  if (!parking_Entr.empty() && parking_Entr.size() <= GateNode())
    engine::Log::Error(where + ": the approach has " + std::to_string(parking_Entr.size()) + " nodes, needs " +
                       std::to_string(GateNode() + 1));
  if (!Exit_Path.empty() && Exit_Path.size() < 2) engine::Log::Error(where + ": Exit_Path needs two nodes");
  ParkingTabList.clear();
  const size_t base = IsRight() ? static_cast<size_t>(kSpacesPerLot) : 0;
  // Ten spaces are made even when paths are missing, so a position in the list keeps its meaning.
  // A space without nodes still works, as its drives arrive at once.
  for (int i = 0; i < kSpacesPerLot; ++i) {
    const size_t at = base + static_cast<size_t>(i);
    Nodes nodes = at < paths.size() ? ChildNodes(paths[at].Resolve()) : Nodes{};
    if (at < paths.size() && nodes.size() < kSpaceNodes)
      engine::Log::Error(where + ": space path " + std::to_string(at) + " has " + std::to_string(nodes.size()) +
                         " nodes, needs 5");
    // Shared ownership is required here: StartParking calls weak_from_this, which gives an empty
    // pointer for an object no shared_ptr owns.
    ParkingTabList.push_back(std::make_shared<ParkingTab>(FirstIndex() + i, std::move(nodes)));
  }
}

// Covers both lots together, from 0 to 20. A damaged save cannot lead to more spaces than the two
// lists hold.
int ParkingLot_up::SurfaceSpaces() const {
  return parkingSave ? std::clamp(parkingSave->parkingSpacNum_2F, 0, 2 * kSpacesPerLot) : 0;
}

float ParkingLot_up::ganZiCD() const { return parkingSave ? std::max(parkingSave->ganZiCD, 0.0f) : 0.0f; }

// The left lot fills first: a total of 14 gives it all 10, a total of 6 gives it 6.
int ParkingLot_up::curF2Count() const { return std::min(SurfaceSpaces(), kSpacesPerLot); }

// For totals from 11 to 20 this is the share beyond the left lot's ten: 14 gives 4. A remainder of
// 0 stands for a full lot, so 20 gives 10.
int ParkingLot_up_right::curF2Count() const {
  const int rest = SurfaceSpaces() % kSpacesPerLot;
  return rest == 0 ? kSpacesPerLot : rest;
}

// The lot offers its spaces for capacity K in this order: the left lot its odd
// spaces ascending, then K-2, K-4, ... down to 0; the right lot the reverse
// preference. Walked without a list: a waiting car asks every frame.
int ParkingLot_up::ChooseSpace() const {
  // With K = 6 the left lot tries 1, 3, 5, 4, 2, 0 and the right lot 4, 2, 0, 1, 3, 5. The result
  // is a list position, or -1 when none of these is free.
  const int K = std::clamp(curF2Count(), 0, kSpacesPerLot);
  const auto free = [this](int i) {
    return static_cast<size_t>(i) < ParkingTabList.size() && ParkingTabList[static_cast<size_t>(i)]->IsFree();
  };
  const auto odd = [&]() {
    for (int i = 1; i < K; i += 2)
      if (free(i)) return i;
    return -1;
  };
  const auto even = [&]() {
    for (int i = K - 2; i >= 0; i -= 2)
      if (free(i)) return i;
    return -1;
  };
  const int first = IsRight() ? even() : odd();
  if (first >= 0) return first;
  return IsRight() ? odd() : even();
}

// Entries whose car has gone back to the pool are passed over, so they take up no capacity even
// before Update removes them.
int ParkingLot_up::CarCount() const {
  const PoolMgr& pools = *PoolMgr::Ins();
  return static_cast<int>(
      std::count_if(carList.begin(), carList.end(), [&pools](const ListedCar& c) { return c.Get(pools); }));
}

// The pointer belongs to ParkingTabList and dies when OnInit rebuilds it. Do not keep it across a
// drive or walk; look the space up again.
ParkingTab* ParkingLot_up::SpaceOf(const CarAi* c) {
  for (const std::shared_ptr<ParkingTab>& tab : ParkingTabList)
    if (tab->Car.Is(c)) return tab.get();
  return nullptr;
}

engine::Animator* ParkingLot_up::Barrier(const engine::Ref<engine::Animator>& anima) const { return anima.Resolve(); }

// Claims the gate without the approach drive, so isWait is set at once. When the gate is taken
// nothing on the car changes and the caller decides what becomes of it.
bool ParkingLot_up::WaitAtGate(CarAi* car) {
  if (!car || !CheckQueueLine()) return false;
  car->isLiftLot = !IsRight();
  quqerlineCar = ListedCar::Of(car);
  car->isWait = true;
  return true;
}

void ParkingLot_up::GeneratorCar(CarAi* car) {
  if (!car) return;
  car->isLiftLot = !IsRight();
  const Nodes& N = parking_Entr;
  // Past this check the nodes up to GateNode() exist, which the iterator range for the last leg
  // relies on.
  if (N.size() <= GateNode()) {
    // No approach to drive: the car can only wait at the gate or go.
    if (!WaitAtGate(car)) TurnAway(car);
    return;
  }
  Place(car, N);
  engine::Ref<ParkingLot_up> self(this);
  const ListedCar mine = ListedCar::Of(car);
  Drive(car, {N[0], N[1]}, [self, mine](CarAi* c) {
    ParkingLot_up* lot = self.Resolve();
    if (!lot || !mine.Is(c)) return;
    // Asked only at the second node, so of two cars on the approach the one that gets there first
    // has the gate.
    if (!lot->CheckQueueLine()) {
      lot->TurnAway(c);
      return;
    }
    // The claim comes before the rest of the drive, while isWait is set only at the gate node;
    // Update needs both to admit the car.
    lot->quqerlineCar = mine;
    const Nodes& entr = lot->parking_Entr;
    const Nodes toGate(entr.begin() + 2, entr.begin() + static_cast<std::ptrdiff_t>(lot->GateNode() + 1));
    Drive(c, toGate, [mine](CarAi* at) {
      if (mine.Is(at)) at->isWait = true;
    });
  });
}

void ParkingLot_up::TurnAway(CarAi* car) {
  if (IsRight()) {
    // The right lot has no fallback: the car drives off without a word.
    const Nodes last = parking_Entr.empty() ? Nodes{} : Nodes{parking_Entr.back()};
    Drive(car, last, [](CarAi* c) { Despawn(c); });
    return;
  }
  // The left lot turns the car to the basement gate.
  car->ShowBubble(BubbleType::QueueFull_ParkingLot);
  // The basement is a component on the left lot's own object. Where there is none, the car has
  // nowhere to go and is despawned.
  if (ParkingLot_down* down = object()->GetComponent<ParkingLot_down>())
    down->ToParkingLot(car);
  else
    Despawn(car);
}

void ParkingLot_up::GoToParkingLot(CarAi* car) {
  const int space = ChooseSpace();
  if (!car || space < 0) return;
  // The space gets its car at admission, not on parking, so SpaceOf finds it during the drive in
  // as well.
  ParkingTabList[static_cast<size_t>(space)]->Car = ListedCar::Of(car);
  car->sitIndex = space;
  car->isWait = false;
  // From here the car counts against capacity, until it starts for the exit in DriveOut.
  carList.push_back(ListedCar::Of(car));
  if (engine::Animator* gate = Barrier(ganZiAnima_1)) {
    gate->Play("lanGan2_open");
    gate->SetBool("close", false);
  }
  quqerlineCar = {};
  openGNCD = ganZiCD();
  DriveIn(car, space);
}

// The legs are the gate node with its first child, Enter_Path, ChangeDir_Path for half of the
// spaces, and then the space itself. The barrier is told to close after the first leg, when the
// car is through.
void ParkingLot_up::DriveIn(CarAi* car, int space) {
  Nodes gate;
  if (GateNode() < parking_Entr.size()) {
    gate.push_back(parking_Entr[GateNode()]);
    if (const engine::Transform* g = parking_Entr[GateNode()].Resolve(); g && g->childCount() > 0)
      gate.emplace_back(g->GetChild(0));
  }
  engine::Ref<ParkingLot_up> self(this);
  const ListedCar mine = ListedCar::Of(car);
  // Left: odd spaces are reversed into at once; right: even ones.
  const bool straight = (space % 2 != 0) != IsRight();
  Drive(car, gate, [self, mine, space, straight](CarAi* c) {
    ParkingLot_up* lot = self.Resolve();
    if (!lot || !mine.Is(c)) return;
    if (engine::Animator* g = lot->Barrier(lot->ganZiAnima_1)) g->SetBool("close", true);
    auto park = [self, mine, space](CarAi* at) {
      ParkingLot_up* l = self.Resolve();
      // The position is checked again because the list may have been rebuilt since the drive
      // began.
      if (!l || !mine.Is(at) || static_cast<size_t>(space) >= l->ParkingTabList.size()) return;
      l->ParkingTabList[static_cast<size_t>(space)]->StartParking(at);
    };
    Drive(c, From(lot->Enter_Path, 1), [self, mine, straight, park](CarAi* at) {
      ParkingLot_up* l = self.Resolve();
      if (!l || !mine.Is(at)) return;
      if (straight)
        park(at);
      else
        Drive(at, From(l->ChangeDir_Path, 1), park);
    });
  });
}

void ParkingLot_up::GoOutParkingLot(AiBase_Move* ai) {
  if (!ai) return;
  CarAi* car = ai->carAi.Resolve();
  ParkingTab* tab = SpaceOf(car);
  // A car without a space here cannot be driven out, so customer and car are both removed at once
  // instead of being left standing.
  if (!tab) {
    engine::Log::Error("地面停车场没有这个车");
    AIGenerator::Ins()->DestroyAi(ai);
    Despawn(car);
    return;
  }
  Nodes walk;
  const engine::Transform* out = tab->sitdownCar.first.Resolve();
  if (tab->index % 2 != 0 && out && out->parent()) walk.emplace_back(const_cast<engine::Transform*>(out->parent()));
  if (tab->sitdownCar.second.Resolve()) walk.push_back(tab->sitdownCar.second);
  if (out) walk.push_back(tab->sitdownCar.first);
  engine::Ref<ParkingLot_up> self(this);
  const ListedCar mine = ListedCar::Of(car);
  // The number is kept instead of the tab pointer, which may be gone by the end of the walk. The
  // space is then looked up again and must have the same number.
  const int index = tab->index;
  WalkNodes(ai, walk, [self, mine, index](AiBase_Move* a) {
    ParkingLot_up* lot = self.Resolve();
    CarAi* c = mine.Get();
    if (!lot || !c) return;
    ParkingTab* t = lot->SpaceOf(c);
    if (!t || t->index != index) return;
    // The space forgets its customer before he is destroyed, so it does not go on referring to a
    // customer who has left.
    t->ai = {};
    AIGenerator::Ins()->DestroyAi(a);
    lot->DriveOut(c, *t);
  });
}

void ParkingLot_up::DriveOut(CarAi* car, ParkingTab& tab) {
  Nodes forward;
  if (!tab.parking_arr.empty()) {
    // Undoes the reversing: from the fifth node, or the last one of a shorter path, forward to the
    // first. With three nodes the car takes 2 and then 0.
    forward.push_back(tab.parking_arr[std::min<size_t>(4, tab.parking_arr.size() - 1)]);
    forward.push_back(tab.parking_arr[0]);
  }
  engine::Ref<ParkingLot_up> self(this);
  const ListedCar mine = ListedCar::Of(car);
  const int slot = tab.index - FirstIndex();
  // With isLiftLot set, index 3 leaves through ChangeDir_Path and index 4 does not; without it the
  // reverse holds.
  const bool turn = car->isLiftLot == (tab.index % 2 != 0);
  auto toExit = [self, mine, slot](CarAi* c) {
    ParkingLot_up* lot = self.Resolve();
    if (!lot || !mine.Is(c)) return;
    const size_t before = lot->carList.size();
    // Capacity is given back here, as the car sets off for the exit, while the space keeps its Car
    // until the first exit node. The size comparison shows whether the car was listed at all.
    std::erase_if(lot->carList, [c](const ListedCar& e) { return e.Is(c); });
    if (lot->carList.size() == before) engine::Log::Error("地面停车场没有这个车");
    const Nodes gate0 = lot->Exit_Path.empty() ? Nodes{} : Nodes{lot->Exit_Path[0]};
    Drive(c, gate0, [self, mine, slot](CarAi* at) {
      ParkingLot_up* l = self.Resolve();
      if (!l || !mine.Is(at)) return;
      // Cleared only if the space still holds this car; after a restart another may have it.
      if (static_cast<size_t>(slot) < l->ParkingTabList.size() &&
          l->ParkingTabList[static_cast<size_t>(slot)]->Car.Is(at))
        l->ParkingTabList[static_cast<size_t>(slot)]->Car = {};
      // Pairs with the -1 at the second exit node. If one of the two were dropped, curCount_goOut
      // would not return to 0 and the barrier would not close.
      l->PlayGanAnimator(1);
      const Nodes gate1 = l->Exit_Path.size() > 1 ? Nodes{l->Exit_Path[1]} : Nodes{};
      Drive(at, gate1, [self, mine](CarAi* past) {
        ParkingLot_up* l2 = self.Resolve();
        if (!l2 || !mine.Is(past)) return;
        l2->PlayGanAnimator(-1);
        Drive(past, l2->Exit2_Path, [](CarAi* gone) { Despawn(gone); });
      });
    });
  };
  Drive(car, forward, [self, mine, turn, toExit](CarAi* c) {
    ParkingLot_up* lot = self.Resolve();
    if (!lot || !mine.Is(c)) return;
    if (turn)
      Drive(c, lot->ChangeDir_Path, toExit);
    else
      toExit(c);
  });
}

// Plays the closing only at 0, so with two cars in the passage (1, 2, 1, 0) the barrier waits for
// the second.
void ParkingLot_up::PlayGanAnimator(int count) {
  curCount_goOut += count;
  engine::Animator* exit = Barrier(ganZiAnima_2);
  if (!exit) return;
  if (curCount_goOut == 1) exit->Play("lanGan1");
  if (curCount_goOut == 0) exit->Play("lanGan1_close");
}

void ParkingLot_up::Update() {
  openGNCD -= engine::Time::deltaTime();
  const PoolMgr& pools = *PoolMgr::Ins();
  // Vanished cars are removed before the capacity test. A waiting car is admitted only if the
  // delay has run out, it stands at the gate and the lot has room; otherwise it is asked again
  // next frame.
  std::erase_if(carList, [&pools](const ListedCar& c) { return c.Get(pools) == nullptr; });
  CarAi* waiting = quqerlineCar.Get();
  if (openGNCD <= 0.0f && waiting && waiting->isWait && CarCount() < curF2Count()) GoToParkingLot(waiting);
}

ENGINE_COMPONENT_DEFINE(ParkingLot_up, engine::Component, "Tovik")
ENGINE_COMPONENT_DEFINE(ParkingLot_up_lift, ParkingLot_up, "Tovik")
ENGINE_COMPONENT_DEFINE(ParkingLot_up_right, ParkingLot_up, "Tovik")

}  // namespace Tovik
