#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/base/BigInteger.hpp"
#include "playerdata/PlayerDataFixture.hpp"
#include "playerdata/PlayerDataMgr.hpp"

namespace tasktest {

// A new chapter-1 game in the player-data manager, without shop rooms (the
// tests add theirs), and the chapter's task record as the checks see it.
class TaskFixture : public pdtest::PlayerDataFixture {
 protected:
  TaskFixture();

  Tovik::ChapterData& chapter();
  Tovik::TaskDataSave& task() { return *Mgr().GetTaskData(-1); }
  std::string Progress() { return task().completionNum.ToString(); }
  // A shop room at the end of the list (its id is its position + 1).
  Tovik::ClassRoomSave& AddShop(int roomLevel = 1, int sits = 1, int timeLevel = 1, int workerLv = 0);
  static Tovik::SaveArray<int32_t> Levels(std::initializer_list<int32_t> levels);
  std::vector<std::string> Errors() const;
};

}  // namespace tasktest
