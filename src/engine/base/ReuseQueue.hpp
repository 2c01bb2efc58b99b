#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

// A first-in first-out queue over one kept array, for queues that fill and
// drain all run long (a pool's waiting objects, a worker's jobs), where a
// deque allocates a block every few hundred entries. The taken front is
// reclaimed when it is at least half the array, so the array stays within
// twice the most that ever waited. Iterates oldest first, contiguously.
template <class T>
class ReuseQueue {
 public:
  bool empty() const { return head_ == items_.size(); }
  size_t size() const { return items_.size() - head_; }
  T& front() { return items_[head_]; }
  const T& front() const { return items_[head_]; }
  void pop_front() {
    if (++head_ < items_.size()) return;
    items_.clear();
    head_ = 0;
  }
  template <class... Args>
  void emplace_back(Args&&... args) {
    if (items_.size() == items_.capacity() && head_ >= items_.size() / 2 && head_ > 0) {
      items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(head_));
      head_ = 0;
    }
    items_.emplace_back(std::forward<Args>(args)...);
  }
  // Room for n waiting at once before the first growth.
  void reserve(size_t n) { items_.reserve(n); }
  void push_back(const T& item) { emplace_back(item); }
  void push_back(T&& item) { emplace_back(std::move(item)); }
  typename std::vector<T>::const_iterator begin() const { return items_.begin() + static_cast<std::ptrdiff_t>(head_); }
  typename std::vector<T>::const_iterator end() const { return items_.end(); }

 private:
  std::vector<T> items_;
  size_t head_ = 0;
};

}  // namespace engine
