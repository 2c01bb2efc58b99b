/*
 * Hands out and takes back the versioned slots behind Ref. Allocate reuses the most recently
 * released index before it grows the table, and Release raises the generation so that older
 * handles miss.
 */
#include "engine/scene/Ref.hpp"

#include <limits>

namespace engine::detail {

Handle SlotTable::Allocate(void* ptr) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back(Slot{nullptr, 1});
  }
  slots_[index].ptr = ptr;
  return Handle{index, slots_[index].generation};
}

void SlotTable::Release(Handle handle) {
  if (handle.index >= slots_.size()) return;
  Slot& slot = slots_[handle.index];
  // Releasing a handle twice stops here, as the generation has moved on; otherwise the index would
  // enter free_ twice and go to two owners.
  if (slot.generation != handle.generation || !slot.ptr) return;
  slot.ptr = nullptr;
  // A slot whose generation would wrap is retired, so no handle ever repeats.
  if (slot.generation == std::numeric_limits<uint32_t>::max()) {
    // Allocate issues generations from 1 up, so 0 matches none of its handles, and the index stays
    // out of free_.
    slot.generation = 0;
    ++retired_;
    return;
  }
  ++slot.generation;
  free_.push_back(handle.index);
}

}  // namespace engine::detail
