#include "engine/physics/Physics.hpp"

#include <algorithm>

#include "engine/base/MainThread.hpp"
#include "engine/scene/Find.hpp"

namespace engine {
namespace {

struct Query {
  const Ray& ray;
  float maxDistance;
  int32_t layerMask;
};

// Calls onHit for every candidate's hit, in find order, from the collider
// registry (every collider on an active object) instead of a walk of the world.
template <class OnHit>
void ForEachHit(const Query& query, OnHit& onHit) {
  for (BoxCollider* box : FindAllCached<BoxCollider>()) {
    if (!box->enabled() || !LayerMask::Contains(query.layerMask, box->object()->layer())) continue;
    if (std::optional<RaycastHit> hit = box->Raycast(query.ray, query.maxDistance)) onHit(*hit);
  }
}

}  // namespace

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int32_t layerMask) {
  ENGINE_ASSERT_MAIN();
  std::optional<RaycastHit> nearest;
  auto keep = [&nearest](const RaycastHit& hit) {
    // Strictly nearer only, so a tie stays with the earlier collider.
    if (!nearest || hit.distance < nearest->distance) nearest = hit;
  };
  ForEachHit(Query{ray, maxDistance, layerMask}, keep);
  return nearest;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int32_t layerMask) {
  ENGINE_ASSERT_MAIN();
  std::vector<RaycastHit> hits;
  auto add = [&hits](const RaycastHit& hit) { hits.push_back(hit); };
  ForEachHit(Query{ray, maxDistance, layerMask}, add);
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return hits;
}

}  // namespace engine
