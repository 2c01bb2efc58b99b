#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "mall/RoomType.hpp"

namespace Tovik {

// The services completed since the process started (or the last Reset), by
// room kind and room index: a customer who leaves a room after being inside
// it counts once. For run reports and checks; the game itself reads nothing here.
namespace ServiceTally {

void Record(RoomType type, int index);
// Completed services per kind, one entry per room index up to the highest that served.
const std::map<RoomType, std::vector<int64_t>>& ByRoom();
int64_t Total();
void Reset();

}  // namespace ServiceTally

}  // namespace Tovik
