/*
 * Carries basement cars and their customers through a chain of callbacks. A car claims the gate,
 * Update admits it once the barrier delay is over and a space is left, and at the end of the drive
 * in it is despawned and replaced by a customer who waits below. One endless coroutine runs the
 * lift both ways; a rider taken down leaves a timestamp, from which Update later asks for a
 * departing car. carCount ties the two ends together: it rises at admission and falls when the
 * departing car reaches the exit barrier. OnInit has to run first, as it starts the lift and
 * fetches the save.
 */
#include "facilities/ParkingLot/ParkingLot_down.hpp"

#include <algorithm>
#include <string>

#include "engine/base/Log.hpp"
#include "engine/base/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/media/Animation.hpp"
#include "engine/scene/Object.hpp"
#include "facilities/ParkingLot/CarDrive.hpp"
#include "mall/Actors/AiBase_Move.hpp"
#include "mall/Actors/CarAi.hpp"
#include "mall/Rooms/RoadPathMgr.hpp"
#include "mall/Scene/AIGenerator.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "tables/gen/AllTables.hpp"

namespace Tovik {

namespace {

// The drives use entry nodes 3 to 9: at 3 a car asks for the gate, at 4 it waits, 5 to 7 lead past
// the barrier, 8 and 9 lead in.
constexpr size_t kEntrNodes = 10;
constexpr size_t kExitNodes = 7;
// Riders after the first that one opening takes down.
constexpr int kMoreRidersPerOpening = 10;
// Seconds between departure checks and also the largest random extra on top, so checks lie about
// 1.5 to 3 seconds apart.
constexpr float kDepartureGap = 1.5f;

// Nodes [first, last) of the route, as many as it has.
Nodes Span(const Nodes& nodes, size_t first, size_t last) {
  // A route of 6 nodes asked for [5, 8) gives node 5 alone; one of 4 nodes gives nothing, and
  // Drive then treats the leg as done.
  Nodes out;
  for (size_t i = first; i < last && i < nodes.size(); ++i) out.push_back(nodes[i]);
  return out;
}

bool Same(const ListedAi& a, const ListedAi& b) { return a.ai == b.ai && a.spawn == b.spawn; }

}  // namespace

float ParkingLot_down::ganZiCD() {
  const SaveRef<ParkingSave> save = PlayerDataMgr::Ins()->GetParkingLotSave(-1);
  return save ? std::max(save->ganZiCD, 0.0f) : 0.0f;
}

int ParkingLot_down::Spaces() const { return parkingSave ? std::max(parkingSave->parkingSpacNum_1F, 0) : 0; }

// The barrier value is a percentage off: a base of 20 with a value of 30 gives 14 seconds. From
// 100 up the result is zero or negative, which leaves practically no wait.
float ParkingLot_down::GetOnCD() const { return Const_DataGetter::Data().getOnCarCD * (1.0f - ganZiCD() / 100.0f); }

float ParkingLot_down::GetOffCD() const { return Const_DataGetter::Data().getOffCarCD * (1.0f - ganZiCD() / 100.0f); }

void ParkingLot_down::OnInit() {
  carCount = 0;
  aiList.clear();
  elevator_Enter.clear();
  elevator_out.clear();
  hallQueue.clear();
  outCount.clear();
  quqerlineCar = {};
  openGNCD = 0.0f;
  waitOneS = 0.0f;
  curCount_goOut = 0;
  elevatorOpen = false;
  liftMissingLogged_ = false;
  // The old lift loop must end before a new one starts, or two would work on the same lists.
  StopAllCoroutines();
  StartCoroutine(Elevator_open());
  // The basement uses entries 2, 3 and the last one. A missing entry leaves an empty reference, so
  // users resolve it before playing anything.
  const std::vector<engine::Ref<engine::Animator>>& anima = AIGenerator::Ins()->parkingAnimator;
  ganZiAnima_1 = anima.size() > 2 ? anima[2] : engine::Ref<engine::Animator>();
  ganZiAnima_2 = anima.size() > 3 ? anima[3] : engine::Ref<engine::Animator>();
  elevator_animat = anima.empty() ? engine::Ref<engine::Animator>() : anima.back();
  parkingSave = PlayerDataMgr::Ins()->GetParkingLotSave(-1);

  // A short layout is a content error; the drives below read only what exists.
  const RoadPathMgr& roads = *RoadPathMgr::Ins();
  const std::string where = roads.object()->name;
  // A route with no nodes at all counts as absent and is not reported; only one that is started
  // but too short is.
  auto check = [&where](size_t have, size_t need, const char* child) {
    if (have > 0 && have < need)
      engine::Log::Error(where + "/" + child + ": " + std::to_string(have) + " nodes, the basement needs " +
                         std::to_string(need));
  };
  check(roads.parking_Entr.size(), kEntrNodes, "4");
  check(roads.parking_Exit.size(), kExitNodes, "5");
  if (!roads.parking_Entr.empty() && roads.Elevator_wait.empty())
    engine::Log::Error(where + "/10: the lift hall has no waiting spot");
}

bool ParkingLot_down::CheckQueueLine() const { return quqerlineCar.Get() == nullptr && Spaces() != 0; }

// The gate is asked for at node 3, not when the drive starts, since another car may claim it in
// the meantime.
void ParkingLot_down::ToParkingLot(CarAi* car) {
  if (!car) return;
  engine::Ref<ParkingLot_down> self(this);
  const ListedCar mine = ListedCar::Of(car);
  const Nodes& entr = RoadPathMgr::Ins()->parking_Entr;
  Drive(car, Span(entr, 3, 4), [self, mine](CarAi* c) {
    ParkingLot_down* down = self.Resolve();
    if (!down || !mine.Is(c)) return;
    if (!down->CheckQueueLine()) {
      c->ShowBubble(BubbleType::QueueFull_ParkingLot);
      const Nodes& exit = RoadPathMgr::Ins()->parking_Exit;
      Drive(c, exit.empty() ? Nodes{} : Nodes{exit.back()}, [](CarAi* gone) { Despawn(gone); });
      return;
    }
    // Claimed before the last leg, so a second car reaching node 3 is refused. isWait follows only
    // at node 4, which keeps Update from admitting a car that is still rolling.
    down->quqerlineCar = mine;
    Drive(c, Span(RoadPathMgr::Ins()->parking_Entr, 4, 5), [mine](CarAi* at) {
      if (mine.Is(at)) at->isWait = true;
    });
  });
}

// The car counts from here on, while it is still driving in. With 3 spaces and carCount at 3 it
// stays at the gate, and Update tries again next frame.
void ParkingLot_down::GoToParkingLot(CarAi* car) {
  if (!car || carCount >= Spaces()) return;
  car->isWait = false;
  openGNCD = ganZiCD();
  ++carCount;
  if (engine::Animator* gate = ganZiAnima_1.Resolve()) {
    gate->Play("lanGan2_open");
    gate->SetBool("close", false);
  }
  // The gate is given up at once, so the next car can move up while this one passes the barrier;
  // openGNCD still holds that car back.
  quqerlineCar = {};
  engine::Ref<ParkingLot_down> self(this);
  const ListedCar mine = ListedCar::Of(car);
  Drive(car, Span(RoadPathMgr::Ins()->parking_Entr, 5, 8), [self, mine](CarAi* c) {
    ParkingLot_down* down = self.Resolve();
    if (!down || !mine.Is(c)) return;
    if (engine::Animator* gate = down->ganZiAnima_1.Resolve()) gate->SetBool("close", true);
    Drive(c, Span(RoadPathMgr::Ins()->parking_Entr, 8, 10), [self, mine](CarAi* in) {
      ParkingLot_down* d = self.Resolve();
      if (!d || !mine.Is(in)) return;
      // The car goes back to the pool but its space stays counted, as carCount is not touched
      // here.
      Despawn(in);
      d->CallLater(1.0f, [self] {
        if (ParkingLot_down* below = self.Resolve()) below->GeneratorAI();
      });
    });
  });
}

void ParkingLot_down::GeneratorAI() {
  // No car is passed along, because the one he came in has already been despawned.
  AiBase_Move* ai = AIGenerator::Ins()->GeneratorAI(true, nullptr);
  if (!ai) {
    // Nobody to come back for the car: its space is not held.
    carCount = std::max(carCount - 1, 0);
    return;
  }
  ai->sourceType = SourceType::parking_down;
  elevator_out.push_back(ListedAi::Of(ai));
}

void ParkingLot_down::OutParking(CarAi* car) {
  outParkingCalled_ = true;
  if (!car) return;
  const Nodes& exit = RoadPathMgr::Ins()->parking_Exit;
  if (!exit.empty())
    if (const engine::Transform* at = exit[0].Resolve()) {
      car->transform()->SetPosition(at->position());
      car->transform()->SetRotation(at->rotation());
    }
  engine::Ref<ParkingLot_down> self(this);
  const ListedCar mine = ListedCar::Of(car);
  Drive(car, Span(exit, 0, 2), [self, mine](CarAi* c) {
    ParkingLot_down* down = self.Resolve();
    if (!down || !mine.Is(c)) return;
    down->PlayGanAnimator(1);
    // The space is free again as the exit barrier opens, not when the car disappears. The floor of
    // 0 covers a count that OnInit reset while the car was driving.
    down->carCount = std::max(down->carCount - 1, 0);
    Drive(c, Span(RoadPathMgr::Ins()->parking_Exit, 2, 4), [self, mine](CarAi* past) {
      ParkingLot_down* d = self.Resolve();
      if (!d || !mine.Is(past)) return;
      d->PlayGanAnimator(-1);
      const Nodes& out = RoadPathMgr::Ins()->parking_Exit;
      // Runs to the end of the route however long it is: with 12 nodes the car takes 4 to 11, with
      // 5 only node 4.
      Drive(past, Span(out, 4, std::max(out.size(), kExitNodes)), [](CarAi* gone) { Despawn(gone); });
    });
  });
}

// Counts the cars between exit nodes 1 and 3. Two overlapping cars give 1, 2, 1, 0, so the barrier
// closes behind the last one. The count is kept even without an animator.
void ParkingLot_down::PlayGanAnimator(int count) {
  curCount_goOut += count;
  engine::Animator* exit = ganZiAnima_2.Resolve();
  if (!exit) return;
  if (curCount_goOut == 1) exit->Play("lanGan1");
  if (curCount_goOut == 0) exit->Play("lanGan1_close");
}

// Times are appended in order, so the front is the oldest and Update need look at no other. The
// first entry also restarts the gap before the next check.
void ParkingLot_down::GeneratorCar_out() {
  outCount.push_back(engine::Time::time());
  if (outCount.size() == 1) waitOneS = engine::Time::time();
}

void ParkingLot_down::Elevator_Enter(AiBase_Move* ai) {
  if (!ai) return;
  std::vector<std::pair<engine::Ref<engine::Transform>, Elevator>>& spots = RoadPathMgr::Ins()->Elevator_wait;
  for (size_t i = 0; i < spots.size(); ++i) {
    // A spot whose rider is gone is free again.
    if (!spots[i].second.pos || !spots[i].second.ai.Get()) {
      TakeSpot(i, ai);
      return;
    }
  }
  engine::Log::Error("电梯这没地方站了");
  if (spots.empty()) {
    // A hall without spots: he rides down from where he stands.
    elevator_Enter.push_back(ListedAi::Of(ai));
    return;
  }
  hallQueue.push_back(ListedAi::Of(ai));
}

// The spot is marked taken before the walk, so the next arrival picks another. The rider joins
// elevator_Enter only on reaching it, so the lift does not collect him on the way.
void ParkingLot_down::TakeSpot(size_t i, AiBase_Move* ai) {
  Elevator& spot = RoadPathMgr::Ins()->Elevator_wait[i].second;
  spot.ai = ListedAi::Of(ai);
  spot.pos = true;
  engine::Ref<ParkingLot_down> self(this);
  const ListedAi mine = spot.ai;
  WalkNodes(ai, {RoadPathMgr::Ins()->Elevator_wait[i].first}, [self, mine](AiBase_Move* a) {
    ParkingLot_down* down = self.Resolve();
    if (!down || !mine.Is(a)) return;
    down->elevator_Enter.push_back(mine);
  });
}

// Entries at the head whose customer is gone are dropped, then the first living one gets a spot or
// stops the loop, which keeps the order. With A gone, B and C waiting and one free spot, B takes
// it and C stays.
void ParkingLot_down::LetHallQueueIn() {
  std::vector<std::pair<engine::Ref<engine::Transform>, Elevator>>& spots = RoadPathMgr::Ins()->Elevator_wait;
  while (!hallQueue.empty()) {
    AiBase_Move* next = hallQueue.front().Get();
    if (next) {
      auto free =
          std::find_if(spots.begin(), spots.end(), [](const auto& s) { return !s.second.pos || !s.second.ai.Get(); });
      if (free == spots.end()) return;
      hallQueue.erase(hallQueue.begin());
      TakeSpot(static_cast<size_t>(free - spots.begin()), next);
      continue;
    }
    hallQueue.erase(hallQueue.begin());
  }
}

// Called for each rider who moves, but only the first call of an opening plays the animation.
void ParkingLot_down::OpenDoors() {
  if (elevatorOpen) return;
  elevatorOpen = true;
  if (engine::Animator* lift = elevator_animat.Resolve()) {
    lift->Play("Elevator_open");
  } else if (!liftMissingLogged_) {
    liftMissingLogged_ = true;
    engine::Log::Error(object()->name + ": the lift has no animator");
  }
}

// One round is an up pass, a down pass and the closing of the doors, so one opening serves both
// directions. Both branches at the end wait; without that an idle round would spin forever.
engine::Routine ParkingLot_down::Elevator_open() {
  for (;;) {
    bool downPass = true;
    if (!elevator_out.empty()) {
      // Up pass: one entry examined per step.
      size_t i = 0;
      // Walks by index, since GeneratorAI may append to the list during the waits and would
      // invalidate an iterator. After an erase i stays, as the next entry has slid into its place.
      while (i < elevator_out.size()) {
        AiBase_Move* ai = elevator_out[i].Get();
        if (!ai) {
          elevator_out.erase(elevator_out.begin() + static_cast<std::ptrdiff_t>(i));
          continue;
        }
        // The wait runs from the customer's creation, so time spent while the lift was busy counts
        // towards it.
        if (engine::Time::time() - ai->creatTime > GetOffCD()) {
          elevator_out.erase(elevator_out.begin() + static_cast<std::ptrdiff_t>(i));
          RoadPathMgr::Ins()->GoToSchoolDoor_parking(ai);
          OpenDoors();
        } else {
          ++i;
        }
        co_await engine::WaitSeconds(waitOut);
      }
    } else if (elevator_Enter.empty()) {
      downPass = false;
    } else {
      co_await engine::WaitSeconds(waitOut);
    }
    if (downPass) {
      int count = 0;
      while (!elevator_Enter.empty()) {
        OpenDoors();
        // Copied and removed first: the list can grow during the wait below, and the callback
        // needs its own copy.
        const ListedAi rider = elevator_Enter.front();
        elevator_Enter.erase(elevator_Enter.begin());
        for (auto& [node, spot] : RoadPathMgr::Ins()->Elevator_wait)
          if (Same(spot.ai, rider)) spot = Elevator{};
        if (AiBase_Move* ai = rider.Get()) {
          engine::Ref<ParkingLot_down> self(this);
          // The rider is destroyed before his departure is noted, and only this note later brings
          // out a car.
          auto atDoor = [self, rider](AiBase_Move* a) {
            if (!rider.Is(a)) return;
            AIGenerator::Ins()->DestroyAi(a);
            if (ParkingLot_down* down = self.Resolve()) down->GeneratorCar_out();
          };
          const RoadPathMgr::Points& toDoor = RoadPathMgr::Ins()->in_parkingTODoor_Path;
          if (toDoor && !toDoor->empty())
            ai->SetAiTarget(toDoor->front(), atDoor);
          else
            atDoor(ai);
        }
        // The eleventh entry ends the pass: the first plus ten more. Entries whose rider is gone
        // count too.
        if (++count > kMoreRidersPerOpening) break;
        co_await engine::WaitSeconds(waitOut);
      }
      // Those the full hall kept waiting take the spots this pass freed.
      LetHallQueueIn();
    }
    if (elevatorOpen) {
      elevatorOpen = false;
      if (engine::Animator* lift = elevator_animat.Resolve()) lift->Play("Elevator_close");
      co_await engine::WaitSeconds(waitS);
    } else {
      co_await engine::WaitSeconds(wait1);
    }
  }
}

void ParkingLot_down::Update() {
  const float now = engine::Time::time();
  if (now - waitOneS > kDepartureGap) {
    // At time 100 with a draw of 0.6 the next check comes after 102.1. One check releases at most
    // one car.
    waitOneS = now + engine::Random::Range(0.0f, kDepartureGap);
    if (!outCount.empty() && now - outCount.front() > GetOnCD()) {
      outCount.erase(outCount.begin());
      // Cleared before the request and read right after it: if OutParking was reached, carCount
      // falls during that car's drive and must not be lowered here as well.
      outParkingCalled_ = false;
      AIGenerator::Ins()->GeneratorCar(carState::exit);
      // No car could be made: the space is freed all the same.
      if (!outParkingCalled_) carCount = std::max(carCount - 1, 0);
    }
  }
  openGNCD -= engine::Time::deltaTime();
  CarAi* waiting = quqerlineCar.Get();
  if (!waiting) quqerlineCar = {};  // a car gone from the gate frees it
  // openGNCD may run far below zero; only its sign matters, and the next admission sets it anew.
  if (openGNCD <= 0.0f && waiting && waiting->isWait) GoToParkingLot(waiting);
}

ENGINE_COMPONENT_DEFINE(ParkingLot_down, engine::Component, "Tovik")

}  // namespace Tovik
