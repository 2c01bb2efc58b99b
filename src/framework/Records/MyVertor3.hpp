#pragma once

namespace Tovik {

// A serialisable record of three floats.
struct MyVertor3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  MyVertor3() = default;
  MyVertor3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
};

}  // namespace Tovik
