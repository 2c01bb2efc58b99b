#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Tovik {

class MathExtension {
 public:
  // t to keepNum decimals: its 7-significant-digit decimal form rounded half to even (0.125f -> 0.12f).
  static float ConvertTwoDecimal(float t, int keepNum);
  // t to 2 decimals from its 15-significant-digit decimal form, half to even, as a float.
  static float ConvertTwoDecimal(double t);

  // Seconds as "mm:ss", or "hh:mm:ss" with haveHour; each field at least two
  // digits. The hours field counts whole hours, so a span of a day or more
  // shows 24 and up. Reuses one shared text buffer.
  static std::string CoverNumberToTimer(double Number, bool haveHour);

  // Weighted random index: one draw r in [0, totalWeight) (a total of -1 means
  // the sum of the weights); weight i covers the half-open range [s, s + w),
  // so a weight of 0 is never drawn. A total of 0 or less draws nothing; it
  // and a draw no range holds (a total above the sum) are logged, -1.
  static int GetIndexByWeight(const std::vector<int32_t>& list, int totalWeight);
  static int GetIndexByWeight(std::span<const int32_t> array, int totalWeight);

  // "1023 Bytes", "1.00 KB", ... "EB", the quotient taken in single precision.
  static std::string CoverByteToUnit(int64_t byteLength);

 private:
  static std::string timerSB;
};

}  // namespace Tovik
