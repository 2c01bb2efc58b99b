// The main-thread queue, the worker-task limit and the delays.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <any>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/Scene.hpp"
#include "framework/FrameworkFixture.hpp"
#include "framework/Thread/ThreadHelp.hpp"
#include "support/TempDir.hpp"

namespace {

using ::testing::ElementsAre;
using Tovik::ThreadHelp;

class MainThreadQueue : public fwtest::FrameworkFixture {
 protected:
  std::vector<std::string> ran;
  // The cast throws unless the payload is exactly a std::string, so callers wrap their literals; a
  // bare literal would be stored as a const char pointer.
  std::function<void(std::any)> Record() {
    return [this](std::any p) { ran.push_back(std::any_cast<std::string>(p)); };
  }
};

TEST_F(MainThreadQueue, AnActionQueuedFromAWorkerRunsInTheNextFrameOnTheMainThread) {
  ASSERT_NE(ThreadHelp::Instance(), nullptr);
  const std::thread::id main = std::this_thread::get_id();
  std::thread::id ranOn;
  std::thread worker([&] {
    ThreadHelp::QueueOnMainThread(
        [&](std::any p) {
          ranOn = std::this_thread::get_id();
          ran.push_back(std::any_cast<std::string>(p));
        },
        std::string("from worker"));
  });
  // Joining first means that the action is certainly queued, so the empty list shows that queuing
  // alone runs nothing. It also makes the reads of the shared variables below well ordered.
  worker.join();
  EXPECT_TRUE(ran.empty());
  engine.Step();
  EXPECT_THAT(ran, ElementsAre("from worker"));
  EXPECT_EQ(ranOn, main);
}

TEST_F(MainThreadQueue, DelayedActionsRunAtTheirGameTimeInQueuingOrderAndWaitAtScaleZero) {
  // Queued as b, a, c with due times of 2, 1 and 2 seconds. At 60 frames a second a runs in frame
  // 60, and b and c both in frame 120, where b goes first because it was queued first.
  ThreadHelp::QueueOnMainThread(Record(), std::string("b"), 2.0f);
  ThreadHelp::QueueOnMainThread(Record(), std::string("a"), 1.0f);
  ThreadHelp::QueueOnMainThread(Record(), std::string("c"), 2.0f);
  engine.Run(59);
  EXPECT_TRUE(ran.empty());
  engine.Step();
  EXPECT_THAT(ran, ElementsAre("a"));
  // Delays count game time, so ten seconds at scale zero bring b and c no closer. The full 60
  // frames are still needed afterwards.
  engine::Time::SetTimeScale(0.0f);
  engine.RunFor(10.0);
  EXPECT_THAT(ran, ElementsAre("a"));
  engine::Time::SetTimeScale(1.0f);
  engine.Run(59);
  EXPECT_THAT(ran, ElementsAre("a"));
  engine.Step();
  EXPECT_THAT(ran, ElementsAre("a", "b", "c"));
}

TEST_F(MainThreadQueue, AnActionQueuedByAQueuedActionWaitsForTheNextFrame) {
  ThreadHelp::QueueOnMainThread(
      [this](std::any) {
        ran.push_back("first");
        // Queued while the dispatcher is working through its current batch. Running it in the same
        // frame would let an action that keeps requeuing itself hold up the frame forever.
        ThreadHelp::QueueOnMainThread(Record(), std::string("second"));
      },
      {});
  engine.Step();
  EXPECT_THAT(ran, ElementsAre("first"));
  engine.Step();
  EXPECT_THAT(ran, ElementsAre("first", "second"));
}

TEST_F(MainThreadQueue, OnceTheDispatcherIsDisabledThereIsNoneAndNoSecondIsMade) {
  ThreadHelp* first = ThreadHelp::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->object()->scene()->isKeepAlive());
  EXPECT_EQ(first->object()->name, "ThreadHelp");
  first->SetEnabled(false);
  EXPECT_EQ(ThreadHelp::Instance(), nullptr);
  // Asked twice on purpose: the first null answer must not lead the next call to build a
  // replacement.
  EXPECT_EQ(ThreadHelp::Instance(), nullptr);
}

// Work queued after its dispatcher is gone is refused, from the main thread
// and from a worker, and what was queued before it went never runs.
TEST_F(MainThreadQueue, WithoutALiveDispatcherWorkIsRefusedAndQueuedWorkDropped) {
  ThreadHelp* dispatcher = ThreadHelp::Instance();
  ASSERT_NE(dispatcher, nullptr);
  EXPECT_TRUE(ThreadHelp::QueueOnMainThread(Record(), std::string("before")));
  // One immediate and one delayed action, so that dropping is checked for both kinds of queued
  // work.
  EXPECT_TRUE(ThreadHelp::QueueOnMainThread(Record(), std::string("before, delayed"), 0.5f));
  dispatcher->SetEnabled(false);
  engine::LogCapture log;
  EXPECT_FALSE(ThreadHelp::QueueOnMainThread(Record(), std::string("main")));
  bool fromWorker = true;
  std::thread worker([&] { fromWorker = ThreadHelp::QueueOnMainThread(Record(), std::string("worker"), 0.1f); });
  worker.join();
  EXPECT_FALSE(fromWorker);
  EXPECT_TRUE(log.ContainsSubstring(engine::LogType::Warning, "no dispatcher runs")) << log.Describe();
  dispatcher->SetEnabled(true);  // the same object again: nothing refused or dropped comes back
  // One second is longer than both the 0.5 s and the 0.1 s delay, so any surviving action would
  // have had time to run.
  engine.RunFor(1.0);
  EXPECT_TRUE(ran.empty());
}

// The queues outlive an engine; its leftover work never runs in the next one.
TEST(MainThreadQueueWorlds, WorkLeftByAnEarlierEngineNeverRunsInALaterOne) {
  testsupport::TempDir dir;
  engine::EngineConfig config;
  config.persistentFolder = dir.path() / "persistent";
  config.contentRoot = dir.path() / "content";
  config.workerCount = 1;
  // Declared outside both engines, because the queued actions refer to it and the queues outlive
  // the first engine.
  std::vector<std::string> ran;
  const auto record = [&ran](std::any p) { ran.push_back(std::any_cast<std::string>(p)); };
  {
    engine::Engine first(config);
    // No frame is run in this engine, so both actions are still waiting when it is destroyed.
    ASSERT_TRUE(ThreadHelp::QueueOnMainThread(record, std::string("first")));
    ASSERT_TRUE(ThreadHelp::QueueOnMainThread(record, std::string("first, delayed"), 0.5f));
  }
  engine::Engine second(config);
  ASSERT_TRUE(ThreadHelp::QueueOnMainThread(record, std::string("second")));
  second.RunFor(1.0);
  EXPECT_THAT(ran, ElementsAre("second"));
}

TEST_F(MainThreadQueue, ANinthTaskWaitsForASlotAndAThrowingTaskStillReleasesItsSlot) {
  std::atomic<bool> release{false};
  std::atomic<int> running{0}, peak{0}, returned{0};
  auto task = [&] {
    const int now = ++running;
    int seen = peak.load();
    // Raises the peak to this task's count unless another thread has already recorded a higher
    // one. A failed exchange reloads the current peak into seen, so the loop compares again with a
    // fresh value.
    while (now > seen && !peak.compare_exchange_weak(seen, now)) {
    }
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    --running;
  };
  engine::LogCapture log;
  // Goes first so that a slot it failed to give back would show twice: only seven of the blocking
  // tasks would get in, and the final count would not return to 0.
  ThreadHelp::RunAsync([] { throw std::runtime_error("boom"); });
  // RunAsync blocks its caller while no slot is free. Called from the test's own thread, the ninth
  // call would never return, because that thread has yet to set release.
  std::thread starter([&] {
    for (int i = 0; i < 9; ++i) {
      ThreadHelp::RunAsync(task);
      ++returned;
    }
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(returned.load(), 8);  // the ninth waits while eight hold their slots
  EXPECT_EQ(ThreadHelp::numThreads.load(), ThreadHelp::maxThreads);
  // Has to come before the join: the starter is stuck in its ninth call until a running task ends
  // and frees a slot.
  release = true;
  starter.join();
  // Waits for the pool to finish, since the last tasks may still be running after the starter has
  // returned from its ninth call.
  engine.threadPool().Drain();
  EXPECT_EQ(returned.load(), 9);
  EXPECT_EQ(ThreadHelp::numThreads.load(), 0);
  EXPECT_LE(peak.load(), 8);
  engine.Step();  // worker messages arrive on the main thread
  EXPECT_TRUE(log.ContainsSubstring(engine::LogType::Error, "boom"));
}

TEST_F(MainThreadQueue, DelayToDoRunsOnceAfterItsGameTimeAndSurvivesASceneChange) {
  engine::SceneManager::RegisterScene("Chapter_1", [] {});
  int runs = 0;
  Tovik::CoroutineManager::Ins()->DelayToDo(3.0f, [&] { ++runs; });
  engine.RunFor(1.0);
  engine::SceneManager::LoadScene("Chapter_1");
  // Three seconds are 180 frames. The first 60 have run, so these 119 stop one frame short and the
  // next step is the one that fires.
  engine.Run(119);
  EXPECT_EQ(runs, 0);
  engine.Step();
  EXPECT_EQ(runs, 1);
  engine.RunFor(5.0);
  EXPECT_EQ(runs, 1);
}

TEST_F(MainThreadQueue, RunOnMainThreadPostsOnlyAfterTheFirstAccess) {
  int runs = 0;
  // Posted before any access, this action is dropped and not kept for later: the count at the end
  // is 1, not 2.
  Tovik::AsyncThreadMgr::RunOnMainThread([&] { ++runs; });
  engine.Step();
  EXPECT_EQ(runs, 0);
  ASSERT_NE(Tovik::AsyncThreadMgr::Instance(), nullptr);
  engine::LogCapture log;
  std::thread worker([] { Tovik::AsyncThreadMgr::RunOnMainThread([] {}); });
  worker.join();
  // Even a post from the main thread waits for the next frame, so the count is still 0 on the
  // following line.
  Tovik::AsyncThreadMgr::RunOnMainThread([&] { ++runs; });
  EXPECT_EQ(runs, 0);
  engine.Step();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(log.Count(engine::LogType::Log), 2u);
}

}  // namespace
