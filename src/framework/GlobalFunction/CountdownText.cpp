/*
 * Reformats only when the truncated second changes: 9.9 and 9.1 share one text, and the INT_MIN
 * start makes the first ordinary value format.
 */
#include "framework/GlobalFunction/CountdownText.hpp"

#include "engine/base/Numbers.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"

namespace Tovik {

const std::string& CountdownText::Of(float seconds) {
  if (const int second = engine::num::TruncToInt(seconds); second != second_) {
    text_ = GlobalFunction::Ins()->TimeToString(second);
    second_ = second;
  }
  return text_;
}

}  // namespace Tovik
