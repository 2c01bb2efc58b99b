#include "framework/File/UnZip.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>

#include <zip.h>

#include "engine/base/Log.hpp"

namespace fs = std::filesystem;
using engine::Log;

namespace Tovik {

namespace {

const std::string kLogPrefix = "[ZipUtility.UnzipFile]: ";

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
  while (start <= name.size()) {
    size_t end = name.find_first_of("/\\", start);
    if (end == std::string::npos) end = name.size();
    if (name.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  return true;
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
  if (!password.empty()) zip_set_default_password(archive, password.c_str());
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st) != 0)
      return Fail(callback, zip_strerror(archive));
    if (!(st.valid & ZIP_STAT_NAME) || st.name == nullptr || st.name[0] == '\0') continue;
    ZipEntry entry;
    entry.name = st.name;
    entry.isDirectory = entry.name.back() == '/';
    entry.size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
    if (!StaysInside(entry.name)) {
      Log::Warning(kLogPrefix + "skipped an entry outside the output folder: " + entry.name);
      continue;
    }
    if (callback && !callback->OnPreUnzip(entry)) continue;
    const fs::path target = fs::path(outputPath) / entry.name;
    if (entry.isDirectory) {
      fs::create_directories(target, ec);
      if (ec) return Fail(callback, ec.message());
      continue;
    }
    fs::create_directories(target.parent_path(), ec);
    if (ec) return Fail(callback, ec.message());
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
  zip_source_t* source = zip_source_buffer_create(data, size, 0, &error);
  if (!source) {
    const std::string why = zip_error_strerror(&error);
    zip_error_fini(&error);
    return Fail(callback, why);
  }
  ZipPtr archive(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
  if (!archive) {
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
  if (filePathName.empty() || outputPath.empty()) return Finish(unzipCallback, false);
  int code = 0;
  ZipPtr archive(zip_open(filePathName.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
  if (!archive) {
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
