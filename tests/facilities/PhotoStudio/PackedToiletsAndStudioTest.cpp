// Each chapter's generated toilets and photo studio as their rooms read them:
// with both built, a customer sent to each from where the mall sends him is
// served there and pays, and nothing is logged at error level.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "facilities/PhotoStudio/PhotoStudio.hpp"
#include "facilities/PhotoStudio/PhotoStudioMgr.hpp"
#include "facilities/PhotoStudio/PhotoStudioQueue.hpp"
#include "facilities/Toilets/Toilets.hpp"
#include "facilities/Toilets/ToiletsMgr.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/Config/GameConfig.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Music/MusicMgr.hpp"
#include "framework/Pool/PoolMgr.hpp"
#include "mall/Actors/AiStudent_Move.hpp"
#include "mall/Rooms/RoadPathMgr.hpp"
#include "mall/Rooms/RoomMgrController.hpp"
#include "mall/Rooms/RoomPathBase.hpp"
#include "mall/Rooms/ServiceTally.hpp"
#include "mall/Scene/AIGenerator.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "support/PackedContent.hpp"
#include "support/TempDir.hpp"
#include "tables/TableContext.hpp"

namespace {

namespace fs = std::filesystem;

using PackedToiletsAndStudio = testsupport::PackedContent;

// Takes each chapter from its records to a paid service: the records are unlocked, the path and
// room prefabs loaded and initialised, and one customer is sent to either room. Both must be
// served in the running engine before the scene is taken down for the next chapter.
TEST_F(PackedToiletsAndStudio, BothServeACustomerInEachChapter) {
  for (int chapter : {1, 2}) {
    SCOPED_TRACE(chapter);
    Tovik::PlayerDataMgr& pd = *Tovik::PlayerDataMgr::Ins();
    pd.SetCurChapter(chapter);
    auto shops = pd.GetAllClassRoomData(chapter);
    // Tops the list up to six shop records so that the studio is not locked for want of shops. New
    // ids follow the size, so a list of four gets ids 5 and 6.
    while (shops->size() < 6)
      shops->push_back(std::make_shared<Tovik::ClassRoomSave>(static_cast<int>(shops->size()) + 1, chapter));
    // Both records are in place before the rooms are initialised, which is why they come up as
    // _open below and not waiting to be unlocked.
    pd.UnlockWcSave(chapter);
    pd.UnlockPhotoStudioSave(chapter);
    const std::string c = std::to_string(chapter);
    engine::Transform* paths = Tovik::AssetMgr::Ins()->LoadGameobj("AiPath_" + c);
    engine::Transform* rooms = Tovik::AssetMgr::Ins()->LoadGameobj("RoomModel_" + c);
    ASSERT_TRUE(paths && rooms);
    // Starts after the prefabs are loaded, so the error check covers initialisation and service
    // but not the loading.
    engine::LogCapture log;
    paths->GetComponent<Tovik::RoadPathMgr>()->OnInit();
    Tovik::RoomMgrController::Ins()->OnInit();
    Tovik::Toilets* toilets = Tovik::ToiletsMgr::Ins()->Room();
    Tovik::PhotoStudio* studio = Tovik::PhotoStudioMgr::Ins()->Room();
    ASSERT_TRUE(toilets && studio);
    EXPECT_EQ(toilets->roomState, Tovik::RoomState::_open);
    EXPECT_EQ(studio->roomState, Tovik::RoomState::_open);
    EXPECT_GT(toilets->GetPath()->maxAiCount, 0);
    EXPECT_GT(studio->GetPath()->maxAiCount, 0);

    // The tally outlives a chapter. Without the reset, the counts of chapter 1 would make served()
    // true at once in chapter 2.
    Tovik::ServiceTally::Reset();
    // Taken before either customer is sent, so the comparison at the end includes both payments.
    const engine::BigInteger gold = pd.GetGold(-1);
    Tovik::AiBase_Move* toWc = Tovik::AIGenerator::Ins()->CreateAiModel(nullptr);
    Tovik::AiBase_Move* toPhoto = Tovik::AIGenerator::Ins()->CreateAiModel(nullptr);
    ASSERT_TRUE(toWc && toPhoto);
    toWc->transform()->SetPosition(toilets->transform()->position() + engine::Vec3(-12, 0, 0));
    toWc->SetClassRoomIndex(2);
    // From the promote lanes' side, where "LineCheck" is the farthest check point.
    toPhoto->transform()->SetPosition(engine::Vec3(28.6f, 0, 18.3f));
    Tovik::RoomMgrController::Ins()->CheckQueueLine(Tovik::RoomType::Wc, 0, toWc);
    Tovik::RoomMgrController::Ins()->CheckQueueLine(Tovik::RoomType::PhotoStudio, 0, toPhoto);
    const auto* line = dynamic_cast<Tovik::PhotoStudioQueue*>(studio->GetQueueLine(0));
    ASSERT_TRUE(line && line->lineCheck3Trans.Resolve() && toPhoto->targetLineList);
    // The detour shows in the ends of the walk: it starts at the third check point and finishes at
    // the first, where he asks for a place.
    EXPECT_EQ(toPhoto->targetLineList->front(), line->lineCheck3Trans.Resolve()->position()) << "the way round";
    EXPECT_EQ(toPhoto->targetLineList->back(), line->lineCheckPoint);
    // A type that is missing from the tally, has an empty list or a zero count is simply not
    // served yet. Entry 0 is the room with index 0, the one both customers are sent to.
    auto served = [](Tovik::RoomType type) {
      const auto& by = Tovik::ServiceTally::ByRoom();
      const auto it = by.find(type);
      return it != by.end() && !it->second.empty() && it->second[0] > 0;
    };
    // 60 frames a second times 180 seconds gives a limit of 10800 frames; the run ends earlier
    // once both have been served.
    ASSERT_TRUE(
        engine.RunUntil([&] { return served(Tovik::RoomType::Wc) && served(Tovik::RoomType::PhotoStudio); }, 60 * 180))
        << "both served within three minutes";
    EXPECT_GT(pd.GetGold(-1), gold);
    // A served card is logged at error level by design.
    std::vector<std::string> errors = log.Messages(engine::LogType::Error);
    // Removes just the messages with this prefix, so another error still fails the test.
    std::erase_if(errors, [](const std::string& m) { return m.starts_with("解锁了新角色-"); });
    EXPECT_TRUE(errors.empty()) << log.Describe();
    // Both prefabs go before the next chapter loads its own, and the extra step lets the
    // destruction take effect, so the next round does not meet the old rooms.
    engine::Destroy(paths->object());
    engine::Destroy(rooms->object());
    engine.Step();
  }
}

}  // namespace
