// The car-park window on a started chapter-1 game: the car-park level with
// its effects and space covers, and the customer-flow half it shares with
// the customer-flow window (rate modifier, boosts, flow level).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "facilities/ParkingLot/ParkingLotMgr.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Pool/PoolMgr.hpp"
#include "framework/Records/GuideStep.hpp"
#include "framework/Startup/GameMgr.hpp"
#include "mall/Rooms/UnlockRoomWallMgr.hpp"
#include "mall/Scene/AIGenerator.hpp"
#include "mall/Scene/EffectMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "systems/SystemsServices.hpp"
#include "tables/gen/CustomerFlow.hpp"
#include "tables/gen/CustomerFlowAds.hpp"
#include "tables/gen/ParkingLot1F.hpp"
#include "ui/rooms/CustomerFlowController.hpp"
#include "ui/rooms/ParkingLotPanel.hpp"
#include "ui/rooms/RoomsFixture.hpp"

namespace {

using engine::BigInteger;
using Tovik::CustomerFlowController;
using Tovik::LanguageMgr;
using Tovik::ParkingLotPanel;
using Tovik::PlayerDataMgr;

// Drives the car-park window by widget name and checks both what it shows and what it writes to
// the save. The fixture swaps the advert service for a fake that answers at once, and puts the
// real table back at the end. Window tests first set gold, jewels, reviews or boosts in the save,
// then open the panel so it reads them, then tap and read the save again. Two plain rule tests
// call the static text and modifier functions without starting a game.
class ParkingWindow : public roomstest::RoomsGame {
 public:
  // The member copy is made before the body runs, so it holds the table as it was before the fake
  // advert goes in.
  ParkingWindow() : savedSlots_(Tovik::SystemsServices::Get()) {
    // The answer arrives inside the request itself, so a test can check the boost right after its
    // tap. The result is read through the fixture at call time, which lets a test change it
    // between taps.
    Tovik::SystemsServices::Get().GoogleRewardMgr_ShowAd = [this](std::function<void(Tovik::EADShowResult)> done) {
      ++adverts;
      done(advertResult);
    };
  }
  // The installed lambda points at this fixture, so it must be out of the table before the fixture
  // is gone. The base class is torn down after this body and already sees the restored table.
  ~ParkingWindow() override { Tovik::SystemsServices::Get() = savedSlots_; }

  // Hiding first makes a repeated call open the window afresh. Tests that edit the save by hand
  // depend on this to see their edits on screen.
  ParkingLotPanel& OpenPark() {
    Mgr().HideUI<ParkingLotPanel>();
    Mgr().ShowUI<ParkingLotPanel>(std::make_shared<Tovik::ParkingLotPanelData>());
    ui.Tick();
    Watch("ParkingLotPanel");
    return *Mgr().GetUIByAllUIDic<ParkingLotPanel>();
  }
  // Needs the window to have been opened, because the controller is reached through the panel.
  CustomerFlowController& Flow() { return *Mgr().GetUIByAllUIDic<ParkingLotPanel>()->Flow(); }
  Tovik::CustomerFlowSave& FlowSave() { return *PlayerDataMgr::Ins()->GetCustomerFlowSave(-1); }
  Tovik::ParkingSave& Park() { return *PlayerDataMgr::Ins()->GetParkingLotSave(-1); }
  // Replaces the whole list: the first good entries count as good reviews and the rest as bad.
  // With 4 and 5 the share is 0.8; with 0 and 0 the list is left empty.
  void SetReviews(int good, int all) {
    auto list = PlayerDataMgr::Ins()->GetEvaluationSaveList(-1);
    list->clear();
    for (int i = 0; i < all; ++i) {
      auto review = std::make_shared<Tovik::EvaluationSave>();
      review->goodReview = i < good;
      list->push_back(review);
    }
  }
  // Writes the boost straight into the save, with no purchase. An id of -1 stands for no boost
  // running.
  void RunBoost(int id, float left) {
    FlowSave().curAddSpeedId = id;
    FlowSave().downTime = left;
  }
  std::string Rate(int attribute) { return std::to_string(attribute) + "/" + LanguageMgr::GetTranstion(1, 2); }
  // Levels count from 1 and table rows from 0, hence the minus one.
  int Attribute() { return Tovik::CustomerFlow_DataGetter::GetDataByIndex(FlowSave().lv - 1).Attribute; }
  // The pool may have no entry for the burst effect yet, which counts as zero. Tests compare this
  // count before and after a step.
  size_t Bursts() {
    const auto* pool = Tovik::PoolMgr::Ins()->poolItemDic.Find(Tovik::EffectMgr::kBurst);
    return pool ? pool->spwanedList.size() : 0;
  }
  // Lets the advert gate take the next request (it drops those within a second).
  void NextAdvertWindow() { ui.Advance(1.1); }

  // Counts requests that reached the service, failed ones included.
  int adverts = 0;
  Tovik::EADShowResult advertResult = Tovik::EADShowResult::Success;

 private:
  Tovik::SystemsServices savedSlots_;
};

TEST(CustomerFlowRules, TheReviewShareGivesTheBandModifier) {
  struct Case {
    float share;
    int modifier;
  };
  // Pairs the lower edge of a band with a value just under it: 0.8 still earns 25, while 0.79
  // drops to -10. A negative share lies outside the bands and gives 0.
  const Case cases[] = {{0.8f, 25},   {1.0f, 25},  {0.79f, -10}, {0.6f, -10}, {0.59f, -25}, {0.4f, -25},
                        {0.39f, -35}, {0.2f, -35}, {0.19f, -50}, {0.0f, -50}, {-0.5f, 0}};
  for (const Case& c : cases) EXPECT_EQ(CustomerFlowController::ReviewModifier(c.share), c.modifier) << c.share;
  // Zero good reviews out of zero is not a number, and such a value fails ordinary comparisons. It
  // has to end at -50, unlike the negative share above, which gives 0.
  EXPECT_EQ(CustomerFlowController::ReviewModifier(std::nanf("")), -50) << "no reviews read as the lowest band";
  // The text brings its own leading space and sign and is empty for zero, so it can be appended to
  // the rate as it is.
  EXPECT_EQ(CustomerFlowController::ModifierText(0), "");
  EXPECT_EQ(CustomerFlowController::ModifierText(25), " <color=#05E242>(+25%)</color>");
  EXPECT_EQ(CustomerFlowController::ModifierText(-10), " <color=#E30606>(-10%)</color>");
}

// A full park, 8 of 10 and 7 of 10 get three different colours, so the middle band begins
// somewhere above 0.7 and no later than 0.8.
TEST(CustomerFlowRules, TheParkedCountIsColouredByTheFill) {
  EXPECT_EQ(ParkingLotPanel::FillText(10, 10), "<color=#FD001A>10</color>/10");
  EXPECT_EQ(ParkingLotPanel::FillText(8, 10), "<color=#FDE200>8</color>/10");
  EXPECT_EQ(ParkingLotPanel::FillText(7, 10), "<color=#33FDFB>7</color>/10");
  // With no spaces there is no fill to divide out, so the count must take the lowest colour and
  // not the full one.
  EXPECT_EQ(ParkingLotPanel::FillText(3, 0), "<color=#33FDFB>3</color>/0") << "no spaces reads as empty";
}

TEST_F(ParkingWindow, TheRateCarriesTheReviewAndBoostModifier) {
  const int boostEffect = Tovik::CustomerFlowAds_DataGetter::GetDataByIndex(3).Effect;
  // The suffixes below are written out as numbers, so they hold only while the table gives boost 4
  // an effect of 25.
  ASSERT_EQ(boostEffect, 25);
  struct Case {
    int good, all;
    bool boost;
    std::string suffix;
  };
  // Review share and boost add up: 4 of 5 gives 25, and 25 more from the boost makes 50. For 1 of
  // 2 the share 0.5 gives -25, the boost cancels it, and the suffix disappears.
  const Case cases[] = {{4, 5, false, " <color=#05E242>(+25%)</color>"},
                        {79, 100, false, " <color=#E30606>(-10%)</color>"},
                        {0, 0, false, " <color=#E30606>(-50%)</color>"},
                        {4, 5, true, " <color=#05E242>(+50%)</color>"},
                        {1, 2, true, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.good) + " of " + std::to_string(c.all));
    SetReviews(c.good, c.all);
    // The time left is large enough that the boost cannot run out while the case is checked.
    RunBoost(c.boost ? 4 : -1, 500.0f);
    OpenPark();
    EXPECT_EQ(ui.TextOf("@passengerFlow_Text"), Rate(Attribute()) + c.suffix);
    // The second label shows the bare rate, whatever the modifier is.
    EXPECT_EQ(ui.TextOf("@parkingspaceNum2_Text"), Rate(Attribute()));
  }
}

TEST_F(ParkingWindow, BoostsStartByGoldJewelsAndAdvert) {
  SetGold(BigInteger(0));
  SetJewels(0);
  OpenPark();
  // Boost 4 is selected when none runs; it is the advert boost.
  EXPECT_EQ(Flow().curChooseAdId, 4);
  EXPECT_TRUE(ui.IsVisible("@addSpeedbtn2_obj"));
  EXPECT_FALSE(ui.IsVisible("@addSpeedbtn1_obj"));

  // Gold: the income per minute times goldNum, refused while short.
  ASSERT_TRUE(ui.Tap("@adSpeed1_Nbtn"));
  const auto& gold = Tovik::CustomerFlowAds_DataGetter::GetDataByIndex(0);
  const BigInteger price = CustomerFlowController::GoldPrice(gold);
  EXPECT_EQ(ui.TextOf("@adSpeedGold_text"), Money(price));
  // A gold shortfall greys the start button but leaves the price button usable. For jewels,
  // further down, the price button itself is switched off.
  EXPECT_TRUE(ui.IsInteractable("@adSpeedGold_btn"));
  EXPECT_TRUE(ui.LookOf("@adSpeed_Nbtn").grey);
  // The grey button still takes the tap, so the refusal has to come from the purchase check; the
  // saved id stays -1.
  ASSERT_TRUE(ui.Tap("@adSpeed_Nbtn"));
  EXPECT_EQ(FlowSave().curAddSpeedId, -1);
  // Exactly the price is given, so a correct charge leaves zero gold.
  SetGold(price);
  EXPECT_FALSE(ui.LookOf("@adSpeed_Nbtn").grey) << "a gold change refreshes the boost buttons";
  ASSERT_TRUE(ui.Tap("@adSpeed_Nbtn"));
  EXPECT_EQ(FlowSave().curAddSpeedId, 1);
  // The tolerance allows for a little game time passing during the tap.
  EXPECT_NEAR(FlowSave().downTime, static_cast<float>(gold.time), 0.1f);
  EXPECT_EQ(Gold(), BigInteger(0));
  EXPECT_FALSE(ui.IsVisible("@adSpeed_Nbtn"));
  EXPECT_TRUE(ui.IsVisible("@AddSpeedIng_Text"));
  // While it runs, nothing else is chosen or sold.
  ASSERT_TRUE(ui.Tap("@adSpeed2_Nbtn"));
  EXPECT_EQ(Flow().curChooseAdId, 1);

  // Jewels.
  RunBoost(-1, 0.0f);
  const auto& jewel = Tovik::CustomerFlowAds_DataGetter::GetDataByIndex(1);
  SetJewels(jewel.goldNum - 1);
  OpenPark();
  ASSERT_TRUE(ui.Tap("@adSpeed2_Nbtn"));
  EXPECT_EQ(ui.TextOf("@adSpeedGold_text"), std::to_string(jewel.goldNum));
  EXPECT_FALSE(ui.IsInteractable("@adSpeedGold_btn"));
  ASSERT_TRUE(ui.Tap("@adSpeed_Nbtn"));
  EXPECT_EQ(FlowSave().curAddSpeedId, -1);
  // The window stays open here: the purchase must go by the jewels held at the moment of the tap.
  SetJewels(jewel.goldNum);
  ASSERT_TRUE(ui.Tap("@adSpeed_Nbtn"));
  EXPECT_EQ(FlowSave().curAddSpeedId, 2);
  EXPECT_EQ(Jewels(), 0);

  // Advert: a failed one changes nothing, a watched one starts boost 4.
  RunBoost(-1, 0.0f);
  // Reopening with no boost running brings the selection back to boost 4, so the start button asks
  // for an advert again.
  OpenPark();
  advertResult = Tovik::EADShowResult::Fail;
  // The failed advert is expected to report this error, so it is listed before the tap.
  expectedErrors.push_back("广告事件获取失败");
  ASSERT_TRUE(ui.Tap("@adSpeed_Nbtn"));
  EXPECT_EQ(adverts, 1);
  EXPECT_EQ(FlowSave().curAddSpeedId, -1);
  // Without this wait the gate would drop the second request and the count would stay at 1.
  NextAdvertWindow();
  advertResult = Tovik::EADShowResult::Success;
  ASSERT_TRUE(ui.Tap("@adSpeed_Nbtn"));
  EXPECT_EQ(adverts, 2);
  EXPECT_EQ(FlowSave().curAddSpeedId, 4);
}

TEST_F(ParkingWindow, TheFirstTutorialStepKeepsBoostFourAndStartsItWithoutAnAdvert) {
  const bool closeGuide = Tovik::InputTestMgr::Ins()->isCloseGuide;
  // The tutorial has to be switched on for its step to affect the window; the old flag is put back
  // at the end.
  Tovik::InputTestMgr::Ins()->isCloseGuide = false;
  PlayerDataMgr::Ins()->SetCurGuideRate(Tovik::GuideStep::FirstSigninGame);
  RunBoost(-1, 0.0f);
  OpenPark();
  // The tap lands, but during this step the choice stays on boost 4.
  ASSERT_TRUE(ui.Tap("@adSpeed1_Nbtn"));
  EXPECT_EQ(Flow().curChooseAdId, 4);
  EXPECT_TRUE(ui.IsVisible("@addSpeedbtn3_obj"));
  EXPECT_FALSE(ui.IsVisible("@addSpeedbtn2_obj"));
  EXPECT_EQ(Mgr().GetUIByAllUIDic<ParkingLotPanel>()->Guide_GetUI2(), Flow().adSpeed_Nbtn.Resolve());
  ASSERT_TRUE(ui.Invoke("@adSpeed_Nbtn"));
  // The boost started without going through the advert service, which is why a third button group
  // replaces the advert one.
  EXPECT_EQ(adverts, 0);
  EXPECT_EQ(FlowSave().curAddSpeedId, 4);
  PlayerDataMgr::Ins()->SetCurGuideRate(Tovik::GuideStep::guideOver);
  Tovik::InputTestMgr::Ins()->isCloseGuide = closeGuide;
}

TEST_F(ParkingWindow, ABoostBoughtWhileShownDrainsItsBarFromFull) {
  RunBoost(-1, 0.0f);
  OpenPark();
  // With no boost running the bar rests at full, so the purchase starts from 1.
  EXPECT_FLOAT_EQ(ui.FillOf("@AddSpeedTimeFill_img"), 1.0f);
  ASSERT_TRUE(ui.Tap("@adSpeed_Nbtn"));
  const float time = static_cast<float>(Tovik::CustomerFlowAds_DataGetter::GetDataByIndex(3).time);
  ASSERT_EQ(FlowSave().curAddSpeedId, 4);
  ui.Advance(1.1);
  const float first = ui.FillOf("@AddSpeedTimeFill_img");
  EXPECT_LT(first, 1.0f);
  // After 1.1 seconds less than two seconds' worth may be gone. For a boost of 100 seconds the bar
  // would have to stay above 0.98.
  EXPECT_GT(first, (time - 2.0f) / time);
  ui.Advance(2.1);
  EXPECT_LT(ui.FillOf("@AddSpeedTimeFill_img"), first);
  // Finding the text at position 0 checks only the start of the label, because the countdown after
  // it changes.
  EXPECT_EQ(ui.TextOf("@AddSpeedTime_Text").rfind(LanguageMgr::GetTranstion(1, 17), 0), 0u);
}

TEST_F(ParkingWindow, TheFlowLevelIsBoughtForItsGoldUpToTheTop) {
  FlowSave().lv = 1;
  // Row 0 belongs to level 1 and holds the price of leaving it.
  const auto& row = Tovik::CustomerFlow_DataGetter::GetDataByIndex(0);
  SetGold(row.upNeedGold - 1);
  OpenPark();
  const int n = Tovik::CustomerFlow_DataGetter::GetArrayLenth();
  EXPECT_EQ(ui.TextOf("@Level_Text"), "Lv.1/" + std::to_string(n));
  // The promised gain is the next level's rate minus the present one.
  const int gain = Tovik::CustomerFlow_DataGetter::GetDataByIndex(1).Attribute - row.Attribute;
  EXPECT_EQ(ui.TextOf("@GroundDec_Text"), LanguageMgr::GetTranstion(15, 11, {std::to_string(gain)}));
  EXPECT_TRUE(ui.LookOf("@UpLv_Nbtn").grey);
  ASSERT_TRUE(ui.Tap("@UpLv_Nbtn"));
  EXPECT_EQ(FlowSave().lv, 1);
  SetGold(row.upNeedGold);
  ASSERT_TRUE(ui.Tap("@UpLv_Nbtn"));
  EXPECT_EQ(FlowSave().lv, 2);
  EXPECT_EQ(Gold(), BigInteger(0));
  EXPECT_EQ(ui.TextOf("@Level_Text"), "Lv.2/" + std::to_string(n));

  // Jumps to the top level through the save, with plenty of gold, so that only the cap can stop
  // another purchase.
  FlowSave().lv = n;
  SetGold(BigInteger(1000000000));
  OpenPark();
  EXPECT_EQ(ui.TextOf("@Level_Text"), "Lv." + std::to_string(n) + "/" + std::to_string(n));
  EXPECT_FLOAT_EQ(ui.FillOf("@LevFilled_Img"), 1.0f);
  EXPECT_EQ(ui.TextOf("@GroundDec_Text"), "");
  EXPECT_FALSE(ui.IsVisible("@UpLv_Nbtn"));
  // The button is hidden at the top, so its handler is invoked directly to show that it refuses
  // too.
  ASSERT_TRUE(ui.Invoke("@UpLv_Nbtn"));
  EXPECT_EQ(FlowSave().lv, n);
}

TEST_F(ParkingWindow, CarParkLevelsPlayTheirEffectsAndMoveTheCovers) {
  ASSERT_EQ(Park().Lv1F, 1);
  Tovik::UnlockRoomWallMgr* walls = Tovik::UnlockRoomWallMgr::Ins();
  engine::Object* cover = walls->parkingLot_Down.Resolve();
  ASSERT_NE(cover, nullptr);
  // The shipped cover carries the two points it bursts at.
  ASSERT_EQ(cover->transform()->childCount(), 2u);
  SetStars(0);
  SetGold(BigInteger(1000000000));
  ParkingLotPanel& panel = OpenPark();
  const auto& rows = Tovik::ParkingLot1F_DataGetter::GetArray();
  int stars = 0;
  // Buys one level and checks its cost and reward. Row lv - 1 holds both for leaving level lv, so
  // going from 1 to 2 uses row 0. The star total builds up across calls from the zero set above.
  auto up = [&] {
    const int lv = Park().Lv1F;
    const BigInteger gold = Gold();
    ASSERT_TRUE(ui.Tap("@UpSpace_Nbtn"));
    ASSERT_EQ(Park().Lv1F, lv + 1);
    EXPECT_EQ(Gold(), gold - rows[static_cast<size_t>(lv - 1)].price);
    stars += rows[static_cast<size_t>(lv - 1)].star;
    EXPECT_EQ(Stars(), stars);
    EXPECT_EQ(ui.TextOf("@Lv_Text"), "LV." + std::to_string(lv + 1));
  };
  // Before the basement: the level's anchor bursts once.
  size_t bursts = Bursts();
  up();
  up();
  EXPECT_EQ(Park().parkingSpacNum_1F, 0);
  EXPECT_EQ(Park().parkingSpacNum_2F, 8);
  EXPECT_GT(Bursts(), bursts);
  const auto& covers = Tovik::AIGenerator::Ins()->parkingLotLvTab;
  ASSERT_FALSE(covers.empty());
  // With eight spaces open the first four covers are gone and those from index 4 on remain.
  // Entries that resolve to no object are skipped.
  for (size_t i = 0; i < covers.size(); ++i) {
    if (engine::Object* o = covers[i].Resolve()) {
      EXPECT_EQ(o->activeSelf(), i >= 4) << "cover " << i;
    }
  }
  EXPECT_TRUE(cover->activeSelf());
  // The basement opens: two bursts at the cover's first two children, and the cover goes.
  bursts = Bursts();
  // The two points are read before the upgrade that hides the cover.
  const engine::Vec3 at0 = cover->transform()->GetChild(0)->position();
  const engine::Vec3 at1 = cover->transform()->GetChild(1)->position();
  // Different points are needed for the order check below to mean anything.
  EXPECT_NE(at0, at1);
  up();
  ASSERT_GT(Park().parkingSpacNum_1F, 0);
  // This has to hold before the last two entries are read; new bursts are added at the end of the
  // list, first child first.
  ASSERT_EQ(Bursts(), bursts + 2);
  const auto& out = Tovik::PoolMgr::Ins()->poolItemDic.Find(Tovik::EffectMgr::kBurst)->spwanedList;
  EXPECT_EQ(out[out.size() - 2].Resolve()->position(), at0);
  EXPECT_EQ(out[out.size() - 1].Resolve()->position(), at1);
  EXPECT_FALSE(cover->activeSelf());
  // Later levels only move the camera.
  bursts = Bursts();
  up();
  EXPECT_EQ(Bursts(), bursts);
  EXPECT_EQ(ui.TextOf("@TimeNum2_Text"), std::to_string(PlayerDataMgr::Ins()->GetAllParkingSpaceNum(-1)));
  // The tutorial's hooks, through the systems' table.
  const Tovik::SystemsServices& slots = Tovik::SystemsServices::Get();
  EXPECT_EQ(slots.ParkingLotPanel_Guide_GetUI1(), panel.UpSpace_Nbtn.Resolve()->button());
  EXPECT_EQ(slots.ParkingLotPanel_Guide_GetUI2(), Flow().adSpeed_Nbtn.Resolve()->button());
  ASSERT_NE(slots.ParkingLotPanel_guide_trans(), nullptr);
  EXPECT_EQ(slots.ParkingLotPanel_guide_trans(), panel.guide_trans.Resolve());
}

TEST_F(ParkingWindow, ACarParkLevelNeedsItsGoldAndStopsAtTheTop) {
  const auto& rows = Tovik::ParkingLot1F_DataGetter::GetArray();
  SetGold(rows[0].price - 1);
  OpenPark();
  EXPECT_TRUE(ui.LookOf("@UpSpace_Nbtn").grey);
  // The gain counts both floors: the sum of the next row less the sum of the present one.
  const int gain = rows[1].num1 + rows[1].num2 - rows[0].num1 - rows[0].num2;
  EXPECT_EQ(ui.TextOf("@NextLvDec_Text"), LanguageMgr::GetTranstion(15, 10, {std::to_string(gain)}));
  ASSERT_TRUE(ui.Tap("@UpSpace_Nbtn"));
  EXPECT_EQ(Park().Lv1F, 1);
  // The once-a-second refresh follows the gold.
  SetGold(rows[0].price);
  ui.Advance(1.1);
  EXPECT_FALSE(ui.LookOf("@UpSpace_Nbtn").grey);
  EXPECT_EQ(ui.TextOf("@parkingspaceNum_Text"),
            ParkingLotPanel::FillText(Tovik::ParkingLotMgr::Ins()->GetCurAllCarNum(),
                                      PlayerDataMgr::Ins()->GetAllParkingSpaceNum(-1)));

  // The top level equals the number of rows. It is written by hand, so the window is reopened to
  // read it.
  Park().Lv1F = static_cast<int>(rows.size());
  SetGold(BigInteger(1000000000));
  OpenPark();
  EXPECT_FALSE(ui.IsVisible("@UpSpace_Nbtn"));
  EXPECT_FALSE(ui.IsVisible("@NextLvDec_Text"));
  // Hidden at the top, the button is invoked directly; the level must stay where it is despite the
  // gold.
  ASSERT_TRUE(ui.Invoke("@UpSpace_Nbtn"));
  EXPECT_EQ(Park().Lv1F, static_cast<int>(rows.size()));
  Snapshot("ParkingLotPanel", "ParkingLotPanel");
}

}  // namespace
