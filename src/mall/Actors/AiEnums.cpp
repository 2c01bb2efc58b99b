/*
 * Turns a bubble kind into its written name through a table laid out in the order of the enum's
 * values.
 */
#include "mall/Actors/AiEnums.hpp"

namespace Tovik {

// The table is positional: entry 0 belongs to value 1, so QueueFull_ClassRoom, value 4, is read
// from entry 3. A kind added to the enum needs its name at the matching place and a higher upper
// bound below.
const char* BubbleTypeName(BubbleType type) {
  static constexpr const char* kNames[] = {
      "QueueTimeout_Cashcheck", "QueueFull_Cashcheck",   "QueueTimeout_ClassRoom",
      "QueueFull_ClassRoom",    "QueueTimeout_LiveRoom", "QueueFull_LiveRoom",
      "QueueTimeout_WC",        "QueueFull_WC",          "QueueTimeout_Promote",
      "QueueFull_Promote",      "QueueTimeout_Tstage",   "QueueFull_Tstage",
      "QueueTimeout_Photoe",    "QueueFull_Photoe",      "QueueTimeout_ParkingLot",
      "QueueFull_ParkingLot",   "Succeed_ClassRoom1",    "Failed_ClassRoom1",
      "Succeed_ClassRoom2",     "Failed_ClassRoom2",     "Succeed_ClassRoom3",
      "Failed_ClassRoom3",      "Succeed_ClassRoom4",    "Failed_ClassRoom4",
      "Succeed_ClassRoom5",     "Failed_ClassRoom5",     "Succeed_ClassRoom6",
      "Failed_ClassRoom6",      "Succeed_ClassRoom7",    "Failed_ClassRoom7",
      "Succeed_ClassRoom8",     "Failed_ClassRoom8",     "Succeed_ClassRoom9",
      "Failed_ClassRoom9",      "Succeed_Promote",       "Failed_Promote",
      "Succeed_Tstage",         "Failed_Tstage",         "Succeed_Photoe",
      "Failed_Photoe",          "Succeed_LiveRoom",      "Succeed_WC",
      "unlock_classRoom",       "unlock_LiveRoom",       "unlock_WC",
      "unlock_Promote",         "unlock_Tstage",
  };
  const int v = static_cast<int>(type);
  // The range is tested before the table is read, so a number cast to BubbleType, 0 included,
  // gives an empty string and not a null pointer.
  return v >= 1 && v <= 47 ? kNames[v - 1] : "";
}

}  // namespace Tovik
