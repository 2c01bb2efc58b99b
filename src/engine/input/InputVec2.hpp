#pragma once

namespace engine {

// Screen positions in pixels, origin bottom-left. Kept local to input until the
// math module's vector is in the tree; same fields, so swapping it is one line.
struct InputVec2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr InputVec2() = default;
  constexpr InputVec2(float x_, float y_) : x(x_), y(y_) {}
  friend constexpr InputVec2 operator+(InputVec2 a, InputVec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr InputVec2 operator-(InputVec2 a, InputVec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr bool operator==(InputVec2 a, InputVec2 b) { return a.x == b.x && a.y == b.y; }
};

}  // namespace engine
