/*
 * Provides float vectors of two, three and four components as plain values with componentwise
 * arithmetic, plus the lengths, interpolation and angles built on it. Operations return new
 * vectors; only the compound assignments, Normalize() and the mutable index operator change one in
 * place. Lengths, normalising and equality all go through sqrMagnitude(), and the two thresholds
 * below apply to all three types. The types refer to one another, so the narrowing constructors
 * and the named constants are defined at the end, once every type is complete.
 */
#pragma once

#include <cmath>
#include <stdexcept>

#include "engine/math/Mathf.hpp"

namespace engine {

// Vec2 and Vec3 declare constructors from larger types before those are defined; a reference to an
// incomplete type is enough for that.
struct Vec3;
struct Vec4;

// Below this length a vector has no usable direction.
inline constexpr float kNormalizeEpsilon = 1e-5f;
// Vectors closer than this (squared) compare equal.
inline constexpr float kVectorEqualSqr = 1e-10f;

struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  // Explicit, so that dropping components is always visible at the call.
  constexpr explicit Vec2(const Vec3& v);
  constexpr explicit Vec2(const Vec4& v);

  // A class is incomplete inside its own body and cannot hold constexpr members of its own type,
  // so these are only declared here.
  static const Vec2 zero, one, up, down, left, right;

  // Picks members by name, since stepping a pointer from x to y is not defined behaviour. Negative
  // and too large indices throw.
  float& operator[](int i) {
    if (i == 0) return x;
    if (i == 1) return y;
    throw std::out_of_range("Vec2 index");
  }
  // The cast only lets the const version share the lookup above. The element is returned by value
  // and nothing is written, so it also works on objects that are really const.
  float operator[](int i) const { return const_cast<Vec2&>(*this)[i]; }

  // Needs no square root, which keeps it constexpr and makes it the cheaper choice for comparing
  // lengths. Components beyond about 1.8e19 overflow to infinity when squared.
  constexpr float sqrMagnitude() const { return x * x + y * y; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  // A vector too short to have a direction becomes zero instead of dividing by almost nothing, so
  // callers must be ready for a zero result. A NaN length fails the comparison and gives zero too.
  // (3, 4) has length 5 and becomes (0.6, 0.8).
  Vec2 normalized() const {
    float m = magnitude();
    return m > kNormalizeEpsilon ? Vec2(x / m, y / m) : Vec2();
  }
  void Normalize() { *this = normalized(); }

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  // A zero divisor is not caught: components become infinite, or NaN for 0 / 0.
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  friend constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }
  constexpr Vec2& operator+=(Vec2 o) { return *this = *this + o; }
  constexpr Vec2& operator-=(Vec2 o) { return *this = *this - o; }
  constexpr Vec2& operator*=(float s) { return *this = *this * s; }
  constexpr Vec2& operator/=(float s) { return *this = *this / s; }
  // True within a distance of 1e-5, whatever the size of the vectors. This is not transitive:
  // points at 0, 0.8e-5 and 1.6e-5 on one axis match their neighbours, but the first and last
  // differ. Do not pair it with a hash of the raw components. Infinite components never match, as
  // inf - inf is NaN.
  constexpr bool operator==(Vec2 o) const { return (*this - o).sqrMagnitude() < kVectorEqualSqr; }

  static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vec2 a, Vec2 b) { return (a - b).magnitude(); }
  // t outside [0, 1] extrapolates past the ends. At t = 1 rounding in a + (b - a) can miss b by a
  // little.
  static constexpr Vec2 LerpUnclamped(Vec2 a, Vec2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
  // From (0, 0) towards (3, 4) with a step of 2, dist is 5 and the result is (1.2, 1.6); a step of
  // 5 or more returns target itself, so repeated calls end exactly there. A negative step moves
  // away.
  static Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDistanceDelta) {
    Vec2 d = target - current;
    float dist = d.magnitude();
    // The zero test is needed for negative steps, where the second test fails and d / dist would
    // be 0 / 0.
    if (dist == 0.0f || dist <= maxDistanceDelta) return target;
    return current + d / dist * maxDistanceDelta;
  }
  static constexpr Vec2 Scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
  // Works per component, so the result may be neither input: (1, 5) and (3, 2) give (1, 2). If a
  // comparison involves NaN, b's component is taken.
  static constexpr Vec2 Min(Vec2 a, Vec2 b) { return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y}; }
  static constexpr Vec2 Max(Vec2 a, Vec2 b) { return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y}; }
  // Unsigned angle in degrees; 0 when either vector is (nearly) zero.
  static float Angle(Vec2 from, Vec2 to) {
    float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine of parallel vectors just past 1, where acos returns NaN, hence
    // the clamp. (1, 0) and (0, 2) give 0 / 2 = 0, so 90 degrees.
    return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
  }
  // Shortens but never lengthens: (6, 8) with limit 5 becomes (3, 4). maxLength should not be
  // negative, because squaring it hides the sign from the test.
  static Vec2 ClampMagnitude(Vec2 v, float maxLength) {
    if (v.sqrMagnitude() > maxLength * maxLength) return v.normalized() * maxLength;
    return v;
  }
};

struct Vec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  // Places a 2D point in the z = 0 plane unless told otherwise.
  constexpr explicit Vec3(Vec2 v, float z_ = 0.0f) : x(v.x), y(v.y), z(z_) {}
  constexpr explicit Vec3(const Vec4& v);

  static const Vec3 zero, one, up, down, left, right, forward, back;

  // Lets code loop over the axes 0 to 2, as the ray and box slab test does.
  float& operator[](int i) {
    if (i == 0) return x;
    if (i == 1) return y;
    if (i == 2) return z;
    throw std::out_of_range("Vec3 index");
  }
  float operator[](int i) const { return const_cast<Vec3&>(*this)[i]; }

  constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  // Ray, Plane and the Quat builders pass their directions through this. Quat tests for the zero
  // result and falls back to the identity rotation.
  Vec3 normalized() const {
    float m = magnitude();
    return m > kNormalizeEpsilon ? Vec3(x / m, y / m, z / m) : Vec3();
  }
  void Normalize() { *this = normalized(); }

  constexpr Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  friend constexpr Vec3 operator*(float s, const Vec3& v) { return v * s; }
  constexpr Vec3& operator+=(const Vec3& o) { return *this = *this + o; }
  constexpr Vec3& operator-=(const Vec3& o) { return *this = *this - o; }
  constexpr Vec3& operator*=(float s) { return *this = *this * s; }
  constexpr Vec3& operator/=(float s) { return *this = *this / s; }
  // Compares the straight-line distance, not each component, so small differences on several axes
  // add up.
  constexpr bool operator==(const Vec3& o) const { return (*this - o).sqrMagnitude() < kVectorEqualSqr; }

  // For unit vectors this is the cosine of the angle between them: positive when they point the
  // same way, 0 at right angles.
  static constexpr float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Perpendicular to both inputs, and zero when they are parallel. Order matters, as swapping the
  // arguments flips the sign: Cross(up, forward) is (1, 0, 0), which is right. LookRotation builds
  // its basis on this.
  static constexpr Vec3 Cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(const Vec3& a, const Vec3& b) { return (a - b).magnitude(); }
  static constexpr Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  static constexpr Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
  // The step is measured along the straight line, so all three axes arrive together.
  static Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistanceDelta) {
    Vec3 d = target - current;
    float dist = d.magnitude();
    if (dist == 0.0f || dist <= maxDistanceDelta) return target;
    return current + d / dist * maxDistanceDelta;
  }
  static constexpr Vec3 Scale(const Vec3& a, const Vec3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  // With Max, this gives the corners of a box grown around a point or another box, as
  // Bounds::Encapsulate does.
  static constexpr Vec3 Min(const Vec3& a, const Vec3& b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
  }
  static constexpr Vec3 Max(const Vec3& a, const Vec3& b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
  }
  // Unsigned angle in degrees; 0 when either vector is (nearly) zero.
  static float Angle(const Vec3& from, const Vec3& to) {
    float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    // Checks the product of the two lengths before it is used as a divisor; a zero vector would
    // otherwise give 0 / 0.
    if (denom < 1e-15f) return 0.0f;
    return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
  }
  static Vec3 ClampMagnitude(const Vec3& v, float maxLength) {
    // Comparing squares spares vectors already within the limit a square root, and they come back
    // bit for bit.
    if (v.sqrMagnitude() > maxLength * maxLength) return v.normalized() * maxLength;
    return v;
  }
};

struct Vec4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  constexpr Vec4() = default;
  constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  // w defaults to 0, which makes a direction that translation does not affect. A point needs an
  // explicit 1, as Mat4::MultiplyPoint passes.
  constexpr explicit Vec4(const Vec3& v, float w_ = 0.0f) : x(v.x), y(v.y), z(v.z), w(w_) {}
  constexpr explicit Vec4(Vec2 v, float z_ = 0.0f, float w_ = 0.0f) : x(v.x), y(v.y), z(z_), w(w_) {}

  static const Vec4 zero, one;

  float& operator[](int i) {
    if (i == 0) return x;
    if (i == 1) return y;
    if (i == 2) return z;
    if (i == 3) return w;
    throw std::out_of_range("Vec4 index");
  }
  float operator[](int i) const { return const_cast<Vec4&>(*this)[i]; }

  constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  // w counts towards the length like the other components; this is not the divide by w that
  // projects a homogeneous point.
  Vec4 normalized() const {
    float m = magnitude();
    return m > kNormalizeEpsilon ? Vec4(x / m, y / m, z / m, w / m) : Vec4();
  }
  void Normalize() { *this = normalized(); }

  constexpr Vec4 operator+(const Vec4& o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
  constexpr Vec4 operator-(const Vec4& o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
  constexpr Vec4 operator-() const { return {-x, -y, -z, -w}; }
  constexpr Vec4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
  constexpr Vec4 operator/(float s) const { return {x / s, y / s, z / s, w / s}; }
  friend constexpr Vec4 operator*(float s, const Vec4& v) { return v * s; }
  constexpr Vec4& operator+=(const Vec4& o) { return *this = *this + o; }
  constexpr Vec4& operator-=(const Vec4& o) { return *this = *this - o; }
  constexpr Vec4& operator*=(float s) { return *this = *this * s; }
  constexpr Vec4& operator/=(float s) { return *this = *this / s; }
  constexpr bool operator==(const Vec4& o) const { return (*this - o).sqrMagnitude() < kVectorEqualSqr; }

  // Includes the w product, so for two points with w = 1 the result is 1 more than the Vec3 dot
  // product.
  static constexpr float Dot(const Vec4& a, const Vec4& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  static float Distance(const Vec4& a, const Vec4& b) { return (a - b).magnitude(); }
  // w is blended as well: halfway between a point (w = 1) and a direction (w = 0) it is 0.5.
  static constexpr Vec4 LerpUnclamped(const Vec4& a, const Vec4& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
  }
  static constexpr Vec4 Lerp(const Vec4& a, const Vec4& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
  static Vec4 MoveTowards(const Vec4& current, const Vec4& target, float maxDistanceDelta) {
    Vec4 d = target - current;
    float dist = d.magnitude();
    if (dist == 0.0f || dist <= maxDistanceDelta) return target;
    return current + d / dist * maxDistanceDelta;
  }
  static constexpr Vec4 Scale(const Vec4& a, const Vec4& b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }
  static constexpr Vec4 Min(const Vec4& a, const Vec4& b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z, a.w < b.w ? a.w : b.w};
  }
  static constexpr Vec4 Max(const Vec4& a, const Vec4& b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z, a.w > b.w ? a.w : b.w};
  }
};

// These read members of the larger types and so must follow their definitions. The Vec4 versions
// drop w without dividing by it.
constexpr Vec2::Vec2(const Vec3& v) : x(v.x), y(v.y) {}
constexpr Vec2::Vec2(const Vec4& v) : x(v.x), y(v.y) {}
constexpr Vec3::Vec3(const Vec4& v) : x(v.x), y(v.y), z(v.z) {}

// Inline lets every source file that includes this header share one definition, and constexpr
// makes the values usable in constant expressions from here on.
inline constexpr Vec2 Vec2::zero{0.0f, 0.0f};
inline constexpr Vec2 Vec2::one{1.0f, 1.0f};
inline constexpr Vec2 Vec2::up{0.0f, 1.0f};
inline constexpr Vec2 Vec2::down{0.0f, -1.0f};
inline constexpr Vec2 Vec2::left{-1.0f, 0.0f};
inline constexpr Vec2 Vec2::right{1.0f, 0.0f};

inline constexpr Vec3 Vec3::zero{0.0f, 0.0f, 0.0f};
inline constexpr Vec3 Vec3::one{1.0f, 1.0f, 1.0f};
inline constexpr Vec3 Vec3::up{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 Vec3::down{0.0f, -1.0f, 0.0f};
inline constexpr Vec3 Vec3::left{-1.0f, 0.0f, 0.0f};
inline constexpr Vec3 Vec3::right{1.0f, 0.0f, 0.0f};
// Objects face +Z with +Y up, and LookRotation and Ray's default direction follow this. Camera
// space differs: there the view runs down -Z.
inline constexpr Vec3 Vec3::forward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 Vec3::back{0.0f, 0.0f, -1.0f};

inline constexpr Vec4 Vec4::zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vec4 Vec4::one{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace engine
