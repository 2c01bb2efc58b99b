// The facilities' share of the mall's books: the car park's cars, gates,
// spaces, counters and lift riders; the toilets, the vending machine, room
// 3's waiting seats, the runway and what the facilities pay.
#include <algorithm>
#include <sstream>
#include <string>
#include <unordered_map>

#include "engine/core/Time.hpp"
#include "engine/media/ParticleSystem.hpp"

#include "engine/scene/Find.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "facilities/ParkingLot/ParkingLotMgr.hpp"
#include "facilities/ParkingLot/ParkingLot_down.hpp"
#include "facilities/ParkingLot/ParkingLot_up.hpp"
#include "facilities/PhotoStudio/PhotoStudio.hpp"
#include "facilities/Promote/Promote.hpp"
#include "facilities/Promote/PromoteQueue.hpp"
#include "facilities/TStage/TStage.hpp"
#include "facilities/TStage/TStageLvMgr.hpp"
#include "facilities/TStage/TStageMgr.hpp"
#include "facilities/Toilets/Toilets.hpp"
#include "facilities/Toilets/ToiletsPath.hpp"
#include "framework/Pool/PoolMgr.hpp"
#include "mall/Actors/AiBase_Move.hpp"
#include "mall/Actors/AiStudent_Move.hpp"
#include "mall/Actors/CarAi.hpp"
#include "mall/MallServices.hpp"
#include "mall/Rooms/RoadPathMgr.hpp"
#include "mall/Rooms/RoomBase.hpp"
#include "mall/Rooms/RoomKindMgr.hpp"
#include "mall/Rooms/RoomPathBase.hpp"
#include "mall/Rooms/ServiceTally.hpp"
#include "mall/Scene/AIGenerator.hpp"
#include "mall/ShopRooms/ClassRoom.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "playerdata/RoomRules.hpp"
#include "playerdata/SaveRecords.hpp"
#include "support/mall/MallInvariants.hpp"
#include "tables/gen/AppConst_Property.hpp"
#include "tables/gen/TouchAd.hpp"

namespace testmall {
namespace {

std::string CarName(const Tovik::CarAi* car) {
  return car->object()->name + "#" + std::to_string(car->object()->handle().index);
}

std::string AiName(const Tovik::AiBase_Move* ai) {
  return ai->object()->name + "#" + std::to_string(ai->object()->handle().index);
}

// The legs of the basement's drives a car can be on: in past the gate, and
// out before and past the exit barrier.
enum Leg { kElsewhere = 0, kIn = 1, kToBarrier = 2, kPastBarrier = 3 };

int LegOf(const Tovik::CarAi& car) {
  const Tovik::RoadPathMgr* roads = Tovik::RoadPathMgr::Ins();
  if (!roads || car.targetLineList.empty()) return kElsewhere;
  const engine::Transform* first = car.targetLineList.front().Resolve();
  const auto at = [first](const Tovik::Nodes& nodes, size_t i) {
    return first && i < nodes.size() && nodes[i].Resolve() == first;
  };
  if (at(roads->parking_Entr, 5)) return kIn;
  if (at(roads->parking_Exit, 0)) return kToBarrier;
  if (at(roads->parking_Exit, 2)) return kPastBarrier;
  return kElsewhere;
}

// What a served visitor pays, by the shops' payment chain, on copies: the
// books never write to the customer.
engine::BigInteger ServedPay(const Tovik::AiBase_Move& ai, const engine::BigInteger& revenue, bool withCelebration) {
  Tovik::PlayerDataMgr* pd = Tovik::PlayerDataMgr::Ins();
  Tovik::ShopPayFactors f;
  f.celebrating = withCelebration && pd->CheckUpRevenue(-1);
  if (f.celebrating) {
    const float* coe = Tovik::rooms::At(Tovik::TouchAd_DataGetter::GetDataByID(3).RweardNumCoe, 1);
    f.celebrationCoe = coe ? *coe : 0.0f;
  }
  f.superTourist = ai.superTourist;
  if (f.superTourist) f.skill4 = pd->GetSkillBonusCount(Tovik::TechType::skill4);
  f.isMonster = ai.isMonster;
  float addRevenue = ai.addRevenue;
  return Tovik::ShopRoomPay(revenue, f, addRevenue);
}

}  // namespace

std::string MallInvariants::CheckCarPark(double now, const std::string& at,
                                         std::unordered_set<const Tovik::AiBase_Move*>& listed) {
  liftRiders_.clear();
  const Tovik::ParkingLotMgr* park = park_.Resolve();
  if (!park) return {};
  std::ostringstream fault;
  // Where each car is held: one space or one gate, never two.
  std::unordered_map<const Tovik::CarAi*, std::string> held;
  const auto hold = [&](const Tovik::ListedCar& entry, const std::string& where) -> bool {
    const Tovik::CarAi* car = entry.Get();
    if (!car) {
      if (const Tovik::CarAi* other = entry.car.Resolve(); other && other->object()->activeInHierarchy()) {
        fault << where << " holds " << CarName(other) << ", who has been spawned again since" << at;
        return false;
      }
      return true;
    }
    if (!car->object()->activeInHierarchy()) {
      fault << where << " holds " << CarName(car) << ", which is back in its pool" << at;
      return false;
    }
    if (auto [it, fresh] = held.emplace(car, where); !fresh) {
      fault << CarName(car) << " is held by " << it->second << " and by " << where << at;
      return false;
    }
    return true;
  };
  const std::pair<const char*, const Tovik::ParkingLot_up*> lots[] = {
      {"the left lot", park->parkingLot_up.Resolve()}, {"the right lot", park->parkingLot_up_right.Resolve()}};
  for (const auto& [name, lot] : lots) {
    if (!lot) continue;
    if (lot->curCount_goOut < 0) {
      fault << name << "'s exit barrier counts " << lot->curCount_goOut << " cars" << at;
      return fault.str();
    }
    if (lot->CarCount() > lot->curF2Count()) {
      fault << name << " lists " << lot->CarCount() << " cars for " << lot->curF2Count() << " spaces" << at;
      return fault.str();
    }
    if (!hold(lot->quqerlineCar, std::string(name) + "'s gate")) return fault.str();
    for (const std::shared_ptr<Tovik::ParkingTab>& tab : lot->ParkingTabList) {
      if (!tab) continue;
      if (!hold(tab->Car, std::string(name) + " space " + std::to_string(tab->index))) return fault.str();
      // A car standing parked is held for its customer: one gone, or one who
      // holds another car, never comes back for it, and it never leaves.
      // (Driving in it has no customer yet; driving out none any more.)
      const Tovik::CarAi* car = tab->Car.Get();
      if (!car || !car->m_nextPoint.IsNull()) continue;
      const Tovik::AiBase_Move* owner = tab->ai.Resolve();
      if (owner && owner->object()->activeInHierarchy() && owner->carAi.Resolve() == car) continue;
      fault << CarName(car) << " stands parked in " << name << " space " << tab->index << " for "
            << (!owner || !owner->object()->activeInHierarchy()
                    ? std::string("a customer who left the mall")
                    : AiName(owner) + ", who does not hold it (it never leaves)")
            << at;
      return fault.str();
    }
  }
  if (const Tovik::ParkingLot_down* down = park->parkingLot_down.Resolve()) {
    const int spaces = down->parkingSave ? down->parkingSave->parkingSpacNum_1F : 0;
    if (down->carCount < 0 || down->carCount > std::max(0, spaces)) {
      fault << "the basement counts " << down->carCount << " cars for " << spaces << " spaces" << at;
      return fault.str();
    }
    if (down->curCount_goOut < 0) {
      fault << "the basement's exit barrier counts " << down->curCount_goOut << " cars" << at;
      return fault.str();
    }
    if (!hold(down->quqerlineCar, "the basement gate")) return fault.str();
    if (std::string count = CheckBasementCount(*down, at); !count.empty()) return count;
    const std::pair<const char*, const Tovik::ListedAiList*> lifts[] = {
        {"the lift's riders going down", &down->elevator_Enter},
        {"the lift's riders coming up", &down->elevator_out},
        {"the lift hall's queue", &down->hallQueue}};
    for (const auto& [name, riders] : lifts)
      for (const Tovik::ListedAi& entry : *riders) {
        const Tovik::AiBase_Move* ai = entry.Get();
        if (!ai) {
          fault << name << " lists a customer who left the mall" << at;
          return fault.str();
        }
        if (!listed.insert(ai).second) {
          fault << ai->object()->name << "#" << ai->object()->handle().index << " is listed twice (again in " << name
                << ")" << at;
          return fault.str();
        }
        liftRiders_.insert(ai);
      }
  }
  // A car neither in a space nor at a gate is on a drive: it moves.
  if (limits_.carStillSeconds <= 0) return {};
  for (const Tovik::CarAi* car : engine::FindAllCached<Tovik::CarAi>()) {
    if (!car->object()->activeInHierarchy()) continue;
    const engine::Vec3 p = car->transform()->position();
    auto [it, fresh] = cars_.try_emplace(car->object()->handle(), CarSeen{p, now});
    if (fresh || held.count(car) || it->second.at != p) {
      it->second = {p, now};
      continue;
    }
    if (now - it->second.since > limits_.carStillSeconds) {
      fault << CarName(car) << " has stood still for " << now - it->second.since << " s outside any space or gate (at "
            << p.x << "," << p.y << "," << p.z << ", node " << car->m_curIndex << " of " << car->targetLineList.size()
            << ", space " << car->sitIndex << (car->isLiftLot ? " of the left lot" : " of the right lot") << ", "
            << (std::any_of(park->fakeCar.begin(), park->fakeCar.end(),
                            [car](const engine::Ref<Tovik::CarAi>& c) { return c.Resolve() == car; })
                    ? "a car of the load-time fill"
                    : "a car of the spawner")
            << ")" << at;
      return fault.str();
    }
  }
  return {};
}

// carCount is the count read first, plus every car seen starting its drive in
// past the gate, less every car seen driving on past the exit barrier.
std::string MallInvariants::CheckBasementCount(const Tovik::ParkingLot_down& down, const std::string& at) {
  const Tovik::RoadPathMgr* roads = Tovik::RoadPathMgr::Ins();
  // A layout without the drives' nodes moves its cars at once: nothing to see.
  if (!roads || roads->parking_Entr.size() < 8 || roads->parking_Exit.size() < 4) return {};
  if (basement_.Resolve() != &down) {
    basement_ = engine::Ref<Tovik::ParkingLot_down>(const_cast<Tovik::ParkingLot_down*>(&down));
    basementStart_ = down.carCount;
    admitted_ = departed_ = 0;
    carLegs_.clear();
  }
  Tovik::PoolMgr* pools = Tovik::PoolMgr::Ins();
  for (const Tovik::CarAi* car : engine::FindAllCached<Tovik::CarAi>()) {
    if (!car->object()->activeInHierarchy()) continue;
    const uint64_t spawn = pools->SpawnCount(car->transform());
    const int leg = LegOf(*car);
    auto [it, fresh] = carLegs_.try_emplace(car->object()->handle(), CarLeg{spawn, kElsewhere});
    CarLeg& seen = it->second;
    if (!fresh && seen.spawn != spawn) seen = {spawn, kElsewhere};
    if (leg == kIn && seen.leg != kIn) ++admitted_;
    if (leg == kPastBarrier && seen.leg == kToBarrier) ++departed_;
    seen.leg = leg;
  }
  const int64_t expected = basementStart_ + admitted_ - departed_;
  if (down.carCount == expected) return {};
  std::ostringstream fault;
  fault << "the basement counts " << down.carCount << " cars, but " << basementStart_ << " at the start, " << admitted_
        << " admitted and " << departed_ << " driven out past the barrier make " << expected << at;
  return fault.str();
}

// The pile grows by one tick's revenue exactly when the tick's clock wraps,
// is emptied by a collection, and otherwise stands.
std::string MallInvariants::CheckVending(const std::string& at) {
  const auto machine = Tovik::PlayerDataMgr::Ins()->GetVendingMachineData(-1);
  if (!machine) {
    vendingSeen_ = false;
    return {};
  }
  std::ostringstream fault;
  const auto period = static_cast<float>(Tovik::Const_DataGetter::Data().vendingIncomeTime);
  if (machine->incomeDownTime >= period) {
    fault << "the vending clock stands at " << machine->incomeDownTime << " s of " << period << at;
    return fault.str();
  }
  const engine::BigInteger pile = machine->ShopSavedIncome;
  if (vendingSeen_ && pile == engine::BigInteger(0) && vendingPile_ > engine::BigInteger(0)) collected_ = vendingPile_;
  if (vendingSeen_ && pile != vendingPile_ && pile != engine::BigInteger(0)) {
    const auto& bonus = Tovik::MallServices::Get().SkillBonusMgr_GetVendingRevenue;
    const engine::BigInteger tick = bonus ? bonus() : machine->ShopIncome;
    const bool ticked = machine->incomeDownTime < vendingDown_;
    if (!ticked || pile != vendingPile_ + tick) {
      fault << "the vending pile went from " << vendingPile_.ToString() << " to " << pile.ToString() << " ("
            << (ticked ? "one tick of " + tick.ToString() : std::string("no tick")) << ")" << at;
      return fault.str();
    }
  }
  vendingSeen_ = true;
  vendingPile_ = pile;
  vendingDown_ = machine->incomeDownTime;
  return {};
}

// A basin is taken only while a toilet visitor is at it or on his way.
std::string MallInvariants::CheckToilets(const std::string& at, const Walkers& walkers) const {
  for (const engine::Ref<Tovik::ToiletsPath>& ref : toilets_) {
    const Tovik::ToiletsPath* path = ref.Resolve();
    if (!path) continue;
    const auto taken = std::count(path->washbasin.begin(), path->washbasin.end(), true);
    if (taken == 0) continue;
    const auto visitors = std::count_if(walkers.begin(), walkers.end(), [](const Tovik::AiStudent_Move* ai) {
      return ai->object()->activeInHierarchy() && ai->inRoomType == Tovik::RoomType::Wc;
    });
    if (taken > visitors) {
      std::ostringstream fault;
      fault << "the toilets have " << taken << " basins taken for " << visitors << " visitors" << at;
      return fault.str();
    }
  }
  return {};
}

// Room 3's customers waiting on its numbered seats each hold the seat they
// were given, and a seat is taken exactly while one of them holds it.
std::string MallInvariants::CheckWaitingSeats(const std::string& at) const {
  Tovik::RoomKindMgr* kind = Tovik::RoomKinds::Get(Tovik::RoomType::Promote);
  const auto* room = kind ? dynamic_cast<const Tovik::Promote*>(kind->GetRoom(Tovik::Promote::kLanes)) : nullptr;
  const Tovik::PromoteQueue* line = room ? room->Queue() : nullptr;
  if (!line || !line->IsRoom3()) return {};
  std::array<const Tovik::AiBase_Move*, Tovik::PromoteQueue::kWaitSeats> holder{};
  std::ostringstream fault;
  for (const Tovik::ListedAi& entry : line->_inQueueAiList) {
    const Tovik::AiBase_Move* ai = entry.Get();
    if (!ai || !ai->GetIsArrivedCheckPos()) continue;
    const int seat = ai->queueIndex;
    if (seat < 0 || seat >= Tovik::PromoteQueue::kWaitSeats) {
      fault << AiName(ai) << " waits in promote room 3 on seat " << seat << ", which it does not have" << at;
      return fault.str();
    }
    if (const Tovik::AiBase_Move* other = holder[static_cast<size_t>(seat)]) {
      fault << AiName(ai) << " and " << AiName(other) << " both wait on seat " << seat << " of promote room 3" << at;
      return fault.str();
    }
    holder[static_cast<size_t>(seat)] = ai;
  }
  for (size_t seat = 0; seat < holder.size(); ++seat) {
    const bool taken = !line->canQueueArr[seat];
    if (taken == (holder[seat] != nullptr)) continue;
    if (taken)
      fault << "promote room 3's waiting seat " << seat << " is taken with nobody waiting on it" << at;
    else
      fault << AiName(holder[seat]) << " waits on promote room 3's seat " << seat << ", which is marked free" << at;
    return fault.str();
  }
  return {};
}

// A model walking the runway or judged at its end is in the runway's list;
// the show's clock never stands ahead of now; the VIP count rises by the
// success verdicts (a success counts at the end of the walk it was judged on,
// so those still on the runway may be owed theirs) and by the VIP room's
// served customers, who may become VIPs.
std::string MallInvariants::CheckRunway(const std::string& at, const Walkers&) {
  Tovik::TStageMgr* mgr = stage_.Resolve();
  Tovik::TStage* stage = mgr ? mgr->Room() : nullptr;
  const Tovik::RoomPathBase* path = stage ? stage->GetPath() : nullptr;
  if (!path) return {};
  std::ostringstream fault;
  const float now = engine::Time::time();
  if (mgr->lastAiComeInTime > now) {
    fault << "the runway's clock stands at " << mgr->lastAiComeInTime << " s, ahead of now (" << now << " s)" << at;
    return fault.str();
  }
  if (const Tovik::AIGenerator* gen = spawner_.Resolve(); gen && path->EnterDoorPosArr) {
    for (const engine::Ref<Tovik::AiBase_Move>& ref : gen->allAi) {
      const Tovik::AiBase_Move* ai = ref.Resolve();
      if (!ai || ai->targetLineList != path->EnterDoorPosArr) continue;
      const bool listed = std::any_of(path->StudyingList.begin(), path->StudyingList.end(),
                                      [ai](const Tovik::ListedAi& e) { return e.Get() == ai; });
      if (!listed) {
        fault << AiName(ai) << " walks the runway but its list does not hold him" << at;
        return fault.str();
      }
    }
  }
  const Tovik::TStageLvCol* view = stage->LevelView();
  const engine::ParticleSystem* verdicts = view ? view->succEff.Resolve() : nullptr;
  const int vips = Tovik::PlayerDataMgr::Ins()->GetVIPNum(-1);
  const auto& tally = Tovik::ServiceTally::ByRoom();
  const auto vipRoom = tally.find(Tovik::RoomType::VIPRoom);
  int64_t vipRoomServed = 0;
  if (vipRoom != tally.end())
    for (int64_t n : vipRoom->second) vipRoomServed += n;
  if (!verdicts) {
    successEffect_ = {};
    return {};
  }
  if (successEffect_.Resolve() != verdicts) {
    successEffect_ = engine::Ref<engine::ParticleSystem>(const_cast<engine::ParticleSystem*>(verdicts));
    successStart_ = verdicts->playCount();
    vipStart_ = vips;
    vipRoomStart_ = vipRoomServed;
  }
  const int64_t successes = verdicts->playCount() - successStart_;
  const int64_t rises = vips - vipStart_;
  const int64_t owed = static_cast<int64_t>(path->StudyingList.size());
  if (rises > successes + (vipRoomServed - vipRoomStart_) || rises < successes - owed) {
    fault << "the VIP count rose by " << rises << " for " << successes << " runway successes (" << owed
          << " models still on the runway, " << vipRoomServed - vipRoomStart_ << " served in the VIP room)" << at;
    return fault.str();
  }
  return {};
}

// The gold of the frame against the facilities' payments: each toilets or
// studio visitor who left the room served this frame paid its served pay, and
// a vending collection paid the pile. The check holds exactly on frames where
// nothing else paid or spent: no shop, counter, live room or VIP room served.
std::string MallInvariants::CheckFacilityGold(const std::string& at, const engine::BigInteger& collected) {
  Tovik::PlayerDataMgr* pd = Tovik::PlayerDataMgr::Ins();
  const engine::BigInteger gold = pd->GetGold(-1);
  if (goldScene_.Resolve() != spawner_.Resolve()) {
    goldScene_ = spawner_;
    goldSeen_ = false;
    toiletsIn_.clear();
    studioIn_.clear();
  }
  std::array<int64_t, 16> served{};
  for (const auto& [kind, rooms] : Tovik::ServiceTally::ByRoom()) {
    const auto k = static_cast<size_t>(kind);
    if (k >= served.size()) continue;
    for (int64_t n : rooms) served[k] += n;
  }
  const auto delta = [&](Tovik::RoomType kind) {
    const auto k = static_cast<size_t>(kind);
    return served[k] - served_[k];
  };
  struct Payer {
    Tovik::RoomType kind;
    std::vector<Inside>* before;
    const char* name;
  };
  const Payer payers[] = {{Tovik::RoomType::Wc, &toiletsIn_, "the toilets"},
                          {Tovik::RoomType::PhotoStudio, &studioIn_, "the photo studio"}};
  bool exact = goldSeen_ && !spent_;
  for (Tovik::RoomType other :
       {Tovik::RoomType::ShopRoom, Tovik::RoomType::CashCheck, Tovik::RoomType::liveRoom, Tovik::RoomType::VIPRoom})
    if (delta(other) != 0) exact = false;
  engine::BigInteger expected = collected;
  std::ostringstream paid;
  if (collected > engine::BigInteger(0)) paid << " a collection of " << collected.ToString();
  Tovik::PoolMgr* pools = Tovik::PoolMgr::Ins();
  for (const Payer& payer : payers) {
    Tovik::RoomKindMgr* kind = Tovik::RoomKinds::Get(payer.kind);
    Tovik::RoomBase* room = kind ? kind->GetRoom(0) : nullptr;
    const Tovik::RoomPathBase* path = room ? room->GetPath() : nullptr;
    scratch_.clear();
    if (path)
      for (const Tovik::ListedAi& e : path->StudyingList)
        if (Tovik::AiBase_Move* ai = e.Get()) scratch_.push_back({engine::Ref<Tovik::AiBase_Move>(ai), e.spawn});
    if (!room) {
      payer.before->clear();
      continue;
    }
    // The room's own revenue, as its end of service reads it.
    engine::BigInteger revenue;
    bool celebration = false;
    if (payer.kind == Tovik::RoomType::Wc) {
      const auto& part = Tovik::MallServices::Get().SkillBonusMgr_GetToiletsRevenue;
      const auto* toilets = dynamic_cast<const Tovik::Toilets*>(room);
      revenue = part ? part() : (toilets && toilets->toiletSave ? toilets->toiletSave->curRoomEarning : revenue);
    } else {
      const auto& part = Tovik::MallServices::Get().SkillBonusMgr_GetPhotoStudioRevenue;
      const auto* studio = dynamic_cast<const Tovik::PhotoStudio*>(room);
      revenue = part ? part() : (studio && studio->rommSave ? studio->rommSave->curRoomEarning : revenue);
      celebration = true;
    }
    int64_t left = 0;
    for (const Inside& was : *payer.before) {
      const Tovik::AiBase_Move* ai = was.ai.Resolve();
      if (!ai || pools->SpawnCount(ai->transform()) != was.spawn) continue;
      if (std::any_of(scratch_.begin(), scratch_.end(), [ai](const Inside& now) { return now.ai.Resolve() == ai; }))
        continue;
      ++left;
      const engine::BigInteger pay = ServedPay(*ai, revenue, celebration);
      expected += pay;
      paid << " " << AiName(ai) << " served by " << payer.name << " for " << pay.ToString();
    }
    // One who left without being served (sent on from the door) pays nothing,
    // but which of the leavers it was is not known.
    if (left != delta(payer.kind)) exact = false;
    payer.before->swap(scratch_);
  }
  const engine::BigInteger was = gold_;
  goldSeen_ = true;
  spent_ = false;
  gold_ = gold;
  served_ = served;
  if (!exact || gold - was == expected) return {};
  std::ostringstream fault;
  fault << "the gold went from " << was.ToString() << " to " << gold.ToString() << " on a frame the facilities paid "
        << expected.ToString() << (paid.str().empty() ? std::string(" (nobody)") : " (" + paid.str().substr(1) + ")")
        << at;
  return fault.str();
}

}  // namespace testmall
