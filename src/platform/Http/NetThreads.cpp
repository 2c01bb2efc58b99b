/*
 * Runs each job on its own thread and keeps the handles in one mutex-guarded list until they are
 * joined. Start adds a thread and collects those whose done flag is set, while JoinAll empties the
 * list in rounds. The registry's destructor raises the stopping flag before it joins, so jobs that
 * poll Stopping can cut their waits short.
 */
#include "platform/Http/NetThreads.hpp"

#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.hpp"

namespace Tovik::netthreads {

namespace {

struct Entry {
  std::thread thread;
  std::shared_ptr<std::atomic<bool>> done;
};

struct Registry {
  std::mutex lock;
  std::vector<Entry> threads;
  std::atomic<bool> stopping{false};

  ~Registry() {
    stopping = true;
    JoinAll();
  }
};

Registry& Threads() {
  // Made before the first thread, so it is destroyed (joining them) before what they use.
  engine::Log::IsEnabled();
  static Registry registry;
  return registry;
}

}  // namespace

void Start(std::function<void()> fn) {
  Registry& r = Threads();
  auto done = std::make_shared<std::atomic<bool>>(false);
  std::vector<Entry> finished;
  {
    std::lock_guard guard(r.lock);
    for (auto it = r.threads.begin(); it != r.threads.end();) {
      if (*it->done && it->thread.get_id() != std::this_thread::get_id()) {
        finished.push_back(std::move(*it));
        it = r.threads.erase(it);
      } else {
        ++it;
      }
    }
    r.threads.push_back({std::thread([fn = std::move(fn), done] {
                           try {
                             fn();
                           } catch (const std::exception& e) {
                             engine::Log::Error(std::string("Exception in network thread: ") + e.what());
                           }
                           *done = true;
                         }),
                         done});
  }
  // Joined outside the lock: a thread may still be on its way out after setting done, and other
  // callers needn't wait for that.
  for (Entry& e : finished) e.thread.join();
}

void JoinAll() {
  Registry& r = Threads();
  // A joined thread may have started others meanwhile, which land in the emptied list, so rounds
  // repeat until a swap brings back nothing.
  for (;;) {
    std::vector<Entry> all;
    {
      std::lock_guard guard(r.lock);
      all.swap(r.threads);
    }
    if (all.empty()) return;
    for (Entry& e : all) {
      if (e.thread.get_id() != std::this_thread::get_id())
        e.thread.join();
      else
        e.thread.detach();  // the caller is ending anyway
    }
  }
}

bool Stopping() { return Threads().stopping.load(); }

}  // namespace Tovik::netthreads
