/*
 * Hands out scene objects by template name, reusing a waiting one where it can and cloning the
 * template otherwise. Spawning puts a transform on its pool's spwanedList, and despawning moves it
 * to dispawnedQue and deactivates it. Each successful spawn also raises a per-object count, which
 * identifies one use of a recycled object. A delayed Despawn records that count and acts only if
 * it still matches when the timer fires.
 */
#include "framework/Pool/PoolMgr.hpp"

#include <algorithm>
#include <string>

#include "engine/base/Log.hpp"
#include "engine/scene/Instantiate.hpp"
#include "engine/scene/Scene.hpp"
#include "framework/Asset/AssetMgr.hpp"

namespace Tovik {

void PoolMgr::Init() { engine::KeepAlive(object()); }

engine::Transform* PoolMgr::Spawn(std::string_view objName) {
  return Spawn(objName, nullptr, engine::Vec3::zero, engine::Quat::identity);
}

engine::Transform* PoolMgr::Spawn(std::string_view objName, engine::Transform* parent) {
  return Spawn(objName, parent, engine::Vec3::zero, engine::Quat::identity);
}

engine::Transform* PoolMgr::Spawn(std::string_view objName, engine::Transform* parent, const engine::Vec3& pos) {
  return Spawn(objName, parent, pos, engine::Quat::identity);
}

engine::Transform* PoolMgr::Spawn(std::string_view objName, engine::Transform* parent, const engine::Vec3& pos,
                                  const engine::Quat& rot) {
  spawnKey_.assign(objName);
  PoolItem* pool = poolItemDic.Find(spawnKey_);
  if (!pool) {
    // A pool's first spawn loads its template, which may spawn in turn.
    const std::string name(objName);
    engine::Object* prefab = AssetMgr::Ins()->LoadObjPfefab(name);
    // No pool is recorded after a failed load, so the next spawn of this name tries to load again.
    if (!prefab) {
      engine::Log::Error("找不到对应的资源：" + name);
      return nullptr;
    }
    PoolItem item;
    item.prefabObj = prefab;
    // Uses the local name because a spawn nested in the load would have overwritten spawnKey_.
    pool = poolItemDic.TryEmplace(name, std::move(item)).first;
    return InstantiateObj(*pool, parent, pos, rot);
  }
  // At most one waiting entry is tried per spawn. If it turns out dead, control falls through to a
  // fresh clone.
  if (!pool->dispawnedQue.empty()) {
    engine::Ref<engine::Transform> taken = pool->dispawnedQue.front();
    pool->dispawnedQue.pop_front();
    // An object destroyed meanwhile leaves the queue for good.
    if (engine::Transform* trans = taken.Resolve(); trans && !trans->IsPendingDestroy()) {
      // Listed before activation, so a Despawn called from OnEnable finds the object in this pool.
      pool->spwanedList.push_back(taken);
      CountSpawn(trans);  // before activation: a delayed despawn asked for in OnEnable belongs to this spawn
      trans->object()->SetActive(true);
      if (parent) trans->SetParent(parent, true);
      // The pose is written after the parenting, so reparenting cannot disturb it.
      trans->SetPosition(pos);
      trans->SetRotation(rot);
      return trans;
    }
  }
  return InstantiateObj(*pool, parent, pos, rot);
}

engine::Transform* PoolMgr::InstantiateObj(PoolItem& poolItem, engine::Transform* parent, const engine::Vec3& pos,
                                           const engine::Quat& rot) {
  engine::Object* prefab = poolItem.prefabObj.Resolve();
  if (!prefab) {
    engine::Log::Error("PoolMgr: the template of a pool is gone");
    return nullptr;
  }
  ++instantiating_;
  engine::Object* made = engine::Instantiate(prefab, parent, pos, rot);
  --instantiating_;
  if (!made) return nullptr;
  if (!parent) made->transform()->SetParent(transform(), true);
  poolItem.spwanedList.emplace_back(made->transform());
  made->SetActive(true);
  // Brings a new object's count to 1, the number that a delayed Despawn requested during the
  // cloning has recorded.
  CountSpawn(made->transform());
  return made->transform();
}

bool PoolMgr::ReturnToPool(PoolItem& pool, engine::Transform* trans) {
  // The live object's own handle names it: no look-up per listed object.
  const engine::Handle wanted = trans->handle();
  auto it = std::find_if(pool.spwanedList.begin(), pool.spwanedList.end(),
                         [wanted](const engine::Ref<engine::Transform>& r) { return r.handle() == wanted; });
  if (it == pool.spwanedList.end()) return false;
  pool.spwanedList.erase(it);
  pool.dispawnedQue.emplace_back(trans);
  // Deactivation comes after both list changes, so a Despawn repeated from OnDisable finds no
  // listing and cannot queue the object twice.
  trans->object()->SetActive(false);
  return true;
}

void PoolMgr::Despawn(engine::Transform* trans) {
  if (!trans) return;
  for (auto& [name, pool] : poolItemDic)
    if (ReturnToPool(pool, trans)) return;
}

void PoolMgr::Despawn(std::string_view poolName, engine::Transform* trans) {
  // Only the named pool is searched: an object that another pool holds stays out, without a log.
  PoolItem* pool = poolItemDic.Find(std::string(poolName));
  if (!pool) {
    engine::Log::Error("找不到该池子：" + std::string(poolName));
    return;
  }
  if (trans) ReturnToPool(*pool, trans);
}

void PoolMgr::Despawn(engine::Transform* trans, float delayTime) {
  if (!trans) return;
  const engine::Ref<engine::Transform> target(trans);
  // If the count is 3 now and the object is despawned and reused before the timer fires, it reads
  // 4 and the request lapses. If it was only despawned, the count still matches, but Despawn finds
  // it in no list and does nothing.
  uint64_t spawn = SpawnCount(trans);
  // A clone enabled inside Instantiate has not been counted yet: it asks for its coming first spawn.
  if (spawn == 0 && instantiating_ > 0) spawn = 1;
  uint32_t ticket;
  if (!delayedFree_.empty()) {
    ticket = delayedFree_.back();
    delayedFree_.pop_back();
    delayed_[ticket] = {target, spawn};
  } else {
    ticket = static_cast<uint32_t>(delayed_.size());
    delayed_.push_back({target, spawn});
  }
  const engine::Ref<PoolMgr> self(this);
  CallLater(delayTime, [self, ticket] {
    PoolMgr* pools = self.Resolve();
    if (!pools || ticket >= pools->delayed_.size()) return;
    // Copied out and the ticket freed before Despawn runs, because deactivation callbacks may
    // request another delayed despawn, which can take this ticket or reallocate delayed_.
    const DelayedDespawn d = pools->delayed_[ticket];
    pools->delayed_[ticket] = {};
    pools->delayedFree_.push_back(ticket);
    engine::Transform* t = d.target.Resolve();
    if (t && pools->SpawnCount(t) == d.spawn) pools->Despawn(t);
  });
}

void PoolMgr::DespawnAll() {
  for (auto& [name, pool] : poolItemDic) {
    // Takes the front entry afresh each round instead of holding an iterator, since deactivation
    // callbacks may change this list. Removing each entry first also ensures progress.
    while (!pool.spwanedList.empty()) {
      engine::Ref<engine::Transform> first = pool.spwanedList.front();
      pool.spwanedList.erase(pool.spwanedList.begin());
      if (engine::Transform* t = first.Resolve(); t && !t->IsPendingDestroy()) {
        pool.dispawnedQue.push_back(first);
        t->object()->SetActive(false);
      }
    }
  }
}

uint64_t PoolMgr::SpawnCount(const engine::Component* part) const {
  return part ? SpawnCountOfObject(part->object()->handle()) : 0;
}

uint64_t PoolMgr::SpawnCountOfObject(engine::Handle h) const {
  // The high bits choose the page and the low five the slot: index 70 is page 2, slot 6. A slot
  // whose generation differs belongs to an earlier object, so the asked one has no spawns yet.
  const uint32_t page = h.index >> kSpawnPageBits;
  if (page >= spawnPages_.size() || !spawnPages_[page]) return 0;
  const SpawnSlot& slot = spawnPages_[page][h.index & (kSpawnPageSize - 1)];
  return slot.generation == h.generation ? slot.count : 0;
}

void PoolMgr::CountSpawn(const engine::Transform* trans) {
  const engine::Handle h = trans->object()->handle();
  const uint32_t page = h.index >> kSpawnPageBits;
  if (page >= spawnPages_.size()) spawnPages_.resize(page + 1);
  if (!spawnPages_[page]) spawnPages_[page] = std::make_unique<SpawnSlot[]>(kSpawnPageSize);
  SpawnSlot& slot = spawnPages_[page][h.index & (kSpawnPageSize - 1)];
  // Checked before the reset below, so a slot passing from a gone object to a new one is not
  // counted a second time. countedObjects_ thus grows only on a slot's first use.
  if (slot.count == 0) ++countedObjects_;
  // An object gone from this slot is forgotten when the slot's next object is spawned.
  if (slot.generation != h.generation) slot = {h.generation, 0};
  ++slot.count;
}

ENGINE_COMPONENT_DEFINE(PoolMgr, engine::Component, "Tovik")
SINGLETON_DEFINE(PoolMgr)

}  // namespace Tovik
