/*
 * Gives GoogleTest printable forms of the vector, quaternion, colour and matrix types; it finds
 * PrintTo by argument-dependent lookup, so the overloads must stay in the same namespace as the
 * types.
 */
#pragma once

#include <ostream>

#include "engine/math/Color.hpp"
#include "engine/math/Mat4.hpp"
#include "engine/math/Quat.hpp"
#include "engine/math/Vector.hpp"

// Readable failure messages for the math value types.
namespace engine {
inline void PrintTo(const Vec2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(const Vec3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
inline void PrintTo(const Vec4& v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}
inline void PrintTo(const Quat& q, std::ostream* os) {
  *os << "Quat(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
inline void PrintTo(const Color& c, std::ostream* os) {
  *os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
// The int casts make the channels print as numbers; a byte-sized channel would otherwise reach the
// stream as a character.
inline void PrintTo(const Color32& c, std::ostream* os) {
  *os << "RGBA32(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
// Prints row by row on one line, so identity reads [1 0 0 0 | 0 1 0 0 | 0 0 1 0 | 0 0 0 1].
inline void PrintTo(const Mat4& m, std::ostream* os) {
  for (int r = 0; r < 4; ++r) {
    *os << (r ? " | " : "[");
    for (int c = 0; c < 4; ++c) *os << (c ? " " : "") << m(r, c);
  }
  *os << "]";
}
}  // namespace engine
