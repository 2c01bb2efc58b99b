#pragma once

namespace Tovik {

// Tests of the reference alone (a pointer, a shared pointer, a function),
// not of whether an engine object behind it still lives.
class ClassExtention {
 public:
  template <class T>
  requires requires(const T& value) { value == nullptr; }
  static bool IsNull(const T& selfObj) { return selfObj == nullptr; }
  template <class T>
  requires requires(const T& value) { value == nullptr; }
  static bool IsNotNull(const T& selfObj) { return !(selfObj == nullptr); }
};

}  // namespace Tovik
