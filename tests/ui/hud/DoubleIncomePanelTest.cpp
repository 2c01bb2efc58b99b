// The double-income window on the real chapter: each advert lengthens the
// countdown up to an hour, the sixth advert of a calendar day earns a jewel
// bonus once, ads-free owners pay jewels to extend, the director product
// makes the bonus permanent, and the bar follows the running countdown.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Time.hpp"
#include "engine/media/Animation.hpp"
#include "engine/media/ParticleSystem.hpp"
#include "engine/scene/Object.hpp"
#include "engine/ui/Graphic.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "systems/Ads/PlayAdsMgr.hpp"
#include "systems/SystemsServices.hpp"
#include "tables/gen/AppConst_Property.hpp"
#include "ui/hud/DoubleIncomePanel.hpp"
#include "ui/hud/HudFixture.hpp"

namespace {

using Tovik::DoubleIncomePanel;
using Tovik::LanguageMgr;

// Runs the double-income window on the real chapter with adverts answered at once. The replaced
// service calls back inside the request, so an advert's reward has landed by the time PressAd
// returns and can be checked on the next line.
class DoubleIncome : public hudtest::HudGame {
 protected:
  // The service table is copied here, before the body swaps one slot, so the destructor can put
  // the whole table back.
  DoubleIncome() : savedSystems_(Tovik::SystemsServices::Get()) {
    Tovik::SystemsServices::Get().GoogleRewardMgr_ShowAd = [this](std::function<void(Tovik::EADShowResult)> done) {
      ++adverts;
      done(Tovik::EADShowResult::Success);
    };
  }
  // The replaced slot holds a lambda that captures this fixture, so it must not outlive it. The
  // constants' cache is dropped because the tests write into its row.
  ~DoubleIncome() override {
    Tovik::SystemsServices::Get() = savedSystems_;
    Tovik::Const_DataGetter::ClearCache();
  }
  // Casts away const on the cached constants row, so a test can set prices and durations in place.
  // The edits last until the cache is cleared.
  Tovik::AppConst_Property& Const() { return const_cast<Tovik::AppConst_Property&>(Tovik::Const_DataGetter::Data()); }
  Tovik::PlayerDataMgr& Player() { return *Tovik::PlayerDataMgr::Ins(); }
  Tovik::StoreDataSave& Store() { return *Player().GetStoreData(); }
  DoubleIncomePanel& Open() {
    Mgr().ShowUI<DoubleIncomePanel>();
    Watch("DoubleIncomePanel");
    return *Mgr().GetUIByAllUIDic<DoubleIncomePanel>();
  }
  // The advert button as the player presses it, past the advert gate's
  // one-second guard and within one frame, so no countdown time passes.
  void PressAd() {
    Tovik::PlayAdsMgr::Ins()->clickTime = -100.0f;
    ASSERT_TRUE(ui.Invoke("Mid_trans/AdsDescbg_obj/Ad_Nbtn"));
  }
  static std::string Text(const engine::Ref<engine::Text>& t) { return t.Resolve()->text; }
  static bool Shown(const engine::Ref<engine::Object>& o) { return o.Resolve()->activeSelf(); }

  int adverts = 0;

 private:
  Tovik::SystemsServices savedSystems_;
};

TEST_F(DoubleIncome, EachAdvertLengthensTheCountdownUpToAnHour) {
  // Times are in seconds and the setting in minutes. With 25 minutes, 1000 left of 1500 becomes
  // 2500 of 3000, since 1500 is added to both. From 3000 the sum would be 4500, so both stop at
  // 3600. The last row has run out at -0.01, so its old maximum of 900 is dropped and both start
  // again at 1800, not 2700.
  struct Case {
    int minutes;
    float left, max;
    float afterLeft, afterMax;
  } const cases[] = {
      {30, 0, 0, 1800, 1800},       {30, 1800, 1800, 3600, 3600}, {30, 3600, 3600, 3600, 3600},
      {25, 1000, 1500, 2500, 3000}, {25, 3000, 3000, 3600, 3600}, {30, -0.01f, 900, 1800, 1800},
  };
  // The window opens once for all the cases, so the daily count runs on from one case to the next
  // and reaches six at the end.
  DoubleIncomePanel& panel = Open();
  for (const Case& c : cases) {
    Const().doubleIncomeTime = c.minutes;
    Store().DoubleIncome_DownTime = c.left;
    Store().maxTime = c.max;
    PressAd();
    EXPECT_FLOAT_EQ(Store().DoubleIncome_DownTime, c.afterLeft) << c.minutes << " " << c.left;
    EXPECT_FLOAT_EQ(Store().maxTime, c.afterMax) << c.minutes << " " << c.left;
  }
  EXPECT_EQ(adverts, 6);
  EXPECT_EQ(Store().DoubleIncome_Count, 6);
  EXPECT_EQ(Store().DoubleIncomeTime, Tovik::TimeHelp::Now());
  EXPECT_EQ(panel.doubleTime_Animator.Resolve()->CurrentState(0), "DoubleTime");
  EXPECT_GE(panel.doubleTime_Eff.Resolve()->playCount(), 1);
  // The text shows what the last case left behind, a fresh countdown of 1800 seconds.
  EXPECT_EQ(Text(panel.timeFill_Text), Tovik::GlobalFunction::Ins()->TimeToString(1800.0f));
}

TEST_F(DoubleIncome, TheSeventhPressOfTheDayClaimsTheJewelsWithoutAnAdvert) {
  Const().playads5GetJewel = 30;
  // The last advert must be stamped with today, or opening the window would reset the count of six
  // before the press.
  Store().DoubleIncomeTime = Tovik::TimeHelp::Now();
  Store().DoubleIncome_Count = 6;
  Store().isReceive = false;
  DoubleIncomePanel& panel = Open();
  EXPECT_EQ(Text(panel.Btn_Text), LanguageMgr::GetTranstion(33, 3)) << "the claim label";
  EXPECT_FALSE(Shown(panel.AdIcon_obj));
  for (size_t i = 0; i < panel.tabCount.size(); ++i) EXPECT_TRUE(Shown(panel.tabCount[i])) << i;
  // Taken after opening, so the difference of 30 can only come from the press.
  const int64_t jewels = Player().GetJewel();
  PressAd();
  EXPECT_EQ(adverts, 0);
  EXPECT_EQ(Player().GetJewel(), jewels + 30);
  EXPECT_TRUE(Store().isReceive);
  EXPECT_EQ(Text(panel.Btn_Text), LanguageMgr::GetTranstion(8, 3));
  // With the bonus received, the same button asks for an advert again. The count moves from 6 to
  // 7, and the jewels stay put because isReceive blocks a second bonus.
  PressAd();
  EXPECT_EQ(adverts, 1) << "adverts again, the count goes on";
  EXPECT_EQ(Store().DoubleIncome_Count, 7);
  EXPECT_EQ(Player().GetJewel(), jewels + 30);
  EXPECT_TRUE(Shown(panel.over_obj));
}

TEST_F(DoubleIncome, ANewCalendarDayResetsTheCountAndTheBonus) {
  const engine::DateTime today = Tovik::TimeHelp::Now().Date();
  // The reset goes by calendar date, not by elapsed time. A minute before midnight is already
  // yesterday and clears the count, while midnight itself still belongs to today and keeps the 4.
  // Going back 31 days can land on the same day of the month, which a comparison of day numbers
  // alone would take for today.
  struct Case {
    engine::DateTime lastAdvert;
    int count;
  } const cases[] = {{today.AddSeconds(-60), 0}, {today, 4}, {today.AddDays(-31), 0}};
  for (const Case& c : cases) {
    Store().DoubleIncomeTime = c.lastAdvert;
    Store().DoubleIncome_Count = 4;
    Store().isReceive = true;
    Open();
    EXPECT_EQ(Store().DoubleIncome_Count, c.count);
    // The received flag follows the count: it is kept only in the case that keeps the 4, and
    // cleared with it in the others.
    EXPECT_EQ(Store().isReceive, c.count != 0);
    Mgr().HideUI<DoubleIncomePanel>();
  }
}

TEST_F(DoubleIncome, AdsFreeOwnersStartFreeAndPayForEachExtension) {
  Player().BuyFreeOfAds();
  Const().doubleIncomeTime = 30;
  Const().haveFreeAdsDoubleUseJewel = 10;
  // SetJewel adds its amount to the balance, so subtracting the current jewels and adding 15
  // leaves exactly 15. That pays for one extension at 10 but not for two.
  Player().SetJewel(-Player().GetJewel() + 15, false);
  Store().DoubleIncome_DownTime = 0;
  DoubleIncomePanel& panel = Open();
  EXPECT_FALSE(Shown(panel.AdIcon_obj));
  PressAd();
  EXPECT_FLOAT_EQ(Store().DoubleIncome_DownTime, 1800.0f);
  EXPECT_EQ(Player().GetJewel(), 15) << "a new countdown is free";
  EXPECT_EQ(Text(panel.Btn2_Text), "10");
  EXPECT_FALSE(ui.LookOf("Mid_trans/AdsDescbg_obj/Ad_Nbtn").grey);
  // The countdown is now running, so this press costs 10 of the 15 jewels and adds another 1800
  // seconds, which reaches the hour.
  PressAd();
  EXPECT_FLOAT_EQ(Store().DoubleIncome_DownTime, 3600.0f);
  EXPECT_EQ(Player().GetJewel(), 5);
  EXPECT_EQ(Store().DoubleIncome_Count, 0) << "no adverts counted";
  EXPECT_TRUE(ui.LookOf("Mid_trans/AdsDescbg_obj/Ad_Nbtn").grey);
  // Brings the countdown well below the hour, so the 5 jewels left against a price of 10 are what
  // stops the next press.
  Store().DoubleIncome_DownTime = 100;
  PressAd();
  EXPECT_FLOAT_EQ(Store().DoubleIncome_DownTime, 100.0f) << "too few jewels: nothing";
  EXPECT_EQ(Player().GetJewel(), 5);
}

TEST_F(DoubleIncome, TheDirectorShowsItsPermanentBonusAndTheBarFollowsTheCountdown) {
  // Half a second left of one second puts the bar at 0.5 and lets the countdown run out within the
  // test.
  Store().DoubleIncome_DownTime = 0.5f;
  Store().maxTime = 1.0f;
  DoubleIncomePanel& panel = Open();
  EXPECT_NEAR(panel.TimeFill_img.Resolve()->fillAmount(), 0.5f, 0.01f);
  ui.Tick(2);
  EXPECT_LT(panel.TimeFill_img.Resolve()->fillAmount(), 0.5f);
  EXPECT_FALSE(panel.showui);
  // Longer than the half second that was left, so the countdown passes zero during this step.
  ui.Advance(0.6);
  EXPECT_LE(Store().DoubleIncome_DownTime, 0.0f);
  EXPECT_TRUE(panel.showui) << "refreshed once when it ran out";
  EXPECT_EQ(Text(panel.timeFill_Text), "00:00");
  EXPECT_FLOAT_EQ(panel.TimeFill_img.Resolve()->fillAmount(), 0.0f);
  EXPECT_EQ(Text(panel.rightDownDec_Text), LanguageMgr::GetTranstion(35, 5, {Const().doubleIncomeTime}));

  Player().BuyDirector();
  // The window is closed and opened again after the purchase, so what follows checks the view that
  // opening builds for a director owner.
  Mgr().HideUI<DoubleIncomePanel>();
  Open();
  EXPECT_EQ(Text(panel.rightDownDec_Text), LanguageMgr::GetTranstion(32, 12));
  EXPECT_FALSE(Shown(panel.AdsDescbg_obj));
  EXPECT_TRUE(Shown(panel.Down_obj));
  EXPECT_FALSE(ui.IsVisible("Mid_trans/buy_obj/Buy_Nbtn"));
  EXPECT_TRUE(ui.IsVisible("Mid_trans/buy_obj/Buy_NbtnMax_obj"));

  ASSERT_TRUE(ui.Invoke("BG_btn"));
  EXPECT_FALSE(Mgr().CheckUIIsShow<DoubleIncomePanel>()) << "the backdrop closes it";
}

}  // namespace
