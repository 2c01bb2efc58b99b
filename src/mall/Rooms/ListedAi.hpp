#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "engine/math/Vector.hpp"
#include "engine/scene/Ref.hpp"

namespace Tovik {

class AiBase_Move;
class PoolMgr;

// A customer as a room's list holds him: the shell is pooled, so the handle
// alone would name whoever the shell is spawned as next. The spawn count
// taken when he was listed tells the two apart.
struct ListedAi {
  engine::Ref<AiBase_Move> ai;
  uint64_t spawn = 0;
  // The seat a room's path gave him, so a shell gone inside gives it back.
  int seat = -1;
  // The shell's object, kept so that a walk over a list reads its spawn count
  // without loading the object (a live component never changes object). An
  // entry made without it reads the object.
  engine::Handle object;

  static ListedAi Of(AiBase_Move* a);
  // Null when the shell is gone or has been spawned again since.
  AiBase_Move* Get() const;
  // The same with the pools at hand: a walk over a list resolves them once.
  AiBase_Move* Get(const PoolMgr& pools) const;
  bool Is(const AiBase_Move* a) const;
};

using ListedAiList = std::vector<ListedAi>;

// Drops the entries that read as gone; true when one was dropped.
bool PruneGone(ListedAiList& list);
// Removes a; false when he is not listed.
bool RemoveListed(ListedAiList& list, const AiBase_Move* a);
bool IsListed(const ListedAiList& list, const AiBase_Move* a);

// Walks the list and runs action at its end; a list without points arrives
// at once (the scene lacks that leg).
void WalkPoints(AiBase_Move* ai, const std::shared_ptr<const std::vector<engine::Vec3>>& points,
                std::function<void(AiBase_Move*)> action);
// The same walk over points copied into the actor's own buffer: a walk made
// for one actor (from where he stands) allocates nothing once it has grown.
void WalkPoints(AiBase_Move* ai, std::span<const engine::Vec3> points, std::function<void(AiBase_Move*)> action);

}  // namespace Tovik
