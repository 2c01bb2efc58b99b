#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/BigInteger.hpp"

namespace Tovik {

// The app-wide manager of the game's global chores. For now it holds the
// number and time text; its timers and idle watch join it later.
class GlobalFunction {
 public:
  GlobalFunction();

  // Unit letter per power of 1000: "", K, M, B, T, q, Q, s, S, o, then N up to 1000^21.
  std::array<std::string, 22> NumStrUnit;
  // The text last produced by the 64-bit NumberExtension.
  std::string numStr;

  // At most three significant digits (cut, never rounded) and a unit letter;
  // amounts up to 99,999 in full with one thousands comma.
  std::string NumberExtension(const engine::BigInteger& _num);
  std::string NumberExtension(int64_t _num);
  std::string NumberExtension(int32_t _num);
  // The digit part of the short form of a decimal text; the unit index comes back in unitIndex.
  std::string ComputeIndex(std::string_view _str, int& unitIndex);

  // multip1 x (multip2 cut to three decimals), cut toward zero.
  static engine::BigInteger Multiplication(const engine::BigInteger& multip1, float multip2);
  // divisor / (dividend cut to three decimals), cut toward zero. Despite the
  // names, divisor is the amount divided and dividend the float it is divided by.
  static engine::BigInteger DivisionMethod(const engine::BigInteger& divisor, float dividend);
  // An approximate float quotient of a big amount by the whole part of dividend.
  static float DivisionMethod_getFloat(const engine::BigInteger& divisor, float dividend);
  // ad1 + (ad2 cut to three decimals), cut toward zero.
  static engine::BigInteger AddOperation(const engine::BigInteger& ad1, float ad2);

  // "mm:ss" below 3660 s (so 60:00 to 60:59 for the 61st minute), else "hh:mm:ss".
  std::string TimeToString(int time);
  std::string TimeToString(float time);
};

}  // namespace Tovik
