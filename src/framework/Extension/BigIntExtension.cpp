/*
 * Turns the fraction into a whole number of ten-thousandths and does the rest in big integers.
 * Multiplying before dividing keeps the digits an early division would cut off.
 */
#include "framework/Extension/BigIntExtension.hpp"

#include <stdexcept>

#include "engine/base/Numbers.hpp"

namespace Tovik {

namespace {

using engine::BigInteger;

const BigInteger& TenThousand() {
  static const BigInteger value(10000);
  return value;
}

BigInteger DividBy(const BigInteger& self, int64_t factor) {
  // Tested after the cut, so a nonzero number such as 0.00005 also ends here.
  if (factor == 0) throw std::domain_error("BigIntExtension.Divid: the divisor cuts to 0");
  // For 7 divided by 1.5: 70000 / 15000 gives 4.
  return self * TenThousand() / BigInteger(factor);
}

}  // namespace

BigInteger BigIntExtension::Multiply(const BigInteger& self, float number) {
  // For 7 times 1.5: 7 * 15000 / 10000 gives 10.
  return self * BigInteger(engine::num::TruncToInt64(number * 10000.0f)) / TenThousand();
}

BigInteger BigIntExtension::Multiply(const BigInteger& self, double number) {
  return self * BigInteger(engine::num::TruncToInt64(number * 10000.0)) / TenThousand();
}

BigInteger BigIntExtension::Divid(const BigInteger& self, float number) {
  return DividBy(self, engine::num::TruncToInt64(number * 10000.0f));
}

BigInteger BigIntExtension::Divid(const BigInteger& self, double number) {
  return DividBy(self, engine::num::TruncToInt64(number * 10000.0));
}

}  // namespace Tovik
