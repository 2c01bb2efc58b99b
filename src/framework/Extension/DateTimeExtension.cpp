/*
 * Passes the call on to TimeHelp, so the calculation and its limit have one implementation.
 */
#include "framework/Extension/DateTimeExtension.hpp"

#include "framework/GlobalFunction/TimeHelp.hpp"

namespace Tovik {

int DateTimeExtension::TimeDuration(engine::DateTime self, engine::DateTime dateTime, int MaxSecond) {
  return TimeHelp::TimeDuration(self, dateTime, MaxSecond);
}

}  // namespace Tovik
