#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/base/Log.hpp"
#include "engine/base/NumberText.hpp"
#include "engine/base/Numbers.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"

namespace Tovik {

namespace {

using engine::BigInteger;

// A float factor in thousandths, as the money operations count it: the
// product is taken in single precision, so 1.15f gives 1150 (not 1149).
// Outside the 32-bit range (or NaN) the factor saturates and the caller hears of it.
int32_t Thousandths(float factor, std::string_view operation) {
  const float scaled = factor * 1000.0f;
  constexpr float kLimit = 2147483648.0f;
  if (!(scaled >= -kLimit && scaled < kLimit)) {
    engine::Log::Error(std::string(operation) + ": factor " + engine::numtext::G7(factor) +
                       " x 1000 is outside the 32-bit range");
  }
  return engine::num::TruncToInt(scaled);
}

float ToFloat(const BigInteger& value) { return static_cast<float>(value.ToDouble()); }

}  // namespace

std::string GlobalFunction::ComputeIndex(std::string_view _str, int& unitIndex) {
  unitIndex = 0;
  // Only digits count; a sign (no caller passes one) stays in front.
  const std::string_view sign = (!_str.empty() && _str.front() == '-') ? _str.substr(0, 1) : std::string_view();
  std::string digits(_str.substr(sign.size()));
  const size_t length = digits.size();
  if (length <= 5) {
    if (length > 3) digits.insert(length - 3, ",");
    return std::string(sign) + digits;
  }
  unitIndex = static_cast<int>((length - 1) / 3);
  const size_t lead = (length - 3) % 3;  // digits before the point; 0 means no point
  std::string shown = digits.substr(0, 3);
  if (lead != 0) shown.insert(lead, ".");
  return std::string(sign) + shown;
}

std::string GlobalFunction::NumberExtension(const BigInteger& _num) {
  int unitIndex = 0;
  std::string digits = ComputeIndex(_num.ToString(), unitIndex);
  // Past the table (from 67 digits on) the last unit stands for every larger power.
  const size_t unit = std::min(static_cast<size_t>(unitIndex), NumStrUnit.size() - 1);
  return digits + NumStrUnit[unit];
}

std::string GlobalFunction::NumberExtension(int64_t _num) {
  numStr = std::to_string(_num);
  int unitIndex = 0;
  std::string digits = ComputeIndex(numStr, unitIndex);
  // 19 digits at most, so unit index 6; the bound only keeps the lookup safe.
  const size_t unit = std::min(static_cast<size_t>(unitIndex), NumStrUnit.size() - 1);
  numStr = digits + NumStrUnit[unit];
  return numStr;
}

std::string GlobalFunction::NumberExtension(int32_t _num) { return NumberExtension(static_cast<int64_t>(_num)); }

BigInteger GlobalFunction::Multiplication(const BigInteger& multip1, float multip2) {
  return multip1 * BigInteger(Thousandths(multip2, "Multiplication")) / BigInteger(1000);
}

BigInteger GlobalFunction::DivisionMethod(const BigInteger& divisor, float dividend) {
  const int32_t thousandths = Thousandths(dividend, "DivisionMethod");
  if (thousandths == 0) {
    engine::Log::Error("DivisionMethod: dividend " + engine::numtext::G7(dividend) +
                       " is below 0.001, nothing to divide by");
    return BigInteger(0);
  }
  return divisor * BigInteger(1000) / BigInteger(thousandths);
}

float GlobalFunction::DivisionMethod_getFloat(const BigInteger& divisor, float dividend) {
  const int32_t whole = engine::num::TruncToInt(dividend);
  if (whole == 0) {
    engine::Log::Error("DivisionMethod_getFloat: dividend " + engine::numtext::G7(dividend) +
                       " has no whole part, nothing to divide by");
    return 0.0f;
  }
  // Scale the amount down by powers of ten until it is exact in a float,
  // divide, and scale the quotient back up. Scaling the divisor down too, by
  // integer division, would lose it (5 / 100 is 0) and give infinity.
  BigInteger scale(1);
  for (int attempt = 0; attempt < 102; ++attempt) {
    const BigInteger head = divisor / scale;
    if (head <= 100000) {
      float quotient = ToFloat(head) / static_cast<float>(whole);
      for (int power = 0; power < attempt; ++power) quotient *= 10.0f;
      return quotient;
    }
    scale *= BigInteger(10);
  }
  engine::Log::Error("计算有误");
  return 0.0f;
}

BigInteger GlobalFunction::AddOperation(const BigInteger& ad1, float ad2) {
  return (ad1 * BigInteger(1000) + BigInteger(Thousandths(ad2, "AddOperation"))) / BigInteger(1000);
}

std::string GlobalFunction::TimeToString(int time) {
  using engine::numtext::D2;
  // 3660, not 3600: the 61st minute still shows as 60:xx.
  if (time < 3660) return D2(time / 60) + ":" + D2(time % 60);
  return D2(time / 3600) + ":" + D2(time / 60 % 60) + ":" + D2(time % 60);
}

std::string GlobalFunction::TimeToString(float time) { return TimeToString(engine::num::TruncToInt(time)); }

}  // namespace Tovik
