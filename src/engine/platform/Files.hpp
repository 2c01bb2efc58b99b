#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// File helpers for the persistent folder, the caches and the built-in data.
// None of them throws; a failure is an empty optional, false or an empty list.
namespace engine::files {

// root / rel for a relative name taken from data or the player. Refuses an empty
// name, an absolute one ("/x", "\x", "C:..."), any ".." component (with '/' or
// '\' as separator) and NUL bytes. "a//b" and "./a" are fine and normalised.
std::optional<std::filesystem::path> SafeJoin(const std::filesystem::path& root, std::string_view rel);

bool Exists(const std::filesystem::path& path);
// Whole regular file; empty optional when missing, a folder or unreadable.
std::optional<std::vector<uint8_t>> ReadAll(const std::filesystem::path& path);
std::optional<std::string> ReadAllText(const std::filesystem::path& path);
// A regular file, or a pipe read as a stream to its end (a FIFO nobody writes
// to reads as empty rather than blocking). Refuses other kinds of file and more
// than maxBytes; error says why.
std::optional<std::string> ReadTextStream(const std::filesystem::path& path, size_t maxBytes,
                                          std::string* error = nullptr);
// Removes a file or an empty folder. True when the path is gone afterwards
// (including when it was never there).
bool Remove(const std::filesystem::path& path);
// True when the folder exists afterwards.
bool CreateDirs(const std::filesystem::path& path);
// Names (not paths) of the entries of a folder, sorted by byte value; empty when
// the folder is missing.
std::vector<std::string> List(const std::filesystem::path& folder);

// Replaces the file with exactly these bytes or leaves the old file untouched:
// temporary file in the same folder, write, fsync, rename over the target, fsync
// the folder. The folder must exist. On failure returns false, removes the
// temporary and, when error is given, says what failed.
bool WriteAtomic(const std::filesystem::path& path, std::span<const uint8_t> bytes, std::string* error = nullptr);
bool WriteAtomic(const std::filesystem::path& path, std::string_view text, std::string* error = nullptr);

// WriteAtomic for a file written again and again (the saves): its folder and
// temporary name are worked out once, so a write builds no path. One thread
// at a time writes through an AtomicFile.
class AtomicFile {
 public:
  explicit AtomicFile(const std::filesystem::path& path);
  bool Write(std::span<const uint8_t> bytes, std::string* error = nullptr);

 private:
  void NameTemporaries();

  std::string path_;
  std::string folder_;
  std::string noName_;      // the error of a path without a file name; empty otherwise
  std::string tempPrefix_;  // "<folder>/.<name>.tmp<pid>_", the write counter follows
  std::string temp_;
  int pid_ = 0;
};

}  // namespace engine::files
