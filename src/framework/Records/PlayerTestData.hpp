#pragma once

#include <cstdint>

namespace Tovik {

// A serialisable test record; nothing else uses it.
struct PlayerTestData {
  int32_t TestInt = 100;
};

}  // namespace Tovik
