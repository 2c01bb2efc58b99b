/*
 * Keeps completed services as per-room counters in one process-wide map and as a separate running
 * sum, which Record raises together and Reset clears together.
 */
#include "mall/Rooms/ServiceTally.hpp"

namespace Tovik::ServiceTally {

namespace {

// Main thread only, like every room.
std::map<RoomType, std::vector<int64_t>>& Counts() {
  static std::map<RoomType, std::vector<int64_t>> counts;
  return counts;
}

int64_t& Sum() {
  static int64_t sum = 0;
  return sum;
}

}  // namespace

void Record(RoomType type, int index) {
  if (index < 0) return;
  std::vector<int64_t>& rooms = Counts()[type];
  // With two entries, index 3 grows the list to four, the new ones zero.
  if (rooms.size() <= static_cast<size_t>(index)) rooms.resize(static_cast<size_t>(index) + 1, 0);
  ++rooms[static_cast<size_t>(index)];
  ++Sum();
}

const std::map<RoomType, std::vector<int64_t>>& ByRoom() { return Counts(); }

int64_t Total() { return Sum(); }

void Reset() {
  Counts().clear();
  Sum() = 0;
}

}  // namespace Tovik::ServiceTally
