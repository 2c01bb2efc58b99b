/*
 * Checks path joining, plain file operations and atomic replacement against real files in
 * temporary folders. An atomic write must either put exactly the new bytes in place or report an
 * error and leave the earlier state, with no temporary behind in both cases. The tests therefore
 * look at three things after a write: the result, the target's bytes and the folder listing.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/platform/Files.hpp"
#include "support/TempDir.hpp"

namespace fs = std::filesystem;
namespace files = engine::files;

namespace {

// Binary mode and a string with its own length let zero bytes through unchanged. The stream closes
// on return, so the text is in the file before the caller reads it.
void WriteFile(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

}  // namespace

TEST(SafeJoin, AcceptsRelativeNamesAndRefusesEscapes) {
  struct Case {
    std::string rel;
    std::optional<std::string> joined;  // relative to the root; empty optional = refused
  };
  // Empty parts and "." drop out, but a name that comes to the root itself, such as "./" or
  // "a/..", is refused like one that climbs above it. A backslash may be part of a name, yet names
  // that would escape or be absolute if it were a separator are refused, as are drive prefixes.
  // The last case passes a length so that the zero byte stays in the string.
  const std::vector<Case> cases = {
      {"a", "a"},
      {"Config/ShopConfig", "Config/ShopConfig"},
      {"a//b", "a/b"},
      {"./a", "a"},
      {"a/./b/", "a/b"},
      {"...", "..."},
      {"a..b/c", "a..b/c"},
      {"存档/金币", "存档/金币"},
      {"a\\b", "a\\b"},  // a backslash is part of the name here
      {"", std::nullopt},
      {".", std::nullopt},
      {"./", std::nullopt},
      {"..", std::nullopt},
      {"../x", std::nullopt},
      {"a/../../x", std::nullopt},
      {"a/..", std::nullopt},
      {"..\\x", std::nullopt},
      {"a\\..\\..\\x", std::nullopt},
      {"/etc/passwd", std::nullopt},
      {"\\x", std::nullopt},
      {"\\\\server\\share", std::nullopt},
      {"C:\\x", std::nullopt},
      {"c:x", std::nullopt},
      {std::string("a\0b", 3), std::nullopt},
  };
  const fs::path root = "/data/root";
  for (const auto& c : cases) {
    auto got = files::SafeJoin(root, c.rel);
    if (!c.joined) {
      // The message is built only when the check fails, which is when got holds a value to print.
      EXPECT_FALSE(got.has_value()) << "'" << c.rel << "' gave " << got->string();
    } else {
      ASSERT_TRUE(got.has_value()) << "'" << c.rel << "' refused";
      EXPECT_EQ(*got, root / *c.joined) << c.rel;
    }
  }
}

TEST(Files, ReadListRemoveAndCreate) {
  testsupport::TempDir dir;
  const fs::path sub = dir.path() / "x" / "y";
  ASSERT_TRUE(files::CreateDirs(sub));
  EXPECT_TRUE(files::CreateDirs(sub)) << "an existing folder is fine";
  // Created in reverse order, so the sorted listing below cannot come from creation order.
  WriteFile(dir.path() / "x" / "b.txt", std::string("B\0B", 3));
  WriteFile(dir.path() / "x" / "a.txt", "");

  EXPECT_EQ(files::List(dir.path() / "x"), (std::vector<std::string>{"a.txt", "b.txt", "y"}));
  EXPECT_TRUE(files::List(dir.path() / "missing").empty());

  EXPECT_EQ(files::ReadAllText(dir.path() / "x" / "b.txt"), std::string("B\0B", 3));
  // An empty file gives an empty vector, while a missing file or a folder gives no value, so
  // callers can tell them apart.
  EXPECT_EQ(files::ReadAll(dir.path() / "x" / "a.txt"), std::vector<uint8_t>{});
  EXPECT_FALSE(files::ReadAll(dir.path() / "x" / "missing.txt").has_value());
  EXPECT_FALSE(files::ReadAll(sub).has_value()) << "a folder is not a file";

  EXPECT_FALSE(files::CreateDirs(dir.path() / "x" / "a.txt" / "z")) << "a file is in the way";
  EXPECT_TRUE(files::Exists(dir.path() / "x" / "a.txt"));
  EXPECT_TRUE(files::Remove(dir.path() / "x" / "a.txt"));
  EXPECT_FALSE(files::Exists(dir.path() / "x" / "a.txt"));
  // Removing succeeds when the path is absent afterwards, so a repeated call is not an error.
  EXPECT_TRUE(files::Remove(dir.path() / "x" / "a.txt")) << "already gone";
  EXPECT_FALSE(files::Remove(dir.path() / "x")) << "a non-empty folder stays";
  EXPECT_TRUE(files::Exists(dir.path() / "x" / "b.txt"));
}

TEST(WriteAtomic, ReplacesWithExactlyTheNewBytesAndLeavesNoTemporary) {
  testsupport::TempDir dir;
  const fs::path target = dir.path() / "save.dat";
  const std::vector<uint8_t> first(100000, 0xAB);
  std::string error;
  ASSERT_TRUE(files::WriteAtomic(target, first, &error)) << error;
  EXPECT_EQ(files::ReadAll(target), first);
  // Much shorter than the first content: bytes left from the 100000 would show if the file were
  // overwritten in place without being cut.
  const std::vector<uint8_t> shorter = {1, 0, 2};
  ASSERT_TRUE(files::WriteAtomic(target, shorter, &error)) << error;
  EXPECT_EQ(files::ReadAll(target), shorter);
  ASSERT_TRUE(files::WriteAtomic(target, std::string_view(""), &error)) << error;
  EXPECT_EQ(files::ReadAll(target), std::vector<uint8_t>{});
  EXPECT_EQ(files::List(dir.path()), std::vector<std::string>{"save.dat"});
}

TEST(WriteAtomic, FailuresReportAndLeaveTheOldStateUntouched) {
  testsupport::TempDir dir;
  std::string error;
  // The missing parent folder is an error and is not created on the way.
  EXPECT_FALSE(files::WriteAtomic(dir.path() / "no-folder" / "f", std::string_view("x"), &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(files::Exists(dir.path() / "no-folder"));

  // A folder in the target's place cannot be replaced by a file.
  const fs::path folder = dir.path() / "taken";
  ASSERT_TRUE(files::CreateDirs(folder / "inner"));
  // Cleared because the failure above left text in it, which would satisfy the next check on its
  // own.
  error.clear();
  EXPECT_FALSE(files::WriteAtomic(folder, std::string_view("x"), &error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(fs::is_directory(folder / "inner"));
  EXPECT_EQ(files::List(dir.path()), std::vector<std::string>{"taken"}) << "temporary left behind";
}

// A kept target works out its names once: it keeps replacing the file, and
// a folder that went away and came back is written again.
TEST(AtomicFile, KeepsReplacingItsFileAcrossFailures) {
  testsupport::TempDir dir;
  const fs::path folder = dir.path() / "saves";
  ASSERT_TRUE(files::CreateDirs(folder));
  files::AtomicFile file(folder / "save.dat");
  std::string error;
  for (const std::vector<uint8_t>& bytes : {std::vector<uint8_t>(5000, 1), std::vector<uint8_t>{2, 3}}) {
    ASSERT_TRUE(file.Write(bytes, &error)) << error;
    EXPECT_EQ(files::ReadAll(folder / "save.dat"), bytes);
  }
  EXPECT_EQ(files::List(folder), std::vector<std::string>{"save.dat"});

  // Takes the folder away under a live AtomicFile. The next write fails without recreating it, and
  // the same object works again once the folder is back.
  fs::remove_all(folder);
  const std::vector<uint8_t> bytes{4};
  EXPECT_FALSE(file.Write(bytes, &error));
  // rfind with position 0 tests for a prefix, leaving whatever follows in the message open.
  EXPECT_EQ(error.rfind("cannot create a temporary file in '" + folder.string() + "'", 0), 0u) << error;
  ASSERT_TRUE(files::CreateDirs(folder));
  ASSERT_TRUE(file.Write(bytes, &error)) << error;
  EXPECT_EQ(files::ReadAll(folder / "save.dat"), bytes);

  // Appending "" leaves a path that ends in a separator and so has no file name. The constructor
  // accepts it and the error comes from Write.
  files::AtomicFile noName(dir.path() / "");
  EXPECT_FALSE(noName.Write(bytes, &error));
  EXPECT_EQ(error, "no file name in '" + (dir.path() / "").string() + "'");
}

// A write that runs out of space midway must not report success nor touch the old file.
// The file size limit stands in for a full disk; it runs in a child so the limit stays there.
TEST(WriteAtomic, ShortWriteFailsAndKeepsTheOldFile) {
  testsupport::TempDir dir;
  const fs::path target = dir.path() / "save.dat";
  ASSERT_TRUE(files::WriteAtomic(target, std::string_view("old")));
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // By default this signal ends the process when the limit is crossed; ignored, it lets the
    // write fail with an error that can be reported.
    std::signal(SIGXFSZ, SIG_IGN);
    // 4096 bytes is far below the 100000 to be written, so the write stops partway.
    rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::vector<uint8_t> big(100000, 7);
    std::string error;
    // The child then leaves through _exit, which skips destructors and exit handlers, so its copy
    // of dir cannot remove the folder the parent still has to check.
    bool ok = files::WriteAtomic(target, big, &error);
    ::_exit(ok ? 1 : (error.find("write") != std::string::npos ? 0 : 2));
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // A child killed by a signal has no exit code to read, so that is ruled out first.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: reported success, 2: error text does not name the write";
  EXPECT_EQ(files::ReadAllText(target), "old");
  EXPECT_EQ(files::List(dir.path()), std::vector<std::string>{"save.dat"});
}
