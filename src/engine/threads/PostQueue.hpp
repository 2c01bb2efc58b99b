#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Actions any thread hands to the main thread. RunPending takes the whole
// queue under the lock and runs that snapshot, so actions posted while it
// runs (even by the actions themselves) wait for the next call.
class PostQueue {
 public:
  void Post(std::function<void()> action);
  // Main thread. Runs the snapshot in posting order; an action's exception is
  // logged ("Exception in posted action: <what>") and the rest still run.
  // Returns how many actions ran.
  size_t RunPending();
  size_t Pending() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> queue_;
};

}  // namespace engine
