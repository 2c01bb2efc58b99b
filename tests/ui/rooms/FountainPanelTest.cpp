// The jewel fountain's window: every level step charges the row's price in
// its kind behind a star threshold that is never spent, up to the top group.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/BigInteger.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "tables/gen/Fountain.hpp"
#include "ui/rooms/FountainPanel.hpp"
#include "ui/rooms/RoomsFixture.hpp"

namespace {

using engine::BigInteger;
using Tovik::FountainPanel;
using Tovik::PlayerDataMgr;

// Levels count from 1 and rows from 0. The row of a level holds the price and the star threshold
// for leaving it.
const Tovik::Fountain_PropertyBase& Row(int level) { return Tovik::Fountain_DataGetter::GetDataByIndex(level - 1); }

class FountainWindow : public roomstest::RoomsGame {
 public:
  // Hides the window first so that the show draws the current level and balances, then runs a
  // frame and turns the lookups to this window.
  FountainPanel& OpenFountain() {
    Mgr().HideUI<FountainPanel>();
    Mgr().ShowUI<FountainPanel>(std::make_shared<Tovik::FountainPanelData>());
    ui.Tick();
    Watch("FountainPanel");
    return *Mgr().GetUIByAllUIDic<FountainPanel>();
  }
};

TEST_F(FountainWindow, EveryStepPaysTheRowsKindUpToTheTopGroup) {
  const int top = Tovik::Fountain_DataGetter::GetArrayLenth();
  ASSERT_GE(top, 3);
  PlayerDataMgr* data = PlayerDataMgr::Ins();
  data->SetFountainLevel(1);
  // Stops one short of the top because each pass buys the step from lv to lv + 1 and also reads
  // the row of lv + 1. Three rows would give the steps 1 to 2 and 2 to 3.
  for (int lv = 1; lv < top; ++lv) {
    SCOPED_TRACE(lv);
    const Tovik::Fountain_PropertyBase& row = Row(lv);
    ASSERT_TRUE(row.UpMoneyType == 1 || row.UpMoneyType == 2);
    // Puts the amount into the currency the row asks for, 1 for gold and 2 for jewels, and empties
    // the other. A charge in the wrong kind then cannot succeed unseen.
    auto pay = [&](int64_t amount) {
      if (row.UpMoneyType == 1) {
        SetGold(BigInteger(amount));
        SetJewels(0);
      } else {
        SetJewels(amount);
        SetGold(BigInteger(0));
      }
    };
    // Stars one short, then the price one short: nothing either time.
    SetStars(row.needStar - 1);
    // The full price is there, so the missing star alone must stop the step.
    pay(row.UpgradeJewer);
    OpenFountain();
    EXPECT_TRUE(ui.IsVisible("@star_obj"));
    EXPECT_EQ(ui.TextOf("@star_text"), std::to_string(row.needStar));
    EXPECT_TRUE(ui.LookOf("@UpgradeGreen_Nbtn").grey);
    ASSERT_TRUE(ui.Tap("@UpgradeGreen_Nbtn"));
    EXPECT_EQ(data->GetFountainLevel(), lv);
    // A free step has no price to be one short of; the balance would be -1.
    if (row.UpgradeJewer > 0) {
      SetStars(row.needStar);
      pay(row.UpgradeJewer - 1);
      ui.Advance(1.1);
      EXPECT_FALSE(ui.IsVisible("@star_obj"));
      EXPECT_TRUE(ui.LookOf("@UpgradeGreen_Nbtn").grey);
      ASSERT_TRUE(ui.Tap("@UpgradeGreen_Nbtn"));
      EXPECT_EQ(data->GetFountainLevel(), lv);
    }
    SetStars(row.needStar);
    pay(row.UpgradeJewer);
    ui.Advance(1.1);
    EXPECT_FALSE(ui.LookOf("@UpgradeGreen_Nbtn").grey) << "the once-a-second refresh";
    EXPECT_EQ(ui.TextOf("@GoldGreen_Text"), Money(BigInteger(row.UpgradeJewer)));
    EXPECT_EQ(ui.TextOf("@OldLevel_Text"), "Lv." + std::to_string(lv));
    EXPECT_EQ(ui.TextOf("@NewLevel_Text"), "Lv." + std::to_string(lv + 1));
    EXPECT_EQ(ui.TextOf("@NewCount_Text"),
              Money(BigInteger(Row(lv + 1).ProducingWather)) + "/" + Tovik::LanguageMgr::GetTranstion(1, 2));
    ASSERT_TRUE(ui.Tap("@UpgradeGreen_Nbtn"));
    EXPECT_EQ(data->GetFountainLevel(), lv + 1);
    EXPECT_EQ(Gold(), BigInteger(0));
    EXPECT_EQ(Jewels(), 0);
    // The stars are still at the threshold, so they were compared and not spent.
    EXPECT_EQ(Stars(), row.needStar);
  }
  EXPECT_TRUE(ui.IsVisible("Body/MaxLevelTextBg_trans"));
  EXPECT_FALSE(ui.IsVisible("Body/UpgradeTextBg_trans"));
  EXPECT_EQ(ui.TextOf("@maxLevel_Text"), "Lv." + std::to_string(top));
  EXPECT_FALSE(ui.IsVisible("@UpgradeGreen_Nbtn"));
  SetJewels(1000000);
  SetStars(1000000);
  // The button is hidden at the top, so Invoke is used to show that the handler refuses too, with
  // plenty of jewels and stars at hand.
  ASSERT_TRUE(ui.Invoke("@UpgradeGreen_Nbtn"));
  EXPECT_EQ(data->GetFountainLevel(), top);
  EXPECT_EQ(Jewels(), 1000000);
  Snapshot("FountainPanel", "FountainPanel");
}

TEST_F(FountainWindow, TheBackgroundClosesAsTheCloseButtonDoes) {
  FountainPanel& panel = OpenFountain();
  ASSERT_TRUE(ui.Invoke("@BgCloseBtn"));
  ui.Tick();
  // The window is switched off and not destroyed, so the reference taken above can still be asked.
  EXPECT_FALSE(panel.object()->activeSelf());
}

}  // namespace
