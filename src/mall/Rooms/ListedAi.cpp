/*
 * Lets room lists refer to pooled customers without mistaking a reused shell for the customer who
 * was listed. Of() stores the shell with its spawn count, and Get() compares that count with the
 * pool's present one. Pruning, removal and lookup all go through Get(), so a stale entry matches
 * nobody. The walk helpers start a customer on a list of points.
 */
#include "mall/Rooms/ListedAi.hpp"

#include <algorithm>

#include "framework/Pool/PoolMgr.hpp"
#include "mall/Actors/AiBase_Move.hpp"

namespace Tovik {

namespace {

uint64_t SpawnOf(const AiBase_Move* a) { return PoolMgr::Ins()->SpawnCount(a); }

}  // namespace

ListedAi ListedAi::Of(AiBase_Move* a) {
  return a ? ListedAi{engine::Ref<AiBase_Move>(a), SpawnOf(a), -1, a->object()->handle()} : ListedAi{};
}

AiBase_Move* ListedAi::Get() const { return Get(*PoolMgr::Ins()); }

AiBase_Move* ListedAi::Get(const PoolMgr& pools) const {
  AiBase_Move* a = ai.Resolve();
  if (!a) return nullptr;
  // A shell listed at spawn count 3 and since spawned again as 4 reads as gone, though its
  // reference still resolves.
  if ((object ? pools.SpawnCountOfObject(object) : pools.SpawnCount(a)) != spawn) return nullptr;
  return a;
}

// Without the test for null, a null argument would equal an entry that is gone.
bool ListedAi::Is(const AiBase_Move* a) const { return a && Get() == a; }

bool PruneGone(ListedAiList& list) {
  if (list.empty()) return false;
  const size_t before = list.size();
  const PoolMgr& pools = *PoolMgr::Ins();
  std::erase_if(list, [&pools](const ListedAi& e) { return e.Get(pools) == nullptr; });
  return list.size() != before;
}

bool RemoveListed(ListedAiList& list, const AiBase_Move* a) {
  if (!a || list.empty()) return false;
  const PoolMgr& pools = *PoolMgr::Ins();
  auto it = std::find_if(list.begin(), list.end(), [a, &pools](const ListedAi& e) { return e.Get(pools) == a; });
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

bool IsListed(const ListedAiList& list, const AiBase_Move* a) {
  if (!a || list.empty()) return false;
  const PoolMgr& pools = *PoolMgr::Ins();
  return std::any_of(list.begin(), list.end(), [a, &pools](const ListedAi& e) { return e.Get(pools) == a; });
}

void WalkPoints(AiBase_Move* ai, const std::shared_ptr<const std::vector<engine::Vec3>>& points,
                std::function<void(AiBase_Move*)> action) {
  if (!ai) return;
  if (!points || points->empty()) {
    // The action runs before this call returns, so a caller must be ready for the arrival at once.
    if (action) action(ai);
    return;
  }
  ai->m_curIndex = 0;
  ai->SetAiTarget(points, std::move(action));
}

void WalkPoints(AiBase_Move* ai, std::span<const engine::Vec3> points, std::function<void(AiBase_Move*)> action) {
  if (!ai) return;
  if (points.empty()) {
    if (action) action(ai);
    return;
  }
  ai->SetAiTarget(std::move(action), points);
}

}  // namespace Tovik
