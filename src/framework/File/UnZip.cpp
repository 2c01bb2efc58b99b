/*
 * Unpacks a zip archive into a folder through libzip. The UnzipFile overloads check their
 * arguments and open the archive from a path, from bytes or from a stream read into memory; all of
 * them end in Extract, which walks the entries in order. An entry whose name or resolved place
 * falls outside the output folder is skipped with a warning, while an archive or file error ends
 * the run and leaves what was already written. Each return goes through Finish, so a callback
 * hears OnFinished once per call.
 */
#include "framework/File/UnZip.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>

#include <sys/stat.h>
#include <zip.h>

#include "engine/base/Log.hpp"

namespace fs = std::filesystem;
using engine::Log;

namespace Tovik {

namespace {

const std::string kLogPrefix = "[ZipUtility.UnzipFile]: ";

// zip_discard closes without writing anything back, which suits archives opened read-only.
struct ZipCloser {
  void operator()(zip_t* z) const { zip_discard(z); }
};
struct FileCloser {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;
using ZipFilePtr = std::unique_ptr<zip_file_t, FileCloser>;

// True when the name stays inside the output folder: relative, no drive
// letter, no ".." part (either slash counts as a separator), no NUL.
bool StaysInside(const std::string& name) {
  if (name.find('\0') != std::string::npos) return false;
  if (name[0] == '/' || name[0] == '\\') return false;
  if (name.size() >= 2 && name[1] == ':') return false;
  size_t start = 0;
  // Whole parts are compared, so "a/../b" is refused while "a..b/c" passes. After a trailing slash
  // start equals the size, and the last part checked is empty.
  while (start <= name.size()) {
    size_t end = name.find_first_of("/\\", start);
    if (end == std::string::npos) end = name.size();
    if (name.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  return true;
}

// True when p, with every link that exists along it resolved, lies in root
// (itself canonical). Catches links already in the folder and links an
// earlier entry made.
bool ResolvesInside(const fs::path& root, const fs::path& p) {
  std::error_code ec;
  // weakly_canonical resolves the part of the path that exists and normalises the rest, so a
  // target not yet created can be checked too.
  const fs::path real = fs::weakly_canonical(p, ec);
  if (ec) return false;
  auto r = root.begin();
  auto q = real.begin();
  // Compared part by part, not as text: with root /out, the path /out2/x fails at its second part
  // although the text begins alike.
  for (; r != root.end(); ++r, ++q) {
    if (q == real.end() || *q != *r) return false;
  }
  return true;
}

bool IsLink(const fs::path& p) {
  std::error_code ec;
  // symlink_status looks at the link itself instead of following it; a missing path answers false.
  return fs::is_symlink(fs::symlink_status(p, ec));
}

// A symbolic link stored by a Unix zip tool: its data is the link's target.
bool IsLinkEntry(zip_t* archive, zip_uint64_t index) {
  zip_uint8_t opsys = 0;
  zip_uint32_t attributes = 0;
  // For entries made on Unix the upper 16 bits hold the file mode, whose type bits mark a link.
  // When the attributes cannot be read, the entry is handled as an ordinary file.
  if (zip_file_get_external_attributes(archive, index, 0, &opsys, &attributes) != 0) return false;
  return opsys == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

// Appends the entry's data to out until a read returns 0. On failure why holds the reason and out
// may hold part of the data.
bool ReadEntry(zip_t* archive, zip_uint64_t index, std::string& out, std::string& why) {
  ZipFilePtr in(zip_fopen_index(archive, index, 0));
  if (!in) {
    why = zip_strerror(archive);
    return false;
  }
  char buffer[1024];
  for (;;) {
    const zip_int64_t n = zip_fread(in.get(), buffer, sizeof buffer);
    if (n < 0) {
      why = zip_file_strerror(in.get());
      return false;
    }
    if (n == 0) return true;
    out.append(buffer, static_cast<size_t>(n));
  }
}

void Refuse(const ZipEntry& entry) {
  Log::Warning(kLogPrefix + "skipped an entry outside the output folder: " + entry.name);
}

bool Finish(UnZip* callback, bool result) {
  if (callback) callback->OnFinished(result);
  return result;
}

bool Fail(UnZip* callback, const std::string& why) {
  Log::Error(kLogPrefix + why);
  return Finish(callback, false);
}

bool Extract(zip_t* archive, const std::string& outputPath, const std::string& password, UnZip* callback) {
  std::error_code ec;
  fs::create_directories(outputPath, ec);
  if (ec) return Fail(callback, ec.message());
  // canonical needs an existing path, so the folder is created first. ResolvesInside compares
  // every target with this root.
  const fs::path root = fs::canonical(outputPath, ec);
  if (ec) return Fail(callback, ec.message());
  // Must be set before entries are opened, as zip_fopen_index decrypts with the default password.
  if (!password.empty()) zip_set_default_password(archive, password.c_str());
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st) != 0)
      return Fail(callback, zip_strerror(archive));
    // Entries without a name are passed over silently; back() below needs at least one character.
    if (!(st.valid & ZIP_STAT_NAME) || st.name == nullptr || st.name[0] == '\0') continue;
    ZipEntry entry;
    entry.name = st.name;
    entry.isDirectory = entry.name.back() == '/';
    entry.size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
    if (!StaysInside(entry.name)) {
      Refuse(entry);
      continue;
    }
    // The callback may turn an entry down by answering false. It is asked after the name check, so
    // it does not hear of names refused there.
    if (callback && !callback->OnPreUnzip(entry)) continue;
    const fs::path target = fs::path(outputPath) / entry.name;
    // Every place written must really lie in the folder, links followed, and
    // nothing is written through a link.
    if (!ResolvesInside(root, entry.isDirectory ? target : target.parent_path()) ||
        (!entry.isDirectory && IsLink(target))) {
      Refuse(entry);
      continue;
    }
    // A folder entry ends here, without an OnPostUnzip call.
    if (entry.isDirectory) {
      fs::create_directories(target, ec);
      if (ec) return Fail(callback, ec.message());
      continue;
    }
    // An archive may hold a/b.txt without an entry for a/, so the parent folder is made here.
    fs::create_directories(target.parent_path(), ec);
    if (ec) return Fail(callback, ec.message());
    if (IsLinkEntry(archive, static_cast<zip_uint64_t>(i))) {
      std::string linkTarget, why;
      if (!ReadEntry(archive, static_cast<zip_uint64_t>(i), linkTarget, why)) return Fail(callback, why);
      // A link's target counts from the folder the link is in: for entry a/l, "../b" leads to b in
      // the output folder and is accepted, while "../../b" leads out of it and is refused.
      const fs::path pointsTo = target.parent_path() / linkTarget;
      // A link may only point into the folder, read both as written and with the links on its way resolved.
      const bool rooted = linkTarget.empty() || linkTarget[0] == '/' || linkTarget[0] == '\\' ||
                          (linkTarget.size() >= 2 && linkTarget[1] == ':') ||
                          linkTarget.find('\0') != std::string::npos;
      if (rooted || !ResolvesInside(root, pointsTo.lexically_normal()) || !ResolvesInside(root, pointsTo)) {
        Refuse(entry);
        continue;
      }
      // create_symlink fails on a name already taken, so an existing file is removed first. If the
      // removal fails, the error surfaces through create_symlink, which sets ec again.
      if (fs::exists(fs::symlink_status(target, ec))) fs::remove(target, ec);
      fs::create_symlink(linkTarget, target, ec);
      if (ec) return Fail(callback, ec.message());
      if (callback) callback->OnPostUnzip(entry);
      continue;
    }
    ZipFilePtr in(zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0));
    if (!in) return Fail(callback, zip_strerror(archive));
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out) return Fail(callback, "cannot write " + target.string());
    char buffer[1024];
    for (;;) {
      const zip_int64_t n = zip_fread(in.get(), buffer, sizeof buffer);
      if (n < 0) return Fail(callback, zip_file_strerror(in.get()));
      if (n == 0) break;
      out.write(buffer, static_cast<std::streamsize>(n));
      if (!out) return Fail(callback, "cannot write " + target.string());
    }
    // Closing writes out the last buffered bytes, so a full disk may show only here; OnPostUnzip
    // waits for that check.
    out.close();
    if (!out) return Fail(callback, "cannot write " + target.string());
    if (callback) callback->OnPostUnzip(entry);
  }
  return Finish(callback, true);
}

bool ExtractBytes(const void* data, size_t size, const std::string& outputPath, const std::string& password,
                  UnZip* callback) {
  zip_error_t error;
  zip_error_init(&error);
  // The 0 tells libzip not to free data. The bytes stay the caller's and must outlive the archive,
  // which closes when this function returns.
  zip_source_t* source = zip_source_buffer_create(data, size, 0, &error);
  if (!source) {
    const std::string why = zip_error_strerror(&error);
    zip_error_fini(&error);
    return Fail(callback, why);
  }
  ZipPtr archive(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
  if (!archive) {
    // The archive takes over the source only when opening succeeds; after a failure it must be
    // freed here.
    zip_source_free(source);
    const std::string why = zip_error_strerror(&error);
    zip_error_fini(&error);
    return Fail(callback, why);
  }
  zip_error_fini(&error);
  return Extract(archive.get(), outputPath, password, callback);
}

}  // namespace

bool UnZip::UnzipFile(const std::string& filePathName, const std::string& outputPath, const std::string& password,
                      UnZip* unzipCallback) {
  // Empty arguments finish with false and log nothing.
  if (filePathName.empty() || outputPath.empty()) return Finish(unzipCallback, false);
  int code = 0;
  ZipPtr archive(zip_open(filePathName.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
  if (!archive) {
    // zip_open reports only a number, which is wrapped in a zip_error_t to get its text.
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const std::string why = zip_error_strerror(&error);
    zip_error_fini(&error);
    return Fail(unzipCallback, why + ": " + filePathName);
  }
  return Extract(archive.get(), outputPath, password, unzipCallback);
}

bool UnZip::UnzipFile(const std::vector<uint8_t>& fileBytes, const std::string& outputPath, const std::string& password,
                      UnZip* unzipCallback) {
  if (outputPath.empty()) return Finish(unzipCallback, false);
  return ExtractBytes(fileBytes.data(), fileBytes.size(), outputPath, password, unzipCallback);
}

bool UnZip::UnzipFile(std::istream* inputStream, const std::string& outputPath, const std::string& password,
                      UnZip* unzipCallback) {
  if (inputStream == nullptr || outputPath.empty()) return Finish(unzipCallback, false);
  // A zip keeps its directory at the end, so the stream is read whole first. Reaching the end is
  // normal, hence the test of bad() alone.
  const std::string bytes((std::istreambuf_iterator<char>(*inputStream)), std::istreambuf_iterator<char>());
  if (inputStream->bad()) return Fail(unzipCallback, "cannot read the stream");
  return ExtractBytes(bytes.data(), bytes.size(), outputPath, password, unzipCallback);
}

void UnZipCallBack::OnFinished(bool result) {
  Log::Error("解压完成");
  // Copied first: the action may replace or drop this object's state.
  auto action = completeAction_;
  // The action hears the real outcome, not success every time.
  if (action) action(result);
}

}  // namespace Tovik
