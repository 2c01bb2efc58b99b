#pragma once

#include "engine/base/DateTime.hpp"

namespace Tovik {

class DateTimeExtension {
 public:
  // |self - dateTime| in whole seconds (fraction cut), at least 0 and at most MaxSecond.
  static int TimeDuration(engine::DateTime self, engine::DateTime dateTime, int MaxSecond);
};

}  // namespace Tovik
