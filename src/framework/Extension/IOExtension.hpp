#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Tovik {

// Path text helpers and folder chores. The file operations take full paths
// that the code builds; a name that comes from data or the player goes
// through SafeCombine first, so it cannot reach outside its folder. Failures
// are logged, never thrown.
class IOExtension {
 public:
  // Answers the path.
  static std::string CreateDirIfNotExists(const std::string& dirFullPath);
  // The folder with everything in it (a link is removed, not followed).
  static void DeleteDirIfExists(const std::string& dirFullPath);
  // The folder ends up existing and empty.
  static void EmptyDirIfExists(const std::string& dirFullPath);
  // True when a file (not a folder) was there and is gone.
  static bool DeleteFileIfExists(const std::string& fileFullPath);
  static void MakeFileDirectoryExist(const std::string& path);
  static void MakeDirectoryExist(const std::string& path);

  // Surrounding white space removed, every backslash made "/".
  static std::string MakePathStandard(std::string_view path);
  // The standard path up to its last "/"; "" when it has none.
  static std::string GetDirectoryName(std::string_view fileName);
  // The folder part ("/" or "\" separating); "" for an empty path or a bare name.
  static std::string GetPathParentFolder(std::string_view path);
  // The last folder name: "Data" for "Assets/Res/Data/" and "Assets/Res/Data";
  // a path without separator is answered whole.
  static std::string GetLastDirName(std::string_view absOrAssetsPath);

  // root + "/" + relative for a relative name from data. Refused (nullopt): an
  // empty name, an absolute one ("/x", "\x", "C:x"), a ".." part and NUL bytes.
  static std::optional<std::string> SafeCombine(std::string_view root, std::string_view relative);
};

}  // namespace Tovik
