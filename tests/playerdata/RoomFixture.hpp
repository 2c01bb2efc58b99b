#pragma once

#include <string>
#include <vector>

#include "PlayerDataFixture.hpp"
#include "playerdata/PlayerDataMgr.hpp"

namespace pdtest {

// The player-data fixture with small chapter-1 tables for every room and
// facility, a new game loaded into the manager, and the scene's level views
// reporting three shop rooms and two live rooms. The numbers are chosen so
// each rule gives a distinct, hand-checked value (see RoomFixture.cpp).
class RoomFixture : public PlayerDataFixture {
 protected:
  RoomFixture();
  ~RoomFixture() override;

  Tovik::ChapterData& Chapter(int id = 1);
  Tovik::ClassRoomSave& Shop(int index);
  // The error lines logged since the fixture was set up (or the log cleared).
  std::vector<std::string> Errors() const;

  // The room counts the scene's level views report.
  int classRoomViews = 3;
  int liveRoomViews = 2;
};

}  // namespace pdtest
