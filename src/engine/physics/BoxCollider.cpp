#include "engine/physics/BoxCollider.hpp"

#include <cmath>

#include "engine/math/Mat4.hpp"
#include "engine/scene/Transform.hpp"

namespace engine {
namespace {

// The outward normal of the face the ray enters through: the slab whose entry
// comes last. From inside (no entry ahead) it faces back along the ray.
Vec3 EntryNormal(const Ray& ray, const Mat4& toLocal, const Vec3& center, const Vec3& size) {
  Vec3 origin = toLocal.MultiplyPoint3x4(ray.origin);
  Vec3 dir = toLocal.MultiplyVector(ray.direction);
  Vec3 half(std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f, std::fabs(size.z) * 0.5f);
  int axis = -1;
  float latest = -Mathf::Infinity;
  for (int i = 0; i < 3; ++i) {
    if (dir[i] == 0.0f) continue;
    float t0 = (center[i] - half[i] - origin[i]) / dir[i];
    float t1 = (center[i] + half[i] - origin[i]) / dir[i];
    float entry = std::fmin(t0, t1);
    if (entry > latest) {
      latest = entry;
      axis = i;
    }
  }
  if (axis < 0 || latest < 0.0f) return -ray.direction;
  Vec3 local;
  local[axis] = dir[axis] > 0.0f ? -1.0f : 1.0f;
  // Normals go through the inverse transpose, so non-uniform scale keeps
  // them perpendicular to the face.
  Vec3 world = toLocal.Transpose().MultiplyVector(local).normalized();
  return world == Vec3::zero ? -ray.direction : world;
}

}  // namespace

std::optional<RaycastHit> BoxCollider::Raycast(const Ray& ray, float maxDistance) const {
  // A NaN limit compares false against every distance and would let all hits through.
  if (!(maxDistance >= 0.0f)) return std::nullopt;
  const Transform* t = transform();
  if (!t) return std::nullopt;
  Mat4 world = t->localToWorldMatrix();
  std::optional<float> distance = RaycastBox(ray, world, center, size, maxDistance);
  if (!distance) return std::nullopt;
  RaycastHit hit;
  hit.distance = *distance;
  hit.point = ray.GetPoint(*distance);
  hit.normal = EntryNormal(ray, world.Inverse(), center, size);
  hit.collider = Ref<BoxCollider>(this);
  hit.object = Ref<Object>(object());
  return hit;
}

ENGINE_COMPONENT_DEFINE(BoxCollider, Component, "engine")

}  // namespace engine
