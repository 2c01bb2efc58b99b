#pragma once

#include <cassert>
#include <thread>

namespace engine {

// Engine objects belong to one thread. The engine marks it at start; anything
// else may only post work to it.
class MainThread {
 public:
  static void Mark() { id_ = std::this_thread::get_id(); }
  static bool IsCurrent() { return id_ == std::thread::id{} || id_ == std::this_thread::get_id(); }

 private:
  static inline std::thread::id id_{};
};

}  // namespace engine

#ifdef NDEBUG
#define ENGINE_ASSERT_MAIN() ((void)0)
#else
#define ENGINE_ASSERT_MAIN() assert(::engine::MainThread::IsCurrent() && "engine object used off the main thread")
#endif
