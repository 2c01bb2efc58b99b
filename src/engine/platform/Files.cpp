/*
 * Reads, lists, creates, removes and replaces files, and turns relative names into paths below a
 * root. The readers open first and then check the open descriptor, so the check and the reads
 * concern the same file. Replacement goes through AtomicFile: its constructor works out the folder
 * and the temporary prefix, and Write fills a new temporary file, syncs it, renames it over the
 * target and syncs the folder. The two WriteAtomic overloads build such an object for one write.
 * The counter behind the temporary names is shared by the whole process.
 */
#include "engine/platform/Files.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine::files {

namespace fs = std::filesystem;

namespace {

// True for "C:x" as well as "C:/x": a letter and a colon are enough. "1:x" is not a drive form.
bool IsDriveForm(std::string_view rel) {
  return rel.size() >= 2 && rel[1] == ':' && ((rel[0] >= 'A' && rel[0] <= 'Z') || (rel[0] >= 'a' && rel[0] <= 'z'));
}

// Reads a whole regular file through a descriptor, so that a short read or an
// I/O error is seen instead of silently truncating.
// Opened non-blocking, so a FIFO put in a file's place is refused at once
// instead of waiting for a writer.
template <typename Buffer>
std::optional<Buffer> ReadInto(const fs::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  Buffer out;
  // The size is only a hint for the allocation. The loop reads until read returns 0, so a file
  // that grows meanwhile is still read to its end.
  out.reserve(static_cast<size_t>(st.st_size));
  char chunk[64 * 1024];
  for (;;) {
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    out.insert(out.end(), chunk, chunk + n);
  }
  ::close(fd);
  return out;
}

void SetError(std::string* error, const std::string& what, int err) {
  if (error) *error = what + ": " + std::strerror(err);
}

// write may take fewer bytes than asked, so the loop moves on by what was taken: of 10000 bytes, a
// first write of 4096 leaves 5904 for the next. On false, errno holds the reason for the caller's
// message.
bool WriteFully(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // Without this a write that takes nothing would loop forever; errno is set because write
    // itself reported no error.
    if (n == 0) {
      errno = EIO;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

std::optional<fs::path> SafeJoin(const fs::path& root, std::string_view rel) {
  if (rel.empty() || rel.find('\0') != std::string_view::npos) return std::nullopt;
  if (rel.front() == '/' || rel.front() == '\\' || IsDriveForm(rel)) return std::nullopt;
  // A name written with '\' separators elsewhere must not climb either.
  for (size_t start = 0; start <= rel.size();) {
    size_t end = rel.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = rel.size();
    // Whole components are compared, so "a\..\b" is refused while "a..b" passes.
    if (rel.substr(start, end - start) == "..") return std::nullopt;
    // At the last component end is rel.size(), so start becomes one more than that and the loop
    // stops.
    start = end + 1;
  }
  // Only '/' separates here; a backslash stays a character of the name.
  fs::path out = root;
  bool any = false;
  for (size_t start = 0; start <= rel.size();) {
    size_t end = rel.find('/', start);
    if (end == std::string_view::npos) end = rel.size();
    std::string_view part = rel.substr(start, end - start);
    if (!part.empty() && part != ".") {
      out /= fs::path(std::string(part));
      any = true;
    }
    start = end + 1;
  }
  // Names such as "." or "./" have no real component and would otherwise give the root itself.
  if (!any) return std::nullopt;
  return out;
}

bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

std::optional<std::vector<uint8_t>> ReadAll(const fs::path& path) { return ReadInto<std::vector<uint8_t>>(path); }

std::optional<std::string> ReadAllText(const fs::path& path) { return ReadInto<std::string>(path); }

std::optional<std::string> ReadTextStream(const fs::path& path, size_t maxBytes, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<std::string> {
    if (error) *error = why;
    return std::nullopt;
  };
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return fail(std::string("cannot open it: ") + std::strerror(errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0 || (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode))) {
    ::close(fd);
    return fail("it is neither a file nor a pipe");
  }
  std::string out;
  char chunk[64 * 1024];
  for (;;) {
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    // The descriptor is non-blocking, so an empty pipe with a live writer gives EAGAIN. poll then
    // waits without a time limit for data or for the writer to close.
    if (n < 0 && errno == EAGAIN) {
      // A pipe whose writer has not written yet.
      pollfd p{fd, POLLIN, 0};
      ::poll(&p, 1, -1);
      continue;
    }
    if (n < 0) {
      // Kept before close, which may overwrite errno.
      const int err = errno;
      ::close(fd);
      return fail(std::string("read failed: ") + std::strerror(err));
    }
    if (n == 0) break;
    // Checked before appending, so out never grows past maxBytes; a stream of exactly maxBytes is
    // accepted.
    if (out.size() + static_cast<size_t>(n) > maxBytes) {
      ::close(fd);
      return fail("it is longer than " + std::to_string(maxBytes) + " bytes");
    }
    out.append(chunk, static_cast<size_t>(n));
  }
  ::close(fd);
  return out;
}

bool Remove(const fs::path& path) {
  std::error_code ec;
  fs::remove(path, ec);
  if (ec) return false;
  struct stat st {};
  // lstat does not follow links, so a symbolic link left behind counts as present even when its
  // target is missing. Errors other than ENOENT do not prove the path is gone.
  return ::lstat(path.c_str(), &st) != 0 && errno == ENOENT;
}

bool CreateDirs(const fs::path& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  // The answer comes from the state afterwards, so a folder that already existed counts as
  // success.
  return fs::is_directory(path, ec);
}

std::vector<std::string> List(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return names;
  for (fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    names.push_back(it->path().filename().string());
  }
  // Directory iteration has no set order; sorting makes the result repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

namespace {
// Together with the process id this keeps the temporaries of threads and of separate AtomicFile
// objects apart.
std::atomic<unsigned> g_tempCounter{0};
}  // namespace

AtomicFile::AtomicFile(const fs::path& path) : path_(path.string()) {
  // A path such as "saves/" ends in a separator and has no file name. The constructor cannot
  // return an error, so the text is kept and Write reports it.
  if (path.filename().empty()) {
    noName_ = "no file name in '" + path_ + "'";
    return;
  }
  fs::path folder = path.parent_path();
  // A bare name such as "a.dat" has no parent, yet Write needs a folder it can open and sync.
  if (folder.empty()) folder = ".";
  folder_ = folder.string();
  NameTemporaries();
}

void AtomicFile::NameTemporaries() {
  pid_ = ::getpid();
  const fs::path path(path_);
  // For "/data/a.dat" in process 812 this gives "/data/.a.dat.tmp812_"; with counter 7 the file is
  // "/data/.a.dat.tmp812_7".
  tempPrefix_ = (fs::path(folder_) / ("." + path.filename().string() + ".tmp" + std::to_string(pid_) + "_")).string();
}

bool AtomicFile::Write(std::span<const uint8_t> bytes, std::string* error) {
  if (!noName_.empty()) {
    if (error) *error = noName_;
    return false;
  }
  if (::getpid() != pid_) NameTemporaries();  // a forked child names its own temporaries

  // O_EXCL: never reuse or follow a file someone else placed under the name.
  int fd = -1;
  // Only a name already taken is retried, with the next counter value; it may be left from an
  // earlier process with the same id. Any other error would recur, so it ends the loop.
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp_.assign(tempPrefix_);
    char digits[16];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, g_tempCounter.fetch_add(1));
    temp_.append(digits, end);
    fd = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    SetError(error, "cannot create a temporary file in '" + folder_ + "'", errno);
    return false;
  }

  // The error number is passed in because close and unlink may change errno. The descriptor is
  // closed only if still open.
  auto fail = [&](const std::string& what, int err) {
    if (fd >= 0) ::close(fd);
    ::unlink(temp_.c_str());
    SetError(error, what, err);
    return false;
  };

  if (!WriteFully(fd, bytes.data(), bytes.size())) return fail("write to '" + temp_ + "' failed", errno);
  // The bytes must reach the disk before the rename, or a crash could leave the target name on an
  // incomplete file.
  if (::fsync(fd) != 0) return fail("fsync of '" + temp_ + "' failed", errno);
  int closed = ::close(fd);
  // Marks the descriptor as gone even when close failed, so fail does not close it a second time.
  fd = -1;
  if (closed != 0) return fail("close of '" + temp_ + "' failed", errno);
  if (::rename(temp_.c_str(), path_.c_str()) != 0) return fail("rename onto '" + path_ + "' failed", errno);

  // Makes the rename itself durable. Some file systems cannot sync a folder
  // (EINVAL); the new bytes are in place either way.
  int dfd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The target already has the new content here, so false now speaks of the durability of the
  // rename, not of the old bytes being kept.
  if (dfd < 0) {
    SetError(error, "cannot open folder '" + folder_ + "' to sync it", errno);
    return false;
  }
  int synced = ::fsync(dfd);
  int err = errno;
  ::close(dfd);
  if (synced != 0 && err != EINVAL) {
    SetError(error, "fsync of folder '" + folder_ + "' failed", err);
    return false;
  }
  return true;
}

bool WriteAtomic(const fs::path& path, std::span<const uint8_t> bytes, std::string* error) {
  return AtomicFile(path).Write(bytes, error);
}

bool WriteAtomic(const fs::path& path, std::string_view text, std::string* error) {
  return WriteAtomic(path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()), error);
}

}  // namespace engine::files
