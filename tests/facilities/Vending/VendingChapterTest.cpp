// The machine on the shipped chapters: built during play its badge stands at
// the unlock point, and after a save round trip and the chapter made again the
// badge stands at the same world point, holding the same pile.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/math/Vector.hpp"
#include "engine/nrbf/Nrbf.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "facilities/Vending/VendingGoldUI.hpp"
#include "facilities/Vending/VendingMachine.hpp"
#include "facilities/Vending/VendingMgr.hpp"
#include "mall/Actors/AiBase_Move.hpp"
#include "mall/Rooms/QueueLineBase.hpp"
#include "mall/Rooms/RoadPathMgr.hpp"
#include "mall/Rooms/RoomMgrController.hpp"
#include "mall/Rooms/RoomPathBase.hpp"
#include "mall/Scene/AIGenerator.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "playerdata/SaveSchema.hpp"
#include "support/ShippedChapter.hpp"

namespace {

using engine::Vec3;

class VendingOnTheChapter : public testsupport::ShippedChapter {
 protected:
  static Tovik::SaveRef<Tovik::VendingMachineSave> Save() {
    return Tovik::PlayerDataMgr::Ins()->GetVendingMachineData(-1);
  }
  static Tovik::VendingGoldUI* Badge() { return Tovik::VendingMgr::Ins()->goldUI.Resolve(); }
};

TEST_P(VendingOnTheChapter, TheBadgeStandsAtTheUnlockPointAfterAReloadAndThePileSurvives) {
  const int chapter = GetParam();
  ASSERT_TRUE(StartInto(chapter));
  Tovik::PlayerDataMgr* pd = Tovik::PlayerDataMgr::Ins();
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
  ASSERT_TRUE(StartInto(chapter));
  Tovik::PlayerDataMgr* pd = Tovik::PlayerDataMgr::Ins();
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
