#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math/Geometry.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/LayerMask.hpp"

namespace engine {

// Ray queries over the colliders of the running world: enabled colliders on
// objects active in hierarchy (pending destroy included, as for finds) whose
// object layer is in the mask.
class Physics {
 public:
  // Every layer but "Ignore Raycast".
  static constexpr int32_t kDefaultRaycastLayers = ~(int32_t{1} << 2);

  // The nearest hit within maxDistance; equal distances go to the collider
  // earlier in find order.
  static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = Mathf::Infinity,
                                           int32_t layerMask = kDefaultRaycastLayers);
  // Every hit within maxDistance, nearest first, equal distances in find order.
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Mathf::Infinity,
                                            int32_t layerMask = kDefaultRaycastLayers);
};

}  // namespace engine
