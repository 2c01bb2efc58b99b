/*
 * Places a new game in the player-data manager before each test and gives access to its live
 * records, so what a test adds is what the checks read. Errors picks the lines starting with "E "
 * from the captured log.
 */
#include "systems/Task/TaskFixture.hpp"

#include <memory>

namespace tasktest {

TaskFixture::TaskFixture() {
  Mgr().data = NewGame();
  Mgr().GetAllClassRoomData(-1)->clear();
  log.Clear();
}

Tovik::ChapterData& TaskFixture::chapter() { return *Mgr().GetChapterData(-1); }

Tovik::ClassRoomSave& TaskFixture::AddShop(int roomLevel, int sits, int timeLevel, int workerLv) {
  Tovik::SaveList<Tovik::SaveRef<Tovik::ClassRoomSave>> rooms = Mgr().GetAllClassRoomData(-1);
  auto room = std::make_shared<Tovik::ClassRoomSave>();
  // Taken before the room is appended: an empty list gives id 1, two rooms give 3. The worker
  // record below carries the same id.
  room->id = static_cast<int32_t>(rooms->size()) + 1;
  room->roomLevel = roomLevel;
  room->CurSitCount = sits;
  room->TimeLevel = timeLevel;
  room->worker = std::make_shared<Tovik::WorkerSave>(room->id);
  room->worker->lv = workerLv;
  rooms->push_back(room);
  return *room;
}

Tovik::SaveArray<int32_t> TaskFixture::Levels(std::initializer_list<int32_t> levels) {
  return std::make_shared<engine::nrbf::Array<int32_t>>(levels);
}

std::vector<std::string> TaskFixture::Errors() const {
  std::vector<std::string> errors;
  for (const std::string& line : Lines())
    if (line.rfind("E ", 0) == 0) errors.push_back(line);
  return errors;
}

}  // namespace tasktest
