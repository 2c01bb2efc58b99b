/*
 * Builds matrices from position, rotation and scale or as projections, multiplies and inverts
 * them, applies them to vectors, and takes rotation and scale back out. The builders other than
 * the two projections go through TRSInto, which, like MultiplyInto, writes whole columns with
 * StoreColumn. Determinant and inverse share one set of 2x2 minors, so both agree on when a matrix
 * is singular. Failure shows in two ways: a matrix without an inverse yields the zero matrix,
 * while a bad row or column index throws.
 */
#include "engine/math/Mat4.hpp"

#include <cmath>
#include <cstring>
#include <stdexcept>

namespace engine {

namespace {

// Four floats handled as one matrix column; + and * act on each lane separately, and a scalar
// operand is spread over all four.
typedef float Lanes __attribute__((vector_size(16)));

// Copies by memcpy because Mat4 promises only float alignment, while a direct Lanes store would
// need 16 bytes. c must be 0 to 3; nothing checks it.
void StoreColumn(Mat4& out, int c, Lanes v) { std::memcpy(out.m + c * 4, &v, sizeof v); }

}  // namespace

void Mat4::TRSInto(Mat4& out, const Vec3& position, const Quat& rotation, const Vec3& scale) {
  // Unrotated nodes (most of a UI, many parts of a scene) skip the rotations:
  // rotating by identity gives these same bits for finite, non-zero scales.
  const auto plain = [](float v) { return v != 0.0f && std::isfinite(v); };
  StoreColumn(out, 3, Lanes{position.x, position.y, position.z, 1.0f});
  // The comparison is exact, so the equivalent rotation with w = -1 takes the general path. Zero
  // and infinite scales must go there too: rotating turns -0 into +0 and an infinity into NaN,
  // which the shortcut would not reproduce.
  if (rotation.x == 0.0f && rotation.y == 0.0f && rotation.z == 0.0f && rotation.w == 1.0f && plain(scale.x) &&
      plain(scale.y) && plain(scale.z)) {
    StoreColumn(out, 0, Lanes{scale.x, 0.0f, 0.0f, 0.0f});
    StoreColumn(out, 1, Lanes{0.0f, scale.y, 0.0f, 0.0f});
    StoreColumn(out, 2, Lanes{0.0f, 0.0f, scale.z, 0.0f});
    return;
  }
  const Quat& q = rotation;
  // Each column of R * S is the rotated image of one scaled axis. With 90 degrees about Z and
  // scale.x = 2, (2, 0, 0) turns into (0, 2, 0), which becomes column 0.
  const Vec3 cx = q * Vec3(scale.x, 0.0f, 0.0f);
  const Vec3 cy = q * Vec3(0.0f, scale.y, 0.0f);
  const Vec3 cz = q * Vec3(0.0f, 0.0f, scale.z);
  StoreColumn(out, 0, Lanes{cx.x, cx.y, cx.z, 0.0f});
  StoreColumn(out, 1, Lanes{cy.x, cy.y, cy.z, 0.0f});
  StoreColumn(out, 2, Lanes{cz.x, cz.y, cz.z, 0.0f});
}

Mat4 Mat4::TRS(const Vec3& position, const Quat& rotation, const Vec3& scale) {
  Mat4 r;
  TRSInto(r, position, rotation, scale);
  return r;
}

Mat4 Mat4::Translate(const Vec3& v) { return TRS(v, Quat::identity, Vec3::one); }
Mat4 Mat4::Rotate(const Quat& q) { return TRS(Vec3::zero, q, Vec3::one); }
Mat4 Mat4::Scale(const Vec3& v) { return TRS(Vec3::zero, Quat::identity, v); }

// fovDegrees is the vertical angle; aspect (width over height) only narrows x. zNear and zFar are
// positive distances and must differ. For near 1 and far 3, r(2, 2) = -2 and r(2, 3) = -3: z = -1
// gives -1 / 1 = -1 and z = -3 gives 3 / 3 = 1 after the divide.
Mat4 Mat4::Perspective(float fovDegrees, float aspect, float zNear, float zFar) {
  float f = 1.0f / std::tan(fovDegrees * Mathf::Deg2Rad * 0.5f);
  float depth = zNear - zFar;
  Mat4 r;
  r(0, 0) = f / aspect;
  r(1, 1) = f;
  r(2, 2) = (zFar + zNear) / depth;
  r(2, 3) = 2.0f * zFar * zNear / depth;
  // Makes the resulting w equal to -z, the distance in front of the camera, so that the later
  // divide shrinks far things. r(3, 3) stays 0 from the default matrix.
  r(3, 2) = -1.0f;
  return r;
}

// Maps each range linearly onto [-1, 1], so opposite bounds must differ. With left 0 and right
// 800, x is scaled by 0.0025 and shifted by -1: 0 lands on -1 and 800 on 1. The z scale is
// negative because the camera looks down -Z.
Mat4 Mat4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
  Mat4 r = identity;
  r(0, 0) = 2.0f / (right - left);
  r(1, 1) = 2.0f / (top - bottom);
  r(2, 2) = -2.0f / (zFar - zNear);
  r(0, 3) = -(right + left) / (right - left);
  r(1, 3) = -(top + bottom) / (top - bottom);
  r(2, 3) = -(zFar + zNear) / (zFar - zNear);
  return r;
}

// When from equals to there is no direction to face, and LookRotation's identity leaves a plain
// translation.
Mat4 Mat4::LookAt(const Vec3& from, const Vec3& to, const Vec3& up) {
  return TRS(from, Quat::LookRotation(to - from, up), Vec3::one);
}

void Mat4::MultiplyInto(Mat4& out, const Mat4& a, const Mat4& b) {
  // Column c of the product is the sum over k of column k of a times b(k, c),
  // added in k order from 0 as a scalar loop over the elements does: four
  // lanes at a time give the same bits (no contraction: -ffp-contract=off).
  Lanes col[4];
  std::memcpy(col, a.m, sizeof col);
  for (int c = 0; c < 4; ++c) {
    const float* k = b.m + c * 4;
    // Starting from +0 matters for the sign of zero: 0 + -0 is +0, whereas starting from the first
    // product could leave -0.
    Lanes s = {0.0f, 0.0f, 0.0f, 0.0f};
    s += col[0] * k[0];
    s += col[1] * k[1];
    s += col[2] * k[2];
    s += col[3] * k[3];
    StoreColumn(out, c, s);
  }
}

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  MultiplyInto(r, *this, o);
  return r;
}

Vec4 Mat4::operator*(const Vec4& v) const {
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w, m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
          m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w, m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

// Exact, without the tolerance the vector types use. 0 equals -0, and a matrix holding a NaN does
// not even equal itself.
bool Mat4::operator==(const Mat4& o) const {
  for (int i = 0; i < 16; ++i) {
    if (m[i] != o.m[i]) return false;
  }
  return true;
}

namespace {

// The twelve 2x2 minors of the top two and bottom two rows, from which the
// determinant and every cofactor follow (Laplace expansion by 2x2 blocks).
struct Minors {
  // Numbers 0 to 5 stand for the column pairs 01, 02, 03, 12, 13, 23, in the s row (rows 0 and 1)
  // and the c row (rows 2 and 3) alike.
  float s0, s1, s2, s3, s4, s5;
  float c0, c1, c2, c3, c4, c5;
  float det;
};

Minors ComputeMinors(const Mat4& a) {
  Minors k;
  k.s0 = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
  k.s1 = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
  k.s2 = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
  k.s3 = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
  k.s4 = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
  k.s5 = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
  k.c5 = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
  k.c4 = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
  k.c3 = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
  k.c2 = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
  k.c1 = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
  k.c0 = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
  // Each s meets the c of the two columns it leaves out, so the numbers add up to 5. For a
  // diagonal of 2, 3, 4, 1 only s0 * c5 = 6 * 4 = 24 remains.
  k.det = k.s0 * k.c5 - k.s1 * k.c4 + k.s2 * k.c3 + k.s3 * k.c2 - k.s4 * k.c1 + k.s5 * k.c0;
  return k;
}

}  // namespace

float Mat4::determinant() const { return ComputeMinors(*this).det; }

Mat4 Mat4::Inverse() const {
  const Mat4& a = *this;
  Minors k = ComputeMinors(a);
  // Only an exact zero counts as singular; a nearly flat matrix still gets an inverse, with large
  // entries. RaycastBox compares the result with Mat4::zero to detect the failure.
  if (k.det == 0.0f || !std::isfinite(k.det)) return zero;
  float inv = 1.0f / k.det;
  Mat4 r;
  // Entry (i, j) is the cofactor of (j, i) over the determinant. The first two result columns need
  // the c minors, the last two the s minors. For the diagonal 2, 3, 4, 1, r(0, 0) = 3 * 4 / 24 =
  // 0.5.
  r(0, 0) = (a(1, 1) * k.c5 - a(1, 2) * k.c4 + a(1, 3) * k.c3) * inv;
  r(0, 1) = (-a(0, 1) * k.c5 + a(0, 2) * k.c4 - a(0, 3) * k.c3) * inv;
  r(0, 2) = (a(3, 1) * k.s5 - a(3, 2) * k.s4 + a(3, 3) * k.s3) * inv;
  r(0, 3) = (-a(2, 1) * k.s5 + a(2, 2) * k.s4 - a(2, 3) * k.s3) * inv;
  r(1, 0) = (-a(1, 0) * k.c5 + a(1, 2) * k.c2 - a(1, 3) * k.c1) * inv;
  r(1, 1) = (a(0, 0) * k.c5 - a(0, 2) * k.c2 + a(0, 3) * k.c1) * inv;
  r(1, 2) = (-a(3, 0) * k.s5 + a(3, 2) * k.s2 - a(3, 3) * k.s1) * inv;
  r(1, 3) = (a(2, 0) * k.s5 - a(2, 2) * k.s2 + a(2, 3) * k.s1) * inv;
  r(2, 0) = (a(1, 0) * k.c4 - a(1, 1) * k.c2 + a(1, 3) * k.c0) * inv;
  r(2, 1) = (-a(0, 0) * k.c4 + a(0, 1) * k.c2 - a(0, 3) * k.c0) * inv;
  r(2, 2) = (a(3, 0) * k.s4 - a(3, 1) * k.s2 + a(3, 3) * k.s0) * inv;
  r(2, 3) = (-a(2, 0) * k.s4 + a(2, 1) * k.s2 - a(2, 3) * k.s0) * inv;
  r(3, 0) = (-a(1, 0) * k.c3 + a(1, 1) * k.c1 - a(1, 2) * k.c0) * inv;
  r(3, 1) = (a(0, 0) * k.c3 - a(0, 1) * k.c1 + a(0, 2) * k.c0) * inv;
  r(3, 2) = (-a(3, 0) * k.s3 + a(3, 1) * k.s1 - a(3, 2) * k.s0) * inv;
  r(3, 3) = (a(2, 0) * k.s3 - a(2, 1) * k.s1 + a(2, 2) * k.s0) * inv;
  return r;
}

Mat4 Mat4::Transpose() const {
  Mat4 r;
  for (int row = 0; row < 4; ++row) {
    for (int c = 0; c < 4; ++c) r(c, row) = (*this)(row, c);
  }
  return r;
}

Vec3 Mat4::MultiplyPoint(const Vec3& p) const {
  Vec4 r = *this * Vec4(p, 1.0f);
  // w = 0 is a point at infinity, so its undivided x, y, z are returned as a direction instead of
  // infinities.
  if (r.w == 0.0f) return Vec3(r);
  return Vec3(r.x / r.w, r.y / r.w, r.z / r.w);
}

// Scale still applies, so a unit vector may come out with another length. RaycastBox relies on
// this to keep the ray parameter unchanged in local space.
Vec3 Mat4::MultiplyVector(const Vec3& v) const {
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
          m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Vec4 Mat4::GetColumn(int i) const {
  // Checked here because the element operator does no range check and would index outside m.
  if (i < 0 || i > 3) throw std::out_of_range("Mat4 column");
  return {(*this)(0, i), (*this)(1, i), (*this)(2, i), (*this)(3, i)};
}

Vec4 Mat4::GetRow(int i) const {
  if (i < 0 || i > 3) throw std::out_of_range("Mat4 row");
  // Storage is by column, so the neighbours in a row lie four floats apart.
  return {m[i], m[4 + i], m[8 + i], m[12 + i]};
}

void Mat4::SetColumn(int i, const Vec4& v) {
  if (i < 0 || i > 3) throw std::out_of_range("Mat4 column");
  (*this)(0, i) = v.x;
  (*this)(1, i) = v.y;
  (*this)(2, i) = v.z;
  (*this)(3, i) = v.w;
}

void Mat4::SetRow(int i, const Vec4& v) {
  if (i < 0 || i > 3) throw std::out_of_range("Mat4 row");
  m[i] = v.x;
  m[4 + i] = v.y;
  m[8 + i] = v.z;
  m[12 + i] = v.w;
}

// Column 2 is the forward direction and column 1 the up hint; column 0 is not read, so mirroring
// has to be reported by lossyScale(). A scale of (1, 1, -1) reads as half a turn about Y with
// scale (-1, 1, 1), which multiplies back to the same matrix.
Quat Mat4::rotation() const { return Quat::LookRotation(Vec3(GetColumn(2)), Vec3(GetColumn(1))); }

Vec3 Mat4::lossyScale() const {
  Vec3 cx(GetColumn(0)), cy(GetColumn(1)), cz(GetColumn(2));
  float sx = cx.magnitude();
  // The triple product is the determinant of the upper 3x3. Two negative axes cancel out: scale
  // (-2, -3, 1) reads as (2, 3, 1), since that pair is the same as a rotation.
  if (Vec3::Dot(Vec3::Cross(cx, cy), cz) < 0.0f) sx = -sx;
  return {sx, cy.magnitude(), cz.magnitude()};
}

// Undoes the rotation on each column and keeps only the component on its own axis; what lies off
// the axis is skew and is dropped. A matrix built with scale (2, -3, 1) gives exactly those signs
// back, where lossyScale() gives (-2, 3, 1).
Vec3 Mat4::LossyScale(const Quat& rotation) const {
  Quat inv = Quat::Inverse(rotation);
  return {(inv * Vec3(GetColumn(0))).x, (inv * Vec3(GetColumn(1))).y, (inv * Vec3(GetColumn(2))).z};
}

}  // namespace engine
