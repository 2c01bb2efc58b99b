/*
 * Writes flat zip archives through libzip, either from a folder tree or from a list of files.
 * Adding a file only registers it; libzip reads the content when the archive is closed, so source
 * files must stay in place until Finish or the destructor has run. The two forms treat a file that
 * cannot be added differently: the folder form logs it and goes on, the list form drops the
 * archive.
 */
#include "framework/File/Zip.hpp"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <system_error>

#include <zip.h>

#include "engine/base/Log.hpp"

namespace fs = std::filesystem;
using engine::Log;

namespace Tovik {

namespace {

const std::string kLogPrefix = "压缩文件夹出错：";

// Entries carry the bare file name, so of a/x.txt and b/x.txt the second is refused by AddFile.
// The order decides which one stays: a folder's own files come before those of its sub-folders,
// both in name order.
void AddFolder(const fs::path& dir, ZipOutputStream& out) {
  std::vector<fs::path> files, dirs;
  for (const auto& e : fs::directory_iterator(dir)) (e.is_directory() ? dirs : files).push_back(e.path());
  std::sort(files.begin(), files.end());
  std::sort(dirs.begin(), dirs.end());
  for (const auto& f : files) {
    std::string why;
    if (!out.AddFile(f.string(), f.filename().string(), false, &why)) Log::Error(kLogPrefix + why);
  }
  for (const auto& d : dirs) AddFolder(d, out);
}

}  // namespace

std::unique_ptr<ZipOutputStream> ZipOutputStream::Create(const std::string& path, int compressionLevel,
                                                         std::string* error) {
  int code = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!archive) {
    // A failed zip_open leaves only a code and no archive to ask, so the message comes from a
    // temporary error object.
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    if (error) *error = std::string(zip_error_strerror(&e)) + ": " + path;
    zip_error_fini(&e);
    return nullptr;
  }
  // The constructor is private, which rules out make_unique.
  return std::unique_ptr<ZipOutputStream>(new ZipOutputStream(archive, compressionLevel));
}

ZipOutputStream::~ZipOutputStream() {
  if (archive_ && zip_close(archive_) != 0) {
    Log::Error(kLogPrefix + zip_strerror(archive_));
    // A failed zip_close leaves the archive open, so it still has to be discarded to free it.
    zip_discard(archive_);
  }
}

bool ZipOutputStream::AddFile(const std::string& filePath, const std::string& entryName, bool compress,
                              std::string* error) {
  if (!archive_) {
    if (error) *error = "archive already finished";
    return false;
  }
  std::error_code ec;
  if (!fs::is_regular_file(filePath, ec)) {
    if (error) *error = "no such file: " + filePath;
    return false;
  }
  if (zip_name_locate(archive_, entryName.c_str(), 0) >= 0) {
    if (error) *error = "entry " + entryName + " already in the archive (" + filePath + " left out)";
    return false;
  }
  zip_source_t* source = zip_source_file(archive_, filePath.c_str(), 0, -1);  // -1: to the end
  if (!source) {
    if (error) *error = std::string(zip_strerror(archive_)) + ": " + filePath;
    return false;
  }
  const zip_int64_t index = zip_file_add(archive_, entryName.c_str(), source, ZIP_FL_ENC_UTF_8);
  // libzip takes over the source only when the add succeeds; after a failure it is still ours to
  // free.
  if (index < 0) {
    zip_source_free(source);
    if (error) *error = std::string(zip_strerror(archive_)) + ": " + entryName;
    return false;
  }
  const auto at = static_cast<zip_uint64_t>(index);
  const bool ok = zip_set_file_compression(archive_, at, compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE,
                                           compress ? static_cast<zip_uint32_t>(level_) : 0) == 0 &&
                  zip_file_set_mtime(archive_, at, std::time(nullptr), 0) == 0;
  if (!ok && error) *error = std::string(zip_strerror(archive_)) + ": " + entryName;
  return ok;
}

bool ZipOutputStream::Finish(std::string* error) {
  if (!archive_) return true;
  zip_t* archive = archive_;
  // Cleared before closing, so the destructor cannot close the archive again and a second Finish
  // returns true without doing anything.
  archive_ = nullptr;
  if (zip_close(archive) != 0) {
    if (error) *error = zip_strerror(archive);
    zip_discard(archive);
    return false;
  }
  return true;
}

void ZipOutputStream::Discard() {
  if (archive_) zip_discard(archive_);
  archive_ = nullptr;
}

void Zip::ZipFile(const std::string& strFile, const std::string& staticFile, ZipOutputStream* outstream) {
  std::unique_ptr<ZipOutputStream> own;
  if (!outstream) {
    std::string why;
    own = ZipOutputStream::Create(staticFile, 4, &why);
    if (!own) {
      Log::Error(kLogPrefix + why);
      return;
    }
    outstream = own.get();
  }
  try {
    // On an exception, a caller's stream keeps the entries added so far, and finishing or
    // discarding it stays with the caller.
    AddFolder(strFile, *outstream);
  } catch (const std::exception& e) {
    Log::Error(kLogPrefix + e.what());
    // A folder that could not be read whole gives no archive rather than part of one.
    if (own) own->Discard();
    return;
  }
  // An archive made here is finished here, or it would never be complete.
  std::string why;
  if (own && !own->Finish(&why)) Log::Error(kLogPrefix + why);
}

void Zip::ZipFile(const std::vector<std::string>& strFiles, const std::string& strZip) {
  std::string why;
  auto out = ZipOutputStream::Create(strZip, 6, &why);
  if (!out) {
    Log::Error(kLogPrefix + why);
    return;
  }
  // Two paths with the same file name, such as a/x.txt and b/x.txt, count as an error here and end
  // the whole archive.
  for (const auto& f : strFiles) {
    if (!out->AddFile(f, fs::path(f).filename().string(), true, &why)) {
      Log::Error(kLogPrefix + why);
      // Nothing is on disk yet: drop the archive rather than leave a partial one.
      out->Discard();
      return;
    }
  }
  if (!out->Finish(&why)) Log::Error(kLogPrefix + why);
}

}  // namespace Tovik
