#pragma once

#include <optional>

#include "engine/math/Geometry.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/math/Vector.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Ref.hpp"

namespace engine {

class BoxCollider;

struct RaycastHit {
  Vec3 point;
  Vec3 normal;  // unit length, facing the ray's origin
  float distance = 0.0f;
  Ref<BoxCollider> collider;
  Ref<Object> object;
};

// A box in its object's local space, placed by the object's world matrix
// (rotation and non-uniform scale included). Ray casts hit triggers too:
// isTrigger is kept for the game's own checks.
class BoxCollider : public Component {
 public:
  Vec3 center;
  Vec3 size = Vec3::one;
  bool isTrigger = false;

  // This box alone, whether enabled or not. A ray that starts inside hits at
  // distance 0 with its normal against the ray.
  std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = Mathf::Infinity) const;

  FIELDS(BoxCollider, field("center", &BoxCollider::center), field("size", &BoxCollider::size),
         field("isTrigger", &BoxCollider::isTrigger))
};

ENGINE_COMPONENT_DECL(BoxCollider)

}  // namespace engine
