// The machine on the shipped chapters: built during play its badge stands at
// the unlock point, and after a save round trip and the chapter made again the
// badge stands at the same world point, holding the same pile.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/math/Vector.hpp"
#include "engine/nrbf/Nrbf.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Transform.hpp"
#include "facilities/Vending/VendingGoldUI.hpp"
#include "facilities/Vending/VendingMachine.hpp"
#include "facilities/Vending/VendingMgr.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/Config/GameConfig.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"
#include "framework/Serializ/BinarySerializ.hpp"
#include "framework/Startup/GameEntry.hpp"
#include "mall/Actors/AiBase_Move.hpp"
#include "mall/Rooms/QueueLineBase.hpp"
#include "mall/Rooms/RoadPathMgr.hpp"
#include "mall/Rooms/RoomMgrController.hpp"
#include "mall/Rooms/RoomPathBase.hpp"
#include "mall/Scene/AIGenerator.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "playerdata/SaveSchema.hpp"
#include "support/EngineFixture.hpp"
#include "support/TempDir.hpp"

namespace {

namespace fs = std::filesystem;
using engine::Vec3;

class VendingOnTheChapter : public testsupport::EngineFixture, public ::testing::WithParamInterface<int> {
 protected:
  VendingOnTheChapter() {
    const fs::path data = PLAZA_DATA_DIR;
    engine::Paths::Configure({dir.path() / "persistent", data / "streaming", dir.path() / "cache", data / "resources"});
    fs::create_directories(dir.path() / "persistent");
    Tovik::GameConfig::SetGameSetting(nullptr);
  }
  ~VendingOnTheChapter() override {
    Tovik::BinarySerializ::Flush();
    Tovik::GameConfig::SetGameSetting(nullptr);
    Tovik::TimeHelp::SetClock(nullptr);
    engine::Paths::Configure({});
  }

  static auto SceneIs(int chapter) {
    const std::string name = "Chapter_" + std::to_string(chapter);
    return [name] { return engine::SceneManager::GetActiveScene()->name() == name; };
  }

  // The chapter scene made again (through the jump scene, as a chapter change does). The load takes
  // effect at the next frame: the scene is left first, so the old chapter does not count as the new.
  bool Reenter(int chapter) {
    engine::SceneManager::LoadScene("Jump");
    const auto inChapter = SceneIs(chapter);
    if (!engine.RunUntil([&] { return !inChapter(); }, 600)) return false;
    if (!engine.RunUntil(inChapter, 600)) return false;
    engine.Step();
    return true;
  }

  static Tovik::SaveRef<Tovik::VendingMachineSave> Save() {
    return Tovik::PlayerDataMgr::Ins()->GetVendingMachineData(-1);
  }
  static Tovik::VendingGoldUI* Badge() { return Tovik::VendingMgr::Ins()->goldUI.Resolve(); }

  testsupport::TempDir dir;
};

TEST_P(VendingOnTheChapter, TheBadgeStandsAtTheUnlockPointAfterAReloadAndThePileSurvives) {
  const int chapter = GetParam();
  Tovik::AssetMgr::RegisterSceneFiles();
  engine::SceneManager::LoadScene(Tovik::GameEntry::kLoadingScene);
  engine.Step();
  ASSERT_TRUE(engine.RunUntil(SceneIs(1), 600));
  Tovik::PlayerDataMgr* pd = Tovik::PlayerDataMgr::Ins();
  if (chapter != 1) {
    pd->SetCurChapter(chapter);
    ASSERT_TRUE(Reenter(chapter));
  }
  EXPECT_EQ(Badge(), nullptr) << "no machine, no badge";

  // The fifth shop room's opening builds the machine.
  auto shops = pd->GetAllClassRoomData(-1);
  while (shops->size() < 5)
    shops->push_back(std::make_shared<Tovik::ClassRoomSave>(static_cast<int>(shops->size()) + 1, chapter));
  pd->UnlocVendingMachineSave(-1);
  ASSERT_TRUE(Save());
  Save()->ShopIncome = 50;
  Tovik::RoomMgrController::Ins()->UnlockRoom(Tovik::RoomType::vending, 0);
  Tovik::VendingMachine* machine = Tovik::VendingMgr::Ins()->room.Resolve();
  ASSERT_NE(machine, nullptr) << "the authored machine";
  EXPECT_EQ(machine->roomState, Tovik::RoomState::_open);
  ASSERT_NE(Badge(), nullptr);
  const Vec3 built = Badge()->transform()->position();
  EXPECT_LT(Vec3::Distance(built, Vec3(-7, 2, -12.56f)), 0.01f);

  engine.Run(25 * 60);
  const engine::BigInteger pile = Save()->ShopSavedIncome;
  const float downTime = Save()->incomeDownTime;
  EXPECT_GT(pile, engine::BigInteger(0));
  EXPECT_TRUE(Badge()->object()->activeSelf());

  auto read = engine::nrbf::Deserialize<Tovik::PlayerData>(engine::nrbf::Serialize(*pd->data));
  ASSERT_TRUE(read) << read.error;
  pd->data = read.value;
  ASSERT_TRUE(Reenter(chapter));
  ASSERT_NE(Badge(), nullptr);
  const Vec3 loaded = Badge()->transform()->position();
  EXPECT_LT(Vec3::Distance(loaded, built), 0.01f)
      << "built at (" << built.x << ", " << built.y << ", " << built.z << "), loaded at (" << loaded.x << ", "
      << loaded.y << ", " << loaded.z << ")";
  EXPECT_EQ(Save()->ShopSavedIncome, pile);
  // The jump scene's frames tick the chapter's clock only from its start on.
  EXPECT_NEAR(Save()->incomeDownTime, downTime, 1.0f);
  EXPECT_TRUE(Badge()->object()->activeSelf());
  EXPECT_EQ(Tovik::VendingMgr::Ins()->room.Resolve()->roomState, Tovik::RoomState::_open);
}

// A leaver of the sixth shop room on the shipped layout: he goes to the third check point, finds a place,
// uses the machine and leaves; with both places taken as he walks there, he leaves from that check point.
TEST_P(VendingOnTheChapter, ALeaverOfTheSixthShopRoomUsesTheMachineOrPassesItWhenFull) {
  const int chapter = GetParam();
  Tovik::AssetMgr::RegisterSceneFiles();
  engine::SceneManager::LoadScene(Tovik::GameEntry::kLoadingScene);
  engine.Step();
  ASSERT_TRUE(engine.RunUntil(SceneIs(1), 600));
  Tovik::PlayerDataMgr* pd = Tovik::PlayerDataMgr::Ins();
  pd->SetCurChapter(chapter);
  auto shops = pd->GetAllClassRoomData(chapter);
  while (shops->size() < 6)
    shops->push_back(std::make_shared<Tovik::ClassRoomSave>(static_cast<int>(shops->size()) + 1, chapter));
  pd->UnlocVendingMachineSave(chapter);
  ASSERT_TRUE(Reenter(chapter));
  Tovik::VendingMachine* machine = Tovik::VendingMgr::Ins()->room.Resolve();
  ASSERT_NE(machine, nullptr);
  ASSERT_EQ(machine->roomState, Tovik::RoomState::_open);
  Tovik::RoomPathBase* path = machine->GetPath();
  ASSERT_NE(path, nullptr);
  ASSERT_EQ(path->maxAiCount, 2);
  const Vec3 third = machine->GetQueueLine(0)->transform()->Find("LineCheck3")->position();
  // Where the sixth shop room lets him out.
  const Vec3 shop6Exit(-11.8f, 0, 28.6f);

  Tovik::AiBase_Move* ai = Tovik::AIGenerator::Ins()->CreateAiModel(nullptr);
  ASSERT_NE(ai, nullptr);
  ai->transform()->SetPosition(shop6Exit);
  Tovik::RoomMgrController::Ins()->CheckQueueLine(Tovik::RoomType::vending, 0, ai);
  ASSERT_TRUE(engine.RunUntil([&] { return path->CurAiCount == 1; }, 60 * 60)) << "he reached a place's way in";
  EXPECT_LT(Vec3::Distance(ai->transform()->position(), third), 0.5f) << "by the third check point";
  ASSERT_TRUE(engine.RunUntil([&] { return path->CurAiCount == 0; }, 60 * 60)) << "he used it and left";

  Tovik::AiBase_Move* late = Tovik::AIGenerator::Ins()->CreateAiModel(nullptr);
  ASSERT_NE(late, nullptr);
  late->transform()->SetPosition(shop6Exit);
  Tovik::RoomMgrController::Ins()->CheckQueueLine(Tovik::RoomType::vending, 0, late);
  path->CurAiCount = path->maxAiCount;  // taken while he walks to the check point
  ASSERT_TRUE(engine.RunUntil([&] { return Vec3::Distance(late->transform()->position(), third) < 0.1f; }, 60 * 60));
  const Vec3 routeEnd = Tovik::RoadPathMgr::Ins()->classRoom5ToDoor2_Exit.back().Resolve()->position();
  ASSERT_TRUE(engine.RunUntil([&] { return Vec3::Distance(late->transform()->position(), routeEnd) < 0.1f; }, 60 * 60))
      << "out by the sixth shop room's second way to the door";
  EXPECT_EQ(path->CurAiCount, path->maxAiCount);
}

INSTANTIATE_TEST_SUITE_P(Chapters, VendingOnTheChapter, ::testing::Values(1, 2));

}  // namespace
