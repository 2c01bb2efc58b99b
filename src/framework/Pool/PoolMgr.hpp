#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Handle.hpp"
#include "engine/base/OrderedMap.hpp"
#include "engine/math/Quat.hpp"
#include "engine/math/Vector.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/Singleton/Singleton.hpp"

namespace Tovik {

// A first-in first-out queue over one kept array: the objects a pool waits to
// reuse come and go all game long, and a deque allocates a block every few
// hundred of them. The taken front is reclaimed when it is at least half the
// array, so the array stays within twice the most that ever waited. Iterates
// oldest first, contiguously.
template <class T>
class ReuseQueue {
 public:
  bool empty() const { return head_ == items_.size(); }
  size_t size() const { return items_.size() - head_; }
  const T& front() const { return items_[head_]; }
  void pop_front() {
    if (++head_ < items_.size()) return;
    items_.clear();
    head_ = 0;
  }
  template <class... Args>
  void emplace_back(Args&&... args) {
    if (items_.size() == items_.capacity() && head_ >= items_.size() / 2 && head_ > 0) {
      items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(head_));
      head_ = 0;
    }
    items_.emplace_back(std::forward<Args>(args)...);
  }
  void push_back(const T& item) { emplace_back(item); }
  typename std::vector<T>::const_iterator begin() const { return items_.begin() + static_cast<std::ptrdiff_t>(head_); }
  typename std::vector<T>::const_iterator end() const { return items_.end(); }

 private:
  std::vector<T> items_;
  size_t head_ = 0;
};

// Recycles scene objects made from asset templates, one pool per template
// name (exact, case-sensitive). Its object is the pool root, under which
// objects spawned without a parent are placed. Main thread.
class PoolMgr : public Singleton<PoolMgr> {
 public:
  struct PoolItem {
    std::vector<engine::Ref<engine::Transform>> spwanedList;  // out, in spawn order
    ReuseQueue<engine::Ref<engine::Transform>> dispawnedQue;  // waiting for reuse, oldest first
    engine::Ref<engine::Object> prefabObj;                    // the template
  };

  engine::OrderedMap<std::string, PoolItem> poolItemDic;

  // Start-up step 7: the pool root lives for the run.
  void Init();

  // The spawned object's transform, or null when the template cannot be
  // loaded. A reused object is activated, moved to pos and rot, and put
  // under parent when one is given (else it keeps its parent).
  engine::Transform* Spawn(std::string_view objName);
  engine::Transform* Spawn(std::string_view objName, engine::Transform* parent);
  engine::Transform* Spawn(std::string_view objName, engine::Transform* parent, const engine::Vec3& pos);
  engine::Transform* Spawn(std::string_view objName, engine::Transform* parent, const engine::Vec3& pos,
                           const engine::Quat& rot);

  // Back to whichever pool holds it; an object no pool holds is left alone.
  void Despawn(engine::Transform* trans);
  void Despawn(std::string_view poolName, engine::Transform* trans);
  // After delayTime seconds of scaled game time. An object despawned and
  // spawned again in the meantime is not touched: the timer belongs to the
  // spawn it was set for.
  void Despawn(engine::Transform* trans, float delayTime);
  // Every object that is out, in every pool; objects gone meanwhile are dropped.
  void DespawnAll();

  engine::Transform* InstantiateObj(PoolItem& poolItem, engine::Transform* parent, const engine::Vec3& pos,
                                    const engine::Quat& rot);

  // How often the object has been handed out by a spawn (0 when never).
  uint64_t SpawnCount(const engine::Transform* trans) const;
  // Objects the spawn counts remember: live ones, and gone ones until their slot is taken again.
  size_t CountedObjects() const { return countedObjects_; }

 private:
  // Removes trans from the pool's list and queues it deactivated; false when the list lacks it.
  static bool ReturnToPool(PoolItem& pool, engine::Transform* trans);
  void CountSpawn(const engine::Transform* trans);

  // By the object's slot index: read for every listed customer and car each
  // frame, so no hashing. A slot taken by a later object starts again from 0.
  // The slots come in small pages made on a page's first spawn: pooled roots
  // lie hundreds of slots apart (their children and components between), so
  // a flat table as long as the highest slot would be mostly empty.
  struct SpawnSlot {
    uint32_t generation = 0;
    uint32_t count = 0;  // one spawn a frame for a year stays far below its limit
  };
  static constexpr uint32_t kSpawnPageBits = 5;
  static constexpr uint32_t kSpawnPageSize = uint32_t{1} << kSpawnPageBits;
  std::vector<std::unique_ptr<SpawnSlot[]>> spawnPages_;
  size_t countedObjects_ = 0;
  int instantiating_ = 0;  // depth of template clones under way (a clone's OnEnable may spawn again)

  // The delayed despawns waiting, by ticket: the timer's callback carries
  // only its ticket, small enough to be stored without allocating (every
  // popup a sale shows sets one). A ticket is free again once its call ran.
  struct DelayedDespawn {
    engine::Ref<engine::Transform> target;
    uint64_t spawn = 0;
  };
  std::vector<DelayedDespawn> delayed_;
  std::vector<uint32_t> delayedFree_;
  // The pool name looked up, kept with its capacity: a long name would
  // otherwise allocate at every spawn.
  std::string spawnKey_;
};
ENGINE_COMPONENT_DECL(PoolMgr)
SINGLETON_DECL(PoolMgr)

}  // namespace Tovik
