#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "playerdata/SaveRecords.hpp"

// Level rules shared by the room and facility records and the chapter-load
// repair. Levels come from the save, which is outside input: nothing here
// overflows or indexes past a table whatever a record holds.
namespace Tovik::rooms {

inline constexpr int kMaxRoomLevel = 100;

// The stage of a room level: level / 10, and 9 at level 100.
inline int StageOf(int level) { return level < kMaxRoomLevel ? level / 10 : 9; }

// A level bounded to 1..100 before it drives a loop.
inline int LoopLevel(int level) { return level < 1 ? 1 : (level > kMaxRoomLevel ? kMaxRoomLevel : level); }

// Above hi becomes hi, then below lo becomes lo (so a table cap under lo gives lo).
inline int Clamp(int value, int lo, int hi) {
  if (value > hi) value = hi;
  if (value < lo) value = lo;
  return value;
}

// One more level; a saved level at the type's end stays there.
inline void Raise(int32_t& level) {
  if (level < std::numeric_limits<int32_t>::max()) ++level;
}

// level - 1, the number of steps above the first level, as a float.
inline float StepsAbove1(int32_t level) { return static_cast<float>(static_cast<int64_t>(level) - 1); }

// a + b * steps in whole numbers, kept inside the int range.
inline int32_t IntRule(int32_t a, int32_t b, int32_t level) {
  const int64_t value = static_cast<int64_t>(a) + static_cast<int64_t>(b) * (static_cast<int64_t>(level) - 1);
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

// The number of rows GetDataBySameID can reach for id: the length of the first
// run of consecutive rows with that key.
template <class Row>
int SameIdCount(const std::vector<Row>& rows, int32_t Row::*key, int id) {
  int count = 0;
  for (const Row& row : rows) {
    if (row.*key == id) {
      ++count;
    } else if (count > 0) {
      break;
    }
  }
  return count;
}

// The element at index of a saved or table array, or null when it has none.
template <class E>
E* At(const SaveArray<E>& array, int index) {
  if (!array || index < 0 || static_cast<size_t>(index) >= array->size()) return nullptr;
  return &(*array)[static_cast<size_t>(index)];
}

template <class E>
const E* At(const std::optional<std::vector<E>>& array, int index) {
  if (!array || index < 0 || static_cast<size_t>(index) >= array->size()) return nullptr;
  return &(*array)[static_cast<size_t>(index)];
}

template <class E>
int Length(const std::optional<std::vector<E>>& array) {
  return array ? static_cast<int>(array->size()) : 0;
}

}  // namespace Tovik::rooms
