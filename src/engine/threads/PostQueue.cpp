/*
 * Collects callables under a mutex and runs them later in batches on the main thread, holding the
 * lock only while the queue itself is touched.
 */
#include "engine/threads/PostQueue.hpp"

#include <exception>
#include <string>

#include "engine/base/Log.hpp"
#include "engine/base/MainThread.hpp"

namespace engine {

void PostQueue::Post(std::function<void()> action) {
  if (!action) return;
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(action));
}

size_t PostQueue::RunPending() {
  ENGINE_ASSERT_MAIN();
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    // Actions run after this lock is released, so one that calls Post does not deadlock on the
    // non-recursive mutex.
    batch.swap(queue_);
  }
  for (auto& action : batch) {
    try {
      action();
    } catch (const std::exception& e) {
      Log::Error(std::string("Exception in posted action: ") + e.what());
    } catch (...) {
      Log::Error("Exception in posted action: unknown exception");
    }
  }
  return batch.size();
}

size_t PostQueue::Pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

}  // namespace engine
