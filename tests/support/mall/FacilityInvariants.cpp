// The facilities' share of the mall's books: the car park's cars, gates,
// spaces, counters and lift riders.
#include <algorithm>
#include <sstream>
#include <string>
#include <unordered_map>

#include "engine/scene/Find.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "facilities/ParkingLot/ParkingLotMgr.hpp"
#include "facilities/ParkingLot/ParkingLot_down.hpp"
#include "facilities/ParkingLot/ParkingLot_up.hpp"
#include "facilities/Toilets/ToiletsPath.hpp"
#include "mall/Actors/AiBase_Move.hpp"
#include "mall/Actors/AiStudent_Move.hpp"
#include "mall/Actors/CarAi.hpp"
#include "mall/MallServices.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "playerdata/SaveRecords.hpp"
#include "support/mall/MallInvariants.hpp"
#include "tables/gen/AppConst_Property.hpp"

namespace testmall {
namespace {

std::string CarName(const Tovik::CarAi* car) {
  return car->object()->name + "#" + std::to_string(car->object()->handle().index);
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
    for (const std::shared_ptr<Tovik::ParkingTab>& tab : lot->ParkingTabList)
      if (tab && !hold(tab->Car, std::string(name) + " space " + std::to_string(tab->index))) return fault.str();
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

}  // namespace testmall
