#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Handle.hpp"
#include "engine/base/OrderedMap.hpp"
#include "engine/base/ReuseQueue.hpp"
#include "engine/math/Quat.hpp"
#include "engine/math/Vector.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/Singleton/Singleton.hpp"

namespace Tovik {

// Recycles scene objects made from asset templates, one pool per template
// name (exact, case-sensitive). Its object is the pool root, under which
// objects spawned without a parent are placed. Main thread.
class PoolMgr : public Singleton<PoolMgr> {
 public:
  struct PoolItem {
    std::vector<engine::Ref<engine::Transform>> spwanedList;          // out, in spawn order
    engine::ReuseQueue<engine::Ref<engine::Transform>> dispawnedQue;  // waiting for reuse, oldest first
    engine::Ref<engine::Object> prefabObj;                            // the template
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

  // How often the object of the transform or other component has been handed
  // out by a spawn (0 when never).
  uint64_t SpawnCount(const engine::Component* part) const;
  // The same count from the object's handle, kept by a list beside its entry:
  // no load of the object at all.
  uint64_t SpawnCountOfObject(engine::Handle object) const;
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
