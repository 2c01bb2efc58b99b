#pragma once

#include <functional>

namespace Tovik {

// What the tables need of the game around them: the current chapter, which a
// chapter argument of -1 stands for. The player data installs its provider
// (ModuleRequest.curChapterID of the save); without one the chapter is 1.
class TableContext {
 public:
  // An empty function puts back the default (chapter 1).
  static void SetCurrentChapterProvider(std::function<int()> provider);
  // Asked again at every call, so a chapter change takes effect at once.
  static int CurrentChapter();
};

namespace tables {

// The variant a chapter argument selects: -1 becomes the current chapter; 1 and
// 2 name their variants. Any other chapter logs "找不到数据" and is served
// chapter 1's variant rather than no table at all.
int ResolveChapter(int chapterID);

}  // namespace tables

}  // namespace Tovik
