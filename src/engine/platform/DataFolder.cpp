/*
 * Guards a data folder against use by two running copies and clears out temporaries left behind by
 * interrupted writes. FolderLock owns a descriptor whose flock lasts as long as the object, with
 * -1 marking one that owns nothing after a move. Nothing here deletes the lock file, since the
 * lock and not the file's presence marks the folder as taken.
 */
#include "engine/platform/DataFolder.hpp"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;

std::optional<FolderLock> FolderLock::Take(const fs::path& folder, std::string* error) {
  const fs::path file = folder / kFileName;
  // Close-on-exec keeps a launched program from inheriting the descriptor and holding the lock
  // after this process ends. A symbolic link in the file's place makes the open fail.
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    if (error) *error = "cannot open the lock file '" + file.string() + "': " + std::strerror(errno);
    return std::nullopt;
  }
  // flock locks belong to the open file, so a second open in this process is refused too.
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    // Saved first because close may overwrite errno.
    const int err = errno;
    ::close(fd);
    if (error)
      *error = err == EWOULDBLOCK ? "another copy of the game is running on it"
                                  : "cannot lock '" + file.string() + "': " + std::strerror(err);
    return std::nullopt;
  }
  return FolderLock(fd);
}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    // Releases the lock held so far, which would otherwise leak with its descriptor.
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the lock
}

namespace {

// ".<name>.tmp<digits>_<digits>", the name files::WriteAtomic gives its temporary.
bool IsTemporaryName(std::string_view name) {
  if (name.size() < 2 || name[0] != '.') return false;
  const size_t tmp = name.rfind(".tmp");
  // Below 2 there is no name between the leading dot and ".tmp". In ".a.tmp12_3" the suffix starts
  // at 2 and the rest is "12_3".
  if (tmp == std::string_view::npos || tmp < 2) return false;
  std::string_view rest = name.substr(tmp + 4);
  const size_t underscore = rest.find('_');
  if (underscore == std::string_view::npos || underscore == 0 || underscore + 1 == rest.size()) return false;
  // Only the first underscore is exempt, so a second one fails the digit test.
  for (size_t i = 0; i < rest.size(); ++i)
    if (i != underscore && !std::isdigit(static_cast<unsigned char>(rest[i]))) return false;
  return true;
}

}  // namespace

size_t RemoveStaleTemporaries(const fs::path& folder, fs::file_time_type before) {
  size_t removed = 0;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return 0;
  for (fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    const fs::path path = it->path();
    if (!IsTemporaryName(path.filename().string())) continue;
    std::error_code statError;
    if (!it->is_regular_file(statError) || statError) continue;
    const fs::file_time_type changed = it->last_write_time(statError);
    // A file stamped exactly at the limit is kept, as is one whose time cannot be read.
    if (statError || changed >= before) continue;
    if (fs::remove(path, statError)) ++removed;
  }
  return removed;
}

}  // namespace engine
