#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/BigInteger.hpp"
#include "engine/base/Handle.hpp"
#include "engine/math/Vector.hpp"
#include "engine/scene/Ref.hpp"

namespace Tovik {
class AiBase_Move;
class AiStudent_Move;
class AIGenerator;
class CarAi;
class ParkingLot_down;
class ParkingLotMgr;
class TStageMgr;
class ToiletsPath;
}  // namespace Tovik

namespace engine {
class ParticleSystem;
}

namespace testmall {

// The mall's books checked after a frame: every room's lines and seats agree
// with their counts, every customer listed once and alive, nobody stands in
// one visit state for too long or stays in the mall too long, the crowd stays
// within its bound and the gold is never negative. Check returns "" or the
// first fault, naming the customer, the room and the frame.
class MallInvariants {
 public:
  struct Limits {
    double stuckSeconds = 120.0;
    // A car outside any space or gate standing still this long is stuck; 0
    // leaves the check off (cars of the lots' drives still stop for good).
    double carStillSeconds = 0;
    double longestStay = 1800.0;  // the plan's longest visit, with a margin for the queues
    size_t maxAlive = 400;
  };
  MallInvariants() = default;
  explicit MallInvariants(Limits limits) : limits_(limits) {}

  // The crowd bound of Little's law for the running chapter: its arrival
  // rate (both spawner timers at the saved flow and boost) times the longest
  // stay, plus the load-time fill and the extra walkers the timers do not count.
  static Limits ForTheFlow(double longestStay = 1800.0);

  std::string Check(int64_t frame, double now);
  size_t alive() const { return alive_; }
  size_t peakAlive() const { return peak_; }
  const Limits& limits() const { return limits_; }
  // The mean crowd of each whole game hour checked so far.
  const std::vector<double>& hourlyMeans() const { return hourMeans_; }
  // A player spent gold since the last check (builds, seats, levels): the
  // next check does not hold the frame's gold to the facilities' payments.
  void NoteSpending() { spent_ = true; }

 private:
  struct Seen {
    uint64_t spawn = 0;
    uint64_t state = 0;
    double stateSince = 0;
    double bornAt = 0;
  };
  Limits limits_;
  std::unordered_map<engine::Handle, Seen> seen_;
  size_t alive_ = 0;
  size_t peak_ = 0;
  // The crowd summed over the hour under way, for the hour-on-hour growth check.
  double firstNow_ = -1;
  double hourSum_ = 0;
  int64_t hourFrames_ = 0;
  std::vector<double> hourMeans_;

  // The car park's cars and lift riders (in the facilities' checks).
  struct CarSeen {
    engine::Vec3 at;
    double since = 0;
  };
  std::unordered_map<engine::Handle, CarSeen> cars_;
  std::unordered_set<const Tovik::AiBase_Move*> liftRiders_;
  // The scene's managers, found again only when the scene changed (or, with
  // none, every ten seconds): a search of the whole scene each frame would be
  // most of a long soak's cost.
  engine::Ref<Tovik::AIGenerator> spawner_;
  engine::Ref<Tovik::ParkingLotMgr> park_;
  std::vector<engine::Ref<Tovik::ToiletsPath>> toilets_;
  int64_t lookedAt_ = -1;
  void FindManagers(int64_t frame);
  using Walkers = std::vector<Tovik::AiStudent_Move*>;
  std::string CheckCarPark(double now, const std::string& at, std::unordered_set<const Tovik::AiBase_Move*>& listed);
  // The basement's count against the cars seen driving in past its gate and
  // seen driving on past the exit barrier since the count was first read.
  struct CarLeg {
    uint64_t spawn = 0;
    int leg = 0;
  };
  std::unordered_map<engine::Handle, CarLeg> carLegs_;
  engine::Ref<Tovik::ParkingLot_down> basement_;
  int basementStart_ = 0;
  int64_t admitted_ = 0;
  int64_t departed_ = 0;
  std::string CheckBasementCount(const Tovik::ParkingLot_down& down, const std::string& at);
  // The runway: its models listed, its clock, and the VIPs its verdicts made.
  engine::Ref<Tovik::TStageMgr> stage_;
  engine::Ref<engine::ParticleSystem> successEffect_;
  int successStart_ = 0;
  int vipStart_ = 0;
  int64_t vipRoomStart_ = 0;
  std::string CheckRunway(const std::string& at, const Walkers& walkers);
  std::string CheckWaitingSeats(const std::string& at) const;
  // The gold between two checks against what the facilities' services of the
  // frame pay: the toilets' and the studio's visitors who left, a collection.
  struct Inside {
    engine::Ref<Tovik::AiBase_Move> ai;
    uint64_t spawn = 0;
  };
  bool goldSeen_ = false;
  engine::Ref<Tovik::AIGenerator> goldScene_;  // the gold is read afresh on a new scene
  bool spent_ = false;
  engine::BigInteger gold_;
  std::array<int64_t, 16> served_{};
  std::vector<Inside> toiletsIn_, studioIn_, scratch_;
  std::string CheckFacilityGold(const std::string& at, const engine::BigInteger& collected);
  std::string CheckSpawner(const std::string& at, const Walkers& walkers) const;
  // The vending pile between two frames: unchanged, one tick more, or collected.
  bool vendingSeen_ = false;
  engine::BigInteger vendingPile_;
  float vendingDown_ = 0;
  engine::BigInteger collected_;  // the pile a collection took this frame
  std::string CheckVending(const std::string& at);
  std::string CheckToilets(const std::string& at, const Walkers& walkers) const;
  std::string CheckGrowth(double now, const std::string& at);
};

}  // namespace testmall
