#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <string>
#include <vector>

namespace Tovik {

// One archive entry as the callbacks see it.
struct ZipEntry {
  std::string name;  // as stored, '/'-separated
  bool isDirectory = false;
  uint64_t size = 0;  // uncompressed
};

// Extracts zip archives into a folder, with overridable callbacks. An entry
// whose name would leave the output folder (an absolute path, a drive
// letter, or a ".." part), that would be written through a link or into a
// place a link takes outside the folder, or that is a link pointing outside
// it, is skipped with a warning and never written. Links pointing inside the
// folder are made as links.
class UnZip {
 public:
  virtual ~UnZip() = default;

  // True: extract this entry.
  virtual bool OnPreUnzip(const ZipEntry& entry) { return true; }
  // After an entry's file was written.
  virtual void OnPostUnzip(const ZipEntry& entry) {}
  // Once at the end with the overall result.
  virtual void OnFinished(bool result) {}

  // The callback object is borrowed for the call only; it may be null.
  static bool UnzipFile(const std::string& filePathName, const std::string& outputPath,
                        const std::string& password = "", UnZip* unzipCallback = nullptr);
  static bool UnzipFile(const std::vector<uint8_t>& fileBytes, const std::string& outputPath,
                        const std::string& password = "", UnZip* unzipCallback = nullptr);
  // Reads the whole stream, then extracts it; a null stream fails.
  static bool UnzipFile(std::istream* inputStream, const std::string& outputPath, const std::string& password = "",
                        UnZip* unzipCallback = nullptr);
};

// Calls completeAction once at the end, with the real result.
class UnZipCallBack : public UnZip {
 public:
  explicit UnZipCallBack(std::function<void(bool)> completeAction) : completeAction_(std::move(completeAction)) {}

  bool OnPreUnzip(const ZipEntry& entry) override { return true; }
  void OnPostUnzip(const ZipEntry& entry) override {}
  void OnFinished(bool result) override;

 private:
  std::function<void(bool)> completeAction_;
};

}  // namespace Tovik
