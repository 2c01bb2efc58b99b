// The main-thread post queue, worker log lines and shutdown, through the engine.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "Recorder.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/MainThread.hpp"

using engine::Object;
using scenetest::Recorder;
using scenetest::TakeJournal;
using ::testing::ElementsAre;

namespace {

using MainThreadQueue = scenetest::SceneFixture;

// These tests hand work from other threads to the main thread and check when it arrives. Posted
// actions and worker log lines wait in a queue until engine.Step() delivers them, or until
// Shutdown does. Each test therefore makes sure that nothing has arrived before that call.
TEST_F(MainThreadQueue, ActionPostedFromAWorkerRunsFirstInTheNextFrame) {
  Node("O");
  TakeJournal();
  // The join guarantees that the action is queued before the step.
  std::thread([] { engine::PostToMain([] { scenetest::Journal().push_back("posted"); }); }).join();
  EXPECT_TRUE(TakeJournal().empty()) << "nothing runs between frames";
  engine.Step();
  EXPECT_THAT(TakeJournal(), ElementsAre("posted", "O.Start", "O.Update", "O.LateUpdate"));
}

TEST_F(MainThreadQueue, WorkerLogLinesReachSubscribersOnTheMainThreadInPhaseOne) {
  std::vector<std::pair<std::string, bool>> seen;
  const int id = engine::Log::Subscribe([&](const std::string& m, const std::string&, engine::LogType) {
    seen.emplace_back(m, engine::MainThread::IsCurrent());
  });
  engine.threadPool().Submit([] { engine::Log::Warning("from worker"); });
  // Waits until the job has logged its line, so the empty list below proves that delivery was held
  // back.
  engine.threadPool().Drain();
  EXPECT_TRUE(seen.empty());
  engine.Step();
  engine::Log::Unsubscribe(id);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].first, "from worker");
  EXPECT_TRUE(seen[0].second);
}

TEST_F(MainThreadQueue, ShutdownRunsQuitCallbacksThenFinishesJobsAndTheirPostedResults) {
  Node("O");
  TakeJournal();
  bool delivered = false;
  engine.threadPool().Submit([&] {
    // The delay makes it likely that the job is still running when Shutdown begins, which must
    // then wait for it and deliver its result.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    engine::PostToMain([&] {
      scenetest::Journal().push_back("result");
      delivered = true;
    });
  });
  engine.Shutdown();
  EXPECT_TRUE(delivered);
  EXPECT_THAT(TakeJournal(), ElementsAre("O.OnApplicationQuit", "result"));
  engine.Shutdown();  // idempotent
  EXPECT_TRUE(TakeJournal().empty());
}

}  // namespace
