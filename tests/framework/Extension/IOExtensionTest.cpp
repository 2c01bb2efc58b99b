/*
 * Checks the path and folder helpers. The path tests run tables of texts through pure string
 * functions and never touch the disk. The file tests each work in their own temporary folder and
 * check the result on disk with std::filesystem, not through the helpers themselves. Failures of
 * folder creation are expected in the log, not as exceptions.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/base/Log.hpp"
#include "framework/Extension/IOExtension.hpp"
#include "support/TempDir.hpp"

using Tovik::IOExtension;
namespace fs = std::filesystem;

TEST(IOExtensionPaths, PathTextHelpers) {
  struct Case {
    const char* path;
    const char* standard;
    const char* directoryName;
    const char* parentFolder;
    const char* lastDirName;
  };
  // The two parent lookups differ on purpose in this table. GetDirectoryName converts to forward
  // slashes and cuts at the last one, so "a//b" gives "a/" and "/top" gives an empty text.
  // GetPathParentFolder keeps the separators as written, drops the whole run before the last name
  // and keeps the root, giving "a" and "/". GetLastDirName ignores a trailing separator.
  const Case cases[] = {
      {"Assets/Res/Data/", "Assets/Res/Data/", "Assets/Res/Data", "Assets/Res/Data", "Data"},
      {"Assets/Res/Data", "Assets/Res/Data", "Assets/Res", "Assets/Res", "Data"},
      {"C:\\Game\\Res\\a.txt", "C:/Game/Res/a.txt", "C:/Game/Res", "C:\\Game\\Res", "a.txt"},
      {"Assets\\Res\\", "Assets/Res/", "Assets/Res", "Assets\\Res", "Res"},
      {"NoSeparator", "NoSeparator", "", "", "NoSeparator"},
      {"/top", "/top", "", "/", "top"},
      {"/", "/", "", "", ""},
      {"a//b", "a//b", "a/", "a", "b"},
      {"", "", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(IOExtension::MakePathStandard(c.path), c.standard);
    EXPECT_EQ(IOExtension::GetDirectoryName(c.path), c.directoryName);
    EXPECT_EQ(IOExtension::GetPathParentFolder(c.path), c.parentFolder);
    EXPECT_EQ(IOExtension::GetLastDirName(c.path), c.lastDirName);
  }
  // Surrounding blanks, tabs and line ends are trimmed along with the slash conversion.
  EXPECT_EQ(IOExtension::MakePathStandard(" \t a\\b.txt \r\n"), "a/b.txt");
  EXPECT_EQ(IOExtension::GetDirectoryName("  a\\b\\c.txt "), "a/b");
}

// Refusal goes by the form of the name, not by where it ends up: "a\..\b" would stay inside the
// folder but still has a ".." segment. Dots within a longer segment, as in "a..b/..c", are fine.
TEST(IOExtensionPaths, SafeCombineRefusesNamesThatLeaveTheFolder) {
  struct Case {
    // A std::string with an explicit length is needed for the row with an embedded NUL; a plain C
    // string would end after "a".
    std::string relative;
    std::optional<std::string> combined;
  };
  const Case cases[] = {
      {"a/b.txt", "root/a/b.txt"},
      {"./a", "root/./a"},
      {"a..b/..c", "root/a..b/..c"},
      {"", std::nullopt},
      {"..", std::nullopt},
      {"a/../../b", std::nullopt},
      {"a\\..\\b", std::nullopt},
      {"/etc/passwd", std::nullopt},
      {"\\share", std::nullopt},
      {"C:x", std::nullopt},
      {std::string("a\0b", 3), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(IOExtension::SafeCombine("root", c.relative), c.combined) << c.relative;
  // A folder that already ends in a slash gets no second one.
  EXPECT_EQ(IOExtension::SafeCombine("root/", "x"), "root/x");
}

TEST(IOExtensionFiles, CreateEmptyAndDeleteFolders) {
  testsupport::TempDir dir;
  const std::string nested = (dir.path() / "a" / "b").string();
  EXPECT_EQ(IOExtension::CreateDirIfNotExists(nested), nested);
  // Repeating the call on an existing folder changes nothing and returns the same path.
  EXPECT_EQ(IOExtension::CreateDirIfNotExists(nested), nested);
  EXPECT_TRUE(fs::is_directory(nested));

  // The temporary stream closes at the end of the statement, so the file is complete before the
  // folder is emptied.
  std::ofstream(fs::path(nested) / "f.txt") << "x";
  IOExtension::EmptyDirIfExists(nested);
  EXPECT_TRUE(fs::is_directory(nested));
  EXPECT_TRUE(fs::is_empty(nested));

  const std::string fresh = (dir.path() / "fresh").string();
  // Despite its name the helper also creates a folder that was missing.
  IOExtension::EmptyDirIfExists(fresh);
  EXPECT_TRUE(fs::is_directory(fresh));

  std::ofstream(fs::path(nested) / "g.txt") << "x";
  IOExtension::DeleteDirIfExists((dir.path() / "a").string());
  EXPECT_FALSE(fs::exists(dir.path() / "a"));
  IOExtension::DeleteDirIfExists((dir.path() / "a").string());  // already gone: nothing happens

  // Only the parent folders are made; the last segment is taken as a file name and not created.
  IOExtension::MakeFileDirectoryExist((dir.path() / "c" / "d" / "file.json").string());
  EXPECT_TRUE(fs::is_directory(dir.path() / "c" / "d"));
  EXPECT_FALSE(fs::exists(dir.path() / "c" / "d" / "file.json"));
  IOExtension::MakeDirectoryExist((dir.path() / "e").string());
  EXPECT_TRUE(fs::is_directory(dir.path() / "e"));
}

TEST(IOExtensionFiles, DeletingALinkKeepsWhatItPointsTo) {
  testsupport::TempDir dir;
  fs::create_directories(dir.path() / "target");
  std::ofstream(dir.path() / "target" / "keep.txt") << "x";
  fs::create_directory_symlink(dir.path() / "target", dir.path() / "link");
  IOExtension::DeleteDirIfExists((dir.path() / "link").string());
  // symlink_status looks at the link itself. A plain exists would follow it and also report false
  // for a link left dangling.
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir.path() / "link")));
  EXPECT_TRUE(fs::exists(dir.path() / "target" / "keep.txt"));
}

TEST(IOExtensionFiles, DeleteFileOnlyAnswersTrueForAFileThatWasThere) {
  testsupport::TempDir dir;
  const std::string file = (dir.path() / "f.txt").string();
  std::ofstream(file) << "x";
  EXPECT_TRUE(IOExtension::DeleteFileIfExists(file));
  EXPECT_FALSE(fs::exists(file));
  EXPECT_FALSE(IOExtension::DeleteFileIfExists(file));
  // A folder is not a file: the answer is false and the folder stays.
  EXPECT_FALSE(IOExtension::DeleteFileIfExists(dir.path().string()));
  EXPECT_TRUE(fs::is_directory(dir.path()));
}

TEST(IOExtensionFiles, FailuresAreLoggedNotThrown) {
  testsupport::TempDir dir;
  const std::string file = (dir.path() / "plain").string();
  std::ofstream(file) << "x";
  engine::LogCapture capture;
  // A regular file stands where a parent folder would be needed, so the creation must fail. The
  // path is returned all the same, which means callers cannot detect the failure from the return
  // value.
  const std::string under = file + "/sub";
  EXPECT_EQ(IOExtension::CreateDirIfNotExists(under), under);
  EXPECT_TRUE(capture.ContainsSubstring(engine::LogType::Error, "CreateDirIfNotExists failed"));
  EXPECT_FALSE(fs::exists(under));
}
