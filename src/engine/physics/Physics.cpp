#include "engine/physics/Physics.hpp"

#include <algorithm>

#include "engine/base/MainThread.hpp"
#include "engine/scene/World.hpp"

namespace engine {
namespace {

struct Query {
  const Ray& ray;
  float maxDistance;
  int32_t layerMask;
};

// Calls onHit for every candidate's hit, in find order. The walk's callback
// captures two references only, so it needs no heap block.
template <class OnHit>
void ForEachHit(const Query& query, OnHit& onHit) {
  World::Require().FirstObject([&query, &onHit](Object* o) {
    if (!o->activeInHierarchy() || !LayerMask::Contains(query.layerMask, o->layer())) return false;
    for (Component* c : o->components()) {
      BoxCollider* box = detail::As<BoxCollider>(c);
      if (!box || !box->enabled()) continue;
      if (std::optional<RaycastHit> hit = box->Raycast(query.ray, query.maxDistance)) onHit(*hit);
    }
    return false;
  });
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
