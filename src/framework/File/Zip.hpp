#pragma once

#include <memory>
#include <string>
#include <vector>

typedef struct zip zip_t;

namespace Tovik {

// An archive being written. Entries are stored when it is finished (or
// destroyed): until then nothing is on disk.
class ZipOutputStream {
 public:
  // Creates (or replaces) the archive file; null with a reason on failure.
  static std::unique_ptr<ZipOutputStream> Create(const std::string& path, int compressionLevel,
                                                 std::string* error = nullptr);
  ~ZipOutputStream();
  ZipOutputStream(const ZipOutputStream&) = delete;
  ZipOutputStream& operator=(const ZipOutputStream&) = delete;

  int compressionLevel() const { return level_; }
  // Adds a file under entryName, dated now; stored uncompressed unless
  // compress. False with a reason (also for a name already in the archive).
  bool AddFile(const std::string& filePath, const std::string& entryName, bool compress, std::string* error = nullptr);
  // Writes the archive; false with a reason.
  bool Finish(std::string* error = nullptr);
  // Drops it unwritten; a file already at the path is left as it was.
  void Discard();

 private:
  ZipOutputStream(zip_t* archive, int level) : archive_(archive), level_(level) {}
  zip_t* archive_;
  int level_;
};

class Zip {
 public:
  // Adds every file of the folder strFile and its sub-folders as a flat entry
  // named after the file (folder names are not kept), stored uncompressed.
  // Given a stream, the caller finishes it; with none, the archive staticFile
  // is created at compression level 4 and finished here. A second file of the
  // same name is left out with an error. A folder that cannot be read (missing,
  // or failing part-way) is logged and leaves no archive of its own.
  static void ZipFile(const std::string& strFile, const std::string& staticFile, ZipOutputStream* outstream = nullptr);
  // Writes the archive strZip holding each file as a flat entry named after
  // it, deflated at level 6. On any error it is logged and no archive is left.
  static void ZipFile(const std::vector<std::string>& strFiles, const std::string& strZip);
};

}  // namespace Tovik
