#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Ref.hpp"

namespace Tovik {
class AIGenerator;
class AiStudent_Move;
class SceneEventMgr;
}  // namespace Tovik

namespace plaza {

// The customers in the mall, looked at once a game second: how many there are
// and how long the longest-present one has been there (a pooled customer who
// is gone at one look and back at a later one counts as a new visit).
class CustomerWatch {
 public:
  void Sample(double gameTime);
  size_t Alive() const { return seen_.size(); }
  // Game seconds since the longest-present customer was first seen; 0 without one.
  double OldestSeconds(double gameTime) const;

 private:
  struct Seen {
    engine::Ref<Tovik::AiStudent_Move> ai;
    double since = 0;
  };
  // The walkers of this look, once each in handle order.
  void ListWalkers();

  std::vector<Seen> seen_;  // in handle order
  engine::Ref<Tovik::AIGenerator> spawner_;
  engine::Ref<Tovik::SceneEventMgr> events_;
  // Scratch of each look, kept so a look allocates nothing once warm.
  std::vector<Seen> next_;
  std::vector<Tovik::AiStudent_Move*> walkers_;
};

// The figures of one moment of the run, for the minute lines and the report.
struct RunFigures {
  int chapter = 0;
  std::string gold = "0";  // decimal
  int mallStar = 0;
  int playGameTime = 0;
  size_t customersAlive = 0;
  int64_t customersServed = 0;
  int parkedCars = 0;
  std::string vendingPile;  // decimal; empty while the machine is not built
  int vips = 0;             // the runway's VIPs so far
  double oldestCustomerSeconds = 0;
  size_t errors = 0;
  uint64_t stateHash = 0;  // the mall's state hash at the run's last frame
};

// The current chapter's figures from the player data and the service tally.
RunFigures CurrentFigures(const CustomerWatch& watch, double gameTime, size_t errors);

// "gold G, N stars, C customers in the mall, S served, P parked cars", with the machine built
// ", vending pile V", then ", N VIPs": the minute line's tail.
std::string MinuteFigures(const RunFigures& f);

// "ShopRoom 120, Wc 14, ...": the completed services of each room kind, for the summary.
std::string ServedByKind();

// One JSON object: the figures, "served" by room kind name (completed
// services per room index), "errors", "stateHash" (16 hex digits).
std::string ReportJson(const RunFigures& f);

}  // namespace plaza
