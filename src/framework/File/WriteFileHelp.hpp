#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Tovik {

// Text-file editing and folder helpers for the project's tooling. Files are
// read as UTF-8 (a byte-order mark is dropped) and written back whole, as
// UTF-8 without a mark, through a temporary file so an interrupted write
// never leaves half a file. Failures are logged as errors; only a missing
// file in WriteBelow, WriteFront and Replace throws (filesystem_error).
class WriteFileHelp {
 public:
  // Removes every occurrence of context, then inserts "\n" + context + "\n" at
  // the last line break at or before the character just after the marker (its
  // first occurrence when findFirst, else its last).
  static void WriteBelow(const std::string& filePath, const std::string& belowContext, const std::string& context,
                         bool findFirst);
  // Unless the text already holds context, inserts it just before the
  // character that precedes the first marker (at the start when the marker
  // opens the text).
  static void WriteFront(const std::string& filePath, const std::string& frontContext, const std::string& context);
  static void Replace(const std::string& filePath, const std::string& contentStr, const std::string& newContextStr);
  // Finds contentStr; from there the old value runs from the first symbol
  // character (symbo's first) to the next one, both included; every
  // contentStr + old value becomes contentStr + newSymbo + newValue + newSymbo
  // (an empty newSymbo means symbo).
  static void ReplaceContentBySymbo(const std::string& filePath, const std::string& contentStr,
                                    const std::string& symbo, const std::string& newValue, const std::string& newSymbo);

  // Leaf folders strictly below the root (any depth), in name order; with
  // onlyHaveFile only those holding at least one file.
  static std::vector<std::filesystem::path> FindBelowDirectory(const std::string& rootDirPath, bool onlyHaveFile);
  // Adds the leaf folders under dir to list (dir itself when it has no
  // sub-folders). Hidden folders (a leading '.') are followed only when hidden
  // is true, at every level; this platform has no system folders, so system
  // changes nothing.
  static void GetEndDirectories(const std::filesystem::path& dir, std::vector<std::filesystem::path>& list,
                                bool onlyHaveFile, bool system, bool hidden);
  // The root's own files, then each sub-folder's, depth first, in name order.
  static std::vector<std::filesystem::path> FindAllFileInfoInDir(const std::string& rootDirPath);

  // From the first "Assets" to the end; "" with an error when there is none.
  static std::string ObsPathToRelativePath(const std::string& obsPath);
  // The path part folderLevel from the end (1: the last), with '\' read as
  // '/' and empty parts dropped; "" past the first part.
  static std::string GetFolderFolderNameByFolderLevel(const std::string& fullPath, int folderLevel);

  // Copies the folder's content into destPath (created when missing), every
  // file whose full name does not end with ingorStr, overwriting. An empty
  // ingorStr ignores nothing. An error ends the copy of its folder level; the
  // level above goes on with its next entry.
  static void CopyDirectory(const std::string& srcPath, const std::string& destPath, const std::string& ingorStr);
  static void WriteFile(const std::string& filePath, const std::string& context);
};

}  // namespace Tovik
