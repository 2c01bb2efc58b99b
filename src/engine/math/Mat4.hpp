#pragma once

#include "engine/math/Quat.hpp"
#include "engine/math/Vector.hpp"

namespace engine {

// 4x4 float matrix, column-major: element (row, col) is m[col * 4 + row], and
// vectors are columns (M * v). Points transform with w = 1, directions with
// w = 0.
struct Mat4 {
  float m[16] = {};

  static const Mat4 identity;
  static const Mat4 zero;

  float& operator()(int row, int col) { return m[col * 4 + row]; }
  float operator()(int row, int col) const { return m[col * 4 + row]; }

  // Translation, then rotation, then scale applied to a point: T * R * S.
  static Mat4 TRS(const Vec3& position, const Quat& rotation, const Vec3& scale);
  // The same two results written into a matrix in place (out must not be a or
  // b): no temporary is copied, and the columns are stored whole.
  static void TRSInto(Mat4& out, const Vec3& position, const Quat& rotation, const Vec3& scale);
  static void MultiplyInto(Mat4& out, const Mat4& a, const Mat4& b);
  static Mat4 Translate(const Vec3& v);
  static Mat4 Rotate(const Quat& q);
  static Mat4 Scale(const Vec3& v);

  // Standard right-handed clip projections (camera looking down -Z, clip z in
  // [-1, 1]); WorldToCameraMatrix produces that camera space.
  static Mat4 Perspective(float fovDegrees, float aspect, float zNear, float zFar);
  static Mat4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
  // World matrix of an object at from whose +Z faces to (not a view matrix).
  static Mat4 LookAt(const Vec3& from, const Vec3& to, const Vec3& up = Vec3::up);

  Mat4 operator*(const Mat4& o) const;
  Vec4 operator*(const Vec4& v) const;
  bool operator==(const Mat4& o) const;

  float determinant() const;
  // The zero matrix when this one is singular (or not finite).
  Mat4 Inverse() const;
  Mat4 Transpose() const;

  // Full projective transform: divides by the resulting w (unless it is 0).
  Vec3 MultiplyPoint(const Vec3& p) const;
  // Affine transform: ignores the bottom row. Inline, since every world
  // position read applies it.
  Vec3 MultiplyPoint3x4(const Vec3& p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
  }
  // Upper 3x3 only: no translation.
  Vec3 MultiplyVector(const Vec3& v) const;

  Vec4 GetColumn(int i) const;
  Vec4 GetRow(int i) const;
  void SetColumn(int i, const Vec4& v);
  void SetRow(int i, const Vec4& v);
  Vec3 GetPosition() const { return {m[12], m[13], m[14]}; }

  // Rotation of the upper 3x3 with scale and skew removed (its +Z and +Y
  // directions kept); identity for a degenerate matrix.
  Quat rotation() const;
  // Lengths of the basis columns; a mirroring matrix (negative determinant)
  // reports a negative x. Exact for any T * R * S, lossy under skew.
  Vec3 lossyScale() const;
  // Scale seen along the axes of a known rotation: the diagonal of
  // inverse(rotation) * M. Keeps the signs of a T * rotation * S matrix.
  Vec3 LossyScale(const Quat& rotation) const;
};

inline constexpr Mat4 Mat4::identity{
    {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f}};
inline constexpr Mat4 Mat4::zero{};

}  // namespace engine
