#include "engine/math/Quat.hpp"

#include <cmath>

namespace engine {
namespace {

// Unit quaternion from an orthonormal basis given as its columns (the images
// of +X, +Y and +Z). Picks the largest of w, x, y, z to divide by, which
// keeps the result accurate for every rotation.
Quat FromBasis(const Vec3& c0, const Vec3& c1, const Vec3& c2) {
  float m00 = c0.x, m10 = c0.y, m20 = c0.z;
  float m01 = c1.x, m11 = c1.y, m21 = c1.z;
  float m02 = c2.x, m12 = c2.y, m22 = c2.z;
  float trace = m00 + m11 + m22;
  Quat q;
  if (trace > 0.0f) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return Quat::Normalize(q);
}

float WrapDegrees(float radians) {
  float d = std::fmod(radians * Mathf::Rad2Deg, 360.0f);
  if (d < 0.0f) d += 360.0f;
  // -tiny + 360 rounds to 360 in float.
  if (d >= 360.0f) d = 0.0f;
  return d;
}

}  // namespace

Quat Quat::Euler(const Vec3& degrees) {
  float hx = degrees.x * Mathf::Deg2Rad * 0.5f;
  float hy = degrees.y * Mathf::Deg2Rad * 0.5f;
  float hz = degrees.z * Mathf::Deg2Rad * 0.5f;
  Quat qx(std::sin(hx), 0.0f, 0.0f, std::cos(hx));
  Quat qy(0.0f, std::sin(hy), 0.0f, std::cos(hy));
  Quat qz(0.0f, 0.0f, std::sin(hz), std::cos(hz));
  return qy * qx * qz;
}

Vec3 Quat::eulerAngles() const {
  Quat q = Normalize(*this);
  // Rotation matrix entries needed for R = Ry * Rx * Rz:
  //   m12 = -sin(x), m02 = sin(y)cos(x), m22 = cos(y)cos(x),
  //   m10 = cos(x)sin(z), m11 = cos(x)cos(z).
  float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
  float m02 = 2.0f * (q.x * q.z + q.w * q.y);
  float m10 = 2.0f * (q.x * q.y + q.w * q.z);
  float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
  float m12 = 2.0f * (q.y * q.z - q.w * q.x);
  float m20 = 2.0f * (q.x * q.z - q.w * q.y);
  float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);

  float cosX = std::sqrt(m10 * m10 + m11 * m11);
  float ax = std::atan2(-m12, cosX);
  float ay, az;
  // Below this, cos(x) is within float noise of zero and the y and z read from
  // it would be noise too (the threshold balances the two errors).
  if (cosX > 5e-4f) {
    ay = std::atan2(m02, m22);
    az = std::atan2(m10, m11);
  } else {
    // Looking straight up or down: only y + z (or y - z) is defined, so put
    // it all in y. With z = 0, m00 = cos(y) and m20 = -sin(y).
    az = 0.0f;
    ay = std::atan2(-m20, m00);
  }
  return {WrapDegrees(ax), WrapDegrees(ay), WrapDegrees(az)};
}

Quat Quat::AngleAxis(float degrees, const Vec3& axis) {
  Vec3 n = axis.normalized();
  if (n.sqrMagnitude() == 0.0f) return identity;
  float h = degrees * Mathf::Deg2Rad * 0.5f;
  float s = std::sin(h);
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quat Quat::LookRotation(const Vec3& forward, const Vec3& up) {
  Vec3 f = forward.normalized();
  if (f.sqrMagnitude() == 0.0f) return identity;
  Vec3 r = Vec3::Cross(up, f);
  if (r.sqrMagnitude() <= 1e-12f * up.sqrMagnitude() || up.sqrMagnitude() == 0.0f) {
    return FromToRotation(Vec3::forward, f);
  }
  r.Normalize();
  return FromBasis(r, Vec3::Cross(f, r), f);
}

Quat Quat::FromToRotation(const Vec3& from, const Vec3& to) {
  Vec3 a = from.normalized();
  Vec3 b = to.normalized();
  if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity;
  float d = Vec3::Dot(a, b);
  if (d < -1.0f + 1e-6f) {
    // Opposite: turn half a circle about any axis perpendicular to from.
    Vec3 axis = Vec3::Cross(Vec3::right, a);
    if (axis.sqrMagnitude() < 1e-6f) axis = Vec3::Cross(Vec3::up, a);
    axis.Normalize();
    return {axis.x, axis.y, axis.z, 0.0f};
  }
  Vec3 c = Vec3::Cross(a, b);
  return Normalize(Quat(c.x, c.y, c.z, 1.0f + d));
}

Quat Quat::Slerp(const Quat& a, const Quat& b, float t) {
  t = Mathf::Clamp01(t);
  // The ends are returned as given, so Slerp(a, b, 1) == b even when the
  // shorter arc runs through -b.
  if (t == 0.0f) return a;
  if (t == 1.0f) return b;
  float d = Dot(a, b);
  Quat e = b;
  if (d < 0.0f) {
    d = -d;
    e = {-b.x, -b.y, -b.z, -b.w};
  }
  float wa, wb;
  if (d > 0.9995f) {
    // Nearly parallel: sin(theta) is too small to divide by.
    wa = 1.0f - t;
    wb = t;
  } else {
    float theta = std::acos(d);
    float s = std::sin(theta);
    wa = std::sin((1.0f - t) * theta) / s;
    wb = std::sin(t * theta) / s;
  }
  return Normalize(Quat(a.x * wa + e.x * wb, a.y * wa + e.y * wb, a.z * wa + e.z * wb, a.w * wa + e.w * wb));
}

Quat Quat::Lerp(const Quat& a, const Quat& b, float t) {
  t = Mathf::Clamp01(t);
  if (t == 0.0f) return a;
  if (t == 1.0f) return b;
  float wb = Dot(a, b) < 0.0f ? -t : t;
  float wa = 1.0f - t;
  return Normalize(Quat(a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb));
}

Quat Quat::Inverse(const Quat& q) {
  float n = Dot(q, q);
  if (n == 0.0f) return identity;
  return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

float Quat::Angle(const Quat& a, const Quat& b) {
  // The relative rotation's half angle from atan2 stays accurate near 0,
  // where acos of a dot product loses most of its digits.
  Quat r = Quat(-a.x, -a.y, -a.z, a.w) * b;
  float s = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
  return 2.0f * std::atan2(s, std::fabs(r.w)) * Mathf::Rad2Deg;
}

Quat Quat::Normalize(const Quat& q) {
  float m = std::sqrt(Dot(q, q));
  if (m < kNormalizeEpsilon) return identity;
  return {q.x / m, q.y / m, q.z / m, q.w / m};
}

}  // namespace engine
