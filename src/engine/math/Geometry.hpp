#pragma once

#include <optional>

#include "engine/math/Mat4.hpp"
#include "engine/math/Vector.hpp"

namespace engine {

// A half-line. The constructor normalises direction, so distances along the
// ray are world units.
struct Ray {
  Vec3 origin;
  Vec3 direction = Vec3::forward;

  constexpr Ray() = default;
  Ray(const Vec3& origin_, const Vec3& direction_) : origin(origin_), direction(direction_.normalized()) {}

  constexpr Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Points p with Dot(normal, p) + distance = 0; normal is unit length.
struct Plane {
  Vec3 normal = Vec3::up;
  float distance = 0.0f;

  constexpr Plane() = default;
  Plane(const Vec3& normal_, float distance_) : normal(normal_.normalized()), distance(distance_) {}
  Plane(const Vec3& normal_, const Vec3& point) : normal(normal_.normalized()), distance(-Vec3::Dot(normal, point)) {}

  // Signed: positive on the side the normal points to.
  constexpr float GetDistanceToPoint(const Vec3& p) const { return Vec3::Dot(normal, p) + distance; }
  constexpr bool GetSide(const Vec3& p) const { return GetDistanceToPoint(p) > 0.0f; }
  // Distance along the ray to the plane; none when the ray runs parallel to
  // it or points away. A ray starting on the plane hits at 0.
  std::optional<float> Raycast(const Ray& ray) const;
};

// Axis-aligned box.
struct Bounds {
  Vec3 center;
  Vec3 extents;  // half the size

  constexpr Bounds() = default;
  constexpr Bounds(const Vec3& center_, const Vec3& size) : center(center_), extents(size * 0.5f) {}

  constexpr Vec3 size() const { return extents * 2.0f; }
  constexpr Vec3 min() const { return center - extents; }
  constexpr Vec3 max() const { return center + extents; }
  constexpr void SetMinMax(const Vec3& lo, const Vec3& hi) {
    extents = (hi - lo) * 0.5f;
    center = lo + extents;
  }

  // Faces count as inside.
  constexpr bool Contains(const Vec3& p) const {
    Vec3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
  // Distance to the first point of the box along the ray; 0 from inside.
  std::optional<float> IntersectRay(const Ray& ray) const;
  constexpr void Encapsulate(const Vec3& p) { SetMinMax(Vec3::Min(min(), p), Vec3::Max(max(), p)); }
  constexpr void Encapsulate(const Bounds& b) { SetMinMax(Vec3::Min(min(), b.min()), Vec3::Max(max(), b.max())); }
};

// Ray against a box of the given centre and size in the local space of
// boxWorld (which may rotate and scale, non-uniformly too). Returns the world
// distance to the entry point, 0 when the ray starts inside, and none past
// maxDistance or for a box squashed to zero thickness by its matrix.
std::optional<float> RaycastBox(const Ray& ray, const Mat4& boxWorld, const Vec3& center, const Vec3& size,
                                float maxDistance = Mathf::Infinity);

}  // namespace engine
