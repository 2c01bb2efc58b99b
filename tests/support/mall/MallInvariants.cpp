#include "support/mall/MallInvariants.hpp"

#include <algorithm>
#include <cstring>
#include <sstream>
#include <unordered_set>

#include "engine/base/BigInteger.hpp"
#include "engine/scene/Find.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/Pool/PoolMgr.hpp"
#include "mall/Actors/AiStudent_Move.hpp"
#include "mall/Actors/CarAi.hpp"
#include "mall/Rooms/ListedAi.hpp"
#include "mall/Rooms/QueueLineBase.hpp"
#include "mall/Rooms/RoadPathMgr.hpp"
#include "mall/Rooms/RoomBase.hpp"
#include "mall/Rooms/RoomKindMgr.hpp"
#include "mall/Rooms/RoomPathBase.hpp"
#include "playerdata/PlayerDataMgr.hpp"

namespace testmall {
namespace {

using Tovik::RoomType;

constexpr RoomType kKinds[] = {RoomType::ShopRoom, RoomType::Wc,        RoomType::vending,
                               RoomType::VIPRoom,  RoomType::CashCheck, RoomType::liveRoom,
                               RoomType::Promote,  RoomType::T_Stage,   RoomType::PhotoStudio};

std::string Who(const Tovik::AiBase_Move* ai) {
  return ai ? ai->object()->name + "#" + std::to_string(ai->object()->handle().index) : "a gone customer";
}

uint64_t Mix(uint64_t h, const void* bytes, size_t n) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}
template <class T>
uint64_t Mix(uint64_t h, const T& v) {
  return Mix(h, &v, sizeof v);
}

// What changes while a visit goes on: where he stands, which point he walks
// to, where he waits or sits, what he is doing.
uint64_t VisitState(const Tovik::AiBase_Move& ai) {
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
  h = Mix(h, ai.carAi.Resolve());
  return h;
}

// The network's named walk a customer is on, for the fault text.
std::string RouteOf(const Tovik::AiBase_Move& ai) {
  const Tovik::RoadPathMgr* n = Tovik::RoadPathMgr::Ins();
  if (!n || !ai.targetLineList) return "no walk";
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
  for (const auto& [name, points] : named)
    if (*points == ai.targetLineList) return name;
  return "an unnamed walk";
}

}  // namespace

std::string MallInvariants::Check(int64_t frame, double now) {
  std::ostringstream fault;
  const auto at = [&] { return " at frame " + std::to_string(frame); };
  std::unordered_set<const Tovik::AiBase_Move*> listed;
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
    for (int i = 0; i < 64; ++i) {
      const Tovik::RoomBase* room = mgr->GetRoom(i);
      if (!room) break;
      const std::string name = "room kind " + std::to_string(static_cast<int>(kind)) + " " + std::to_string(i);
      for (size_t q = 0; q < room->queueLineArr.size(); ++q) {
        const Tovik::QueueLineBase* line = room->queueLineArr[q].Resolve();
        if (!line) continue;
        const std::string where = name + " line " + std::to_string(q);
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

  const std::vector<Tovik::AiStudent_Move*>& walkers = engine::FindAllCached<Tovik::AiStudent_Move>();
  alive_ = 0;
  Tovik::PoolMgr* pools = Tovik::PoolMgr::Ins();
  for (Tovik::AiStudent_Move* ai : walkers) {
    if (!ai->object()->activeInHierarchy()) continue;
    ++alive_;
    const uint64_t spawn = pools->SpawnCount(ai->transform());
    const uint64_t state = VisitState(*ai);
    auto [it, fresh] = seen_.try_emplace(ai->object()->handle());
    Seen& s = it->second;
    if (fresh || s.spawn != spawn) s = {spawn, state, now, now};
    if (s.state != state) {
      s.state = state;
      s.stateSince = now;
    }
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
    if (now - s.bornAt > limits_.longestStay) {
      fault << Who(ai) << " has been in the mall for " << now - s.bornAt << " s" << at();
      return fault.str();
    }
  }
  peak_ = std::max(peak_, alive_);
  if (alive_ > limits_.maxAlive) {
    fault << alive_ << " customers in the mall, above " << limits_.maxAlive << at();
    return fault.str();
  }
  if (Tovik::PlayerDataMgr::Ins()->GetGold(-1) < engine::BigInteger(0)) {
    fault << "the gold went negative" << at();
    return fault.str();
  }
  return {};
}

}  // namespace testmall
