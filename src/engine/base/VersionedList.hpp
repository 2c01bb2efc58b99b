#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace engine {

// A vector whose every access that could change it (a mutable element, an
// iterator, a resize, an assignment) moves a version. A reader that keeps
// what it found in the list tests the version every frame instead of reading
// the element again: the elements live elsewhere on the heap, and a crowd's
// lists are each a wait. Const access moves nothing, so readers walk the
// list through const references. The version sits first, so a holder can
// place it beside the fields it reads with it.
template <class T>
class VersionedList {
  using Items = std::vector<T>;

 public:
  using value_type = T;
  using size_type = size_t;
  using iterator = typename Items::iterator;
  using const_iterator = typename Items::const_iterator;
  using reference = T&;
  using const_reference = const T&;

  VersionedList() = default;
  VersionedList(std::initializer_list<T> items) : items_(items) {}
  VersionedList(const VersionedList& other) : items_(other.items_) {}
  VersionedList(VersionedList&& other) noexcept : items_(std::move(other.items_)) { ++other.version_; }
  VersionedList& operator=(const VersionedList& other) {
    ++version_;
    items_ = other.items_;
    return *this;
  }
  VersionedList& operator=(VersionedList&& other) noexcept {
    ++version_;
    ++other.version_;
    items_ = std::move(other.items_);
    return *this;
  }

  // Moves with every access that could change the list; wraps after 2^32.
  uint32_t version() const { return version_; }

  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }

  const T& operator[](size_t i) const { return items_[i]; }
  T& operator[](size_t i) { return Touched()[i]; }
  const T& at(size_t i) const { return items_.at(i); }
  T& at(size_t i) { return Touched().at(i); }
  const T& front() const { return items_.front(); }
  T& front() { return Touched().front(); }
  const T& back() const { return items_.back(); }
  T& back() { return Touched().back(); }
  const T* data() const { return items_.data(); }
  T* data() { return Touched().data(); }

  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }
  const_iterator cbegin() const { return items_.cbegin(); }
  const_iterator cend() const { return items_.cend(); }
  iterator begin() { return Touched().begin(); }
  iterator end() { return Touched().end(); }

  void push_back(const T& v) { Touched().push_back(v); }
  void push_back(T&& v) { Touched().push_back(std::move(v)); }
  iterator insert(const_iterator at, const T& v) { return Touched().insert(at, v); }
  iterator erase(const_iterator at) { return Touched().erase(at); }
  iterator erase(const_iterator first, const_iterator last) { return Touched().erase(first, last); }
  void resize(size_t n) { Touched().resize(n); }
  void clear() { Touched().clear(); }
  void reserve(size_t n) { items_.reserve(n); }  // moves no element's value

  // The elements, read only (for code that takes a vector).
  const Items& items() const { return items_; }

 private:
  Items& Touched() {
    ++version_;
    return items_;
  }

  uint32_t version_ = 0;
  Items items_;
};

// Removes the elements matching pred, as std::erase_if does for a vector.
template <class T, class Pred>
size_t erase_if(VersionedList<T>& list, Pred pred) {
  const auto from = std::remove_if(list.begin(), list.end(), pred);
  const auto removed = static_cast<size_t>(list.end() - from);
  list.erase(from, list.end());
  return removed;
}

}  // namespace engine
