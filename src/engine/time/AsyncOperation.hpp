#pragma once

namespace engine {

// Progress of a long-running job such as an asynchronous scene load. Shared
// between whoever drives the job and whoever waits on it, so it is always held
// by std::shared_ptr; a coroutine's WaitFor resumes once isDone turns true.
class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;

  bool isDone = false;
  float progress = 0.0f;
  // A scene load stops at 0.9 and does not switch while this is false.
  bool allowSceneActivation = true;
  int priority = 0;
};

}  // namespace engine
