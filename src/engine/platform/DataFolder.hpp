#pragma once

#include <filesystem>
#include <optional>
#include <string>

// What one running copy of the game claims in its persistent folder.
namespace engine {

// An advisory lock on the file kFileName in a folder, held for the lock's
// life. A second copy (or a second lock in this process) cannot take it while
// the first holds it, so two runs never write one folder's saves in turn.
class FolderLock {
 public:
  static constexpr const char* kFileName = ".plaza.lock";

  // The lock, or nothing with error saying why (taken by another copy, or the
  // lock file cannot be made).
  static std::optional<FolderLock> Take(const std::filesystem::path& folder, std::string* error = nullptr);

  FolderLock(FolderLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  FolderLock& operator=(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock();

 private:
  explicit FolderLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

// Removes the temporary files an interrupted atomic write left in folder (the
// ".<name>.tmp<pid>_<n>" files of files::WriteAtomic) that were last changed
// before `before`. Other files are never touched. Returns how many went.
size_t RemoveStaleTemporaries(const std::filesystem::path& folder, std::filesystem::file_time_type before);

}  // namespace engine
