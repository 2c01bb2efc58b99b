/*
 * Runs submitted callables on a fixed set of threads fed from one shared queue. Submit appends a
 * job and wakes a worker; WorkerLoop takes from the front, runs the job unlocked and signals idle_
 * once nothing is queued or running. Shutdown waits for that state, then lets the workers exit and
 * joins them.
 */
#include "engine/threads/ThreadPool.hpp"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "engine/base/Log.hpp"

namespace engine {

ThreadPool::ThreadPool(int workers) {
  // Jobs submitted while the workers are busy wait here; a few of them at
  // once (a save's two files) must not grow the queue in play.
  jobs_.reserve(kKeptJobs);
  // With no workers a queued job would never run and Drain would never return, so 0 or -2 becomes
  // 1.
  int count = std::max(1, workers);
  workers_.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) workers_.emplace_back([this] { WorkerLoop(); });
}

ThreadPool::~ThreadPool() { Shutdown(); }

bool ThreadPool::IsWorkerThread() const {
  auto self = std::this_thread::get_id();
  return std::any_of(workers_.begin(), workers_.end(), [self](const std::thread& t) { return t.get_id() == self; });
}

bool ThreadPool::Submit(std::function<void()> job) {
  if (!job) return false;
  {
    std::lock_guard lock(mutex_);
    if (!stopping_) {
      jobs_.push_back(std::move(job));
      workAvailable_.notify_one();
      return true;
    }
  }
  Log::Error("ThreadPool: job submitted after shutdown was refused");
  return false;
}

void ThreadPool::Drain() {
  if (IsWorkerThread()) {
    Log::Error("ThreadPool: Drain called from one of its own jobs");
    return;
  }
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return jobs_.empty() && running_ == 0; });
}

void ThreadPool::Shutdown() {
  if (IsWorkerThread()) {
    Log::Error("ThreadPool: Shutdown called from one of its own jobs");
    return;
  }
  // Drained before stopping_ is set, so jobs still running can submit follow-up work.
  Drain();
  {
    std::lock_guard lock(mutex_);
    if (shutDown_) return;
    shutDown_ = true;
    stopping_ = true;
  }
  workAvailable_.notify_all();
  for (auto& worker : workers_)
    if (worker.joinable()) worker.join();
}

void ThreadPool::WorkerLoop() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      workAvailable_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (jobs_.empty()) return;  // stopping, and nothing left
      job = std::move(jobs_.front());
      jobs_.pop_front();
      // Counted under the same lock as the pop; otherwise Drain could see an empty queue and zero
      // running while this job is still in hand.
      ++running_;
    }
    try {
      job();
    } catch (const std::exception& e) {
      Log::Error(std::string("Exception in worker job: ") + e.what());
    } catch (...) {
      Log::Error("Exception in worker job: unknown exception");
    }
    job = nullptr;  // release captures before counting the job as done
    {
      std::lock_guard lock(mutex_);
      --running_;
      // With two last jobs running, the first to finish leaves running_ at 1 and wakes nobody.
      if (jobs_.empty() && running_ == 0) idle_.notify_all();
    }
  }
}

}  // namespace engine
