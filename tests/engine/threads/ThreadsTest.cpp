/*
 * These tests drive a post queue, a thread pool and a serial queue with real threads. Posted
 * actions wait until RunPending is called and then run on the calling thread. Errors thrown in
 * pool jobs take the same road: the message is posted to the queue, and LogCapture sees it only
 * once RunPending has delivered it. Tests that read what jobs wrote first wait through Drain,
 * Shutdown or the pool's destructor, which is what makes results held in plain vectors readable
 * without a lock.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/base/Log.hpp"
#include "engine/base/MainThread.hpp"
#include "engine/threads/PostQueue.hpp"
#include "engine/threads/ThreadPool.hpp"

using engine::Log;
using engine::LogCapture;
using engine::LogType;
using engine::PostQueue;
using engine::SerialQueue;
using engine::ThreadPool;

namespace {

// Routes worker log messages through a post queue, as the engine does, for one test.
struct WorkerLogRouting {
  PostQueue& queue;
  explicit WorkerLogRouting(PostQueue& q) : queue(q) {
    engine::MainThread::Mark();
    // The poster captures this, so the routing object has to stay alive and in place while workers
    // may still log. Tests declare the queue first, then the routing, then the pool; destruction
    // runs in reverse, so the pool finishes before the poster is removed, and the queue goes last.
    Log::SetPoster([this](std::function<void()> fn) { queue.Post(std::move(fn)); });
  }
  ~WorkerLogRouting() { Log::SetPoster(nullptr); }
};

}  // namespace

TEST(PostQueue, RunsInPostingOrderAndDefersWhatIsPostedMeanwhile) {
  PostQueue queue;
  std::vector<int> order;
  for (int i = 1; i <= 3; ++i) queue.Post([&order, i] { order.push_back(i); });
  queue.Post([&] {
    order.push_back(4);
    queue.Post([&order] { order.push_back(5); });  // waits for the next call
  });
  EXPECT_EQ(queue.Pending(), 4u);
  // The batch is fixed when the call begins: the fourth action adds a fifth, yet the call returns
  // 4 and leaves 1 pending. An action that keeps posting itself therefore cannot trap the caller
  // in one call.
  EXPECT_EQ(queue.RunPending(), 4u);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(queue.Pending(), 1u);
  EXPECT_EQ(queue.RunPending(), 1u);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(queue.RunPending(), 0u);
}

TEST(PostQueue, ThrowingActionIsLoggedAndTheRestStillRun) {
  LogCapture capture;
  PostQueue queue;
  int ran = 0;
  queue.Post([] { throw std::runtime_error("boom"); });
  // An int has no what() text, so this takes the path that logs "unknown exception".
  queue.Post([] { throw 42; });
  queue.Post([&ran] { ++ran; });
  queue.RunPending();
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(capture.Contains(LogType::Error, "Exception in posted action: boom")) << capture.Describe();
  EXPECT_TRUE(capture.Contains(LogType::Error, "Exception in posted action: unknown exception")) << capture.Describe();
}

TEST(PostQueue, WorkerPostsRunOnTheMainThreadInOrder) {
  engine::MainThread::Mark();
  PostQueue queue;
  std::vector<int> order;
  std::vector<std::thread::id> ranOn;
  {
    SerialQueue worker;
    for (int i = 0; i < 50; ++i)
      worker.Submit([&queue, &order, &ranOn, i] {
        queue.Post([&order, &ranOn, i] {
          order.push_back(i);
          ranOn.push_back(std::this_thread::get_id());
        });
      });
    // After this all 50 posts have been made, in order because one worker made them. The jobs only
    // post and never touch the vectors, so checking order here races with nothing.
    worker.Drain();
  }
  EXPECT_TRUE(order.empty());  // nothing runs until the main thread asks
  EXPECT_EQ(queue.RunPending(), 50u);
  ASSERT_EQ(order.size(), 50u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(order[static_cast<size_t>(i)], i);
  for (auto id : ranOn) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(ThreadPool, DrainWaitsForEveryJobIncludingJobsSubmittedByJobs) {
  ThreadPool pool(4);
  EXPECT_EQ(pool.WorkerCount(), 4);
  std::atomic<int> done{0};
  for (int i = 0; i < 40; ++i) {
    pool.Submit([&] {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      // The inner job is submitted while the outer one is still running, so the pool has
      // unfinished work throughout and Drain cannot return between the two. 40 outer and 40 inner
      // jobs give 80.
      pool.Submit([&] {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        ++done;
      });
      ++done;
    });
  }
  pool.Drain();
  EXPECT_EQ(done.load(), 80);
  pool.Drain();  // nothing pending: returns at once
}

TEST(ThreadPool, WorkersRunConcurrently) {
  ThreadPool pool(4);
  std::latch allStarted(4);
  std::atomic<int> sawAll{0};
  for (int i = 0; i < 4; ++i) {
    pool.Submit([&] {
      allStarted.count_down();
      // Each job holds its worker until all four have arrived, which needs four threads at once.
      // The deadline turns a lack of concurrency into a failed count instead of a hang.
      auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (!allStarted.try_wait() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
      if (allStarted.try_wait()) ++sawAll;
    });
  }
  pool.Drain();
  EXPECT_EQ(sawAll.load(), 4);
}

TEST(ThreadPool, JobExceptionIsLoggedThroughTheMainThread) {
  PostQueue queue;
  WorkerLogRouting routing(queue);
  LogCapture capture;
  ThreadPool pool(2);
  std::atomic<int> after{0};
  pool.Submit([] { throw std::runtime_error("disk full"); });
  pool.Submit([] { throw 7; });
  // Two throwing jobs could take down both workers; this one running shows that a worker outlives
  // a job's exception.
  pool.Submit([&after] { ++after; });
  pool.Drain();
  EXPECT_EQ(after.load(), 1);
  EXPECT_EQ(capture.Count(LogType::Error), 0u);  // posted, not yet delivered
  queue.RunPending();
  EXPECT_TRUE(capture.Contains(LogType::Error, "Exception in worker job: disk full")) << capture.Describe();
  EXPECT_TRUE(capture.Contains(LogType::Error, "Exception in worker job: unknown exception")) << capture.Describe();
}

TEST(ThreadPool, ShutdownDrainsThenRefusesNewJobs) {
  LogCapture capture;
  std::atomic<int> done{0};
  ThreadPool pool(3);
  for (int i = 0; i < 20; ++i)
    pool.Submit([&done] {
      std::this_thread::sleep_for(std::chrono::microseconds(300));
      ++done;
    });
  pool.Shutdown();
  EXPECT_EQ(done.load(), 20);
  // A refused job must also never run, which the final count of 20 confirms.
  EXPECT_FALSE(pool.Submit([&done] { ++done; }));
  EXPECT_TRUE(capture.ContainsSubstring(LogType::Error, "after shutdown")) << capture.Describe();
  pool.Shutdown();  // idempotent
  pool.Drain();
  EXPECT_EQ(done.load(), 20);
}

TEST(ThreadPool, DestructorFinishesSubmittedJobs) {
  std::atomic<int> done{0};
  {
    ThreadPool pool(2);
    for (int i = 0; i < 10; ++i)
      pool.Submit([&done] {
        std::this_thread::sleep_for(std::chrono::microseconds(300));
        ++done;
      });
  }
  EXPECT_EQ(done.load(), 10);
}

TEST(ThreadPool, DrainFromItsOwnJobIsRefusedInsteadOfDeadlocking) {
  PostQueue queue;
  WorkerLogRouting routing(queue);
  LogCapture capture;
  ThreadPool pool(1);
  // With a single worker, a Drain that waited for its own job would never return. The flag shows
  // that the inner call came back and the job carried on.
  std::atomic<bool> returned{false};
  pool.Submit([&] {
    pool.Drain();
    returned = true;
  });
  pool.Drain();
  EXPECT_TRUE(returned.load());
  queue.RunPending();
  EXPECT_TRUE(capture.ContainsSubstring(LogType::Error, "Drain called from one of its own jobs")) << capture.Describe();
}

TEST(SerialQueue, RunsJobsOneAtATimeInSubmissionOrder) {
  SerialQueue queue;
  std::vector<int> order;  // touched only by the single worker until Drain returns
  std::atomic<int> inside{0};
  std::atomic<bool> overlapped{false};
  for (int i = 0; i < 200; ++i) {
    queue.Submit([&, i] {
      // fetch_add returns the value before the addition, so anything but 0 means another job was
      // inside at that moment.
      if (inside.fetch_add(1) != 0) overlapped = true;
      order.push_back(i);
      inside.fetch_sub(1);
    });
  }
  queue.Drain();
  EXPECT_FALSE(overlapped.load());
  ASSERT_EQ(order.size(), 200u);
  for (int i = 0; i < 200; ++i) ASSERT_EQ(order[static_cast<size_t>(i)], i);
  queue.Shutdown();
  EXPECT_FALSE(queue.Submit([] {}));
}

// The waiting jobs sit in a ring that grows: order holds while it wraps
// around and while it grows with its first job in the middle.
TEST(SerialQueue, KeepsSubmissionOrderWhileItsStorageWrapsAndGrows) {
  SerialQueue queue;
  std::vector<int> order;
  int next = 0;
  // Each round holds the worker until its jobs are queued, so they wait together.
  for (int waiting : {10, 12, 30, 5, 70}) {
    std::latch held(1);
    queue.Submit([&] { held.wait(); });
    // The number is taken at submission, on the test's thread, and runs on across rounds: 0 to 9,
    // then 10 to 21, up to 126. One comparison at the end thus covers the order within and between
    // rounds.
    for (int k = 0; k < waiting; ++k) queue.Submit([&order, i = next++] { order.push_back(i); });
    held.count_down();
    // The holding job refers to this round's latch, so it must finish before the latch goes out of
    // scope.
    queue.Drain();
  }
  ASSERT_EQ(order.size(), static_cast<size_t>(next));
  for (int i = 0; i < next; ++i) ASSERT_EQ(order[static_cast<size_t>(i)], i);
  queue.Shutdown();
}
