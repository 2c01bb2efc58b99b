#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <sys/wait.h>
#include <unistd.h>

#include "SampleGraph.hpp"
#include "engine/platform/Files.hpp"
#include "support/TempDir.hpp"

namespace nrbf = engine::nrbf;
namespace fs = std::filesystem;

// The platform's own serializer (Mono) and this codec read each other's
// streams of the sample classes.
namespace {

std::string FindProgram(const char* name) {
  const char* path = std::getenv("PATH");
  std::string rest = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= rest.size()) {
    size_t end = rest.find(':', start);
    if (end == std::string::npos) end = rest.size();
    fs::path candidate = fs::path(rest.substr(start, end - start)) / name;
    if (!candidate.parent_path().empty() && access(candidate.c_str(), X_OK) == 0) return candidate.string();
    start = end + 1;
  }
  return "";
}

std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Runs a command line of quoted words; returns its exit status and output.
int RunCommand(const std::vector<std::string>& words, std::string& output) {
  std::string line;
  for (const std::string& w : words) line += Quote(w) + " ";
  line += "2>&1";
  FILE* pipe = popen(line.c_str(), "r");
  if (!pipe) return -1;
  char buffer[512];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class MonoInterop : public ::testing::Test {
 protected:
  void SetUp() override {
    mcs_ = FindProgram("mcs");
    mono_ = FindProgram("mono");
    if (mcs_.empty() || mono_.empty())
      GTEST_SKIP() << "Mono (mcs and mono) is not installed; scripts/setup installs it";
    fs::path source = fs::path(__FILE__).parent_path() / "interop" / "NrbfInterop.cs";
    exe_ = (dir_.path() / "PlazaKeeper.exe").string();
    std::string out;
    ASSERT_EQ(RunCommand({mcs_, "-nologo", "-r:System.Numerics.dll", "-out:" + exe_, source.string()}, out), 0) << out;
  }

  testsupport::TempDir dir_;
  std::string mcs_, mono_, exe_;
};

}  // namespace

TEST_F(MonoInterop, PlatformReadsOurStream) {
  std::string file = (dir_.path() / "ours.data").string();
  ASSERT_TRUE(engine::files::WriteAtomic(file, nrbf::Serialize(sample::FullGraph())));
  std::string out;
  EXPECT_EQ(RunCommand({mono_, exe_, "check", file}, out), 0) << out;
}

TEST_F(MonoInterop, WeReadThePlatformsStream) {
  std::string file = (dir_.path() / "platform.data").string();
  std::string out;
  ASSERT_EQ(RunCommand({mono_, exe_, "write", file}, out), 0) << out;
  std::vector<uint8_t> bytes = engine::files::ReadAll(file).value();
  auto result = nrbf::Deserialize<sample::Root>(bytes);
  ASSERT_EQ(result.status, nrbf::ReadStatus::Ok) << result.error;
  sample::ExpectFullGraph(*result.value);
}
