// The photo-studio window on a started game with a built studio: its three
// purchases charge the shown, skill5-cut price and change only what they sell;
// caps and shortfalls change nothing.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/NumberText.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "tables/gen/PhotoStudio.hpp"
#include "tables/gen/PhotoStudioSit.hpp"
#include "tables/gen/PhotoStudioStage.hpp"
#include "tables/gen/PhotoStudioTime.hpp"
#include "ui/rooms/PhotoStudioPanel.hpp"
#include "ui/rooms/RoomsFixture.hpp"

namespace {

using engine::BigInteger;
using Tovik::PhotoStudioPanel;
using Tovik::PhotoStudioSave;
using Tovik::PlayerDataMgr;
using Tovik::TechType;

// Buys room levels, seats and shorter times in the photo-studio window and compares gold, stars
// and save before and after. The fixture makes sure a studio save exists, and its level helper
// also refreshes the values derived from the level. Tests shape that save first and then open the
// window, which shows prices and takes the taps. One table of cases covers the purchases with one
// gold too few and with the exact price; the other tests cover stage changes, the shown time and
// the caps.
class PhotoStudioWindow : public roomstest::RoomsGame {
 public:
  // Unlocks the studio on first use, so tests can call it without any set-up.
  PhotoStudioSave& Studio() {
    PlayerDataMgr* data = PlayerDataMgr::Ins();
    if (!data->GetPhotoStudioData(-1)) data->UnlockPhotoStudioSave(-1);
    return *data->GetPhotoStudioData(-1);
  }
  // Hides the window before showing it, so that changes made directly to the save are picked up.
  PhotoStudioPanel& OpenStudio() {
    Mgr().HideUI<PhotoStudioPanel>();
    Mgr().ShowUI<PhotoStudioPanel>(std::make_shared<Tovik::PhotoStudioPanelData>());
    ui.Tick();
    Watch("PhotoStudioPanel");
    return *Mgr().GetUIByAllUIDic<PhotoStudioPanel>();
  }
  // The level alone is not enough: values worked out from it, such as the upgrade price, are
  // computed again here.
  void SetStudioLevel(int level) {
    Studio().roomLevel = level;
    PlayerDataMgr::ComputPhotoStudio(Studio());
  }
};

TEST_F(PhotoStudioWindow, EveryPurchaseChargesTheShownPriceAndOneShortChangesNothing) {
  // The price is a function because it must be read after setup has changed the save. The four
  // numbers are the expected changes in level, seats, time level and stars.
  struct Case {
    const char* name;
    std::function<void(PhotoStudioWindow&, PhotoStudioSave&)> setup;
    const char* button;
    const char* priceText;
    std::function<BigInteger(PhotoStudioSave&)> price;
    int dLevel, dSeats, dTime, dStars;
  };
  const int stageStars = Tovik::PhotoStudio_DataGetter::GetDataByID(1).StageUpAddStart;
  const int seatStars = Tovik::PhotoStudio_DataGetter::GetDataByID(1).UnlockSitAddStart;
  // Going from level 19 to 20 enters a new stage and earns stars, while 1 to 2 earns none.
  const Case cases[] = {
      {"level 1 to 2", [](PhotoStudioWindow& t, PhotoStudioSave&) { t.SetStudioLevel(1); }, "@UpRoom_Nbtn",
       "@UpRoomGold_text", [](PhotoStudioSave& s) { return s.upRoomGold; }, 1, 0, 0, 0},
      {"level 19 to 20", [](PhotoStudioWindow& t, PhotoStudioSave&) { t.SetStudioLevel(19); }, "@UpRoom_Nbtn",
       "@UpRoomGold_text", [](PhotoStudioSave& s) { return s.upRoomGold; }, 1, 0, 0, stageStars},
      {"1000 costs 800 with skill5 20",
       [](PhotoStudioWindow& t, PhotoStudioSave& s) {
         t.SetStudioLevel(3);
         // Set after the level, whose recomputation would otherwise replace it. A cut of 20
         // percent then turns 1000 into 800.
         s.upRoomGold = BigInteger(1000);
         t.SetSkill(TechType::skill5, 20.0f);
       },
       "@UpRoom_Nbtn", "@UpRoomGold_text", [](PhotoStudioSave&) { return BigInteger(800); }, 1, 0, 0, 0},
      {"second seat", [](PhotoStudioWindow&, PhotoStudioSave& s) { s.CurSitCount = 1; }, "@UnlockSit_Nbtn",
       "@UnlockSitGold_text",
       [](PhotoStudioSave&) { return (*Tovik::PhotoStudioSit_DataGetter::GetDataByID(1).UnlockSeatCost)[0]; }, 0, 1, 0,
       seatStars},
      {"time 1 to 2",
       [](PhotoStudioWindow&, PhotoStudioSave& s) {
         s.TimeLevel = 1;
         // Recomputes the values that follow from the time level, so the price read next fits
         // level 1.
         PlayerDataMgr::PhotoStudioTime(s);
       },
       "@UpTime_Nbtn", "@UpTimeGold_text", [](PhotoStudioSave& s) { return s.UpTimeGold; }, 0, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the skill effects before setup, so the 20 percent cut of one case does not lower the
    // prices of the next.
    Tovik::TechSkillEff::skillEffList = nullptr;
    PhotoStudioSave& s = Studio();
    c.setup(*this, s);
    const BigInteger price = c.price(s);
    // One gold short: the tap must leave gold, level, seats and time as they were.
    SetGold(price - 1);
    OpenStudio();
    const int level = s.roomLevel, seats = s.CurSitCount, time = s.TimeLevel, stars = Stars();
    ASSERT_TRUE(ui.Tap(c.button));
    EXPECT_EQ(Gold(), price - 1);
    EXPECT_EQ(s.roomLevel, level);
    EXPECT_EQ(s.CurSitCount, seats);
    EXPECT_EQ(s.TimeLevel, time);

    SetGold(price);
    // Gives the open window time to refresh, so the button loses its grey without reopening.
    ui.Advance(1.1);
    // Read before the tap, because the purchase moves the label on to the next price.
    const std::string shown = ui.TextOf(c.priceText);
    EXPECT_FALSE(ui.LookOf(c.button).grey);
    ASSERT_TRUE(ui.Tap(c.button));
    EXPECT_EQ(shown, Money(price));
    EXPECT_EQ(Gold(), BigInteger(0));
    // Comparing the counters as differences also shows that a purchase leaves the ones it does not
    // sell at zero change.
    EXPECT_EQ(s.roomLevel - level, c.dLevel);
    EXPECT_EQ(s.CurSitCount - seats, c.dSeats);
    EXPECT_EQ(s.TimeLevel - time, c.dTime);
    EXPECT_EQ(Stars() - stars, c.dStars);
  }
}

TEST_F(PhotoStudioWindow, StageStepLabelTopLevelAndTheShownTime) {
  // Level 19 is the last before a stage step, so the button carries a different label and the
  // purchase moves the panel to the stage 2 row.
  SetStudioLevel(19);
  SetGold(BigInteger(1000000000));
  PhotoStudioPanel& panel = OpenStudio();
  EXPECT_EQ(ui.TextOf("@UpRoom_text"), Tovik::LanguageMgr::GetTranstion(1, 8));
  ASSERT_TRUE(ui.Tap("@UpRoom_Nbtn"));
  EXPECT_EQ(panel.roomStage_Proper, &Tovik::PhotoStudioStage_DataGetter::GetDataBySameID(1, 2));

  SetStudioLevel(100);
  OpenStudio();
  // Uses the reference from the first opening, so it relies on the reopened window being the same
  // panel object.
  EXPECT_EQ(panel.roomStage_Proper, &Tovik::PhotoStudioStage_DataGetter::GetDataBySameID(1, 9));
  EXPECT_FLOAT_EQ(ui.FillOf("@LevFilled_Img"), 1.0f);
  EXPECT_FALSE(ui.IsVisible("Body/Next_obj"));
  EXPECT_FALSE(ui.IsVisible("@UpRoom_Nbtn"));

  Studio().curTime = 10.0f;
  // A cut of 15 percent on a time of 10 gives 10 x 0.85, shown as 8.5.
  SetSkill(TechType::skill9, 15.0f);
  OpenStudio();
  EXPECT_EQ(ui.TextOf("@Time_text"), "8.5");
  Snapshot("PhotoStudioPanel", "PhotoStudioPanel");
}

TEST_F(PhotoStudioWindow, EveryCapPressedChangesNothing) {
  PhotoStudioSave& s = Studio();
  SetStudioLevel(100);
  // The seat cap is the length of the price list.
  s.CurSitCount = static_cast<int>(Tovik::PhotoStudioSit_DataGetter::GetDataByID(1).UnlockSeatCost->size());
  s.TimeLevel = Tovik::PhotoStudioTime_DataGetter::GetDataByID(1).maxTimeLev;
  // A billion times a billion gold rules out a shortfall, so only the caps can refuse.
  SetGold(BigInteger(1000000000) * BigInteger(1000000000));
  OpenStudio();
  const BigInteger gold = Gold();
  for (const char* b : {"@UpRoom_Nbtn", "@UnlockSit_Nbtn", "@UpTime_Nbtn"}) {
    SCOPED_TRACE(b);
    // Invoked directly, as a capped button may be hidden; the upgrade button is at level 100.
    ASSERT_TRUE(ui.Invoke(b));
    EXPECT_EQ(Gold(), gold);
    EXPECT_EQ(s.roomLevel, 100);
  }
}

}  // namespace
