/*
 * Reads whole text files and replaces files in one step. Reading reports failure by exception,
 * writing by its result and an optional reason.
 */
#include "framework/File/TextFile.hpp"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace Tovik {

std::string ReadTextFile(const std::string& path) {
  std::error_code ec;
  // A folder fails this test without setting ec, hence the fallback code in the exception.
  if (!fs::is_regular_file(path, ec))
    throw fs::filesystem_error("cannot read file", path,
                               ec ? ec : std::make_error_code(std::errc::no_such_file_or_directory));
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.eof() && in.fail())
    throw fs::filesystem_error("cannot read file", path, std::make_error_code(std::errc::io_error));
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  return text;
}

bool WriteTextAtomic(const std::string& path, const std::string& bytes, std::string* error) {
  // Same folder means same file system, which rename needs; the process id keeps two processes off
  // one temporary file.
  const std::string tmp = path + ".tmp" + std::to_string(::getpid());
  auto fail = [&](const char* what) {
    if (error) *error = std::string(what) + " " + path + ": " + std::generic_category().message(errno);
    ::unlink(tmp.c_str());
    return false;
  };
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("cannot create");
  size_t done = 0;
  while (done < bytes.size()) {
    // write may take fewer bytes than asked, so the loop continues from done; an interrupted call
    // is repeated.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return fail("cannot write");
    }
    done += static_cast<size_t>(n);
  }
  // Flushed before the rename, or a crash could leave path naming incomplete data.
  if (::fsync(fd) != 0) {
    ::close(fd);
    return fail("cannot flush");
  }
  if (::close(fd) != 0) return fail("cannot close");
  if (::rename(tmp.c_str(), path.c_str()) != 0) return fail("cannot replace");
  return true;
}

}  // namespace Tovik
