// The chapter tutorials played through on the packed chapters with a
// recording overlay: every hand press makes its purchase through the real
// windows (the car park through its stand-in buttons), the rate moves step by
// step, each end sends its analytics, and a restart starts the step again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.hpp"
#include "engine/scene/Find.hpp"
#include "engine/scene/Scene.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/UI/UIMgr.hpp"
#include "mall/Scene/PenQuanJewelUI.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "systems/Event/TouchAdMgr.hpp"
#include "systems/Guide/GuideBegin.hpp"
#include "systems/Guide/GuideMgr.hpp"
#include "tables/gen/ChapterMap.hpp"
#include "tables/gen/GuideMsg.hpp"
#include "tables/gen/ParkingLot1F.hpp"
#include "ui/hud/GuideFixture.hpp"
#include "ui/hud/HomePagePanel.hpp"
#include "ui/rooms/ClassRoomPanel.hpp"

namespace {

using Tovik::GuideMgr;
using Tovik::GuideStep;
using Tovik::PlayerDataMgr;

// Helpers for reading the saves and comparing shown text. Park and FirstShop look the save up
// again on each call and return a reference into it, so a value needed from before a purchase has
// to be copied first.
class GuideRun : public hudtest::GuideGame {
 protected:
  Tovik::ParkingSave& Park() { return *PlayerDataMgr::Ins()->GetParkingLotSave(1); }
  Tovik::ClassRoomSave& FirstShop() { return *PlayerDataMgr::Ins()->GetClassRoomData_toIndex(0, 1); }
  // The texts of a message row's lines, in order.
  static std::vector<std::string> RowLines(int position) {
    const Tovik::GuideMsg_PropertyBase& row = Tovik::GuideMsg_DataGetter::GetDataByIndex(position);
    std::vector<std::string> out;
    // Dec holds its text references as pairs, and both numbers of a pair go to GetTranstion.
    // Starting at 1 and stepping by 2 reads complete pairs: eight values give four lines, and a
    // lone last value is left out instead of being read past the end.
    for (size_t c = 1; c < row.Dec->size(); c += 2)
      out.push_back(Tovik::LanguageMgr::GetTranstion((*row.Dec)[c - 1], (*row.Dec)[c]));
    return out;
  }
  std::vector<std::string> Shown() {
    std::vector<std::string> out;
    for (const auto& line : overlay.lines) out.push_back(line.text);
    return out;
  }
};

// The play goes from one rate to the next with the checks in between, so the indexes into
// pressCosts count on across the steps and are not restarted for each one.
TEST_F(GuideRun, TheFirstChapterRunsFromRateOneToFiveWithItsPurchasesAndEnds) {
  engine::LogCapture log;
  GuideMgr::Ins()->OnInit();
  ASSERT_TRUE(overlay.shown) << "the overlay shows over every hidden panel";
  EXPECT_FALSE(Mgr().CheckUIIsShow<Tovik::HomePagePanel>());

  // Step 2 ends the moment it starts: the first step leads straight into the third.
  ASSERT_TRUE(PlayUntil([this] { return Rate() == 3; }));
  // By the time the rate reads 3 the third step may already have shown a line of its own. That is
  // why the size is checked with at least four and just the first four texts are compared.
  const std::vector<std::string> shown = Shown();
  ASSERT_GE(shown.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 4), RowLines(0))
      << "step 1 shows the pairs 0-3 of its row";
  // Four presses belong to step 1. Entry 1 is the upgrade, priced by row 0 of the car-park table,
  // and entry 2 is the boost. An added or missing press would shift the later indexes too.
  ASSERT_EQ(pressCosts.size(), 4u);
  EXPECT_EQ(pressCosts[1], Tovik::ParkingLot1F_DataGetter::GetDataByIndex(0, 1).price) << "the car-park upgrade";
  EXPECT_EQ(pressCosts[2], engine::BigInteger(0)) << "the tutorial's boost is free";
  EXPECT_EQ(Park().Lv1F, 2);
  EXPECT_EQ(PlayerDataMgr::Ins()->GetCustomerFlowSave(1)->curAddSpeedId, 4);
  EXPECT_TRUE(parkingShown);

  // Level, seats and price are copied before the third step plays, because its presses raise the
  // first two and the paid amount has to be compared with the price that stood before the
  // purchase.
  const int level = FirstShop().roomLevel;
  const int seats = FirstShop().CurSitCount;
  const engine::BigInteger levelPrice = FirstShop().upRoomGold;
  ASSERT_TRUE(PlayUntil([this] { return Rate() == 4; }));
  // Step 3 adds presses 4 to 7 to the same list: 5 pays for the level, 6 for the seat, and 7 is
  // the press that closes the shop window.
  ASSERT_EQ(pressCosts.size(), 8u);
  EXPECT_EQ(FirstShop().roomLevel, level + 1);
  EXPECT_EQ(FirstShop().CurSitCount, seats + 1);
  EXPECT_EQ(pressCosts[5], levelPrice) << "the level price";
  EXPECT_GT(pressCosts[6], engine::BigInteger(0)) << "the seat price";
  EXPECT_FALSE(Mgr().CheckUIIsShow<Tovik::ClassRoomPanel>()) << "the last press closes the shop window";

  ASSERT_TRUE(PlayUntil([this] { return Rate() == 5; }));
  EXPECT_TRUE(Mgr().CheckUIIsShow<Tovik::HomePagePanel>()) << "step 4 shows the HUD again";
  // Step 2 shows nothing to tap but still sends its own event, so the list has four entries and
  // not three.
  EXPECT_EQ(GuideEvents(), (std::vector<std::string>{"guide_1_1", "guide_1_2", "guide_1_3", "guide_1_4"}));
  EXPECT_FALSE(overlay.shown);
  EXPECT_FALSE(GuideMgr::isBeginGuide);
  EXPECT_TRUE(Tovik::TouchAdMgr::Ins()->isBegin) << "the touch offers start";
  Tovik::PenQuanJewelUI* fountain = engine::FindFirst<Tovik::PenQuanJewelUI>();
  ASSERT_NE(fountain, nullptr);
  EXPECT_TRUE(fountain->isBeginDownTime) << "the fountain's timer starts";
  // The finished steps are kept as flags beside the rate, so a rate of 5 does not by itself prove
  // that steps 1 to 4 were each marked done.
  const auto flags = PlayerDataMgr::Ins()->GetGuideRateDic();
  for (int step = 1; step <= 4; ++step) EXPECT_TRUE(*flags->Find(step)) << step;

  // Nothing further starts: the chapter's tutorial is over.
  engine().RunFor(3.0);
  EXPECT_EQ(Rate(), 5);
  EXPECT_FALSE(overlay.dialog || overlay.hand);
  EXPECT_TRUE(log.ExpectNoErrors()) << log.Describe();
}

TEST_F(GuideRun, ARestartDuringTheFirstStepGivesBackTheStartingGoldAndCarPark) {
  GuideMgr::Ins()->OnInit();
  // Play stops inside step 1, as soon as the upgrade is in the save and before the rate has moved
  // on. This is the half-finished state that the reload has to undo.
  ASSERT_TRUE(PlayUntil([this] { return Park().Lv1F == 2; }));
  // Without this check the later comparison with InitGold could pass on gold that was never spent.
  EXPECT_NE(Gold(), Tovik::ChapterMap_DataGetter::GetDataByID(1).InitGold);
  const int stars = PlayerDataMgr::Ins()->GetMallStar(1);

  engine::SceneManager::LoadScene("Chapter_1");
  engine().Run(2);
  ASSERT_EQ(Rate(), 1);
  EXPECT_EQ(Gold(), Tovik::ChapterMap_DataGetter::GetDataByID(1).InitGold);
  // Row 0 describes level 1, and its price is what the upgrade to level 2 costs. Resetting the
  // level alone would leave the space counts of the higher level behind, so both counts are
  // compared with this row.
  const auto& row0 = Tovik::ParkingLot1F_DataGetter::GetDataByIndex(0, 1);
  EXPECT_EQ(Park().Lv1F, 1);
  EXPECT_EQ(Park().parkingSpacNum_1F, row0.num1) << "level and spaces agree";
  EXPECT_EQ(Park().parkingSpacNum_2F, row0.num2);
  EXPECT_EQ(PlayerDataMgr::Ins()->GetCustomerFlowSave(1)->lv, 1);
  // After the boost press of a full run this field holds 4, and -1 is the value with no boost
  // chosen.
  EXPECT_EQ(PlayerDataMgr::Ins()->GetCustomerFlowSave(1)->curAddSpeedId, -1);
  EXPECT_GE(PlayerDataMgr::Ins()->GetMallStar(1), stars) << "stars are only added";

  // The step starts again from its first line.
  overlay.lines.clear();
  // The list was just cleared, so two entries mean the restarted step has shown its opening lines.
  // Playing on to rate 3 then proves that the step can still be finished after the reset.
  ASSERT_TRUE(PlayUntil([this] { return overlay.lines.size() == 2; }));
  EXPECT_EQ(overlay.lines[0].text, RowLines(0)[0]);
  ASSERT_TRUE(PlayUntil([this] { return Rate() == 3; }));
}

TEST_F(GuideRun, TheSecondChapterEnteredFirstRunsStepTenOnce) {
  // The first chapter's tutorial is marked as over before the load, so the move to rate 10 comes
  // from entering chapter 2. The current chapter is set in the player data before its scene loads.
  SetRate(GuideStep::guideOver);
  PlayerDataMgr::Ins()->SetCurChapter(2);
  engine::SceneManager::LoadScene("Chapter_2");
  ASSERT_TRUE(engine().RunUntil([] { return engine::SceneManager::GetActiveScene()->name() == "Chapter_2"; }, 10));
  EXPECT_EQ(Rate(), 10);
  ASSERT_TRUE(overlay.shown);
  ASSERT_TRUE(PlayUntil([this] { return Rate() == 11; }));
  // Step 10 reads the row at position 9, just as step 1 reads position 0. The whole list is
  // compared here, so a second run of the step would fail on its repeated lines.
  EXPECT_EQ(Shown(), RowLines(9));
  EXPECT_EQ(GuideEvents(), std::vector<std::string>{"guide_2_1"});
  EXPECT_TRUE(Mgr().CheckUIIsShow<Tovik::HomePagePanel>());
  engine().RunFor(2.0);
  EXPECT_FALSE(overlay.dialog || overlay.hand) << "no further main step starts";

  // Chapter 1 again: its tutorial is over, nothing runs.
  overlay.dialogTrg = nullptr;
  overlay.lines.clear();
  PlayerDataMgr::Ins()->SetCurChapter(1);
  engine::SceneManager::LoadScene("Chapter_1");
  engine().RunFor(2.0);
  // Going back to chapter 1 must leave the rate at 11, since a lower value could start finished
  // steps again.
  EXPECT_EQ(Rate(), 11);
  EXPECT_TRUE(overlay.lines.empty());
}

// The second chapter's step takes requests, but a lesson starts only after
// the step: it would take the step's dialog off the screen.
TEST_F(GuideRun, ALessonAskedForDuringTheSecondChaptersStepStartsAfterIt) {
  SetRate(GuideStep::guideOver);
  PlayerDataMgr::Ins()->SetCurChapter(2);
  engine::SceneManager::LoadScene("Chapter_2");
  ASSERT_TRUE(engine().RunUntil([] { return engine::SceneManager::GetActiveScene()->name() == "Chapter_2"; }, 10));
  // The request has to arrive while the step's dialog is on screen, so the test first runs to a
  // prompt and confirms that the step is active.
  ASSERT_TRUE(RunToPrompt());
  ASSERT_TRUE(GuideMgr::isBeginGuide);
  GuideMgr::Ins()->CheckTriggerGuide(GuideStep::unlockTechnical, nullptr);
  // Two seconds is longer than the wait within which a queued lesson otherwise starts, so a lesson
  // that ignored the running step would show up here.
  engine().RunFor(2.0);
  EXPECT_TRUE(GuideMgr::triggerGuideQue.Contains(GuideStep::unlockTechnical)) << "taken";
  EXPECT_FALSE(GuideMgr::isBeginTrgGuide) << "but not started";
  ASSERT_TRUE(PlayUntil([this] { return Rate() == 11; }));
  EXPECT_TRUE(engine().RunUntil([] { return GuideMgr::isBeginTrgGuide; }, 61));
}

}  // namespace
