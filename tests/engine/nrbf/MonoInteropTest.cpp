/*
 * Checks the codec against Mono in both directions by exchanging files. Setup compiles a small C#
 * program into a temporary directory, and the tests then run it to check a stream written here or
 * to write one that is read back here.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "SampleGraph.hpp"
#include "engine/platform/Files.hpp"
#include "support/Programs.hpp"
#include "support/TempDir.hpp"

namespace nrbf = engine::nrbf;
namespace fs = std::filesystem;
using testsupport::FindProgram;
using testsupport::RunCommand;

// The platform's own serializer (Mono) and this codec read each other's
// streams of the sample classes.
namespace {

class MonoInterop : public ::testing::Test {
 protected:
  void SetUp() override {
    mcs_ = FindProgram("mcs");
    mono_ = FindProgram("mono");
    // Skipping in setup also keeps the test body from running, so it never sees empty program
    // paths.
    if (mcs_.empty() || mono_.empty())
      GTEST_SKIP() << "Mono (mcs and mono) is not installed; scripts/setup installs it";
    fs::path source = fs::path(PLAZA_TESTS_DIR) / "engine/nrbf" / "interop" / "NrbfInterop.cs";
    exe_ = (dir_.path() / "PlazaKeeper.exe").string();
    std::string out;
    // A failed compile ends the test here and prints the compiler's messages.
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
  // The program's exit code is the verdict, and its output explains a failure.
  EXPECT_EQ(RunCommand({mono_, exe_, "check", file}, out), 0) << out;
}

TEST_F(MonoInterop, WeReadThePlatformsStream) {
  std::string file = (dir_.path() / "platform.data").string();
  std::string out;
  ASSERT_EQ(RunCommand({mono_, exe_, "write", file}, out), 0) << out;
  std::vector<uint8_t> bytes = engine::files::ReadAll(file).value();
  auto result = nrbf::Deserialize<sample::Root>(bytes);
  // Has to hold before the value is dereferenced below.
  ASSERT_EQ(result.status, nrbf::ReadStatus::Ok) << result.error;
  sample::ExpectFullGraph(*result.value);
}
