#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

namespace engine {

// A hash map whose iteration order is its slot order: entries live in slots,
// Erase frees a slot, and a new key takes the most recently freed slot, else
// a new slot at the end. Without removals that is insertion order. Lookup is
// by hash (open addressing over slot indices, linear probing, backward-shift
// deletion).
//
// Iteration yields std::pair<const K, V> (so `for (auto& [key, value] : map)`
// works). Never insert or erase while iterating; iterate a copy or Keys().
template <class K, class V, class Hash = std::hash<K>, class Eq = std::equal_to<K>>
class OrderedMap {
 public:
  using key_type = K;
  using mapped_type = V;
  using value_type = std::pair<const K, V>;

 private:
  struct Slot {
    size_t hash = 0;
    std::optional<value_type> entry;
  };

  template <bool Const>
  class Iter {
    using SlotPtr = std::conditional_t<Const, const Slot*, Slot*>;

   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = OrderedMap::value_type;
    using difference_type = std::ptrdiff_t;
    using reference = std::conditional_t<Const, const value_type&, value_type&>;
    using pointer = std::conditional_t<Const, const value_type*, value_type*>;

    Iter() = default;
    Iter(SlotPtr at, SlotPtr end) : at_(at), end_(end) { Skip(); }
    // A mutable iterator converts to a const one.
    template <bool C = Const, class = std::enable_if_t<C>>
    Iter(const Iter<false>& other) : at_(other.at_), end_(other.end_) {}

    reference operator*() const { return *at_->entry; }
    pointer operator->() const { return &*at_->entry; }
    Iter& operator++() {
      ++at_;
      Skip();
      return *this;
    }
    Iter operator++(int) {
      Iter copy = *this;
      ++*this;
      return copy;
    }
    friend bool operator==(const Iter& a, const Iter& b) { return a.at_ == b.at_; }

   private:
    friend class OrderedMap;
    void Skip() {
      while (at_ != end_ && !at_->entry) ++at_;
    }
    SlotPtr at_ = nullptr;
    SlotPtr end_ = nullptr;
  };

 public:
  using iterator = Iter<false>;
  using const_iterator = Iter<true>;

  OrderedMap() = default;
  OrderedMap(const OrderedMap&) = default;
  OrderedMap& operator=(const OrderedMap&) = default;
  // A moved-from map is left empty (the default would keep a stale count).
  OrderedMap(OrderedMap&& other) noexcept
      : slots_(std::move(other.slots_)),
        freeSlots_(std::move(other.freeSlots_)),
        table_(std::move(other.table_)),
        count_(std::exchange(other.count_, 0)) {
    other.Clear();
  }
  OrderedMap& operator=(OrderedMap&& other) noexcept {
    if (this != &other) {
      slots_ = std::move(other.slots_);
      freeSlots_ = std::move(other.freeSlots_);
      table_ = std::move(other.table_);
      count_ = std::exchange(other.count_, 0);
      other.Clear();
    }
    return *this;
  }

  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }

  V* Find(const K& key) {
    uint32_t slot = FindSlot(key, hash_(key));
    return slot == kNone ? nullptr : &slots_[slot].entry->second;
  }
  const V* Find(const K& key) const { return const_cast<OrderedMap*>(this)->Find(key); }
  bool Contains(const K& key) const { return FindSlot(key, hash_(key)) != kNone; }

  V& operator[](const K& key) { return *TryEmplace(key, V{}).first; }

  // Inserts when the key is new; returns the stored value and whether it was inserted.
  std::pair<V*, bool> TryEmplace(const K& key, V value) {
    size_t h = hash_(key);
    uint32_t slot = FindSlot(key, h);
    if (slot != kNone) return {&slots_[slot].entry->second, false};
    slot = Insert(key, std::move(value), h);
    return {&slots_[slot].entry->second, true};
  }

  void InsertOrAssign(const K& key, V value) {
    size_t h = hash_(key);
    uint32_t slot = FindSlot(key, h);
    if (slot != kNone) {
      slots_[slot].entry->second = std::move(value);
    } else {
      Insert(key, std::move(value), h);
    }
  }

  bool Erase(const K& key) {
    size_t h = hash_(key);
    if (table_.empty()) return false;
    size_t mask = table_.size() - 1;
    for (size_t pos = Home(h); table_[pos] != 0; pos = (pos + 1) & mask) {
      uint32_t slot = table_[pos] - 1;
      if (slots_[slot].hash == h && eq_(slots_[slot].entry->first, key)) {
        RemoveFromTable(pos);
        slots_[slot].entry.reset();
        freeSlots_.push_back(slot);
        --count_;
        return true;
      }
    }
    return false;
  }

  // Back to a fresh map: the next key takes slot 0.
  void Clear() {
    slots_.clear();
    freeSlots_.clear();
    table_.clear();
    count_ = 0;
  }

  iterator begin() { return iterator(slots_.data(), slots_.data() + slots_.size()); }
  iterator end() { return iterator(slots_.data() + slots_.size(), slots_.data() + slots_.size()); }
  const_iterator begin() const { return const_iterator(slots_.data(), slots_.data() + slots_.size()); }
  const_iterator end() const { return const_iterator(slots_.data() + slots_.size(), slots_.data() + slots_.size()); }

  std::vector<K> Keys() const {
    std::vector<K> keys;
    keys.reserve(count_);
    for (const auto& entry : *this) keys.push_back(entry.first);
    return keys;
  }
  std::vector<V> Values() const {
    std::vector<V> values;
    values.reserve(count_);
    for (const auto& entry : *this) values.push_back(entry.second);
    return values;
  }

 private:
  static constexpr uint32_t kNone = UINT32_MAX;

  // Spread weak hashes (std::hash of an int is the identity) over the table.
  size_t Home(size_t h) const {
    uint64_t mixed = static_cast<uint64_t>(h) * 0x9E3779B97F4A7C15ULL;
    return static_cast<size_t>(mixed >> 32) & (table_.size() - 1);
  }

  uint32_t FindSlot(const K& key, size_t h) const {
    if (table_.empty()) return kNone;
    size_t mask = table_.size() - 1;
    for (size_t pos = Home(h); table_[pos] != 0; pos = (pos + 1) & mask) {
      uint32_t slot = table_[pos] - 1;
      if (slots_[slot].hash == h && eq_(slots_[slot].entry->first, key)) return slot;
    }
    return kNone;
  }

  uint32_t Insert(const K& key, V value, size_t h) {
    if ((count_ + 1) * 2 > table_.size()) Rehash(table_.empty() ? 16 : table_.size() * 2);
    uint32_t slot;
    if (!freeSlots_.empty()) {
      slot = freeSlots_.back();
      freeSlots_.pop_back();
    } else {
      slot = static_cast<uint32_t>(slots_.size());
      slots_.emplace_back();
    }
    slots_[slot].hash = h;
    slots_[slot].entry.emplace(key, std::move(value));
    Place(slot);
    ++count_;
    return slot;
  }

  void Place(uint32_t slot) {
    size_t mask = table_.size() - 1;
    size_t pos = Home(slots_[slot].hash);
    while (table_[pos] != 0) pos = (pos + 1) & mask;
    table_[pos] = slot + 1;
  }

  void Rehash(size_t capacity) {
    table_.assign(capacity, 0);
    for (uint32_t slot = 0; slot < slots_.size(); ++slot)
      if (slots_[slot].entry) Place(slot);
  }

  // Backward-shift deletion keeps every probe chain unbroken without tombstones.
  void RemoveFromTable(size_t hole) {
    size_t mask = table_.size() - 1;
    size_t next = (hole + 1) & mask;
    while (table_[next] != 0) {
      size_t home = Home(slots_[table_[next] - 1].hash);
      if (((next - home) & mask) >= ((next - hole) & mask)) {
        table_[hole] = table_[next];
        hole = next;
      }
      next = (next + 1) & mask;
    }
    table_[hole] = 0;
  }

  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;  // most recently freed last
  std::vector<uint32_t> table_;      // slot + 1, 0 for empty; size a power of two
  size_t count_ = 0;
  [[no_unique_address]] Hash hash_{};
  [[no_unique_address]] Eq eq_{};
};

// The key-only form of OrderedMap, with the same slot order.
template <class K, class Hash = std::hash<K>, class Eq = std::equal_to<K>>
class OrderedSet {
  struct Unit {};
  using Map = OrderedMap<K, Unit, Hash, Eq>;

 public:
  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = K;
    using difference_type = std::ptrdiff_t;
    using reference = const K&;
    using pointer = const K*;

    const_iterator() = default;
    explicit const_iterator(typename Map::const_iterator it) : it_(it) {}
    const K& operator*() const { return it_->first; }
    const K* operator->() const { return &it_->first; }
    const_iterator& operator++() {
      ++it_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator copy = *this;
      ++it_;
      return copy;
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.it_ == b.it_; }

   private:
    typename Map::const_iterator it_;
  };
  using iterator = const_iterator;

  size_t size() const { return map_.size(); }
  bool empty() const { return map_.empty(); }
  bool Contains(const K& key) const { return map_.Contains(key); }
  // True when the key was new.
  bool Insert(const K& key) { return map_.TryEmplace(key, Unit{}).second; }
  bool Erase(const K& key) { return map_.Erase(key); }
  void Clear() { map_.Clear(); }
  const_iterator begin() const { return const_iterator(map_.begin()); }
  const_iterator end() const { return const_iterator(map_.end()); }
  std::vector<K> Keys() const { return map_.Keys(); }

 private:
  Map map_;
};

}  // namespace engine
