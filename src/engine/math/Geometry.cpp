#include "engine/math/Geometry.hpp"

#include <cmath>
#include <utility>

namespace engine {
namespace {

// Slab test of origin + t * dir, t >= 0, against [lo, hi]. dir need not be
// unit length: t is in whatever parameter the caller's ray uses.
std::optional<float> SlabIntersect(const Vec3& origin, const Vec3& dir, const Vec3& lo, const Vec3& hi) {
  // A NaN would fail every comparison below and read as a hit at 0.
  for (int axis = 0; axis < 3; ++axis) {
    if (!std::isfinite(origin[axis]) || std::isnan(dir[axis])) return std::nullopt;
  }
  float tEnter = 0.0f;
  float tExit = Mathf::Infinity;
  for (int axis = 0; axis < 3; ++axis) {
    float o = origin[axis], d = dir[axis];
    if (d == 0.0f) {
      // Parallel to this slab: either always within it or never.
      if (o < lo[axis] || o > hi[axis]) return std::nullopt;
      continue;
    }
    float t0 = (lo[axis] - o) / d;
    float t1 = (hi[axis] - o) / d;
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > tEnter) tEnter = t0;
    if (t1 < tExit) tExit = t1;
    if (tEnter > tExit) return std::nullopt;
  }
  return tEnter;
}

}  // namespace

std::optional<float> Plane::Raycast(const Ray& ray) const {
  float along = Vec3::Dot(ray.direction, normal);
  float offset = GetDistanceToPoint(ray.origin);
  if (offset == 0.0f) return 0.0f;
  if (Mathf::Approximately(along, 0.0f)) return std::nullopt;
  float t = -offset / along;
  if (!(t >= 0.0f)) return std::nullopt;
  return t;
}

std::optional<float> Bounds::IntersectRay(const Ray& ray) const {
  return SlabIntersect(ray.origin, ray.direction, min(), max());
}

std::optional<float> RaycastBox(const Ray& ray, const Mat4& boxWorld, const Vec3& center, const Vec3& size,
                                float maxDistance) {
  Mat4 toLocal = boxWorld.Inverse();
  if (toLocal == Mat4::zero) return std::nullopt;
  // An affine map keeps the ray's parameter, so t found in local space is
  // still the world distance along the unit world direction.
  Vec3 localOrigin = toLocal.MultiplyPoint3x4(ray.origin);
  Vec3 localDir = toLocal.MultiplyVector(ray.direction);
  Vec3 half(std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f, std::fabs(size.z) * 0.5f);
  std::optional<float> t = SlabIntersect(localOrigin, localDir, center - half, center + half);
  if (!t || *t > maxDistance) return std::nullopt;
  return t;
}

}  // namespace engine
