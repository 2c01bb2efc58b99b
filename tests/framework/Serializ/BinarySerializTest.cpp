/*
 * Saves sample graphs to files in a temporary folder and compares what lands there with the bytes
 * nrbf::Serialize makes for the same graph. A save turns the graph into bytes during the call,
 * then writes them directly or through a queue, so a test calls Flush before it looks at a queued
 * file. Reads report through a success flag and the log, failed writes through the log and
 * LastWriteError. The later tests kill a writer halfway, go past the reader's limits, and save
 * from two threads at once.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/base/Log.hpp"
#include "engine/nrbf/SampleGraph.hpp"
#include "engine/platform/DataFolder.hpp"
#include "engine/platform/Files.hpp"
#include "framework/Serializ/BinarySerializ.hpp"
#include "support/TempDir.hpp"

using Tovik::BinarySerializ;
namespace nrbf = engine::nrbf;

namespace {

// An unreadable file gives an empty vector, so a missing save shows up as a failed comparison and
// not as an exception.
std::vector<uint8_t> FileBytes(const std::filesystem::path& p) {
  return engine::files::ReadAll(p).value_or(std::vector<uint8_t>{});
}

// Graphs made here differ only in i, so comparing bytes tells which of several saves reached the
// file.
sample::Root Numbered(int32_t i) {
  sample::Root r;
  r.i = i;
  return r;
}

}  // namespace

TEST(BinarySerializ, TwoThreadedWritesInOneFrameReachTheirOwnFiles) {
  testsupport::TempDir dir;
  auto main = (dir.path() / "PlayerData.data").string();
  auto backup = (dir.path() / "PlayerBackUpData.data").string();
  sample::Root graph = sample::FullGraph();
  BinarySerializ::SerializeObjUseThread(main, graph);
  // The first file must still hold INT32_MIN, the value FullGraph gives i; finding 77 there would
  // mean the queue kept a reference to the graph.
  graph.i = 77;  // the write carries the bytes made at the call
  BinarySerializ::SerializeObjUseThread(backup, graph);
  // Queued writes may still be pending until Flush returns, so reading earlier could find no file.
  BinarySerializ::Flush();
  bool ok = false;
  auto a = BinarySerializ::DeserializeObj<sample::Root>(main, ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(a->i, INT32_MIN);
  auto b = BinarySerializ::DeserializeObj<sample::Root>(backup, ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(b->i, 77);
}

TEST(BinarySerializ, QueuedWritesToOnePathLandInRequestOrder) {
  testsupport::TempDir dir;
  auto path = (dir.path() / "PlayerData.data").string();
  BinarySerializ::SerializeObjUseThread(path, sample::FullGraph());
  // These streams are shorter than the full graph queued first, so bytes left over from the longer
  // one would break the comparison below.
  for (int32_t i = 1; i <= 20; ++i) BinarySerializ::SerializeObjUseThread(path, Numbered(i));
  BinarySerializ::Flush();
  // The last, and shorter, stream is exactly what the file holds.
  EXPECT_EQ(FileBytes(path), nrbf::Serialize(Numbered(20)));

  BinarySerializ::SerializeObjUseThread(path, Numbered(21));
  // The direct write has to wait for the queued one to the same path. If it overtook it, 21 would
  // land last and replace 22.
  BinarySerializ::SerializeObj(path, Numbered(22));  // after the queued write, never before
  BinarySerializ::Flush();
  EXPECT_EQ(FileBytes(path), nrbf::Serialize(Numbered(22)));
}

TEST(BinarySerializ, ReadsReportThroughIsSuccess) {
  testsupport::TempDir dir;
  auto path = [&](const char* name) { return (dir.path() / name).string(); };
  std::vector<uint8_t> good = nrbf::Serialize(sample::FullGraph());
  std::vector<uint8_t> padded = good;
  // Zero bytes after the end of the stream are ignored, so a padded file still loads.
  padded.insert(padded.end(), 16, 0);
  // Half a stream starts out valid and then breaks off, which makes the reader fail midway and not
  // at the header.
  std::vector<uint8_t> damaged(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
  BinarySerializ::WriteFileByBinary(path("padded"), padded);
  BinarySerializ::WriteFileByBinary(path("damaged"), damaged);
  BinarySerializ::WriteFileByBinary(path("other"), nrbf::Serialize(sample::Other{1}));
  std::ofstream(path("empty")).close();

  struct Case {
    const char* file;
    bool success;
    bool logged;
  };
  // A readable stream that holds another type fails quietly, without a log entry. Damaged, empty
  // and missing files fail with one error each.
  const Case cases[] = {
      {"padded", true, false}, {"other", false, false},  {"damaged", false, true},
      {"empty", false, true},  {"missing", false, true},
  };
  for (const Case& c : cases) {
    engine::LogCapture log;
    // The flag starts as the opposite of the expected result, so a read that never sets it fails
    // the test.
    bool ok = !c.success;
    auto value = BinarySerializ::DeserializeObj<sample::Root>(path(c.file), ok);
    EXPECT_EQ(ok, c.success) << c.file;
    EXPECT_EQ(value != nullptr, c.success) << c.file;
    EXPECT_EQ(log.ContainsSubstring(engine::LogType::Error, "读取Tovik.Root数据失败:"), c.logged)
        << c.file << log.Describe();
    EXPECT_EQ(log.Count(engine::LogType::Error), c.logged ? 1u : 0u) << c.file;
  }
}

TEST(BinarySerializ, BytesForTheCloudSave) {
  sample::Root graph = sample::FullGraph();
  std::vector<uint8_t> bytes = BinarySerializ::ObjDeserializeToBytes(graph);
  EXPECT_EQ(bytes, nrbf::Serialize(graph));
  bool ok = false;
  auto back = BinarySerializ::BytesDeserializeToObj<sample::Root>(bytes, ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(back->name, graph.name);

  // A string that is not UTF-8 is saved cleaned, with the rest of the graph.
  engine::LogCapture log;
  // A lone 0xFF byte cannot occur in UTF-8. It comes back as EF BF BD, the encoding of the
  // replacement character U+FFFD.
  graph.name = "\xff";
  bytes = BinarySerializ::ObjDeserializeToBytes(graph);
  back = BinarySerializ::BytesDeserializeToObj<sample::Root>(bytes, ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(back->name, "\xEF\xBF\xBD");
  // One error covers the saving and the reading together, so the cleaned string is reported once.
  EXPECT_EQ(log.Count(engine::LogType::Error), 1u) << log.Describe();
}

TEST(BinarySerializ, FailuresAreLoggedAndLeaveTheOldFile) {
  testsupport::TempDir dir;
  auto path = (dir.path() / "PlayerData.data").string();
  BinarySerializ::SerializeObj(path, Numbered(1));
  const std::vector<uint8_t> before = FileBytes(path);

  engine::LogCapture log;
  // The parent folder does not exist, and the writer does not create it, so the write fails at its
  // temporary file.
  const std::string unwritable = (dir.path() / "no-such-folder" / "x.data").string();
  BinarySerializ::SerializeObjUseThread(unwritable, Numbered(2));
  BinarySerializ::Flush();
  EXPECT_EQ(FileBytes(path), before);
  EXPECT_EQ(log.Count(engine::LogType::Error), 1u) << log.Describe();
  EXPECT_TRUE(log.ContainsSubstring(engine::LogType::Error, "写入存档文件失败:")) << log.Describe();

  // The end of a run asks how the last write of its file went.
  EXPECT_EQ(BinarySerializ::LastWriteError(path), std::nullopt) << "its own last write went well";
  // The outcome is kept per path: this failure is remembered here while the other file still
  // reports none.
  const std::optional<std::string> why = BinarySerializ::LastWriteError(unwritable);
  ASSERT_TRUE(why.has_value());
  EXPECT_NE(why->find("cannot create a temporary file"), std::string::npos) << *why;
  std::filesystem::create_directories(dir.path() / "no-such-folder");
  BinarySerializ::SerializeObj(unwritable, Numbered(3));
  EXPECT_EQ(BinarySerializ::LastWriteError(unwritable), std::nullopt) << "a later good write clears it";
}

// A process killed in the middle of writing leaves either the old or the new
// complete save, never a torn one.
TEST(BinarySerializ, KillDuringWriteLeavesAReadableFile) {
  testsupport::TempDir dir;
  auto path = (dir.path() / "PlayerData.data").string();
  // 400000 integers of 4 bytes make about 1.6 MB, so a write lasts long enough for the kill to
  // land inside one. The fill value is in each element, so a mix of two saves would match neither.
  auto big = [](int32_t fill) {
    sample::Root r;
    r.i = fill;
    r.numbers = std::make_shared<nrbf::List<int32_t>>(400000, fill);
    return nrbf::Serialize(r);
  };
  const std::vector<uint8_t> a = big(1);
  // Both streams have the same length, so only comparing their bytes can tell old, new and torn
  // apart.
  const std::vector<uint8_t> b = big(2);
  // A complete save exists before the first round, so a child killed during its very first write
  // still leaves a readable file.
  BinarySerializ::WriteFileByBinary(path, a);
  for (int round = 0; round < 6; ++round) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child loops until it is killed and so never returns into the test runner. It starts
      // with b, since k is 0.
      for (int k = 0;; ++k) BinarySerializ::WriteFileByBinary(path, (k % 2) ? a : b);
    }
    // The wait grows from 15 ms to 50 ms over the six rounds, so the kill falls at different
    // points of the writing.
    std::this_thread::sleep_for(std::chrono::milliseconds(15 + 7 * round));
    kill(child, SIGKILL);
    int status = 0;
    // Waiting for the child makes sure it is gone, so nothing can replace the file while it is
    // read below.
    waitpid(child, &status, 0);
    std::vector<uint8_t> now = FileBytes(path);
    ASSERT_TRUE(now == a || now == b) << "round " << round << ": " << now.size() << " bytes";
    bool ok = false;
    auto graph = BinarySerializ::BytesDeserializeToObj<sample::Root>(now, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(graph->numbers->size(), 400000u);
  }
  // The killed writers' temporaries are what the next start clears away.
  const auto temporaries = [&] {
    size_t n = 0;
    for (const std::string& name : engine::files::List(dir.path())) n += name.starts_with(".PlayerData.data.tmp");
    return n;
  };
  // With the current time as the limit, leftovers of the rounds just run count as stale too.
  engine::RemoveStaleTemporaries(dir.path(), std::filesystem::file_time_type::clock::now());
  EXPECT_EQ(temporaries(), 0u);
  EXPECT_EQ(FileBytes(path).size(), a.size()) << "the save itself stays";
}

// The writer keeps to the reader's limits: a graph with more records or array elements
// than a reader accepts is not written (the old file stays, the failure is logged), and
// a graph just inside them reads back.
TEST(BinarySerializ, AGraphTheReaderWouldRefuseIsNotWritten) {
  testsupport::TempDir dir;
  const auto path = (dir.path() / "PlayerData.data").string();
  BinarySerializ::SerializeObj(path, Numbered(1));
  const std::vector<uint8_t> before = FileBytes(path);
  const nrbf::Limits limits;
  using Texts = nrbf::List<std::optional<std::string>>;
  struct Case {
    const char* name;
    std::shared_ptr<Texts> texts;
    bool written;
  };
  // Each string is a record of its own; a run of nulls is one record for many elements.
  const Case cases[] = {
      {"records inside", std::make_shared<Texts>(limits.maxRecords - 100, "s"), true},
      {"too many records", std::make_shared<Texts>(limits.maxRecords, "s"), false},
      {"too many elements", std::make_shared<Texts>(limits.maxElements + 1, std::nullopt), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sample::Root graph = Numbered(2);
    graph.texts = c.texts;
    engine::LogCapture log;
    BinarySerializ::SerializeObjUseThread(path, graph);
    BinarySerializ::Flush();
    if (!c.written) {
      EXPECT_EQ(FileBytes(path), before);
      EXPECT_TRUE(log.ContainsSubstring(engine::LogType::Error, "a reader accepts")) << log.Describe();
      continue;
    }
    bool ok = false;
    std::shared_ptr<sample::Root> back = BinarySerializ::DeserializeObj<sample::Root>(path, ok);
    ASSERT_TRUE(ok) << log.Describe();
    EXPECT_EQ(back->texts->size(), c.texts->size());
    // Puts the small save back, so the next refused case can again compare the file with the bytes
    // taken at the start.
    BinarySerializ::SerializeObj(path, Numbered(1));
  }
}

// The saves share one kept stream writer: whatever the save before it held
// (a larger graph, a graph that failed halfway), each file is exactly the
// stream a fresh writer makes.
TEST(BinarySerializ, EachSaveWritesAFreshWritersBytesWhateverTheSaveBeforeHeld) {
  testsupport::TempDir dir;
  const auto path = (dir.path() / "PlayerData.data").string();
  sample::Root refused = Numbered(9);
  refused.texts = std::make_shared<nrbf::List<std::optional<std::string>>>(nrbf::Limits{}.maxElements + 1);
  struct Step {
    const char* name;
    sample::Root graph;
    bool written;
  };
  // The order matters: a small graph follows a large one, and a good one follows a failure, so
  // anything left in the kept writer would show in the next file.
  const Step steps[] = {
      {"the full graph", sample::FullGraph(), true},
      {"a smaller graph after it", Numbered(5), true},
      {"a graph the reader would refuse", refused, false},
      {"the full graph after the failure", sample::FullGraph(), true},
      {"the full graph again", sample::FullGraph(), true},
  };
  std::vector<uint8_t> expected;
  // Saves alternate between queued and direct, starting queued, so the kept writer passes between
  // both routes.
  bool threaded = true;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    engine::LogCapture log;
    if (threaded) {
      BinarySerializ::SerializeObjUseThread(path, s.graph);
    } else {
      BinarySerializ::SerializeObj(path, s.graph);
    }
    threaded = !threaded;
    BinarySerializ::Flush();
    // A refused step leaves expected alone: after the third step the file must still hold the
    // stream of Numbered(5).
    if (s.written) expected = nrbf::Serialize(s.graph);
    EXPECT_EQ(FileBytes(path), expected);
    EXPECT_EQ(log.Count(engine::LogType::Error), s.written ? 0u : 1u) << log.Describe();
  }
}

// Saves made on two threads at once each get a writer of their own.
TEST(BinarySerializ, SavesFromTwoThreadsAtOnceWriteTheirOwnGraphs) {
  testsupport::TempDir dir;
  const sample::Root graphs[2] = {sample::FullGraph(), Numbered(3)};
  const std::string paths[2] = {(dir.path() / "a.data").string(), (dir.path() / "b.data").string()};
  std::vector<std::thread> savers;
  for (int t = 0; t < 2; ++t)
    savers.emplace_back([&, t] {
      // Each thread saves only to its own path, 20 times queued and 20 times directly, so a stream
      // from the wrong graph would show in the file.
      for (int k = 0; k < 40; ++k) {
        if (k % 2) {
          BinarySerializ::SerializeObj(paths[t], graphs[t]);
        } else {
          BinarySerializ::SerializeObjUseThread(paths[t], graphs[t]);
        }
      }
    });
  // The threads are joined before Flush, so no save can be queued after it.
  for (std::thread& s : savers) s.join();
  BinarySerializ::Flush();
  for (int t = 0; t < 2; ++t) EXPECT_EQ(FileBytes(paths[t]), nrbf::Serialize(graphs[t])) << paths[t];
}
