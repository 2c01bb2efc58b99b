#include "RunReport.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "engine/scene/Find.hpp"
#include "engine/scene/Object.hpp"
#include "facilities/ParkingLot/ParkingLotMgr.hpp"
#include "mall/Actors/AiStudent_Move.hpp"
#include "mall/Rooms/ServiceTally.hpp"
#include "mall/Scene/AIGenerator.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "systems/Event/SceneEventMgr.hpp"

namespace plaza {

namespace {

// The scene's one T, held by handle and looked for again only once it is
// gone or going (a look finds nothing new until the world's structure changes).
template <class T>
T* Kept(engine::Ref<T>& held) {
  if (T* t = held.Resolve(); t && !t->IsPendingDestroy()) return t;
  held = nullptr;
  for (T* t : engine::FindAllCached<T>())
    if (!t->IsPendingDestroy()) {
      held = engine::Ref<T>(t);
      return t;
    }
  return nullptr;
}

uint64_t Order(engine::Handle h) { return (uint64_t{h.index} << 32) | h.generation; }

}  // namespace

// Every walking customer active in the world, once each in handle order: the
// spawner's listed ones (a pooled shell listed again after the pools were
// emptied counts once) and the scene event's monsters. These are the only
// makers of the walker component, so no walk of the whole world is needed.
void CustomerWatch::ListWalkers() {
  walkers_.clear();
  const auto add = [this](engine::Object* o, Tovik::AiStudent_Move* ai) {
    if (ai && o->activeInHierarchy() && !o->IsPendingDestroy()) walkers_.push_back(ai);
  };
  if (const Tovik::AIGenerator* spawner = Kept(spawner_))
    for (const engine::Ref<Tovik::AiBase_Move>& ref : spawner->allAi)
      if (Tovik::AiBase_Move* ai = ref.Resolve()) add(ai->object(), engine::detail::As<Tovik::AiStudent_Move>(ai));
  if (const Tovik::SceneEventMgr* events = Kept(events_))
    for (const engine::Ref<engine::Object>& holder : events->Monster)
      if (engine::Object* o = holder.Resolve()) add(o, o->GetComponent<Tovik::AiStudent_Move>());
  std::sort(walkers_.begin(), walkers_.end(), [](const Tovik::AiStudent_Move* a, const Tovik::AiStudent_Move* b) {
    return Order(a->handle()) < Order(b->handle());
  });
  walkers_.erase(std::unique(walkers_.begin(), walkers_.end()), walkers_.end());
}

void CustomerWatch::Sample(double gameTime) {
  ListWalkers();
  // Both lists in handle order: one pass pairs each walker with its earlier look.
  next_.clear();
  auto earlier = seen_.cbegin();
  for (Tovik::AiStudent_Move* ai : walkers_) {
    const engine::Ref<Tovik::AiStudent_Move> r(ai);
    while (earlier != seen_.cend() && Order(earlier->ai.handle()) < Order(r.handle())) ++earlier;
    const bool known = earlier != seen_.cend() && earlier->ai == r;
    next_.push_back({r, known ? earlier->since : gameTime});
  }
  seen_.swap(next_);
}

double CustomerWatch::OldestSeconds(double gameTime) const {
  double oldest = 0;
  for (const Seen& s : seen_) oldest = std::max(oldest, gameTime - s.since);
  return oldest;
}

RunFigures CurrentFigures(const CustomerWatch& watch, double gameTime, size_t errors) {
  RunFigures f;
  Tovik::PlayerDataMgr* data = Tovik::PlayerDataMgr::Ins();
  if (data->data) {
    f.chapter = data->data->curChapter;
    f.playGameTime = data->data->playGameTime;
    f.gold = data->GetGold(-1).ToString();
    f.mallStar = data->GetMallStar(-1);
    if (const auto machine = data->GetVendingMachineData(-1)) f.vendingPile = machine->ShopSavedIncome.ToString();
    f.vips = data->GetVIPNum(-1);
  }
  f.customersAlive = watch.Alive();
  f.customersServed = Tovik::ServiceTally::Total();
  // Only a car park the scene has: looking must not make one.
  const std::vector<Tovik::ParkingLotMgr*>& parks = engine::FindAllCached<Tovik::ParkingLotMgr>();
  if (!parks.empty()) f.parkedCars = parks.front()->GetCurAllCarNum();
  f.oldestCustomerSeconds = watch.OldestSeconds(gameTime);
  f.errors = errors;
  return f;
}

std::string MinuteFigures(const RunFigures& f) {
  std::string line = "gold " + f.gold + ", " + std::to_string(f.mallStar) + " stars, " +
                     std::to_string(f.customersAlive) + " customers in the mall, " + std::to_string(f.customersServed) +
                     " served, " + std::to_string(f.parkedCars) + " parked cars";
  if (!f.vendingPile.empty()) line += ", vending pile " + f.vendingPile;
  return line + ", " + std::to_string(f.vips) + " VIPs";
}

std::string ServedByKind() {
  std::string line;
  for (const auto& [type, rooms] : Tovik::ServiceTally::ByRoom()) {
    const std::string* name = EngineEnumInfo(engine::TypeTag<Tovik::RoomType>{}).NameOf(static_cast<int64_t>(type));
    if (!name) continue;
    int64_t total = 0;
    for (int64_t n : rooms) total += n;
    line += (line.empty() ? "" : ", ") + *name + " " + std::to_string(total);
  }
  return line.empty() ? "none" : line;
}

std::string ReportJson(const RunFigures& f) {
  std::string served = "{";
  bool firstKind = true;
  for (const auto& [type, rooms] : Tovik::ServiceTally::ByRoom()) {
    const std::string* name = EngineEnumInfo(engine::TypeTag<Tovik::RoomType>{}).NameOf(static_cast<int64_t>(type));
    if (!name) continue;
    served += (firstKind ? "\"" : ", \"") + *name + "\": [";
    firstKind = false;
    for (size_t i = 0; i < rooms.size(); ++i) served += (i ? ", " : "") + std::to_string(rooms[i]);
    served += "]";
  }
  served += "}";
  char oldest[32];
  std::snprintf(oldest, sizeof oldest, "%.3f", f.oldestCustomerSeconds);
  char hash[24];
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(f.stateHash));
  return "{\"chapter\": " + std::to_string(f.chapter) + ", \"gold\": \"" + f.gold +
         "\", \"mallStar\": " + std::to_string(f.mallStar) + ", \"playGameTime\": " + std::to_string(f.playGameTime) +
         ", \"customersAlive\": " + std::to_string(f.customersAlive) +
         ", \"customersServed\": " + std::to_string(f.customersServed) + ", \"served\": " + served +
         ", \"oldestCustomerSeconds\": " + oldest + ", \"errors\": " + std::to_string(f.errors) +
         ", \"stateHash\": \"" + hash + "\"}\n";
}

}  // namespace plaza
