#include "tables/TableContext.hpp"

#include "engine/base/Log.hpp"

namespace Tovik {

namespace {

std::function<int()>& Provider() {
  static std::function<int()> provider;
  return provider;
}

}  // namespace

void TableContext::SetCurrentChapterProvider(std::function<int()> provider) { Provider() = std::move(provider); }

int TableContext::CurrentChapter() {
  // A copy, so a provider that replaces itself while it runs stays alive.
  std::function<int()> provider = Provider();
  return provider ? provider() : 1;
}

namespace tables {

int ResolveChapter(int chapterID) {
  if (chapterID == -1) chapterID = TableContext::CurrentChapter();
  if (chapterID == 1 || chapterID == 2) return chapterID;
  engine::Log::Error("找不到数据");
  return 1;
}

}  // namespace tables

}  // namespace Tovik
