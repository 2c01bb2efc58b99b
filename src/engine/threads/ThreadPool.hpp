#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/base/ReuseQueue.hpp"

namespace engine {

// Worker threads for jobs that never touch engine objects. A job's exception
// is caught and logged at error level ("Exception in worker job: <what>");
// from a worker that goes through Log's poster to the main thread.
class ThreadPool {
 public:
  explicit ThreadPool(int workers = 4);
  ~ThreadPool();
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  // Any thread, a job included. After Shutdown the job is refused: false and an error log.
  bool Submit(std::function<void()> job);
  // Waits until every job submitted so far, and any they submit, has finished.
  // Called from one of this pool's own jobs it would wait on itself, so it logs an error and returns.
  void Drain();
  // Drains, then joins the workers. Idempotent; the destructor calls it.
  void Shutdown();

  int WorkerCount() const { return static_cast<int>(workers_.size()); }
  bool IsWorkerThread() const;

 private:
  void WorkerLoop();

  mutable std::mutex mutex_;
  std::condition_variable workAvailable_;
  std::condition_variable idle_;
  static constexpr size_t kKeptJobs = 16;
  // A job small enough for std::function's own storage is queued without allocating.
  ReuseQueue<std::function<void()>> jobs_;
  size_t running_ = 0;
  bool stopping_ = false;
  bool shutDown_ = false;
  std::vector<std::thread> workers_;
};

// One FIFO worker: jobs run one at a time in submission order, so file
// writes to one path land in request order.
class SerialQueue {
 public:
  SerialQueue() : pool_(1) {}
  bool Submit(std::function<void()> job) { return pool_.Submit(std::move(job)); }
  void Drain() { pool_.Drain(); }
  void Shutdown() { pool_.Shutdown(); }

 private:
  ThreadPool pool_;
};

}  // namespace engine
