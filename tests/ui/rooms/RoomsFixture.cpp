/*
 * Sets up game state for the room-window tests by changing the player data directly or through its
 * manager, then opens the panel and turns amounts into the text it shows. Level and worker setters
 * go through Room, which builds whatever rooms are still missing, so a test can start at any
 * index. Balance setters take a target value and work out the change. Log entries gathered during
 * the test are judged in TearDown, where an error that no expected message covers fails it.
 */
#include "ui/rooms/RoomsFixture.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/scene/Template.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "mall/RoomType.hpp"
#include "mall/Rooms/RoomMgrController.hpp"
#include "mall/Scene/PanelData.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "ui/rooms/ClassRoomPanel.hpp"

namespace roomstest {

using Tovik::PlayerDataMgr;

RoomsGame::RoomsGame() { log.Clear(); }

void RoomsGame::TearDown() {
  // The skill list is static and outlives the fixture, so it is dropped here or one test's bonuses
  // would count in the next.
  Tovik::TechSkillEff::skillEffList = nullptr;
  for (const engine::LogCapture::Entry& e : log.Entries()) {
    if (e.type != engine::LogType::Error && e.type != engine::LogType::Assert && e.type != engine::LogType::Exception)
      continue;
    bool expected = false;
    // Expected messages must match in full, while the facility names below match anywhere in the
    // text.
    for (const std::string& m : expectedErrors) expected = expected || e.message == m;
    // Panels of the facilities this game does not ship yet: their loads fail on their own.
    for (const char* missing : {"vendinggoldui", "VendingGoldUI"})
      expected = expected || e.message.find(missing) != std::string::npos;
    EXPECT_TRUE(expected) << "logged: " << e.message;
  }
}

Tovik::ClassRoomSave& RoomsGame::Room(int index) {
  PlayerDataMgr* data = PlayerDataMgr::Ins();
  for (int i = 0; i <= index; ++i) {
    // A room that exists is skipped, so repeated calls neither unlock it again nor reset its level
    // or worker.
    if (data->GetClassRoomData_toIndex(i, -1)) continue;
    data->UnlockClassRoomSave(i, -1);
    Tovik::RoomMgrController::Ins()->UnlockRoom(Tovik::RoomType::ShopRoom, i);
  }
  ui.Tick();
  Tovik::SaveRef<Tovik::ClassRoomSave> room = data->GetClassRoomData_toIndex(index, -1);
  EXPECT_TRUE(room) << "room " << index;
  return *room;
}

void RoomsGame::SetLevel(int index, int level) {
  Tovik::ClassRoomSave& room = Room(index);
  room.roomLevel = level;
  // The level is written past the normal upgrade, so the room's gold figures are computed again to
  // match it.
  PlayerDataMgr::ComputUpRoomGold(room);
}

void RoomsGame::SetWorker(int index, int lv) {
  Tovik::ClassRoomSave& room = Room(index);
  if (!room.worker) room.worker = std::make_shared<Tovik::WorkerSave>(room.id);
  room.worker->lv = lv;
}

// The manager takes a change and not a total: with 30 gold and a target of 100 it is given 70, and
// a lower target gives a negative change.
void RoomsGame::SetGold(const engine::BigInteger& gold) { PlayerDataMgr::Ins()->SetGold(gold - Gold(), false); }
engine::BigInteger RoomsGame::Gold() { return PlayerDataMgr::Ins()->GetGold(-1); }
void RoomsGame::SetJewels(int64_t jewels) { PlayerDataMgr::Ins()->SetJewel(jewels - Jewels(), false); }
int64_t RoomsGame::Jewels() { return PlayerDataMgr::Ins()->GetJewel(); }
void RoomsGame::SetStars(int stars) { PlayerDataMgr::Ins()->GetChapterData(-1)->mallStar = stars; }
int RoomsGame::Stars() { return PlayerDataMgr::Ins()->GetMallStar(-1); }

void RoomsGame::SetSkill(Tovik::TechType type, float value) {
  auto& list = Tovik::TechSkillEff::skillEffList;
  // The list is created on first use. Setting the same type again replaces its value and does not
  // add to it.
  if (!list) list = std::make_shared<engine::OrderedMap<Tovik::TechType, float>>();
  list->InsertOrAssign(type, value);
}

Tovik::ClassRoomPanel& RoomsGame::Open(int index) {
  Mgr().ShowUI<Tovik::ClassRoomPanel>(std::make_shared<Tovik::ClassRoomPanelData>(index));
  ui.Tick();
  Watch("ClassRoomPanel");
  Tovik::ClassRoomPanel* panel = Panel();
  EXPECT_NE(panel, nullptr);
  return *panel;
}

Tovik::ClassRoomPanel* RoomsGame::Panel() { return Mgr().GetUIByAllUIDic<Tovik::ClassRoomPanel>(); }

std::string RoomsGame::Money(const engine::BigInteger& amount) {
  return Tovik::GlobalFunction::Ins()->NumberExtension(amount);
}

void RoomsGame::Snapshot(std::string_view className, std::string_view name) {
  const char* dir = std::getenv("PLAZA_UI_SNAPSHOT_DIR");
  engine::Object* panel = PanelObject(className);
  // Without the directory variable or the panel nothing is written and the test goes on.
  if (!dir || !*dir || !panel) return;
  std::filesystem::create_directories(dir);
  std::ofstream(std::filesystem::path(dir) / (std::string(name) + ".json")) << engine::Dump(*panel);
}

}  // namespace roomstest
