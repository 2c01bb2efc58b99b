#pragma once

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/base/Handle.hpp"

namespace engine {

// Each owner's entries of a slot array, as a list threaded through the slots
// (fields owner, ownerPrev, ownerNext), so stopping an owner's calls or
// routines visits only them. A null owner has no list.
class OwnerLists {
 public:
  static constexpr uint32_t kNone = UINT32_MAX;

  template <class Slots>
  void Link(Slots& slots, uint32_t index) {
    auto& s = slots[index];
    s.ownerPrev = s.ownerNext = kNone;
    if (s.owner.IsNull()) return;
    const uint64_t key = Key(s.owner);
    const auto it = heads_.find(key);
    if (it == heads_.end()) {
      if (spareNodes_.empty()) {
        heads_.emplace(key, index);
        return;
      }
      Heads::node_type node = std::move(spareNodes_.back());
      spareNodes_.pop_back();
      node.key() = key;
      node.mapped() = index;
      heads_.insert(std::move(node));
      return;
    }
    s.ownerNext = it->second;
    slots[it->second].ownerPrev = index;
    it->second = index;
  }

  template <class Slots>
  void Unlink(Slots& slots, uint32_t index) {
    auto& s = slots[index];
    if (s.owner.IsNull()) return;
    if (s.ownerPrev != kNone)
      slots[s.ownerPrev].ownerNext = s.ownerNext;
    else if (s.ownerNext != kNone)
      heads_[Key(s.owner)] = s.ownerNext;
    else if (Heads::node_type node = heads_.extract(Key(s.owner)))
      spareNodes_.push_back(std::move(node));
    if (s.ownerNext != kNone) slots[s.ownerNext].ownerPrev = s.ownerPrev;
    s.ownerPrev = s.ownerNext = kNone;
  }

  bool Has(Handle owner) const { return !owner.IsNull() && heads_.count(Key(owner)) != 0; }

  // The owner's slot indexes in index order (the order a scan of the slots met them).
  template <class Slots>
  std::vector<uint32_t> Collect(const Slots& slots, Handle owner) const {
    std::vector<uint32_t> out;
    const auto it = owner.IsNull() ? heads_.end() : heads_.find(Key(owner));
    if (it == heads_.end()) return out;
    for (uint32_t i = it->second; i != kNone; i = slots[i].ownerNext) out.push_back(i);
    std::sort(out.begin(), out.end());
    return out;
  }

 private:
  using Heads = std::unordered_map<uint64_t, uint32_t>;
  static uint64_t Key(Handle h) { return static_cast<uint64_t>(h.index) << 32 | h.generation; }
  Heads heads_;
  // Entries of owners whose lists emptied, kept for the next owner: an owner
  // with one call at a time (a worker's pause, a popup's despawn) would
  // otherwise allocate at every call.
  std::vector<Heads::node_type> spareNodes_;
};

}  // namespace engine
