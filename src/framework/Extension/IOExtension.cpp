/*
 * Creates and deletes folders and files, and takes path strings apart. Disk operations use the
 * error_code forms of std::filesystem, and a failed creation or removal is logged through Report
 * instead of thrown. The path functions work on the text alone and accept both slash and
 * backslash. MakeFileDirectoryExist joins the two halves: it cuts the path to its parent, then
 * creates that folder.
 */
#include "framework/Extension/IOExtension.hpp"

#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/base/Log.hpp"

namespace Tovik {

namespace fs = std::filesystem;

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

void Report(const char* operation, const std::string& path, const std::error_code& error) {
  engine::Log::Error(std::string(operation) + " failed for '" + path + "': " + error.message());
}

bool IsDirectory(const std::string& path) {
  std::error_code error;
  // A failed query, such as one for a missing path, simply reads as false.
  return fs::is_directory(path, error);
}

void CreateDirectories(const char* operation, const std::string& path) {
  // An empty path is what GetPathParentFolder gives for a bare file name, and there is no folder
  // to create then.
  if (path.empty() || IsDirectory(path)) return;
  std::error_code error;
  fs::create_directories(path, error);
  if (error) Report(operation, path, error);
}

void RemoveAll(const char* operation, const std::string& path) {
  std::error_code error;
  fs::remove_all(path, error);
  if (error) Report(operation, path, error);
}

}  // namespace

std::string IOExtension::CreateDirIfNotExists(const std::string& dirFullPath) {
  CreateDirectories("CreateDirIfNotExists", dirFullPath);
  return dirFullPath;
}

void IOExtension::DeleteDirIfExists(const std::string& dirFullPath) {
  std::error_code error;
  // Describes the link itself, where status would follow it and report the folder behind it.
  const fs::file_status own = fs::symlink_status(dirFullPath, error);
  if (fs::is_symlink(own)) {
    // A link to a folder goes as a link; the folder it points to stays.
    if (!IsDirectory(dirFullPath)) return;
    fs::remove(dirFullPath, error);
    if (error) Report("DeleteDirIfExists", dirFullPath, error);
  } else if (fs::is_directory(own)) {
    RemoveAll("DeleteDirIfExists", dirFullPath);
  }
}

void IOExtension::EmptyDirIfExists(const std::string& dirFullPath) {
  // Deletes the folder and creates it anew, so a folder that was missing before is created as
  // well.
  DeleteDirIfExists(dirFullPath);
  CreateDirectories("EmptyDirIfExists", dirFullPath);
}

bool IOExtension::DeleteFileIfExists(const std::string& fileFullPath) {
  std::error_code error;
  // Follows links: a link to a folder is refused like a folder, and a link whose target is gone
  // counts as absent. The removal below acts on the link itself, so the file it points to stays.
  const fs::file_status status = fs::status(fileFullPath, error);
  if (!fs::exists(status) || fs::is_directory(status)) return false;
  const bool removed = fs::remove(fileFullPath, error);
  if (error) Report("DeleteFileIfExists", fileFullPath, error);
  return removed;
}

void IOExtension::MakeFileDirectoryExist(const std::string& path) {
  CreateDirectories("MakeFileDirectoryExist", GetPathParentFolder(path));
}

void IOExtension::MakeDirectoryExist(const std::string& path) { CreateDirectories("MakeDirectoryExist", path); }

std::string IOExtension::MakePathStandard(std::string_view path) {
  constexpr std::string_view kSpace = " \t\n\v\f\r";
  // Only whitespace at the ends is dropped; inner spaces belong to the name.
  const size_t first = path.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return "";
  const size_t last = path.find_last_not_of(kSpace);
  std::string out(path.substr(first, last - first + 1));
  for (char& c : out) {
    if (c == '\\') c = '/';
  }
  return out;
}

std::string IOExtension::GetDirectoryName(std::string_view fileName) {
  const std::string standard = MakePathStandard(fileName);
  const size_t slash = standard.rfind('/');
  // Cuts at the last slash only: "a/b/" gives "a/b", and "/x" gives "", where GetPathParentFolder
  // gives "/".
  return slash == std::string::npos ? "" : standard.substr(0, slash);
}

std::string IOExtension::GetPathParentFolder(std::string_view path) {
  // For "a//b.txt", end stops at 3, behind the separators, and cut moves back to 1, which gives
  // "a". A trailing separator counts as an empty last name, so "a/b/" gives "a/b".
  size_t end = path.size();
  while (end > 0 && !IsSeparator(path[end - 1])) --end;  // drop the last name
  if (end == 0) return "";
  size_t cut = end - 1;
  while (cut > 0 && IsSeparator(path[cut - 1])) --cut;                            // and the separators before it
  // "/x" has the root "/" as its parent, while "/" alone has none and gives "".
  if (cut == 0) return end == path.size() ? "" : std::string(path.substr(0, 1));  // the root itself
  return std::string(path.substr(0, cut));
}

std::string IOExtension::GetLastDirName(std::string_view absOrAssetsPath) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  // The loop runs one step past the last character so that the final part is stored too.
  for (size_t i = 0; i <= absOrAssetsPath.size(); ++i) {
    if (i == absOrAssetsPath.size() || IsSeparator(absOrAssetsPath[i])) {
      parts.push_back(absOrAssetsPath.substr(start, i - start));
      start = i + 1;
    }
  }
  // Empty parts are kept, so a trailing separator leaves an empty last part.
  const bool trailing = !absOrAssetsPath.empty() && IsSeparator(absOrAssetsPath.back());
  // A trailing separator means at least two parts, so the index stays in range: "a/b/" splits into
  // "a", "b" and "", and gives "b".
  return std::string(trailing ? parts[parts.size() - 2] : parts.back());
}

std::optional<std::string> IOExtension::SafeCombine(std::string_view root, std::string_view relative) {
  // A null character would end the path early for system calls that take C strings, so they would
  // see another path than the one tested here.
  if (relative.empty() || relative.find('\0') != std::string_view::npos) return std::nullopt;
  // A leading separator marks a path that starts at a root, not below the given one.
  if (IsSeparator(relative.front())) return std::nullopt;
  if (relative.size() >= 2 && relative[1] == ':') return std::nullopt;  // a drive letter
  size_t start = 0;
  for (size_t i = 0; i <= relative.size(); ++i) {
    if (i == relative.size() || IsSeparator(relative[i])) {
      // Compares whole parts: "a..b" passes, while "a/../b" is refused even though it would stay
      // below the root.
      if (relative.substr(start, i - start) == "..") return std::nullopt;
      start = i + 1;
    }
  }
  std::string out(root);
  // An empty root gets no separator, since that would turn the relative path into one from the
  // file system's root.
  if (!out.empty() && !IsSeparator(out.back())) out += '/';
  out += relative;
  return out;
}

}  // namespace Tovik
