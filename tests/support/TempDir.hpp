#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace testsupport {

// A fresh, empty folder for one test, removed when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A file's bytes ("" when it cannot be read).
std::string ReadFile(const std::filesystem::path& path);
// Writes bytes to a file, creating its folders; the old content is replaced.
void WriteFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace testsupport
