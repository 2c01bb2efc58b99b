#pragma once

#include "engine/math/Vector.hpp"

namespace engine {

// Rotation quaternion. Angles are in degrees; Euler angles apply Z, then X,
// then Y (q = qY * qX * qZ). A default Quat is the identity, not all zeros.
struct Quat {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static const Quat identity;

  static Quat Euler(const Vec3& degrees);
  static Quat Euler(float x, float y, float z) { return Euler(Vec3(x, y, z)); }
  // Each angle in [0, 360).
  Vec3 eulerAngles() const;

  // Identity for a (nearly) zero axis.
  static Quat AngleAxis(float degrees, const Vec3& axis);
  // Rotation whose +Z faces forward and whose +Y leans towards up. Identity
  // for a zero forward; when up is parallel to forward, the shortest turn
  // from +Z.
  static Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3::up);
  // Shortest-arc rotation taking the direction of from onto that of to.
  static Quat FromToRotation(const Vec3& from, const Vec3& to);

  // t clamped to [0, 1]; both follow the shorter arc.
  static Quat Slerp(const Quat& a, const Quat& b, float t);
  static Quat Lerp(const Quat& a, const Quat& b, float t);

  static Quat Inverse(const Quat& q);
  static constexpr float Dot(const Quat& a, const Quat& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  // Angle in degrees between two rotations (q and -q are the same rotation).
  static float Angle(const Quat& a, const Quat& b);

  // Identity for a (nearly) zero quaternion.
  static Quat Normalize(const Quat& q);
  Quat normalized() const { return Normalize(*this); }
  void Normalize() { *this = Normalize(*this); }

  // Hamilton product: (a * b) applies b first, then a.
  constexpr Quat operator*(const Quat& b) const {
    return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y + y * b.w + z * b.x - x * b.z,
            w * b.z + z * b.w + x * b.y - y * b.x, w * b.w - x * b.x - y * b.y - z * b.z};
  }
  // Rotates v.
  constexpr Vec3 operator*(const Vec3& v) const {
    Vec3 u(x, y, z);
    Vec3 t = Vec3::Cross(u, v) * 2.0f;
    return v + t * w + Vec3::Cross(u, t);
  }
  // Same rotation within float noise; the sign of q matters here.
  constexpr bool operator==(const Quat& o) const { return Dot(*this, o) > 1.0f - 1e-6f; }
};

inline constexpr Quat Quat::identity{0.0f, 0.0f, 0.0f, 1.0f};

}  // namespace engine
