#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/base/Log.hpp"
#include "engine/nrbf/SampleGraph.hpp"
#include "engine/platform/Files.hpp"
#include "framework/Serializ/BinarySerializ.hpp"
#include "support/TempDir.hpp"

using Tovik::BinarySerializ;
namespace nrbf = engine::nrbf;

namespace {

std::vector<uint8_t> FileBytes(const std::filesystem::path& p) {
  return engine::files::ReadAll(p).value_or(std::vector<uint8_t>{});
}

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
  graph.i = 77;  // the write carries the bytes made at the call
  BinarySerializ::SerializeObjUseThread(backup, graph);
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
  for (int32_t i = 1; i <= 20; ++i) BinarySerializ::SerializeObjUseThread(path, Numbered(i));
  BinarySerializ::Flush();
  // The last, and shorter, stream is exactly what the file holds.
  EXPECT_EQ(FileBytes(path), nrbf::Serialize(Numbered(20)));

  BinarySerializ::SerializeObjUseThread(path, Numbered(21));
  BinarySerializ::SerializeObj(path, Numbered(22));  // after the queued write, never before
  BinarySerializ::Flush();
  EXPECT_EQ(FileBytes(path), nrbf::Serialize(Numbered(22)));
}

TEST(BinarySerializ, ReadsReportThroughIsSuccess) {
  testsupport::TempDir dir;
  auto path = [&](const char* name) { return (dir.path() / name).string(); };
  std::vector<uint8_t> good = nrbf::Serialize(sample::FullGraph());
  std::vector<uint8_t> padded = good;
  padded.insert(padded.end(), 16, 0);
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
  const Case cases[] = {
      {"padded", true, false}, {"other", false, false},  {"damaged", false, true},
      {"empty", false, true},  {"missing", false, true},
  };
  for (const Case& c : cases) {
    engine::LogCapture log;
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
  graph.name = "\xff";
  bytes = BinarySerializ::ObjDeserializeToBytes(graph);
  back = BinarySerializ::BytesDeserializeToObj<sample::Root>(bytes, ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(back->name, "\xEF\xBF\xBD");
  EXPECT_EQ(log.Count(engine::LogType::Error), 1u) << log.Describe();
}

TEST(BinarySerializ, FailuresAreLoggedAndLeaveTheOldFile) {
  testsupport::TempDir dir;
  auto path = (dir.path() / "PlayerData.data").string();
  BinarySerializ::SerializeObj(path, Numbered(1));
  const std::vector<uint8_t> before = FileBytes(path);

  engine::LogCapture log;
  BinarySerializ::SerializeObjUseThread((dir.path() / "no-such-folder" / "x.data").string(), Numbered(2));
  BinarySerializ::Flush();
  EXPECT_EQ(FileBytes(path), before);
  EXPECT_EQ(log.Count(engine::LogType::Error), 1u) << log.Describe();
  EXPECT_TRUE(log.ContainsSubstring(engine::LogType::Error, "写入存档文件失败:")) << log.Describe();
}

// A process killed in the middle of writing leaves either the old or the new
// complete save, never a torn one.
TEST(BinarySerializ, KillDuringWriteLeavesAReadableFile) {
  testsupport::TempDir dir;
  auto path = (dir.path() / "PlayerData.data").string();
  auto big = [](int32_t fill) {
    sample::Root r;
    r.i = fill;
    r.numbers = std::make_shared<nrbf::List<int32_t>>(400000, fill);
    return nrbf::Serialize(r);
  };
  const std::vector<uint8_t> a = big(1);
  const std::vector<uint8_t> b = big(2);
  BinarySerializ::WriteFileByBinary(path, a);
  for (int round = 0; round < 6; ++round) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int k = 0;; ++k) BinarySerializ::WriteFileByBinary(path, (k % 2) ? a : b);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(15 + 7 * round));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    std::vector<uint8_t> now = FileBytes(path);
    ASSERT_TRUE(now == a || now == b) << "round " << round << ": " << now.size() << " bytes";
    bool ok = false;
    auto graph = BinarySerializ::BytesDeserializeToObj<sample::Root>(now, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(graph->numbers->size(), 400000u);
  }
}
