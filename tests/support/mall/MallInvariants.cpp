/*
 * Looks over the running mall once per call to Check and returns the text of the first fault
 * found, or an empty string. Check first walks the rooms, collecting each queued or seated
 * customer in one set, then renews its references to the scene's managers and compares the
 * customers in the scene with what it remembered of them. The spawner, pool, facility and gold
 * checks follow, and the hourly crowd average closes the pass. The memory of earlier frames lives
 * in the object, so one instance has to be kept for a whole run.
 */
#include "support/mall/MallInvariants.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>
#include <unordered_set>

#include "engine/base/BigInteger.hpp"
#include "engine/scene/Find.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "facilities/ParkingLot/ParkingLotMgr.hpp"
#include "facilities/TStage/TStageMgr.hpp"
#include "facilities/Toilets/ToiletsPath.hpp"
#include "framework/Pool/PoolMgr.hpp"
#include "mall/Actors/AiStudent_Move.hpp"
#include "mall/Actors/CarAi.hpp"
#include "mall/Rooms/ListedAi.hpp"
#include "mall/Rooms/QueueLineBase.hpp"
#include "mall/Rooms/RoadPathMgr.hpp"
#include "mall/Rooms/RoomBase.hpp"
#include "mall/Rooms/RoomKindMgr.hpp"
#include "mall/Rooms/RoomPathBase.hpp"
#include "mall/Scene/AIGenerator.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "tables/gen/AppConst_Property.hpp"

namespace testmall {
namespace {

using Tovik::RoomType;

// Check visits the kinds in this order, so when several rooms are wrong the earliest kind names
// the fault. The queues and seats of a kind left out here go unexamined by the room loop.
constexpr RoomType kKinds[] = {RoomType::ShopRoom, RoomType::Wc,        RoomType::vending,
                               RoomType::VIPRoom,  RoomType::CashCheck, RoomType::liveRoom,
                               RoomType::Promote,  RoomType::T_Stage,   RoomType::PhotoStudio};

// The handle's index follows the name so that customers who share a name can be told apart in a
// fault.
std::string Who(const Tovik::AiBase_Move* ai) {
  return ai ? ai->object()->name + "#" + std::to_string(ai->object()->handle().index) : "a gone customer";
}

// Folds bytes in one at a time, xor first and then multiply, so their order matters. The unsigned
// product wraps on overflow, which is well defined. From h = 0 a single byte 1 gives
// 1099511628211, while a byte 0 leaves 0, so the start value should not be zero.
uint64_t Mix(uint64_t h, const void* bytes, size_t n) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}
// Hashes the value's own memory, so T must have no padding, whose bytes could differ between equal
// values. A pointer is hashed by its address, not by what it points to.
template <class T>
uint64_t Mix(uint64_t h, const T& v) {
  return Mix(h, &v, sizeof v);
}

// What changes while a visit goes on: where he stands, which point he walks
// to, where he waits or sits, what he is doing.
uint64_t VisitState(const Tovik::AiBase_Move& ai) {
  // The start is fixed, so the same fields give the same hash on a later frame. Floats go in bit
  // by bit: the smallest change of position counts as progress.
  uint64_t h = 1469598103934665603ull;
  const engine::Vec3 p = ai.transform()->position();
  h = Mix(h, p.x);
  h = Mix(h, p.y);
  h = Mix(h, p.z);
  h = Mix(h, ai.m_curIndex);
  h = Mix(h, ai.queueIndex);
  h = Mix(h, ai.sitIndex);
  h = Mix(h, ai.roomIndex);
  h = Mix(h, ai.inRoomType);
  h = Mix(h, ai.aiState);
  // Resolved first, so that gaining, changing or losing the car also counts as progress.
  h = Mix(h, ai.carAi.Resolve());
  return h;
}

// The network's named walk a customer is on, for the fault text.
std::string RouteOf(const Tovik::AiBase_Move& ai) {
  const Tovik::RoadPathMgr* n = Tovik::RoadPathMgr::Ins();
  if (!n || !ai.targetLineList) return "no walk";
  // Pointers to the network's members, so each call compares with the lists as they are now.
  const std::pair<const char*, const Tovik::RoadPathMgr::Points*> named[] = {
      {"in_parkingTODoor_Path", &n->in_parkingTODoor_Path},
      {"out_parkingDoor_Path", &n->out_parkingDoor_Path},
      {"in_ShopRoom_Path", &n->in_ShopRoom_Path},
      {"out_ShopRoom_Path", &n->out_ShopRoom_Path},
      {"in_fountTODoor_Path", &n->in_fountTODoor_Path},
      {"out_fountDoor_Path", &n->out_fountDoor_Path},
      {"in_otherPosTODoor_Path", &n->in_otherPosTODoor_Path},
      {"in_cashCheck_path", &n->in_cashCheck_path},
      {"out_cashCheck_path", &n->out_cashCheck_path},
      {"in_cashCheck2_path", &n->in_cashCheck2_path},
      {"out_cashCheck2_path", &n->out_cashCheck2_path},
      {"in_cashCheck3_path", &n->in_cashCheck3_path},
      {"out_cashCheck3_path", &n->out_cashCheck3_path},
      {"parking_Remove_Path", &n->parking_Remove_Path},
      {"walkToDoor_in", &n->walkToDoor_in},
      {"classRoomToWc_in", &n->classRoomToWc_in},
      {"in_BusToDoor", &n->in_BusToDoor}};
  // The first equal entry wins, so two names holding the same walk would both report the earlier
  // one.
  for (const auto& [name, points] : named)
    if (*points == ai.targetLineList) return name;
  return "an unnamed walk";
}

}  // namespace

MallInvariants::Limits MallInvariants::ForTheFlow(double longestStay) {
  // The limits not set below keep their defaults, with carStillSeconds at 0.
  Limits limits;
  limits.longestStay = longestStay;
  const Tovik::AIGenerator* gen = engine::FindFirst<Tovik::AIGenerator>();
  // A negative flow is raised to 0 before it reaches the interval formulas.
  const int a = std::max(0, Tovik::PlayerDataMgr::Ins()->CalculateStudentsPerMinute(-1));
  int effect = 0;
  bool boost = false;
  // The saved id counts from 1: id 1 reads element 0 of the table. An id of 0, or one past the
  // table's end, means no boost.
  if (gen && gen->CustomerFlowLv && gen->CustomerFlowLv->curAddSpeedId > 0 &&
      static_cast<size_t>(gen->CustomerFlowLv->curAddSpeedId) <= gen->CustomerFlowAds_Proper.size()) {
    effect = gen->CustomerFlowAds_Proper[static_cast<size_t>(gen->CustomerFlowLv->curAddSpeedId) - 1].Effect;
    boost = true;
  }
  // Each interval is the seconds between two arrivals, so its inverse is a rate and the two rates
  // add up. Intervals of 4 s and 8 s give 0.25 + 0.125 = 0.375 customers a second.
  const double perSecond =
      1.0 / Tovik::AIGenerator::CarInterval(a, effect, boost) +
      1.0 / Tovik::AIGenerator::WalkerInterval(a, Tovik::Const_DataGetter::Data().CustomerFlowRatio, effect, boost);
  // The fill seats the car park and the rooms at load; the bus and the
  // top-up walkers come on their own: a generous allowance for both.
  constexpr size_t kBeyondTheTimers = 120;
  // Rounded up so that a fraction of a customer does not tighten the bound. At 0.375 a second and
  // a stay of 1800 s this is 675 + 120 = 795.
  limits.maxAlive = static_cast<size_t>(std::ceil(perSecond * longestStay)) + kBeyondTheTimers;
  return limits;
}

// The spawner lists every customer in the mall once, each alive and out of
// his pool; the shells' pool has out exactly the customers listed.
void MallInvariants::FindManagers(int64_t frame) {
  // After a first search, a lone survivor of the spawner and the car park, or a dead toilet
  // reference, tells that the scene changed. When both managers are missing, the timed retry below
  // takes over.
  const bool gone = (lookedAt_ >= 0 && ((spawner_.Resolve() == nullptr) != (park_.Resolve() == nullptr))) ||
                    std::any_of(toilets_.begin(), toilets_.end(), [](const auto& t) { return !t.Resolve(); });
  const bool none = !spawner_.Resolve() && !park_.Resolve();
  // With neither manager found, a search at frame 1000 is repeated at frame 1600. A frame number
  // below the last one means the counter started over, and the search runs at once.
  if (!gone && !(none && (lookedAt_ < 0 || frame - lookedAt_ >= 600 || frame < lookedAt_))) return;
  lookedAt_ = frame;
  const auto& spawners = engine::FindAllCached<Tovik::AIGenerator>();
  spawner_ = spawners.empty() ? engine::Ref<Tovik::AIGenerator>() : engine::Ref<Tovik::AIGenerator>(spawners.front());
  const auto& parks = engine::FindAllCached<Tovik::ParkingLotMgr>();
  park_ = parks.empty() ? engine::Ref<Tovik::ParkingLotMgr>() : engine::Ref<Tovik::ParkingLotMgr>(parks.front());
  // Emptied before the refill, since one dead reference left behind would count as a changed scene
  // on the next frame.
  toilets_.clear();
  for (Tovik::ToiletsPath* t : engine::FindAllCached<Tovik::ToiletsPath>()) toilets_.emplace_back(t);
  const auto& stages = engine::FindAllCached<Tovik::TStageMgr>();
  stage_ = stages.empty() ? engine::Ref<Tovik::TStageMgr>() : engine::Ref<Tovik::TStageMgr>(stages.front());
}

// Compares three views of the crowd: the spawner's list, the pool's books and the walkers found in
// the scene. Without a spawner there is nothing to compare and no fault. The list is gone through
// first because the later steps rely on its count and its set.
std::string MallInvariants::CheckSpawner(const std::string& at, const Walkers& walkersInScene) const {
  const Tovik::AIGenerator* gen = spawner_.Resolve();
  if (!gen) return {};
  std::ostringstream fault;
  std::unordered_set<const Tovik::AiBase_Move*> registered;
  size_t walkers = 0;
  for (const engine::Ref<Tovik::AiBase_Move>& ref : gen->allAi) {
    const Tovik::AiBase_Move* ai = ref.Resolve();
    if (!ai) {
      fault << "the spawner lists a customer who is gone" << at;
      return fault.str();
    }
    if (!ai->object()->activeInHierarchy()) {
      fault << "the spawner lists " << Who(ai) << ", who is back in his pool" << at;
      return fault.str();
    }
    // The insert fails for a customer already in the set. The set is used again at the end to find
    // walkers the list lacks.
    if (!registered.insert(ai).second) {
      fault << "the spawner lists " << Who(ai) << " twice" << at;
      return fault.str();
    }
    // The pool's count is held against this type alone; other customers are registered but not
    // counted.
    if (dynamic_cast<const Tovik::AiStudent_Move*>(ai)) ++walkers;
  }
  // A pool not made yet is no fault, and its three tests are skipped.
  if (const Tovik::PoolMgr::PoolItem* shells = Tovik::PoolMgr::Ins()->poolItemDic.Find("AI_Basic")) {
    for (const engine::Ref<engine::Transform>& out : shells->spwanedList) {
      const engine::Transform* t = out.Resolve();
      if (!t || !t->object()->activeInHierarchy()) {
        fault << "the pool AI_Basic counts out a shell that is " << (t ? "deactivated" : "gone") << at;
        return fault.str();
      }
    }
    // A dead reference in the reuse queue is passed over. The shell's own active flag is read, so
    // one left switched on under an inactive parent is still found.
    for (const engine::Ref<engine::Transform>& in : shells->dispawnedQue)
      if (const engine::Transform* t = in.Resolve(); t && t->object()->activeSelf()) {
        fault << "the pool AI_Basic keeps " << t->object()->name << "#" << t->object()->handle().index
              << " for reuse while it is out" << at;
        return fault.str();
      }
    // Duplicates were ruled out above, so the sizes can be compared directly: 12 shells out for 11
    // listed walkers means one was not given back.
    if (shells->spwanedList.size() != walkers) {
      fault << "the pool AI_Basic has " << shells->spwanedList.size() << " shells out for the " << walkers
            << " customers the spawner lists (a shell never returned)" << at;
      return fault.str();
    }
  }
  // The opposite direction: from the scene back to the list. Inactive walkers are resting in the
  // pool and are skipped.
  for (const Tovik::AiStudent_Move* ai : walkersInScene) {
    if (!ai->object()->activeInHierarchy() || registered.count(ai)) continue;
    fault << Who(ai) << " is in the mall but the spawner does not list him" << at;
    return fault.str();
  }
  return {};
}

// From the second whole hour on, an hour's mean crowd is not above the last
// one's: the mall reaches its level in the first hour and stays there.
std::string MallInvariants::CheckGrowth(double now, const std::string& at) {
  // Hours count from the first call, whatever the clock shows then; -1 marks that no call has come
  // yet.
  if (firstNow_ < 0) firstNow_ = now;
  // Rounds down to whole hours: with a first call at 100 s, hour 1 begins at 3700 s.
  const auto hour = static_cast<size_t>((now - firstNow_) / 3600.0);
  if (hour > hourMeans_.size()) {
    // An hour without a sample gives a mean of 0 instead of a division by zero.
    hourMeans_.push_back(hourFrames_ ? hourSum_ / static_cast<double>(hourFrames_) : 0.0);
    hourSum_ = 0;
    hourFrames_ = 0;
    // The first comparison is the third hour with the second, which keeps the filling of the mall
    // out of it. After a mean of 40 the next may reach 40 * 1.1 + 5 = 49.
    const size_t n = hourMeans_.size();
    // A tenth and a few customers of play: the arrivals are random.
    if (n >= 3 && hourMeans_[n - 1] > hourMeans_[n - 2] * 1.1 + 5.0) {
      std::ostringstream fault;
      fault << "the crowd grew from " << hourMeans_[n - 2] << " to " << hourMeans_[n - 1] << " on average in hour " << n
            << at;
      return fault.str();
    }
  }
  // alive_ must already hold this frame's count, so this runs after the walkers were counted. The
  // frame that closes an hour is the first sample of the next.
  hourSum_ += static_cast<double>(alive_);
  ++hourFrames_;
  return {};
}

// Meant for consecutive frames of one run, with now in seconds on one clock, as the stay and stuck
// times are differences between calls.
std::string MallInvariants::Check(int64_t frame, double now) {
  std::ostringstream fault;
  const auto at = [&] { return " at frame " + std::to_string(frame); };
  std::unordered_set<const Tovik::AiBase_Move*> listed;
  // Writes the fault itself and returns false, and the caller then returns that text. The set
  // spans all rooms, so a customer in two queues, or in a queue and on a seat, is caught.
  const auto list = [&](const Tovik::ListedAi& entry, const std::string& where) -> bool {
    Tovik::AiBase_Move* ai = entry.Get();
    if (!ai) {
      fault << where << " lists a customer who left the mall" << at();
      return false;
    }
    if (!listed.insert(ai).second) {
      fault << Who(ai) << " is listed twice (again in " << where << ")" << at();
      return false;
    }
    return true;
  };
  for (RoomType kind : kKinds) {
    Tovik::RoomKindMgr* mgr = Tovik::RoomKinds::Get(kind);
    if (!mgr) continue;
    // Rooms are numbered without gaps from 0 and the first null ends the kind. The cap of 64 ends
    // the loop for a manager that keeps returning rooms.
    for (int i = 0; i < 64; ++i) {
      const Tovik::RoomBase* room = mgr->GetRoom(i);
      if (!room) break;
      const std::string name = "room kind " + std::to_string(static_cast<int>(kind)) + " " + std::to_string(i);
      for (size_t q = 0; q < room->queueLineArr.size(); ++q) {
        const Tovik::QueueLineBase* line = room->queueLineArr[q].Resolve();
        if (!line) continue;
        const std::string where = name + " line " + std::to_string(q);
        // The cast turns a negative count into a huge one, so -1 beside an empty list is reported
        // too.
        if (static_cast<size_t>(line->QueueCount_cur) != line->_inQueueAiList.size()) {
          fault << where << " counts " << line->QueueCount_cur << " but lists " << line->_inQueueAiList.size() << at();
          return fault.str();
        }
        for (const Tovik::ListedAi& entry : line->_inQueueAiList)
          if (!list(entry, where)) return fault.str();
      }
      const Tovik::RoomPathBase* path = room->GetPath();
      if (!path) continue;
      if (static_cast<size_t>(path->CurAiCount) != path->StudyingList.size()) {
        fault << name << " counts " << path->CurAiCount << " inside but lists " << path->StudyingList.size() << at();
        return fault.str();
      }
      // A path without places (the runway) admits by its clock, not by a count.
      const bool bounded = kind != RoomType::T_Stage;
      if (path->CurAiCount < 0 || (bounded && path->CurAiCount > path->maxAiCount)) {
        fault << name << " holds " << path->CurAiCount << " of " << path->maxAiCount << at();
        return fault.str();
      }
      // A customer counts inside from the door; he takes his seat at the end of the way in.
      const auto taken = std::count(path->isCanComeIn.begin(), path->isCanComeIn.end(), false);
      // With three inside and one of them still walking in with a negative seat, two places must
      // be taken.
      const auto seated = std::count_if(path->StudyingList.begin(), path->StudyingList.end(),
                                        [](const Tovik::ListedAi& e) { return e.seat >= 0; });
      if (taken != seated) {
        fault << name << " has " << taken << " seats taken for " << seated << " seated" << at();
        return fault.str();
      }
      for (const Tovik::ListedAi& entry : path->StudyingList)
        if (!list(entry, name + " inside")) return fault.str();
    }
  }

  // Comes before the checks that use the managers: with a stale spawner reference CheckSpawner
  // would return without looking.
  FindManagers(frame);
  // The set is passed on for changing, so this stands after the rooms filled it and before the
  // stuck text reads it.
  if (std::string cars = CheckCarPark(now, at(), listed); !cars.empty()) return cars;

  const std::vector<Tovik::AiStudent_Move*>& walkers = engine::FindAllCached<Tovik::AiStudent_Move>();
  alive_ = 0;
  Tovik::PoolMgr* pools = Tovik::PoolMgr::Ins();
  for (Tovik::AiStudent_Move* ai : walkers) {
    if (!ai->object()->activeInHierarchy()) continue;
    ++alive_;
    // The basement's riders wait for the lift out of sight, on no walk.
    if (ai->aiState == Tovik::AiState::move && (!ai->targetLineList || ai->targetLineList->empty()) &&
        !liftRiders_.count(ai)) {
      fault << Who(ai) << " walks an empty route (room kind " << static_cast<int>(ai->inRoomType) << " "
            << ai->roomIndex << ", " << RouteOf(*ai) << ", seat " << ai->sitIndex << ", queue slot " << ai->queueIndex
            << ", source " << static_cast<int>(ai->sourceType) << ", car " << (ai->carAi.Resolve() ? "yes" : "no")
            << ", at " << ai->transform()->position().y << ")" << at();
      return fault.str();
    }
    // Shells are reused, so the handle alone cannot tell one visit from the next; the spawn count
    // can.
    const uint64_t spawn = pools->SpawnCount(ai->transform());
    const uint64_t state = VisitState(*ai);
    auto [it, fresh] = seen_.try_emplace(ai->object()->handle());
    Seen& s = it->second;
    // A new visit restarts both clocks. Otherwise a reused shell would carry on the stay of the
    // customer before.
    if (fresh || s.spawn != spawn) s = {spawn, state, now, now};
    if (s.state != state) {
      s.state = state;
      s.stateSince = now;
    }
    // A state first seen at 100 s with the limit of 120 s still passes at 220 s and fails after
    // it.
    if (now - s.stateSince > limits_.stuckSeconds) {
      const engine::Vec3 p = ai->transform()->position();
      fault << Who(ai) << " has not moved on for " << now - s.stateSince << " s (room kind "
            << static_cast<int>(ai->inRoomType) << " " << ai->roomIndex << ", state " << static_cast<int>(ai->aiState)
            << ", at " << p.x << "," << p.y << "," << p.z << ", point " << ai->m_curIndex << " of "
            << (ai->targetLineList ? ai->targetLineList->size() : 0) << " (" << RouteOf(*ai) << "), car "
            << (ai->carAi.Resolve() ? "yes" : "no") << ", source " << static_cast<int>(ai->sourceType)
            << ", queue slot " << ai->queueIndex << ", " << (listed.count(ai) ? "listed" : "listed nowhere") << ")"
            << at();
      return fault.str();
    }
    // bornAt does not move with the state, so a customer who keeps walking in circles is caught
    // here.
    if (now - s.bornAt > limits_.longestStay) {
      fault << Who(ai) << " has been in the mall for " << now - s.bornAt << " s" << at();
      return fault.str();
    }
  }
  // Raised before the bound is tested, so the peak includes the frame that breaks it.
  peak_ = std::max(peak_, alive_);
  if (alive_ > limits_.maxAlive) {
    fault << alive_ << " customers in the mall, above " << limits_.maxAlive << at();
    return fault.str();
  }
  if (Tovik::PlayerDataMgr::Ins()->GetGold(-1) < engine::BigInteger(0)) {
    fault << "the gold went negative" << at();
    return fault.str();
  }
  if (std::string spawner = CheckSpawner(at(), walkers); !spawner.empty()) return spawner;
  // Cleared each frame so that an earlier collection is not counted again. CheckVending has to run
  // between this and CheckFacilityGold, which receives the amount.
  collected_ = engine::BigInteger(0);
  if (std::string vending = CheckVending(at()); !vending.empty()) return vending;
  if (std::string toilets = CheckToilets(at(), walkers); !toilets.empty()) return toilets;
  if (std::string seats = CheckWaitingSeats(at()); !seats.empty()) return seats;
  if (std::string runway = CheckRunway(at(), walkers); !runway.empty()) return runway;
  if (std::string gold = CheckFacilityGold(at(), collected_); !gold.empty()) return gold;
  return CheckGrowth(now, at());
}

}  // namespace testmall
