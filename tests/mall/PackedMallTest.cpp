// Each chapter's generated mall as the landed rooms read it: the path
// network and the room models load from their bundles, the dispatcher starts
// the rooms on them, and walkers the spawner makes are served and pay.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/scene/Find.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/Config/GameConfig.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Music/MusicMgr.hpp"
#include "framework/Pool/PoolMgr.hpp"
#include "framework/Startup/GameMgr.hpp"
#include "mall/Actors/AiStudent_Move.hpp"
#include "mall/Rooms/QueueLineBase.hpp"
#include "mall/Rooms/RoadPathMgr.hpp"
#include "mall/Rooms/RoomBase.hpp"
#include "mall/Rooms/RoomKindMgr.hpp"
#include "mall/Rooms/RoomMgrController.hpp"
#include "mall/Rooms/RoomPathBase.hpp"
#include "mall/Rooms/ServiceTally.hpp"
#include "mall/Scene/AIGenerator.hpp"
#include "mall/ShopRooms/ClassRoom.hpp"
#include "mall/ShopRooms/ClassRoomMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "support/PackedContent.hpp"
#include "support/TempDir.hpp"
#include "tables/TableContext.hpp"

namespace malltest {
namespace {

namespace fs = std::filesystem;

// A served card and the arena it opens are logged at error level by design.
std::vector<std::string> OtherErrors(const engine::LogCapture& log) {
  std::vector<std::string> out = log.Messages(engine::LogType::Error);
  std::erase_if(out, [](const std::string& m) { return m.starts_with("解锁了新角色-") || m == "解锁竞技场"; });
  return out;
}

using PackedMall = testsupport::PackedContent;

TEST_F(PackedMall, AWalkerReachesShopRoomZeroIsServedAndPays) {
  for (int chapter : {1, 2}) {
    SCOPED_TRACE(chapter);
    Tovik::PlayerDataMgr::Ins()->SetCurChapter(chapter);
    const std::string c = std::to_string(chapter);
    Tovik::AssetMgr& assets = *Tovik::AssetMgr::Ins();
    engine::Transform* paths = assets.LoadGameobj("AiPath_" + c);
    engine::Transform* rooms = assets.LoadGameobj("RoomModel_" + c);
    ASSERT_NE(paths, nullptr);
    ASSERT_NE(rooms, nullptr);
    Tovik::RoadPathMgr* network = paths->GetComponent<Tovik::RoadPathMgr>();
    ASSERT_NE(network, nullptr);
    ASSERT_EQ(Tovik::RoadPathMgr::Ins(), network) << "the authored network, not one made on demand";
    network->OnInit();
    Tovik::RoomMgrController::Ins()->OnInit();
    Tovik::ClassRoom* room0 = Tovik::ClassRoomMgr::Ins()->Room(0);
    ASSERT_NE(room0, nullptr);
    EXPECT_EQ(room0->roomState, Tovik::RoomState::_open);
    ASSERT_NE(room0->GetPath(), nullptr);
    EXPECT_GT(room0->GetPath()->maxAiCount, 0);

    engine::LogCapture log;
    Tovik::ServiceTally::Reset();
    const engine::BigInteger goldBefore = Tovik::PlayerDataMgr::Ins()->GetGold(-1);
    Tovik::AiBase_Move* ai = Tovik::AIGenerator::Ins()->CreateAiModel(nullptr);
    ASSERT_NE(ai, nullptr);
    network->WalkToSchoolDoor(ai);
    EXPECT_EQ(ai->transform()->position(), network->in_otherPosTODoor_Path->front());
    ASSERT_TRUE(engine.RunUntil([] { return Tovik::ServiceTally::Total() > 0; }, 60 * 120))
        << "served within two minutes";
    EXPECT_EQ(Tovik::ServiceTally::ByRoom().at(Tovik::RoomType::ShopRoom).at(0), 1);
    EXPECT_GT(Tovik::PlayerDataMgr::Ins()->GetGold(-1), goldBefore) << "the sale paid";
    EXPECT_TRUE(log.Messages(engine::LogType::Error).empty()) << log.Describe();
    engine::Destroy(paths->object());
    engine::Destroy(rooms->object());
    engine.Step();
  }
}

// Every list of a room agrees with its counts: the customers inside with the
// taken seats, each queue line with its length. Adds whom it holds to held.
void ExpectCountsAgree(const Tovik::RoomBase& room, const std::string& name,
                       std::vector<const Tovik::AiBase_Move*>& held) {
  const Tovik::RoomPathBase* path = room.GetPath();
  if (!path) {
    ADD_FAILURE() << name << " has no path";
    return;
  }
  EXPECT_EQ(static_cast<size_t>(path->CurAiCount), path->GetAllCustomer().size()) << name;
  EXPECT_LE(path->CurAiCount, path->maxAiCount) << name;
  const auto busy = std::count(path->isCanComeIn.begin(), path->isCanComeIn.end(), false);
  EXPECT_EQ(busy, path->CurAiCount) << name << ": taken seats";
  for (const Tovik::AiBase_Move* ai : path->GetAllCustomer()) held.push_back(ai);
  for (size_t i = 0; i < room.queueLineArr.size(); ++i)
    if (const Tovik::QueueLineBase* line = room.queueLineArr[i].Resolve()) {
      EXPECT_EQ(static_cast<size_t>(line->GetQueueCount()), line->GetInQueueLineAiList().size())
          << name << " line " << i;
      for (const Tovik::AiBase_Move* ai : line->GetInQueueLineAiList()) held.push_back(ai);
    }
}

// A save with five shop rooms and live room 0 built runs half an hour with a
// walker every 10 s: every built room on the walkers' route serves, and at the
// end every room's lists agree with its counts and every customer still in
// the mall is in one place.
TEST_F(PackedMall, FiveShopRoomsAndLiveRoomZeroServeForHalfAnHourAndTheirCountsAgree) {
  for (int chapter : {1, 2}) {
    SCOPED_TRACE(chapter);
    Tovik::PlayerDataMgr* pd = Tovik::PlayerDataMgr::Ins();
    pd->SetCurChapter(chapter);
    auto shops = pd->GetAllClassRoomData(chapter);
    while (shops->size() < 5)
      shops->push_back(std::make_shared<Tovik::ClassRoomSave>(static_cast<int>(shops->size()) + 1, chapter));
    auto lives = pd->GetAllLiveRoomData(chapter);
    if (lives->empty()) lives->push_back(std::make_shared<Tovik::LiveRoomSave>(1));
    engine::LogCapture log;  // from the load on: the start-up logs nothing either
    const std::string c = std::to_string(chapter);
    engine::Transform* paths = Tovik::AssetMgr::Ins()->LoadGameobj("AiPath_" + c);
    engine::Transform* rooms = Tovik::AssetMgr::Ins()->LoadGameobj("RoomModel_" + c);
    ASSERT_TRUE(paths && rooms);
    Tovik::RoadPathMgr* network = paths->GetComponent<Tovik::RoadPathMgr>();
    network->OnInit();
    Tovik::RoomMgrController::Ins()->OnInit();
    Tovik::RoomKindMgr* liveRooms = Tovik::RoomKinds::Get(Tovik::RoomType::liveRoom);
    ASSERT_NE(liveRooms, nullptr);
    Tovik::RoomBase* live0 = liveRooms->GetRoom(0);
    ASSERT_NE(live0, nullptr);
    ASSERT_EQ(live0->roomState, Tovik::RoomState::_open);
    for (int i = 1; liveRooms->GetRoom(i); ++i)
      EXPECT_NE(liveRooms->GetRoom(i)->roomState, Tovik::RoomState::_open) << "live room " << i;
    Tovik::ServiceTally::Reset();
    int spawned = 0;
    for (int second = 0; second < 30 * 60; ++second) {
      if (second % 10 == 0) {
        Tovik::AiBase_Move* ai = Tovik::AIGenerator::Ins()->CreateAiModel(nullptr);
        ASSERT_NE(ai, nullptr);
        network->WalkToSchoolDoor(ai);
        ++spawned;
      }
      // A player who touches a key now and then: the idle screen (a HUD panel) stays shut.
      if (second % 60 == 0) engine.input().KeyDown(engine::KeyCode::LeftShift);
      engine.Run(60);
      if (second % 60 == 0) engine.input().KeyUp(engine::KeyCode::LeftShift);
    }
    const auto& tally = Tovik::ServiceTally::ByRoom();
    const auto served = [&](Tovik::RoomType type) {
      const auto it = tally.find(type);
      return it == tally.end() ? std::vector<int64_t>{} : it->second;
    };
    const std::vector<int64_t> shopServed = served(Tovik::RoomType::ShopRoom);
    for (size_t i = 0; i < 5; ++i) EXPECT_GT(i < shopServed.size() ? shopServed[i] : 0, 0) << "shop room " << i;
    for (size_t i = 5; i < shopServed.size(); ++i) EXPECT_EQ(shopServed[i], 0) << "unbuilt shop room " << i;
    const std::vector<int64_t> liveServed = served(Tovik::RoomType::liveRoom);
    ASSERT_FALSE(liveServed.empty()) << "live room 0 served nobody";
    EXPECT_GT(liveServed[0], 0) << "live room 0";
    for (size_t i = 1; i < liveServed.size(); ++i) EXPECT_EQ(liveServed[i], 0) << "unbuilt live room " << i;
    std::vector<const Tovik::AiBase_Move*> held;
    for (int i = 0; i < 5; ++i)
      ExpectCountsAgree(*Tovik::ClassRoomMgr::Ins()->Room(i), "shop room " + std::to_string(i), held);
    ExpectCountsAgree(*live0, "live room 0", held);
    // The counters stand on no walker's route, but their lists must agree too.
    if (Tovik::RoomKindMgr* counters = Tovik::RoomKinds::Get(Tovik::RoomType::CashCheck))
      for (int i = 0; counters->GetRoom(i); ++i)
        if (counters->GetRoom(i)->roomState == Tovik::RoomState::_open)
          ExpectCountsAgree(*counters->GetRoom(i), "counter " + std::to_string(i), held);
    const std::vector<Tovik::AiStudent_Move*> walkers = engine::FindAll<Tovik::AiStudent_Move>();
    const size_t alive = walkers.size();
    for (const Tovik::AiBase_Move* ai : held) {
      EXPECT_EQ(std::count(held.begin(), held.end(), ai), 1) << "listed in two places";
      EXPECT_NE(std::find(walkers.begin(), walkers.end(), ai), walkers.end()) << "a listed customer left the mall";
    }
    EXPECT_LE(alive, static_cast<size_t>(spawned));
    EXPECT_GT(Tovik::ServiceTally::Total(), spawned / 2) << "most walkers were served";
    EXPECT_TRUE(OtherErrors(log).empty()) << log.Describe();
    for (Tovik::AiStudent_Move* ai : engine::FindAll<Tovik::AiStudent_Move>()) Tovik::AIGenerator::Ins()->DestroyAi(ai);
    engine::Destroy(paths->object());
    engine::Destroy(rooms->object());
    engine.Step();
  }
}

}  // namespace
}  // namespace malltest
