// The facilities on the full mall of each chapter: the car park, the lift,
// the toilets and the vending machine under the mall's books, through time
// scale stretches, reloads and a drain to empty.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/Find.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "facilities/ParkingLot/ParkingLotMgr.hpp"
#include "facilities/ParkingLot/ParkingLot_down.hpp"
#include "facilities/ParkingLot/ParkingLot_up.hpp"
#include "facilities/Promote/Promote.hpp"
#include "facilities/Promote/PromoteMgr.hpp"
#include "facilities/Promote/PromoteQueue.hpp"
#include "facilities/TStage/TStage.hpp"
#include "facilities/TStage/TStageMgr.hpp"
#include "facilities/Toilets/ToiletsPath.hpp"
#include "framework/Pool/PoolMgr.hpp"
#include "mall/Actors/AiStudent_Move.hpp"
#include "mall/Actors/CarAi.hpp"
#include "mall/Rooms/QueueLineBase.hpp"
#include "mall/Rooms/RoomBase.hpp"
#include "mall/Rooms/RoomKindMgr.hpp"
#include "mall/Rooms/RoomMgrController.hpp"
#include "mall/Rooms/RoomPathBase.hpp"
#include "mall/Rooms/ServiceTally.hpp"
#include "mall/Scene/AIGenerator.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "playerdata/SaveRecords.hpp"
#include "support/mall/FullMall.hpp"
#include "tables/gen/AppConst_Property.hpp"

namespace {

using testmall::SoakSeconds;

class FacilitySoak : public testmall::FullMallGame {
 protected:
  void Drain(int chapter);
  void DrainToEmpty();
  // A minute of frames at time scale 0, in which nothing on the scaled clock
  // moves, then a minute of frames at 1 % under the books.
  void HoldStill();
  // Saves, loads the chapter afresh and checks the load-time fill and the
  // vending machine's carry-over.
  void SaveAndReload(int chapter);
  static Tovik::ParkingLotMgr* Park() {
    const auto& parks = engine::FindAllCached<Tovik::ParkingLotMgr>();
    return parks.empty() ? nullptr : parks.front();
  }
  static size_t ActiveCars() {
    const auto& cars = engine::FindAllCached<Tovik::CarAi>();
    return static_cast<size_t>(std::count_if(cars.begin(), cars.end(),
                                             [](const Tovik::CarAi* c) { return c->object()->activeInHierarchy(); }));
  }
  static size_t ActiveCustomers() {
    const auto& all = engine::FindAllCached<Tovik::AiStudent_Move>();
    return static_cast<size_t>(std::count_if(
        all.begin(), all.end(), [](const Tovik::AiStudent_Move* a) { return a->object()->activeInHierarchy(); }));
  }
  static int SeatedCustomers() {
    int seated = 0;
    for (Tovik::RoomType kind : {Tovik::RoomType::ShopRoom, Tovik::RoomType::liveRoom}) {
      Tovik::RoomKindMgr* mgr = Tovik::RoomKinds::Get(kind);
      for (int i = 0; mgr && i < 64; ++i) {
        const Tovik::RoomBase* room = mgr->GetRoom(i);
        if (!room) break;
        if (const Tovik::RoomPathBase* path = room->GetPath()) seated += path->CurAiCount;
      }
    }
    return seated;
  }
  static int ParkedCars(const Tovik::ParkingLotMgr& park) {
    int parked = 0;
    for (const Tovik::ParkingLot_up* lot :
         {static_cast<const Tovik::ParkingLot_up*>(park.parkingLot_up.Resolve()),
          static_cast<const Tovik::ParkingLot_up*>(park.parkingLot_up_right.Resolve())})
      if (lot) parked += lot->CarCount();
    return parked;
  }
};

// The drain: spawning stops and the mall empties, every customer and car
// back in its pool, every count 0, every seat, basin, lift spot and space free.
void FacilitySoak::Drain(int chapter) {
  ASSERT_TRUE(Open(chapter));
  engine::Random::InitState(7);
  books = testmall::MallInvariants(testmall::MallInvariants::ForTheFlow());
  Soak(SoakSeconds(2 * 60), 7);
  if (HasFatalFailure()) return;
  DrainToEmpty();
}

void FacilitySoak::DrainToEmpty() {
  ASSERT_GT(ActiveCars(), 0u) << "the car park was busy";
  Tovik::AIGenerator* gen = engine::FindFirst<Tovik::AIGenerator>();
  ASSERT_NE(gen, nullptr);
  gen->testBol = true;  // both spawner timers rest
  Soak(3600, 7, nullptr, {}, [&] { return gen->allAi.empty() && ActiveCustomers() == 0 && ActiveCars() == 0; });
  if (HasFatalFailure()) return;
  EXPECT_TRUE(gen->allAi.empty()) << gen->allAi.size() << " customers still listed";
  EXPECT_EQ(ActiveCustomers(), 0u);
  EXPECT_EQ(ActiveCars(), 0u);
  const Tovik::PoolMgr::PoolItem* shells = Tovik::PoolMgr::Ins()->poolItemDic.Find("AI_Basic");
  ASSERT_NE(shells, nullptr);
  EXPECT_TRUE(shells->spwanedList.empty()) << shells->spwanedList.size() << " shells out";
  for (const auto& [name, pool] : Tovik::PoolMgr::Ins()->poolItemDic)
    if (name.starts_with("Car_") || name.starts_with("student")) {
      EXPECT_TRUE(pool.spwanedList.empty()) << name;
    }
  const Tovik::ParkingLotMgr* park = Park();
  ASSERT_NE(park, nullptr);
  const Tovik::ParkingLot_down* down = park->parkingLot_down.Resolve();
  ASSERT_NE(down, nullptr);
  EXPECT_EQ(down->carCount, 0);
  EXPECT_TRUE(down->elevator_Enter.empty());
  EXPECT_TRUE(down->elevator_out.empty());
  EXPECT_TRUE(down->hallQueue.empty());
  for (const Tovik::ParkingLot_up* lot :
       {static_cast<const Tovik::ParkingLot_up*>(park->parkingLot_up.Resolve()),
        static_cast<const Tovik::ParkingLot_up*>(park->parkingLot_up_right.Resolve())}) {
    ASSERT_NE(lot, nullptr);
    EXPECT_EQ(lot->CarCount(), 0);
    EXPECT_EQ(lot->quqerlineCar.Get(), nullptr);
    for (const auto& tab : lot->ParkingTabList) EXPECT_TRUE(tab->IsFree()) << "space " << tab->index;
  }
  for (Tovik::RoomType kind :
       {Tovik::RoomType::ShopRoom, Tovik::RoomType::Wc, Tovik::RoomType::vending, Tovik::RoomType::CashCheck,
        Tovik::RoomType::liveRoom, Tovik::RoomType::Promote, Tovik::RoomType::T_Stage, Tovik::RoomType::PhotoStudio}) {
    Tovik::RoomKindMgr* mgr = Tovik::RoomKinds::Get(kind);
    for (int i = 0; mgr && i < 64; ++i) {
      const Tovik::RoomBase* room = mgr->GetRoom(i);
      if (!room) break;
      SCOPED_TRACE("room kind " + std::to_string(static_cast<int>(kind)) + " " + std::to_string(i));
      for (const auto& ref : room->queueLineArr)
        if (const Tovik::QueueLineBase* line = ref.Resolve()) {
          EXPECT_EQ(line->QueueCount_cur, 0);
        }
      if (const Tovik::RoomPathBase* path = room->GetPath(); path) {
        EXPECT_EQ(path->CurAiCount, 0);
        EXPECT_TRUE(std::all_of(path->isCanComeIn.begin(), path->isCanComeIn.end(), [](bool free) { return free; }));
      }
    }
  }
  for (const Tovik::ToiletsPath* path : engine::FindAllCached<Tovik::ToiletsPath>())
    EXPECT_TRUE(std::none_of(path->washbasin.begin(), path->washbasin.end(), [](bool taken) { return taken; }));
}

void FacilitySoak::HoldStill() {
  const Tovik::ParkingLotMgr* park = Park();
  ASSERT_NE(park, nullptr);
  const auto machine = Tovik::PlayerDataMgr::Ins()->GetVendingMachineData(-1);
  ASSERT_TRUE(machine);
  std::vector<std::pair<const Tovik::CarAi*, engine::Vec3>> cars;
  for (const Tovik::CarAi* c : engine::FindAllCached<Tovik::CarAi>())
    if (c->object()->activeInHierarchy()) cars.emplace_back(c, c->transform()->position());
  const Tovik::ParkingLot_down* down = park->parkingLot_down.Resolve();
  ASSERT_NE(down, nullptr);
  const int basement = down->carCount;
  const size_t riders = down->elevator_out.size() + down->elevator_Enter.size();
  const float vendingClock = machine->incomeDownTime;
  const engine::BigInteger pile = machine->ShopSavedIncome;
  const Tovik::TStageMgr* stage = engine::FindFirst<Tovik::TStageMgr>();
  const float runway = stage ? stage->lastAiComeInTime : 0.0f;
  engine::Time::SetTimeScale(0.0f);
  for (int i = 0; i < 60 * 60; ++i) engine.Step();
  for (const auto& [car, at] : cars) EXPECT_EQ(car->transform()->position(), at) << "a car moved";
  EXPECT_EQ(down->carCount, basement);
  EXPECT_EQ(down->elevator_out.size() + down->elevator_Enter.size(), riders);
  EXPECT_EQ(machine->incomeDownTime, vendingClock);
  EXPECT_EQ(machine->ShopSavedIncome, pile);
  if (stage) {
    EXPECT_EQ(stage->lastAiComeInTime, runway);
  }
  engine::Time::SetTimeScale(0.01f);
  Soak(0.6, 7);  // a minute of frames at 1 %
  engine::Time::SetTimeScale(1.0f);
}

void FacilitySoak::SaveAndReload(int chapter) {
  Tovik::PlayerDataMgr* pd = Tovik::PlayerDataMgr::Ins();
  pd->SaveData();
  const auto machine = pd->GetVendingMachineData(-1);
  ASSERT_TRUE(machine);
  const engine::BigInteger pile = machine->ShopSavedIncome;
  const float clock = machine->incomeDownTime;
  // As the map's chapter change leaves a chapter: every pooled object back
  // in its pool (the pools outlive the scene; the cars would stand on).
  Tovik::AIGenerator::Ins()->ChangeScene();
  Tovik::PoolMgr::Ins()->DespawnAll();
  ASSERT_TRUE(Reenter(chapter));
  ASSERT_NE(Park(), nullptr);
  // Chapter 2 past its tutorial starts without the fill, by design of the spawner.
  if (chapter == 1) {
    EXPECT_GT(SeatedCustomers(), 0) << "the fill seated customers";
    EXPECT_GT(ParkedCars(*Park()), 0) << "the fill parked cars";
  }
  const auto after = pd->GetVendingMachineData(-1);
  ASSERT_TRUE(after);
  if (after->incomeDownTime >= clock) {
    EXPECT_EQ(after->ShopSavedIncome, pile) << "the vending pile carries on";
  } else {
    // Saved within the reentry's few frames of its tick: the clock carried on
    // into the tick, which added to the pile.
    const auto period = static_cast<float>(Tovik::Const_DataGetter::Data().vendingIncomeTime);
    EXPECT_GT(clock + 1.0f, period) << "the vending clock carries on, from " << clock << " s";
    EXPECT_GT(after->ShopSavedIncome, pile) << "the tick added to the pile";
  }
}

TEST_F(FacilitySoak, TheFullMallOfChapter2DrainsToEmpty) { Drain(2); }

TEST_F(FacilitySoak, TheFullMallOfChapter1DrainsToEmpty) { Drain(1); }

// At time scale 0 nothing on the scaled clock moves: cars, the lift, the
// gates, the vending tick, the runway's admission; at 1 % the books hold.
TEST_P(FacilitySoak, TimeScaleStretchesHoldTheScaledClockStill) {
  ASSERT_TRUE(Open(GetParam()));
  engine::Random::InitState(7);
  books = testmall::MallInvariants(testmall::MallInvariants::ForTheFlow());
  Soak(SoakSeconds(3 * 60), 7);
  HoldStill();
  if (HasFatalFailure()) return;
  Soak(60, 7);
}

// A save and a fresh chapter load three times over: each load's fill seats
// customers and parks cars at once, and the vending machine carries on.
TEST_P(FacilitySoak, ThreeReloadsRefillTheMallAndCarryTheVendingOn) {
  ASSERT_TRUE(Open(GetParam()));
  engine::Random::InitState(7);
  const double stretch = std::min(20.0 * 60, SoakSeconds(5 * 60) / 3);
  for (int reload = 0; reload < 3; ++reload) {
    SCOPED_TRACE("reload " + std::to_string(reload + 1));
    books = testmall::MallInvariants(testmall::MallInvariants::ForTheFlow());
    Soak(stretch, 7);
    if (HasFatalFailure()) return;
    SaveAndReload(GetParam());
  }
}

// The long form, at the game time PLAZA_SOAK_SECONDS sets (the release
// build's long tests and scripts/soak set it): the full mall at the top flow
// with a save and a fresh chapter load every twenty minutes of game time (at
// least three), the scaled clock held still after each load, and the drain.
TEST_P(FacilitySoak, TheLongFormReloadsHoldsStillAndDrains) {
  if (const char* set = std::getenv("PLAZA_SOAK_SECONDS"); !set || !*set)
    GTEST_SKIP() << "the long form runs at the length PLAZA_SOAK_SECONDS sets";
  const double total = SoakSeconds(0);
  const int reloads = std::max(3, static_cast<int>(total / (20 * 60)));
  const double stretch = total / (reloads + 1);
  ASSERT_TRUE(Open(GetParam()));
  engine::Random::InitState(7);
  for (int part = 0; part <= reloads; ++part) {
    SCOPED_TRACE("after " + std::to_string(part) + " reloads");
    if (part > 0) SaveAndReload(GetParam());
    if (HasFatalFailure()) return;
    books = testmall::MallInvariants(testmall::MallInvariants::ForTheFlow());
    Soak(60, 7);
    HoldStill();
    if (HasFatalFailure()) return;
    Soak(stretch - 60, 7);
    if (HasFatalFailure()) return;
  }
  std::printf("long form: %.0f s of game time, %d reloads, peak %zu customers\n", total, reloads, peak);
  DrainToEmpty();
}

// The lanes, which nothing routes to in play, under load: with advancer 1's
// record in the save, one in five of the customers bound for room 3's line is
// sent to the lanes instead, and the lanes' people level (and with it their
// layout) rises twice while they are busy; twenty minutes on the books.
TEST_P(FacilitySoak, TheLanesRunUnderLoadWhenOneInFiveBoundForRoom3IsSentThere) {
  ASSERT_TRUE(Open(GetParam()));
  Tovik::PlayerDataMgr* pd = Tovik::PlayerDataMgr::Ins();
  pd->UnlockPromote(1, -1);
  ASSERT_TRUE(pd->GetPromoteSave(1, -1));
  pd->SaveData();
  ASSERT_TRUE(Reenter(GetParam()));
  Tovik::RoomKindMgr* promote = Tovik::RoomKinds::Get(Tovik::RoomType::Promote);
  ASSERT_NE(promote, nullptr);
  const auto* room3 = dynamic_cast<const Tovik::Promote*>(promote->GetRoom(Tovik::Promote::kLanes));
  ASSERT_NE(room3, nullptr);
  ASSERT_EQ(room3->roomState, Tovik::RoomState::_open);
  ASSERT_EQ(promote->GetRoom(0)->roomState, Tovik::RoomState::_open) << "advancer 1's first lane";
  Tovik::ServiceTally::Reset();
  engine::Random::InitState(7);
  books = testmall::MallInvariants(testmall::MallInvariants::ForTheFlow());
  std::set<std::pair<uint32_t, uint64_t>> bound;  // each customer once, by shell and spawn
  int sent = 0;
  int lane = 0;
  const int64_t minute = 60 * 60;
  Soak(20 * 60, 7, nullptr, [&](int64_t frame) {
    if (frame == 5 * minute || frame == 10 * minute) Tovik::PromoteMgr::Ins()->UpdateRoomLevel_people(1);
    const Tovik::QueueLineBase* line = room3->GetQueueLine(0);
    if (!line) return;
    for (Tovik::AiStudent_Move* ai : engine::FindAllCached<Tovik::AiStudent_Move>()) {
      if (!ai->object()->activeInHierarchy() || !ai->targetLineList || ai->targetLineList->size() != 1) continue;
      const engine::Vec3 to = ai->targetLineList->front();
      if (to != line->lineCheckPoint && !(line->hasLineCheck2 && to == line->lineCheck2Point)) continue;
      const auto who = std::make_pair(ai->object()->handle().index, Tovik::PoolMgr::Ins()->SpawnCount(ai->transform()));
      if (!bound.insert(who).second || bound.size() % 5 != 0) continue;
      Tovik::RoomMgrController::Ins()->CheckQueueLine(Tovik::RoomType::Promote, lane, ai);
      lane = (lane + 1) % Tovik::PromoteMgr::queueLineNum1;
      ++sent;
    }
  });
  if (HasFatalFailure()) return;
  EXPECT_EQ(pd->GetPromoteSave(1, -1)->peoplelv, 3);
  EXPECT_GT(sent, 10) << "customers were sent to the lanes";
  const auto& tally = Tovik::ServiceTally::ByRoom();
  const auto served = tally.find(Tovik::RoomType::Promote);
  ASSERT_NE(served, tally.end());
  int64_t lanes = 0;
  for (size_t i = 0; i < served->second.size() && i < Tovik::PromoteMgr::queueLineNum1; ++i) {
    SCOPED_TRACE("lane " + std::to_string(i));
    EXPECT_GT(served->second[i], 0) << "each lane served";
    lanes += served->second[i];
  }
  EXPECT_GT(served->second.size(), static_cast<size_t>(Tovik::Promote::kLanes)) << "room 3 served too";
  std::printf("lanes: %d sent, %lld served\n", sent, static_cast<long long>(lanes));
}

INSTANTIATE_TEST_SUITE_P(Chapters, FacilitySoak, ::testing::Values(1, 2));

// Each facility check catches the fault it stands for, seeded into a running mall.
class FacilityFaults : public FacilitySoak {
 protected:
  // A space whose car stands parked while its customer is in the mall.
  static const Tovik::ParkingTab* ParkedWithItsCustomer() {
    const Tovik::ParkingLotMgr* park = Park();
    if (!park) return nullptr;
    for (const Tovik::ParkingLot_up* lot :
         {static_cast<const Tovik::ParkingLot_up*>(park->parkingLot_up.Resolve()),
          static_cast<const Tovik::ParkingLot_up*>(park->parkingLot_up_right.Resolve())})
      for (const auto& tab : lot ? lot->ParkingTabList : std::vector<std::shared_ptr<Tovik::ParkingTab>>{}) {
        const Tovik::CarAi* car = tab->Car.Get();
        const Tovik::AiBase_Move* ai = tab->ai.Resolve();
        if (car && ai && car->m_nextPoint.IsNull() && ai->object()->activeInHierarchy() && ai->carAi.Resolve() == car)
          return tab.get();
      }
    return nullptr;
  }
  static Tovik::PromoteQueue* Room3Line() {
    Tovik::RoomKindMgr* kind = Tovik::RoomKinds::Get(Tovik::RoomType::Promote);
    auto* room = kind ? dynamic_cast<Tovik::Promote*>(kind->GetRoom(Tovik::Promote::kLanes)) : nullptr;
    return room ? room->Queue() : nullptr;
  }
  static Tovik::RoomPathBase* RunwayPath() {
    Tovik::TStageMgr* stage = engine::FindFirst<Tovik::TStageMgr>();
    Tovik::TStage* room = stage ? stage->Room() : nullptr;
    return room ? room->GetPath() : nullptr;
  }
};

TEST_F(FacilityFaults, EachFacilityCheckCatchesItsSeededFault) {
  struct Case {
    const char* name;
    std::function<bool()> seed;
    const char* reported;
    std::function<bool()> ready = {};  // the moment the fault can be seeded
  };
  const auto down = [] {
    const auto& parks = engine::FindAllCached<Tovik::ParkingLotMgr>();
    return parks.empty() ? nullptr : parks.front()->parkingLot_down.Resolve();
  };
  const std::vector<Case> cases = {
      {"a vending tick counted twice",
       [] {
         const auto machine = Tovik::PlayerDataMgr::Ins()->GetVendingMachineData(-1);
         if (!machine) return false;
         machine->ShopSavedIncome += machine->ShopIncome;
         return true;
       },
       "the vending pile went"},
      {"a basin never freed",
       [] {
         for (Tovik::ToiletsPath* path : engine::FindAll<Tovik::ToiletsPath>()) {
           path->washbasin.fill(true);
           return true;
         }
         return false;
       },
       "basins taken"},
      // One waiting on a lift spot to ride down, dropped before the pass.
      {"a rider dropped from the lift lists",
       [&] {
         if (!down() || down()->elevator_Enter.empty()) return false;
         down()->elevator_Enter.erase(down()->elevator_Enter.begin());
         return true;
       },
       "has not moved on", [&] { return down() && !down()->elevator_Enter.empty(); }},
      // The customer of a parked car lets go of it: back at the lot he finds
      // no car of his, and the car stands in its space for good.
      {"a car that never leaves its space",
       [] {
         const Tovik::ParkingTab* tab = ParkedWithItsCustomer();
         if (!tab) return false;
         tab->ai.Resolve()->carAi = {};
         return true;
       },
       "stands parked in", [] { return ParkedWithItsCustomer() != nullptr; }},
      {"a waiting-seat flag not given back",
       [] {
         Tovik::PromoteQueue* line = Room3Line();
         if (!line) return false;
         for (size_t seat = 0; seat < line->canQueueArr.size(); ++seat)
           if (line->canQueueArr[seat]) return !(line->canQueueArr[seat] = false);
         return false;
       },
       "is taken with nobody waiting on it"},
      {"a basement car counted twice",
       [&] {
         if (!down()) return false;
         ++down()->carCount;
         return true;
       },
       "the basement counts"},
      // A model walking the runway in, dropped from its list (and its count).
      {"a runway model the runway does not list",
       [] {
         Tovik::RoomPathBase* path = RunwayPath();
         if (!path) return false;
         for (auto it = path->StudyingList.begin(); it != path->StudyingList.end(); ++it)
           if (const Tovik::AiBase_Move* ai = it->Get(); ai && ai->targetLineList == path->EnterDoorPosArr) {
             path->StudyingList.erase(it);
             --path->CurAiCount;
             return true;
           }
         return false;
       },
       "walks the runway but its list does not hold him",
       [] {
         const Tovik::RoomPathBase* path = RunwayPath();
         return path && std::any_of(path->StudyingList.begin(), path->StudyingList.end(), [path](const auto& e) {
                  return e.Get() && e.Get()->targetLineList == path->EnterDoorPosArr;
                });
       }},
      {"a runway clock set ahead of now",
       [] {
         Tovik::TStageMgr* stage = engine::FindFirst<Tovik::TStageMgr>();
         if (!stage) return false;
         stage->lastAiComeInTime = engine::Time::time() + 60.0f;
         return true;
       },
       "ahead of now"},
      // More than one frame's verdicts could give.
      {"VIPs counted without a runway success",
       [] {
         for (int i = 0; i < 3; ++i) Tovik::PlayerDataMgr::Ins()->SetVIPNum(-1);
         return true;
       },
       "the VIP count rose"},
      {"gold paid outside any service",
       [] {
         Tovik::PlayerDataMgr::Ins()->SetGold(engine::BigInteger(7), false, -1);
         return true;
       },
       "the gold went from"},
  };
  ASSERT_TRUE(Open(1));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Reenter(1)) << "each fault on a fresh scene";
    // The first visits end some minutes after the load.
    for (int i = 0; c.ready && i < 60 * 900 && !c.ready(); ++i) engine.Step();
    testmall::MallInvariants fresh;
    ASSERT_EQ(fresh.Check(0, engine::Time::timeAsDouble()), "") << "sound before the fault";
    ASSERT_TRUE(c.seed()) << "no place for the fault";
    std::string fault;
    for (int64_t frame = 1; frame < 60 * 130 && fault.empty(); ++frame) {
      engine.Step();
      fault = fresh.Check(frame, engine::Time::timeAsDouble());
    }
    EXPECT_NE(fault.find(c.reported), std::string::npos) << fault;
  }
}

}  // namespace
