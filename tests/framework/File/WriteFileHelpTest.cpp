/*
 * Checks the text edits, folder listings, path helpers and folder copy of WriteFileHelp on real
 * files in temporary folders. The edit tests describe their work as rows of EditCase, and RunEdits
 * gives each row its own folder, applies the edit and compares both the file and the log. The
 * other tests build a small tree by hand and read back what the helper returned, wrote or logged.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/base/Log.hpp"
#include "framework/File/WriteFileHelp.hpp"
#include "support/TempDir.hpp"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogType;
using Tovik::WriteFileHelp;

namespace {

// One edit as a before and after pair. The edit is a function of the path because the file gets
// its name only when RunEdits creates the folder.
struct EditCase {
  const char* what;
  std::string before;
  std::function<void(const std::string&)> edit;
  std::string after;
  std::string error;  // logged error, "" for none; {path} stands for the file
};

// Each row starts from a new folder and a new log capture, so neither a file nor an error of one
// row can satisfy the next.
void RunEdits(const std::vector<EditCase>& cases) {
  for (const auto& c : cases) {
    testsupport::TempDir dir;
    const auto path = (dir.path() / "Code.cs").string();
    testsupport::WriteFile(path, c.before);
    LogCapture log;
    c.edit(path);
    EXPECT_EQ(testsupport::ReadFile(path), c.after) << c.what;
    if (c.error.empty()) {
      EXPECT_TRUE(log.ExpectNoErrors()) << c.what << ": " << log.Describe();
    } else {
      std::string expected = c.error;
      // Six is the length of "{path}". Only a leading placeholder is replaced, since the messages
      // that name the file begin with it.
      if (expected.starts_with("{path}")) expected.replace(0, 6, path);
      EXPECT_TRUE(log.Contains(LogType::Error, expected)) << c.what << ": " << log.Describe();
    }
    // The edited file must be the folder's only entry, which shows that an edit leaves no
    // temporary or backup file beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1) << c.what;
  }
}

}  // namespace

TEST(WriteFileHelp, WriteBelowAndWriteFront) {
  // The inner lambda captures by value because it runs later, inside RunEdits, when the parameters
  // of the outer one are gone.
  auto below = [](std::string marker, std::string context, bool first) {
    return [=](const std::string& p) { WriteFileHelp::WriteBelow(p, marker, context, first); };
  };
  auto front = [](std::string marker, std::string context) {
    return [=](const std::string& p) { WriteFileHelp::WriteFront(p, marker, context); };
  };
  // WriteBelow puts the text and an empty line under the marker, and the flag picks the first
  // marker (true) or the last (false). It removes older copies of the text first, so a repeated
  // edit does not pile them up. WriteFront instead adds the text at the end of the line before the
  // marker, as "line1" becomes "line1X", and leaves the file alone if the text is already there.
  RunEdits({
      {"below a marker ending its line", "A\n//M\nB", below("//M", "X", true), "A\n//M\nX\n\nB", ""},
      {"old copies removed first", "X\nA\n//M\nB", below("//M", "X", true), "\nA\n//M\nX\n\nB", ""},
      {"last marker", "//M\n//M\nEND", below("//M", "X", false), "//M\n//M\nX\n\nEND", ""},
      {"first marker", "//M\n//M\nEND", below("//M", "X", true), "//M\nX\n\n//M\nEND", ""},
      // The line break is searched backwards from just after the marker, so
      // a marker inside a line inserts before that line.
      {"marker inside a line", "A\nx //M y\nB", below("//M", "X", true), "A\nX\n\nx //M y\nB", ""},
      {"no line break", "//M", below("//M", "X", true), "//M\nX", "找不到结尾标识符号，添加到最后:X"},
      {"missing marker", "A\nB", below("//M", "X", true), "A\nB", "{path}中没有找到标致//M"},
      {"byte-order mark dropped",
       "\xEF\xBB\xBF"
       "A\n//M\n",
       below("//M", "X", true), "A\n//M\nX\n\n", ""},
      {"front", "line1\n//M", front("//M", "X"), "line1X\n//M", ""},
      {"front already there", "X line1\n//M", front("//M", "X"), "X line1\n//M", ""},
      {"front at the start", "//M rest", front("//M", "X"), "X//M rest", ""},
      {"front missing marker", "abc", front("//M", "X"), "abc", "{path}中没有找到标致//M"},
  });
}

TEST(WriteFileHelp, ReplaceAndReplaceBySymbol) {
  auto replace = [](std::string from, std::string to) {
    return [=](const std::string& p) { WriteFileHelp::Replace(p, from, to); };
  };
  // The arguments are the text leading up to the value, the quote around the old value, the new
  // value, and the new quote, where an empty one keeps the old quote.
  auto bySymbol = [](std::string content, std::string symbo, std::string value, std::string newSymbo) {
    return [=](const std::string& p) { WriteFileHelp::ReplaceContentBySymbo(p, content, symbo, value, newSymbo); };
  };
  // With "v = " and a double quote, v = "1.0" becomes v = "2.0", or v = '2.0' when a single quote
  // is given as the new one. If the leading text or the closing quote is missing, the file stays
  // as it was and the error names the piece that was not found.
  RunEdits({
      {"every occurrence", "aXbXc", replace("X", "YY"), "aYYbYYc", ""},
      {"not found", "abc", replace("X", "Y"), "abc", "{path}中没有找到标致X"},
      {"quoted value, every copy", R"(v = "1.0"; w v = "1.0")", bySymbol("v = ", "\"", "2.0", ""),
       R"(v = "2.0"; w v = "2.0")", ""},
      {"new quote", R"(v = "1.0";)", bySymbol("v = ", "\"", "2.0", "'"), "v = '2.0';", ""},
      {"content missing", R"(x = "1")", bySymbol("v = ", "\"", "2", ""), R"(x = "1")", "{path}中没有找到标致v = "},
      {"no closing quote", R"(v = "1)", bySymbol("v = ", "\"", "2", ""), R"(v = "1)", "{path}中没有找到标致\""},
  });
}

// The first three edits throw on a missing file, while ReplaceContentBySymbo logs an error and
// returns. Callers have to handle both ways, and the last check shows that the logging one does
// not create the file.
TEST(WriteFileHelp, MissingFiles) {
  testsupport::TempDir dir;
  const auto missing = (dir.path() / "none.cs").string();
  EXPECT_THROW(WriteFileHelp::WriteBelow(missing, "a", "b", true), fs::filesystem_error);
  EXPECT_THROW(WriteFileHelp::WriteFront(missing, "a", "b"), fs::filesystem_error);
  EXPECT_THROW(WriteFileHelp::Replace(missing, "a", "b"), fs::filesystem_error);
  LogCapture log;
  WriteFileHelp::ReplaceContentBySymbo(missing, "a", "\"", "b", "");
  EXPECT_TRUE(log.Contains(LogType::Error, missing + "路径下文件不存在"));
  EXPECT_FALSE(fs::exists(missing));
}

TEST(WriteFileHelp, WriteFileReplacesWholeAndReportsFailure) {
  testsupport::TempDir dir;
  const auto path = (dir.path() / "out.txt").string();
  WriteFileHelp::WriteFile(path, "a long first text");
  // The second text is shorter than the first, so leftover bytes would show if the file were
  // overwritten in place without being cut.
  WriteFileHelp::WriteFile(path, "多语言");
  EXPECT_EQ(testsupport::ReadFile(path), "多语言");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);

  LogCapture log;
  // The parent folders do not exist and are not created for the caller: the call returns normally
  // and logs exactly one error.
  WriteFileHelp::WriteFile((dir.path() / "no" / "such" / "folder.txt").string(), "x");
  EXPECT_EQ(log.Count(LogType::Error), 1u);
}

// The tree has two folders with files (a/a1 and b), two empty ones (a/a2 and .h/inner) and a file
// at the root, so each listing can be told from the others.
TEST(WriteFileHelp, FolderListings) {
  testsupport::TempDir dir;
  const fs::path r = dir.path();
  testsupport::WriteFile(r / "f.txt", "");
  testsupport::WriteFile(r / "a" / "a1" / "x.txt", "");
  fs::create_directories(r / "a" / "a2");
  testsupport::WriteFile(r / "b" / "y.txt", "");
  fs::create_directories(r / ".h" / "inner");
  using P = std::vector<fs::path>;

  // Only folders without subfolders are listed, so a itself is absent while b is present. Passing
  // true also drops the two empty ones.
  EXPECT_EQ(WriteFileHelp::FindBelowDirectory(r.string(), false), (P{r / ".h/inner", r / "a/a1", r / "a/a2", r / "b"}));
  EXPECT_EQ(WriteFileHelp::FindBelowDirectory(r.string(), true), (P{r / "a/a1", r / "b"}));
  P list;
  WriteFileHelp::GetEndDirectories(r, list, false, false, false);
  EXPECT_EQ(list, (P{r / "a/a1", r / "a/a2", r / "b"}));
  // The result goes into the caller's vector, so it is emptied before it is used again.
  list.clear();
  WriteFileHelp::GetEndDirectories(r / "a/a2", list, false, false, false);
  EXPECT_EQ(list, P{r / "a/a2"});  // a leaf lists itself
  EXPECT_EQ(WriteFileHelp::FindAllFileInfoInDir(r.string()), (P{r / "f.txt", r / "a/a1/x.txt", r / "b/y.txt"}));

  LogCapture log;
  EXPECT_TRUE(WriteFileHelp::FindAllFileInfoInDir((r / "none").string()).empty());
  EXPECT_TRUE(WriteFileHelp::FindBelowDirectory((r / "none").string(), false).empty());
  // A missing root gives an empty list and one error for each call, not an exception.
  EXPECT_EQ(log.Count(LogType::Error), 2u);
}

TEST(WriteFileHelp, PathTexts) {
  LogCapture log;
  // The path is cut at "Assets" and the match is case-sensitive, so the lower-case path below
  // gives an empty text and an error.
  EXPECT_EQ(WriteFileHelp::ObsPathToRelativePath("/home/u/Proj/Assets/UI/a.prefab"), "Assets/UI/a.prefab");
  EXPECT_EQ(WriteFileHelp::ObsPathToRelativePath("/home/u/assets/a"), "");
  EXPECT_TRUE(log.Contains(LogType::Error, "路径非法，无法将/home/u/assets/a转换为本地路径！"));

  struct Case {
    const char* path;
    int level;
    const char* part;
  };
  // Levels count from the end of the path, starting at 1, and both slash kinds separate. Empty
  // parts do not count: in "a/b//c" level 1 is c and level 2 is b. A level beyond the first part
  // gives an empty text.
  const Case cases[] = {
      {"C:\\Proj\\Assets\\GameDatas\\", 1, "GameDatas"},
      {"a/b//c", 2, "b"},
      {"a/b/c", 3, "a"},  // the first part is reachable too
      {"a/b/c", 4, ""},
      {"", 1, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WriteFileHelp::GetFolderFolderNameByFolderLevel(c.path, c.level), c.part) << c.path;
  EXPECT_EQ(WriteFileHelp::GetFolderFolderNameByFolderLevel("a/b", 0), "");
  EXPECT_TRUE(log.Contains(LogType::Error, "至少从1开始"));
}

TEST(WriteFileHelp, CopyDirectory) {
  testsupport::TempDir dir;
  const fs::path src = dir.path() / "src", dest = dir.path() / "dest";
  testsupport::WriteFile(src / "a.txt", "new");
  testsupport::WriteFile(src / "a.txt.meta", "meta");
  testsupport::WriteFile(src / "sub" / "deep" / "b.txt", "b");
  // An older a.txt waits at the destination, so the copy has to overwrite it and not skip or fail
  // on it.
  testsupport::WriteFile(dest / "a.txt", "old");

  LogCapture log;
  // The ignore text is compared with the end of each name, so a.txt.meta is left out and a.txt is
  // copied. Subfolders are created on the way down.
  WriteFileHelp::CopyDirectory(src.string(), dest.string(), ".meta");
  EXPECT_TRUE(log.ExpectNoErrors()) << log.Describe();
  EXPECT_EQ(testsupport::ReadFile(dest / "a.txt"), "new");
  EXPECT_FALSE(fs::exists(dest / "a.txt.meta"));
  EXPECT_EQ(testsupport::ReadFile(dest / "sub" / "deep" / "b.txt"), "b");

  // An empty ignore text ignores nothing (every name ends with "").
  WriteFileHelp::CopyDirectory(src.string(), (dir.path() / "all").string(), "");
  EXPECT_TRUE(fs::exists(dir.path() / "all" / "a.txt.meta"));

  WriteFileHelp::CopyDirectory((dir.path() / "none").string(), dest.string(), "");
  // The capture has been open since the first copy, so this one error belongs to the missing
  // source alone.
  EXPECT_EQ(log.Count(LogType::Error), 1u);
}
