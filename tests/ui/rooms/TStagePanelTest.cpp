// The runway show's window: the one VIP-number step, priced on a straight
// line, behind a star threshold that is never spent.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/BigInteger.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/Records/TaskType.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "systems/Tips/TipsMgr.hpp"
#include "tables/gen/TStageUp.hpp"
#include "ui/rooms/RoomsFixture.hpp"
#include "ui/rooms/TStagePanel.hpp"

namespace {

using engine::BigInteger;
using Tovik::PlayerDataMgr;
using Tovik::TStagePanel;
using Tovik::TStageSave;

// The expectations below read the base price, the step, the star list and the maximum from this
// one row, so they follow the table rather than fixed numbers.
const Tovik::TStageUp_PropertyBase& Up() { return Tovik::TStageUp_DataGetter::GetDataByIndex(0); }

class RunwayWindow : public roomstest::RoomsGame {
 public:
  // Makes the record on the first call and finds it on later ones, so a test may call it at any
  // point. The tests write levels through the returned reference and expect the window to act on
  // them.
  TStageSave& Stage() {
    PlayerDataMgr* data = PlayerDataMgr::Ins();
    if (!data->GetTStageData(-1)) data->UnlockTStageSave(-1);
    return *data->GetTStageData(-1);
  }
  // Hiding first makes each call a fresh show that picks up the gold and stars set just before it.
  // The tick comes before the lookup, whose result is dereferenced unchecked.
  TStagePanel& OpenStage() {
    Mgr().HideUI<TStagePanel>();
    Mgr().ShowUI<TStagePanel>(std::make_shared<Tovik::TStagePanelData>());
    ui.Tick();
    Watch("TStagePanel");
    return *Mgr().GetUIByAllUIDic<TStagePanel>();
  }
};

TEST(RunwayPrice, ClimbsByTheStepFromTheBase) {
  Tovik::TStageUp_PropertyBase row;
  row.UpSuccRateGold = BigInteger(1000);
  row.addSuccRateGold = BigInteger(500);
  row.addSuccRateStar = std::vector<int32_t>{4, 8};
  // Level n costs the base plus n - 1 steps: level 1 gives 1000, level 3 gives 1000 + 2 * 500 =
  // 2000.
  EXPECT_EQ(TStagePanel::Price(row, 1), BigInteger(1000));
  EXPECT_EQ(TStagePanel::Price(row, 3), BigInteger(2000));
  EXPECT_EQ(TStagePanel::Threshold(row, 2), 8);
  // The list has two entries, so level 3 would need index 2. A huge threshold stands in for a read
  // past the end.
  EXPECT_GT(TStagePanel::Threshold(row, 3), 1000000) << "past the table the step is out of reach";
}

TEST_F(RunwayWindow, EveryStepToTheTopChargesTheShownPriceAndKeepsTheStars) {
  TStageSave& s = Stage();
  const int top = Up().maxSuccRate;
  // The loop reads the star list at n - 1, so a list shorter than the maximum must stop the test
  // here.
  ASSERT_GE(static_cast<int>(Up().addSuccRateStar->size()), top);
  for (int n = 1; n <= top; ++n) {
    SCOPED_TRACE(n);
    s.VipNumLv = n;
    const BigInteger price = TStagePanel::Price(Up(), n);
    const int stars = (*Up().addSuccRateStar)[static_cast<size_t>(n - 1)];
    // Stars one short: the requirement shows and nothing is bought.
    SetStars(stars - 1);
    // Gold is exactly enough, which leaves the missing star as the reason for the refusal.
    SetGold(price);
    OpenStage();
    EXPECT_TRUE(ui.IsVisible("@AdsDescbg_obj"));
    EXPECT_EQ(ui.TextOf("@award_Text"), std::to_string(stars));
    EXPECT_TRUE(ui.LookOf("@Up3_Nbtn").grey);
    // The press has to land on the grey button, otherwise the unchanged level and gold would prove
    // nothing.
    ASSERT_TRUE(ui.Tap("@Up3_Nbtn"));
    EXPECT_EQ(s.VipNumLv, n);
    EXPECT_EQ(Gold(), price);
    // Gold one short.
    SetStars(stars);
    SetGold(price - 1);
    OpenStage();
    EXPECT_FALSE(ui.IsVisible("@AdsDescbg_obj"));
    ASSERT_TRUE(ui.Tap("@Up3_Nbtn"));
    EXPECT_EQ(s.VipNumLv, n);

    SetGold(price);
    OpenStage();
    EXPECT_EQ(ui.TextOf("@UpGold3_text"), Money(price));
    // Taken before the press because s is the live record that the purchase changes.
    const int rate = s.succRate;
    ASSERT_TRUE(ui.Tap("@Up3_Nbtn"));
    EXPECT_EQ(Gold(), BigInteger(0));
    EXPECT_EQ(Stars(), stars);
    EXPECT_EQ(s.VipNumLv, n + 1);
    EXPECT_EQ(s.succRate, rate + Up().upSuccessRate);
    EXPECT_EQ(ui.TextOf("@ProbNum_text"), std::to_string(s.succRate) + "%");
  }
  EXPECT_FALSE(ui.IsVisible("@Up3_Nbtn")) << "the maximum look at " << top + 1;
  SetGold(BigInteger(1000000000));
  // The button is hidden by now, so its handler is invoked directly, with ample gold so that price
  // cannot be what refuses.
  ASSERT_TRUE(ui.Invoke("@Up3_Nbtn"));
  EXPECT_EQ(s.VipNumLv, top + 1);
  EXPECT_EQ(Gold(), BigInteger(1000000000));
  Snapshot("TStagePanel", "TStagePanel");
}

TEST_F(RunwayWindow, TheStepPointerLandsOnTheButtonAndGoesAtThePress) {
  Tovik::TipsMgr* tips = Tovik::TipsMgr::Ins();
  engine::Transform* marker = Tovik::AssetMgr::Ins()->LoadGameobj(Tovik::TipsMgr::kMarkerAsset);
  ASSERT_NE(marker, nullptr);
  marker->SetParent(Mgr().TipsTrans.Resolve(), false);
  tips->taskTipsUI = marker->object();
  Stage();
  // Both task fields must be set before the window opens, since the pointer is expected right
  // after the show.
  Tovik::TaskTipsState::taskTipsByteStr = "TStagePanel";
  Tovik::TaskTipsState::taskTipsType = Tovik::TaskType::Tstage_lv3;
  TStagePanel& panel = OpenStage();
  ASSERT_NE(tips->Custom_img.Resolve(), nullptr);
  EXPECT_EQ(tips->Custom_img.Resolve(), panel.Up3_Nbtn.Resolve()->_image());
  ASSERT_TRUE(ui.Tap("@Up3_Nbtn"));
  EXPECT_EQ(tips->Custom_img.Resolve(), nullptr);
}

TEST_F(RunwayWindow, AShowBeforeTheRunwayExistsLogsAndHides) {
  expectedErrors.push_back("T台面板：没有T台存档");
  Mgr().ShowUI<TStagePanel>(std::make_shared<Tovik::TStagePanelData>());
  ui.Tick();
  TStagePanel* panel = Mgr().GetUIByAllUIDic<TStagePanel>();
  // Either outcome passes: no panel was registered, or one was and it is inactive.
  EXPECT_TRUE(!panel || !panel->object()->activeSelf());
}

}  // namespace
