// The monster events in the packed chapter-1 scene: the authored holder and
// models load under the manager once the third shop room exists, a monster
// whose card is owned stands on its spawn point dressed and tappable, and the
// beaten one's customer walks the chapter's routes into the first shop room.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Text.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/Config/GameConfig.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"
#include "framework/Serializ/BinarySerializ.hpp"
#include "framework/Startup/GameEntry.hpp"
#include "mall/Actors/AiStudent_Move.hpp"
#include "mall/Actors/BodyPartsCol.hpp"
#include "mall/MallServices.hpp"
#include "mall/Rooms/RoadPathMgr.hpp"
#include "mall/Scene/AIGenerator.hpp"
#include "mall/Scene/TagMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "support/EngineFixture.hpp"
#include "support/TempDir.hpp"
#include "systems/Event/MonsterEventItem.hpp"
#include "systems/Event/SceneEventMgr.hpp"

namespace {

namespace fs = std::filesystem;
using Tovik::PlayerDataMgr;
using Tovik::SceneEventMgr;

// Starts a new packed game, gives its save a third shop room and runs the event manager's start
// hook, then follows the monsters from creation to one of them walking off as a customer. The test
// steers through the live save entries that Event returns and reads the results from the manager's
// holders in the scene. Its stages build on each other: beating monster 3 changes which ones are
// shown, and monster 1 must have appeared before it is beaten.
class PackedMonsters : public testsupport::EngineFixture {
 protected:
  PackedMonsters() {
    const fs::path data = PLAZA_DATA_DIR;
    engine::Paths::Configure({dir.path() / "persistent", data / "streaming", dir.path() / "cache", data / "resources"});
    fs::create_directories(dir.path() / "persistent");
    Tovik::GameConfig::SetGameSetting(nullptr);
  }
  ~PackedMonsters() override {
    // Pending saves are written out before the paths are reset, while the temporary folder they
    // belong to still exists.
    Tovik::BinarySerializ::Flush();
    Tovik::GameConfig::SetGameSetting(nullptr);
    Tovik::TimeHelp::SetClock(nullptr);
    engine::Paths::Configure({});
  }
  static std::string SceneName() { return engine::SceneManager::GetActiveScene()->name(); }
  // Monsters are numbered from 1 but stored from 0, so Event(3) is entry 2. The result is a
  // reference into the save, so assigning to it changes the game's state. The number is not
  // checked and must be within the list.
  static Tovik::SceneMonsterEvent& Event(int monster) {
    return *(*PlayerDataMgr::Ins()->GetScenEventSave(-1))[static_cast<size_t>(monster - 1)];
  }

  testsupport::TempDir dir;
};

TEST_F(PackedMonsters, TheThirdShopRoomBringsTheMonstersAndABeatenOneGoesShopping) {
  Tovik::AssetMgr::RegisterSceneFiles();
  engine::SceneManager::LoadScene(Tovik::GameEntry::kLoadingScene);
  engine.Step();
  ASSERT_TRUE(engine.RunUntil([] { return SceneName() == "Chapter_1"; }, 600));
  SceneEventMgr& events = *SceneEventMgr::Ins();
  auto rooms = PlayerDataMgr::Ins()->GetAllClassRoomData(-1);
  ASSERT_NE(rooms, nullptr);
  // Checks the starting point: with three rooms already there, the loop below would add nothing
  // and the test would not show what the third room brings.
  ASSERT_LT(rooms->size(), 3u) << "a new game has fewer than three shop rooms";
  EXPECT_TRUE(events.Monster.empty());

  // Each new room takes the next number, so a save with one room gains rooms 2 and 3.
  while (rooms->size() < 3)
    rooms->push_back(std::make_shared<Tovik::ClassRoomSave>(static_cast<int>(rooms->size()) + 1));
  // Called by hand because the rooms were added after the chapter had already started.
  Tovik::MallServices::Get().SceneEventMgr_OnStart();
  ASSERT_FALSE(events.isPause);
  ASSERT_EQ(events.Monster.size(), 6u);
  for (int m = 1; m <= 6; ++m) {
    engine::Object* holder = events.Monster[static_cast<size_t>(m - 1)].Resolve();
    ASSERT_NE(holder, nullptr) << m;
    EXPECT_EQ(holder->tag, Tovik::TagMgr::GetTag(Tovik::TagType::Monster));
    EXPECT_EQ(holder->transform()->GetChild(0)->object()->name, "monster_" + std::to_string(m));
    Tovik::MonsterEventItem* item = holder->GetComponent<Tovik::MonsterEventItem>();
    ASSERT_NE(item, nullptr);
    EXPECT_NE(item->headUI.Resolve(), nullptr) << "the head marker at child 1/0/1";
    EXPECT_NE(item->cambat_text.Resolve(), nullptr);
    Tovik::AiMonster_Move* move = item->monster_move.Resolve();
    ASSERT_NE(move, nullptr);
    EXPECT_NE(move->bodyPartsCol_up.Resolve(), nullptr) << "the model slot at child 0/0 is dressed";
    // Role IDs run from 1001 to 1006. Monster 1's ID, 1001, comes back below as the card to own
    // and as the customer's role.
    EXPECT_EQ(move->m_RoleID, 1000 + m);
  }

  // Reads the save anew at each call and lists the shown monsters in ascending order, so the same
  // lambda serves before and after a change.
  auto shown = [&] {
    std::vector<int> out;
    for (int m = 1; m <= 6; ++m)
      if (Event(m).isShow) out.push_back(m);
    return out;
  };
  EXPECT_EQ(shown(), (std::vector<int>{1, 3, 5})) << "a new list";
  // Beating 3 arms its partner 4 from the shipped table and hides 3.
  ASSERT_TRUE(events.CreateSceneEvent(Event(3)));
  events.EventOver(3);
  // Index 2 holds monster 3.
  EXPECT_FALSE(events.Monster[2].Resolve()->activeSelf());
  EXPECT_EQ(shown(), (std::vector<int>{1, 4, 5}));
  EXPECT_EQ(Event(4).eventState, Tovik::EventState::ES_Start);

  PlayerDataMgr::Ins()->AddPictorialBookCar(1001);
  // Both the card and the start time are set before any more frames run, so the wait below can see
  // the monster appear within its limit.
  Event(1).startDownTime = 0;
  engine::Object* holder = events.Monster[0].Resolve();
  ASSERT_TRUE(engine.RunUntil([&] { return holder->activeInHierarchy(); }, 60));
  const int point = Event(1).posIndex;
  // A negative index would turn into a huge one in the cast below, so the test stops here if no
  // point was chosen.
  ASSERT_GE(point, 0);
  // Spawn points are relative to the manager: with the manager at (2, 0, 0), a point at (1, 0, 3)
  // means the monster stands at (3, 0, 3).
  const engine::Vec3 at = holder->transform()->position();
  EXPECT_LT((at - (events.transform()->position() + SceneEventMgr::SpawnPoints()[static_cast<size_t>(point)].pos))
                .magnitude(),
            0.01f);
  EXPECT_TRUE(holder->GetComponent<engine::BoxCollider>()->enabled());

  events.EventOver(1);
  EXPECT_FALSE(holder->activeSelf());
  // Read straight after EventOver, before another frame could add someone else; the new customer
  // is expected at the end of the list.
  Tovik::AiBase_Move* customer = Tovik::AIGenerator::Ins()->allAi.back().Resolve();
  ASSERT_NE(customer, nullptr);
  EXPECT_EQ(customer->m_RoleID, 1001);
  const auto door = Tovik::RoadPathMgr::Ins()->in_ShopRoom_Path;
  ASSERT_NE(door, nullptr);
  // The lists are compared by content, so a copy of the door path counts too, and a customer with
  // no path yet is skipped. The limit is 5400 frames, 90 seconds at 60 a second. A match shows
  // that the customer has taken the path into the room, not that it has reached the end.
  EXPECT_TRUE(engine.RunUntil([&] { return customer->targetLineList && *customer->targetLineList == *door; }, 60 * 90))
      << "from spawn point " << point << " along its walk to the door, then into the first shop room";
}

}  // namespace
