#pragma once

#include "engine/base/BigInteger.hpp"

namespace Tovik {

// Big amounts scaled by a fraction counted with four decimals (the money
// operations of GlobalFunction count three and are separate).
class BigIntExtension {
 public:
  // self x trunc(number x 10000) / 10000, cut toward zero; the product is taken in number's precision.
  static engine::BigInteger Multiply(const engine::BigInteger& self, float number);
  static engine::BigInteger Multiply(const engine::BigInteger& self, double number);
  // self x 10000 / trunc(number x 10000), cut toward zero. A number that cuts
  // to 0 throws std::domain_error.
  static engine::BigInteger Divid(const engine::BigInteger& self, float number);
  static engine::BigInteger Divid(const engine::BigInteger& self, double number);
};

}  // namespace Tovik
