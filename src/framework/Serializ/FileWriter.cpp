#include "framework/Serializ/FileWriter.hpp"

#include "engine/base/Log.hpp"

namespace Tovik::serializ {

std::mutex& WriteLock() {
  static std::mutex lock;
  return lock;
}

engine::SerialQueue& Writer() {
  static engine::SerialQueue& queue = []() -> engine::SerialQueue& {
    // Statics the jobs use are made first, so they outlive the queue's final drain.
    WriteLock();
    engine::Log::IsEnabled();
    static engine::SerialQueue q;
    return q;
  }();
  return queue;
}

}  // namespace Tovik::serializ
