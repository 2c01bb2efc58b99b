// Each chapter's generated mall as the landed rooms read it: the path
// network and the room models load from their bundles, the dispatcher starts
// the shop rooms on them, and a walker the spawner makes
// reaches shop room 0, is served and pays.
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
#include "mall/Rooms/RoomMgrController.hpp"
#include "mall/Rooms/RoomPathBase.hpp"
#include "mall/Rooms/ServiceTally.hpp"
#include "mall/Scene/AIGenerator.hpp"
#include "mall/ShopRooms/ClassRoom.hpp"
#include "mall/ShopRooms/ClassRoomMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "support/EngineFixture.hpp"
#include "support/TempDir.hpp"

namespace malltest {
namespace {

namespace fs = std::filesystem;

// A served card and the arena it opens are logged at error level by design.
std::vector<std::string> OtherErrors(const engine::LogCapture& log) {
  std::vector<std::string> out = log.Messages(engine::LogType::Error);
  std::erase_if(out, [](const std::string& m) { return m.starts_with("解锁了新角色-") || m == "解锁竞技场"; });
  return out;
}

class PackedMall : public testsupport::EngineFixture {
 protected:
  PackedMall() {
    const fs::path data = PLAZA_DATA_DIR;
    fs::create_directories(dir.path() / "persistent");
    engine::Paths::Configure({dir.path() / "persistent", data / "streaming", dir.path() / "cache", data / "resources"});
    Tovik::GameConfig::SetGameSetting(nullptr);
    Tovik::TimeHelp::SetClock(std::shared_ptr<engine::IClock>(&engine.clock(), [](engine::IClock*) {}));
    EXPECT_TRUE(engine.Boot());
    EXPECT_TRUE(Tovik::AssetMgr::Ins()->Init());
    Tovik::PoolMgr::Ins()->Init();
    Tovik::MusicMgr::Ins()->Init();
    engine::Object::Create("InputTestMgr")->AddComponent<Tovik::InputTestMgr>()->isCloseGuide = true;
    auto graph = std::make_shared<Tovik::PlayerData>(Tovik::kNewRecord);
    graph->Init();
    Tovik::PlayerDataMgr::Ins()->data = graph;
    Tovik::LanguageMgr::Init();
    Tovik::GlobalFunction::bubbleTypeTimeCD.clear();
    Tovik::GlobalFunction::bubbleDialogueCD.clear();
  }
  ~PackedMall() override {
    Tovik::GlobalFunction::bubbleTypeTimeCD.clear();
    Tovik::GlobalFunction::bubbleDialogueCD.clear();
    Tovik::TimeHelp::SetClock(nullptr);
    Tovik::GameConfig::SetGameSetting(nullptr);
    engine::Paths::Configure({});
  }
  testsupport::TempDir dir;
};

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

// A save with five shop rooms built runs half an hour with a walker every
// 10 s: every built room serves, and at the end every room's lists agree with
// its counts and every customer still in the mall is in one place.
TEST_F(PackedMall, FiveShopRoomsServeForHalfAnHourAndTheirCountsAgree) {
  for (int chapter : {1, 2}) {
    SCOPED_TRACE(chapter);
    Tovik::PlayerDataMgr::Ins()->SetCurChapter(chapter);
    auto shops = Tovik::PlayerDataMgr::Ins()->GetAllClassRoomData(chapter);
    while (shops->size() < 5)
      shops->push_back(std::make_shared<Tovik::ClassRoomSave>(static_cast<int>(shops->size()) + 1, chapter));
    const std::string c = std::to_string(chapter);
    engine::Transform* paths = Tovik::AssetMgr::Ins()->LoadGameobj("AiPath_" + c);
    engine::Transform* rooms = Tovik::AssetMgr::Ins()->LoadGameobj("RoomModel_" + c);
    ASSERT_TRUE(paths && rooms);
    Tovik::RoadPathMgr* network = paths->GetComponent<Tovik::RoadPathMgr>();
    network->OnInit();
    Tovik::RoomMgrController::Ins()->OnInit();
    Tovik::ServiceTally::Reset();
    engine::LogCapture log;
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
    const auto& served = Tovik::ServiceTally::ByRoom().at(Tovik::RoomType::ShopRoom);
    for (int i = 0; i < 5; ++i) {
      ASSERT_LT(static_cast<size_t>(i), served.size());
      EXPECT_GT(served[static_cast<size_t>(i)], 0) << "shop room " << i;
    }
    for (size_t i = 5; i < served.size(); ++i) EXPECT_EQ(served[i], 0) << "unbuilt room " << i;
    size_t inside = 0, queued = 0;
    for (int i = 0; i < 5; ++i) {
      Tovik::ClassRoom* room = Tovik::ClassRoomMgr::Ins()->Room(i);
      Tovik::RoomPathBase* path = room->GetPath();
      EXPECT_EQ(static_cast<size_t>(path->CurAiCount), path->GetAllCustomer().size()) << "room " << i;
      EXPECT_LE(path->CurAiCount, path->maxAiCount) << "room " << i;
      const auto busy = std::count(path->isCanComeIn.begin(), path->isCanComeIn.end(), false);
      EXPECT_EQ(busy, path->CurAiCount) << "room " << i << ": taken seats";
      inside += path->GetAllCustomer().size();
      Tovik::QueueLineBase* line = room->GetQueueLine(0);
      EXPECT_EQ(static_cast<size_t>(line->GetQueueCount()), line->GetInQueueLineAiList().size()) << "room " << i;
      queued += line->GetInQueueLineAiList().size();
    }
    size_t alive = 0;
    for (Tovik::AiStudent_Move* ai : engine::FindAll<Tovik::AiStudent_Move>()) alive += ai ? 1 : 0;
    EXPECT_LE(inside + queued, alive);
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
