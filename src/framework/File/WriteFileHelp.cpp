/*
 * Edits text files in place and lists or copies folder trees. The editing methods share one path:
 * read the whole file, change the string in memory, then hand it to Save, which logs a failed
 * write instead of throwing. An edit that finds no marker returns before Save and leaves the file
 * untouched. Folder listings are sorted, so results do not depend on the order the file system
 * reports.
 */
#include "framework/File/WriteFileHelp.hpp"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "engine/base/Log.hpp"
#include "framework/File/TextFile.hpp"

namespace fs = std::filesystem;
using engine::Log;

namespace Tovik {

namespace {

// Searches the old text while building a new one, so inserted text is not searched again:
// replacing "a" with "aa" ends after one pass. An empty from must return early, because find would
// match it at the same position forever.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  std::string out;
  size_t start = 0;
  for (size_t at; (at = text.find(from, start)) != std::string::npos; start = at + from.size()) {
    out.append(text, start, at - start);
    out += to;
  }
  out.append(text, start, std::string::npos);
  text = std::move(out);
}

void Save(const std::string& filePath, const std::string& text) {
  std::string error;
  if (!WriteTextAtomic(filePath, text, &error)) Log::Error(error);
}

// directory_iterator promises no order, hence the sort. An unreadable dir throws, and the callers
// catch it.
std::vector<fs::path> SortedEntries(const fs::path& dir, bool wantDirs) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.is_directory() == wantDirs) out.push_back(e.path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

bool IsHidden(const fs::path& p) { return p.filename().string().starts_with("."); }

// The ignore suffix is tested on files only: with ".meta", "a.png.meta" is left out, but a folder
// named "x.meta" is still copied. The catch sits inside the recursion, so a failing sub-folder
// does not stop its parent.
void CopyLevel(const fs::path& src, const fs::path& dest, const std::string& ignore) {
  try {
    fs::create_directories(dest);
    std::vector<fs::path> entries;
    for (const auto& e : fs::directory_iterator(src)) entries.push_back(e.path());
    std::sort(entries.begin(), entries.end());
    for (const auto& p : entries) {
      if (fs::is_directory(p)) {
        CopyLevel(p, dest / p.filename(), ignore);
      } else if (ignore.empty() || !p.string().ends_with(ignore)) {
        fs::copy_file(p, dest / p.filename(), fs::copy_options::overwrite_existing);
      }
    }
  } catch (const std::exception& e) {
    Log::Error(e.what());
  }
}

// Nothing is caught here, so an unreadable folder ends the whole walk; FindAllFileInfoInDir then
// returns the files gathered up to that point.
void FilesDepthFirst(const fs::path& dir, std::vector<fs::path>& out) {
  for (auto& f : SortedEntries(dir, false)) out.push_back(std::move(f));
  for (const auto& d : SortedEntries(dir, true)) FilesDepthFirst(d, out);
}

}  // namespace

void WriteFileHelp::WriteBelow(const std::string& filePath, const std::string& belowContext, const std::string& context,
                               bool findFirst) {
  std::string text = ReadTextFile(filePath);
  // Earlier copies go first, so a repeated call leaves one copy of context. This must precede the
  // marker search, as the removal shifts offsets.
  ReplaceAll(text, context, "");
  const size_t marker = findFirst ? text.find(belowContext) : text.rfind(belowContext);
  if (marker == std::string::npos) {
    Log::Error(filePath + "中没有找到标致" + belowContext);
    return;
  }
  const size_t after = marker + belowContext.size();
  // With text "a\nM\nb" and marker "M", after is 3, which is the line break itself, so context "X"
  // gives "a\nM\nX\n\nb". The empty check keeps size() - 1 from wrapping around.
  const size_t lineBreak = text.empty() ? std::string::npos : text.rfind('\n', std::min(after, text.size() - 1));
  if (lineBreak == std::string::npos) {
    Log::Error("找不到结尾标识符号，添加到最后:" + context);
    text += "\n" + context;
  } else {
    text.insert(lineBreak, "\n" + context + "\n");
  }
  Save(filePath, text);
}

void WriteFileHelp::WriteFront(const std::string& filePath, const std::string& frontContext,
                               const std::string& context) {
  std::string text = ReadTextFile(filePath);
  if (text.find(context) != std::string::npos) return;
  // In "a\nM" the marker "M" is at 2 and the insert goes to 1, ahead of the line break. The
  // context has to bring its own break: "\nX" gives "a\nX\nM".
  const size_t marker = text.find(frontContext);
  if (marker == std::string::npos) {
    Log::Error(filePath + "中没有找到标致" + frontContext);
    return;
  }
  // A marker that opens the text has no character before it: insert at the start.
  text.insert(marker == 0 ? 0 : marker - 1, context);
  Save(filePath, text);
}

void WriteFileHelp::Replace(const std::string& filePath, const std::string& contentStr,
                            const std::string& newContextStr) {
  std::string text = ReadTextFile(filePath);
  // find would match an empty contentStr at 0, so it is reported as not found instead.
  if (contentStr.empty() || text.find(contentStr) == std::string::npos) {
    Log::Error(filePath + "中没有找到标致" + contentStr);
    return;
  }
  ReplaceAll(text, contentStr, newContextStr);
  Save(filePath, text);
}

void WriteFileHelp::ReplaceContentBySymbo(const std::string& filePath, const std::string& contentStr,
                                          const std::string& symbo, const std::string& newValue,
                                          const std::string& newSymbo) {
  std::error_code ec;
  if (!fs::is_regular_file(filePath, ec)) {
    Log::Error(filePath + "路径下文件不存在");
    return;
  }
  std::string text;
  try {
    text = ReadTextFile(filePath);
  } catch (const std::exception& e) {
    Log::Error(e.what());
    return;
  }
  const size_t at = contentStr.empty() ? std::string::npos : text.find(contentStr);
  if (at == std::string::npos) {
    Log::Error(filePath + "中没有找到标致" + contentStr);
    return;
  }
  const size_t open = symbo.empty() ? std::string::npos : text.find(symbo[0], at);
  const size_t close = open == std::string::npos ? std::string::npos : text.find(symbo[0], open + 1);
  if (close == std::string::npos) {
    // No quoted value after the marker: nothing to replace.
    Log::Error(filePath + "中没有找到标致" + symbo);
    return;
  }
  const std::string oldValue = text.substr(open, close - open + 1);
  const std::string& quote = newSymbo.empty() ? symbo : newSymbo;
  // The match needs contentStr directly followed by the old value, so the marker must reach up to
  // the opening symbol. In id = "a", the marker 'id = ' with new value b gives id = "b"; the
  // marker 'id' alone would match nothing here.
  ReplaceAll(text, contentStr + oldValue, contentStr + quote + newValue + quote);
  Save(filePath, text);
}

std::vector<fs::path> WriteFileHelp::FindBelowDirectory(const std::string& rootDirPath, bool onlyHaveFile) {
  std::vector<fs::path> list;
  try {
    // Starting from the sub-folders keeps the root out of the list, even when it has none.
    for (const auto& d : SortedEntries(rootDirPath, true)) GetEndDirectories(d, list, onlyHaveFile, true, true);
  } catch (const std::exception& e) {
    Log::Error(e.what());
  }
  return list;
}

void WriteFileHelp::GetEndDirectories(const fs::path& dir, std::vector<fs::path>& list, bool onlyHaveFile, bool system,
                                      bool hidden) {
  try {
    std::vector<fs::path> subs;
    for (const auto& d : SortedEntries(dir, true))
      if (hidden || !IsHidden(d)) subs.push_back(d);
    // With hidden false, a folder whose sub-folders are all hidden counts as a leaf.
    if (subs.empty()) {
      if (!onlyHaveFile || !SortedEntries(dir, false).empty()) list.push_back(dir);
      return;
    }
    for (const auto& d : subs) GetEndDirectories(d, list, onlyHaveFile, system, hidden);
  } catch (const std::exception& e) {
    Log::Error(e.what());
  }
}

std::vector<fs::path> WriteFileHelp::FindAllFileInfoInDir(const std::string& rootDirPath) {
  std::vector<fs::path> out;
  try {
    FilesDepthFirst(rootDirPath, out);
  } catch (const std::exception& e) {
    Log::Error(e.what());
  }
  return out;
}

std::string WriteFileHelp::ObsPathToRelativePath(const std::string& obsPath) {
  const size_t at = obsPath.find("Assets");
  if (at == std::string::npos) {
    Log::Error("路径非法，无法将" + obsPath + "转换为本地路径！");
    return "";
  }
  return obsPath.substr(at);
}

std::string WriteFileHelp::GetFolderFolderNameByFolderLevel(const std::string& fullPath, int folderLevel) {
  if (folderLevel < 1) {
    Log::Error("至少从1开始");
    return "";
  }
  // "/a/b\c" splits into a, b, c: level 1 gives "c", level 3 gives "a" and level 4 gives "".
  std::vector<std::string> parts;
  std::string part;
  for (char c : fullPath) {
    if (c == '/' || c == '\\') {
      if (!part.empty()) parts.push_back(std::move(part));
      // A moved-from string has no specified content, so it is cleared before reuse.
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(std::move(part));
  // Every part can be reached, the first one included.
  if (static_cast<size_t>(folderLevel) > parts.size()) return "";
  return parts[parts.size() - static_cast<size_t>(folderLevel)];
}

void WriteFileHelp::CopyDirectory(const std::string& srcPath, const std::string& destPath,
                                  const std::string& ingorStr) {
  CopyLevel(srcPath, destPath, ingorStr);
}

void WriteFileHelp::WriteFile(const std::string& filePath, const std::string& context) { Save(filePath, context); }

}  // namespace Tovik
