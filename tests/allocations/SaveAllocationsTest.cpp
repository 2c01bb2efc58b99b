#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <new>
#include <vector>

#include "PlayerDataFixture.hpp"
#include "engine/platform/Files.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/threads/ThreadPool.hpp"
#include "playerdata/SaveSchema.hpp"
#include "support/TempDir.hpp"

// Every allocation of the process, on every thread: the writer thread's count too.
namespace {
std::atomic<size_t> g_allocations{0};
}  // namespace

// The replacements pair std::malloc with std::free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

class TimedSaves : public pdtest::PlayerDataFixture {
 protected:
  TimedSaves() {
    Mgr().data = NewGame();
    Mgr().data->AddChapter(2);  // a gold beyond 32 bits: the big integer's word array
  }

  // The backup, then the main save, as the timers make them; both written.
  void SaveBoth() {
    Mgr().SaveBackUpData();
    Mgr().SaveData();
    Flush();
  }

  std::vector<uint8_t> Fresh() { return engine::nrbf::Serialize(*Mgr().data); }
};

TEST_F(TimedSaves, AnUnchangedGameSavedAgainAllocatesNothingAndWritesAFreshSerialisersBytes) {
  SaveBoth();
  const size_t logged = Lines().size();
  const size_t before = g_allocations.load();
  SaveBoth();
  EXPECT_EQ(g_allocations.load() - before, 0u) << "allocations in the second round of saves";

  const std::vector<uint8_t> fresh = Fresh();
  EXPECT_EQ(engine::files::ReadAll(MainPath()), fresh);
  EXPECT_EQ(engine::files::ReadAll(BackupPath()), fresh);
  EXPECT_EQ(Lines().size(), logged) << ::testing::PrintToString(Lines());
}

// The saves' paths are kept between saves; a data folder configured anew
// (each test engine brings its own) is where the next save goes.
TEST_F(TimedSaves, AfterTheDataFolderMovesTheSavesGoToTheNewFolder) {
  SaveBoth();
  testsupport::TempDir other;
  const engine::PathConfig old = engine::Paths::config();
  engine::PathConfig moved = old;
  moved.persistentDataPath = other.path();
  engine::Paths::Configure(moved);
  Mgr().data->Jewel = 12;
  SaveBoth();
  engine::Paths::Configure(old);

  const std::vector<uint8_t> fresh = Fresh();
  EXPECT_EQ(engine::files::ReadAll(other.path() / "PlayerData.data"), fresh);
  EXPECT_EQ(engine::files::ReadAll(other.path() / "PlayerBackUpData.data"), fresh);
  EXPECT_NE(engine::files::ReadAll(MainPath()), fresh) << "the old folder keeps the earlier save";
}

// A save's two files are queued one after the other, and the writer may
// still be on the first: jobs waiting behind a busy worker take no memory.
TEST(WriterQueue, JobsWaitingBehindABusyWorkerAllocateNothing) {
  struct Gate {
    std::mutex lock;
    std::condition_variable opened;
    bool open = false;
    std::atomic<int> ran{0};
  } gate;
  engine::SerialQueue queue;
  const size_t before = g_allocations.load();
  // One pointer captured: std::function keeps it without allocating.
  queue.Submit([g = &gate] {
    std::unique_lock hold(g->lock);
    g->opened.wait(hold, [g] { return g->open; });
    ++g->ran;
  });
  for (int i = 0; i < 8; ++i) queue.Submit([g = &gate] { ++g->ran; });
  const size_t allocated = g_allocations.load() - before;
  {
    std::lock_guard hold(gate.lock);
    gate.open = true;
  }
  gate.opened.notify_all();
  queue.Drain();
  EXPECT_EQ(allocated, 0u);
  EXPECT_EQ(gate.ran.load(), 9);
}

}  // namespace
