// The offline revenue on the real chapter: the payment by the constants and
// the offline manager's tiers, its texts, one raise by advert or jewels,
// collecting as the only way out, the game held still while it shows, the
// focus handler's road to it through the tap blocker, and the blocker's countdown.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/Object.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Records/TechType.hpp"
#include "mall/Scene/PanelData.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "playerdata/SaveMgr.hpp"
#include "systems/SystemsServices.hpp"
#include "tables/gen/AppConst_Property.hpp"
#include "tables/gen/StoreAdmin.hpp"
#include "ui/hud/CoveringPanel.hpp"
#include "ui/hud/HudFixture.hpp"
#include "ui/hud/OfflineRevenuePanel.hpp"

namespace {

using engine::BigInteger;
using Tovik::LanguageMgr;
using Tovik::OfflineRevenuePanel;

// Exercises the offline payment formula, the window that pays it out and the tap blocker shown
// before it, all on a running game. A test first writes the constants, the tier row and the
// chapter's stamp, then opens the window, because its time, texts and revenue come from the values
// at showing. Taps then go through the watched panel, and the fixture answers adverts inside the
// call. Table rows, services, skill list and time scale are shared state that outlives a test, so
// the destructor resets them.
class OfflineRevenue : public hudtest::HudGame {
 protected:
  // The initializer copies the services before the body replaces the advert call. The lambda holds
  // this, so it must not outlive the fixture.
  OfflineRevenue() : savedSystems_(Tovik::SystemsServices::Get()) {
    // Every advert is watched to its end at once.
    Tovik::SystemsServices::Get().GoogleRewardMgr_ShowAd = [this](std::function<void(Tovik::EADShowResult)> done) {
      ++adverts;
      done(advertResult);
    };
  }
  // Runs after a failed assertion too. Dropping the cached tables discards the rows that tests
  // wrote in place, and a test that ends with the window open would otherwise leave the time scale
  // at 0 for the next.
  ~OfflineRevenue() override {
    Tovik::SystemsServices::Get() = savedSystems_;
    Tovik::TechSkillEff::skillEffList = savedSkills_;
    Tovik::Const_DataGetter::ClearCache();
    Tovik::StoreAdmin_DataGetter::ClearCache();
    engine::Time::SetTimeScale(1.0f);
  }
  // Casts the const away to write into the cached row itself, so the code under test reads the new
  // value through the same getter.
  Tovik::AppConst_Property& Const() { return const_cast<Tovik::AppConst_Property&>(Tovik::Const_DataGetter::Data()); }
  Tovik::StoreAdmin_PropertyBase& Admin() {
    return const_cast<Tovik::StoreAdmin_PropertyBase&>(Tovik::StoreAdmin_DataGetter::GetDataByIndex(0));
  }
  Tovik::PlayerDataMgr& Player() { return *Tovik::PlayerDataMgr::Ins(); }
  // Puts a new one-entry list in place of the shared one instead of editing it, so savedSkills_
  // still points at an untouched list.
  void SetSkill12(float percent) {
    auto list = std::make_shared<engine::OrderedMap<Tovik::TechType, float>>();
    (*list)[Tovik::TechType::skill12] = percent;
    Tovik::TechSkillEff::skillEffList = list;
  }
  // The chapter's offline stamp that many seconds ago.
  void AwayFor(double seconds) {
    Player().GetChapterData(-1)->OfflineSave->LastOfflineTime = Tovik::TimeHelp::Now().AddSeconds(-seconds);
  }
  OfflineRevenuePanel& Open() {
    Mgr().ShowUI<OfflineRevenuePanel>();
    Watch("OfflineRevenuePanel");
    return *Mgr().GetUIByAllUIDic<OfflineRevenuePanel>();
  }
  bool Showing() { return Mgr().CheckUIIsShow<OfflineRevenuePanel>(); }
  static std::string Text(const engine::Ref<engine::Text>& t) { return t.Resolve()->text; }
  template <class C>
  static bool Shown(const engine::Ref<C>& w) {
    if constexpr (std::is_same_v<C, engine::Object>)
      return w.Resolve()->activeSelf();
    else
      return w.Resolve()->object()->activeSelf();
  }

  int adverts = 0;
  Tovik::EADShowResult advertResult = Tovik::EADShowResult::Success;

 private:
  Tovik::SystemsServices savedSystems_;
  std::shared_ptr<engine::OrderedMap<Tovik::TechType, float>> savedSkills_ = Tovik::TechSkillEff::skillEffList;
};

// Checks the payment as a formula, without a window: minutes times the rate per minute, divided
// tier by tier when there is a manager, times the mall factor, then the technology bonus.
TEST_F(OfflineRevenue, PaysByTheCapWithoutTheManagerAndByFallingTiersWithIt) {
  // Minutes, and a limit only without the manager: 300 minutes are paid as 120, while the
  // manager's 180 all count, spread over two tiers.
  Const().OfflineMaxTime = 120;
  Const().OfflineMallCoe = 0.5f;
  // Hours at which each tier ends, counted from leaving, so the tiers last 120, 120 and 240
  // minutes and time past 480 minutes pays nothing.
  Admin().Time = std::vector<int32_t>{2, 4, 8};
  Admin().IncomePro = std::vector<float>{1, 2, 4};
  SetSkill12(0);
  struct Case {
    const char* what;
    int64_t rate;
    int minutes;
    bool administrator;
    int64_t paid;
  } const cases[] = {
      {"capped at 120 minutes and halved", 1000, 300, false, 1000 * 120 / 2},
      {"below the cap", 1000, 30, false, 1000 * 30 / 2},
      {"nothing away", 1000, 0, false, 0},
      {"first tier only", 1000, 60, true, 60 * 1000 / 2},
      {"into the second tier", 1000, 180, true, (120 * 1000 + 60 * 500) / 2},
      {"past the last tier's end", 1000, 600, true, (120 * 1000 + 120 * 500 + 240 * 250) / 2},
      {"whole-gold tier rates: 10, 5 and 2", 10, 600, true, (120 * 10 + 120 * 5 + 240 * 2) / 2},
  };
  // The last case shows that a tier's rate is cut to whole gold before it is multiplied: 10 / 4
  // gives 2, so the sum is (1200 + 600 + 480) / 2 = 1140, where cutting only at the end would give
  // 1200.
  for (const Case& c : cases)
    EXPECT_EQ(OfflineRevenuePanel::OfflinePayment(BigInteger(c.rate), c.minutes, c.administrator), BigInteger(c.paid))
        << c.what;

  // 50 is a percentage: 60000 becomes 90000, and the manager's 75000 becomes 112500.
  SetSkill12(50);
  EXPECT_EQ(OfflineRevenuePanel::OfflinePayment(BigInteger(1000), 300, false), BigInteger(90000))
      << "the technology bonus comes last";
  EXPECT_EQ(OfflineRevenuePanel::OfflinePayment(BigInteger(1000), 180, true), BigInteger(75000 * 3 / 2));

  // The zero sits in the second tier while 60 minutes end inside the first, so a tier's divisor
  // matters even when the time away does not reach it.
  Admin().IncomePro = std::vector<float>{1, 0, 4};
  engine::LogCapture log;
  EXPECT_EQ(OfflineRevenuePanel::OfflinePayment(BigInteger(1000), 60, true), BigInteger(0))
      << "a zero divisor pays nothing, whatever the time";
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "内购系数为0：0")) << log.Describe();
}

// 59 seconds are 0 minutes and take their own unit text; 3665 seconds are 61 minutes, shown as 1
// hour and 1 minute. The cap is split the same way: 120 gives 2 alone, 90 gives 1 and 30.
TEST_F(OfflineRevenue, TextsShowTheTimeAwayAndTheCap) {
  struct Case {
    double away;
    int maxTime;
    std::string tips;
    std::string cap;
  } const cases[] = {
      {59, 120, LanguageMgr::GetTranstion(31, 5, {"0" + LanguageMgr::GetTranstion(1, 19)}),
       LanguageMgr::GetTranstion(31, 4, {"2"})},
      {61 * 60 + 5, 90,
       LanguageMgr::GetTranstion(31, 5,
                                 {"1" + LanguageMgr::GetTranstion(1, 1) + " 1" + LanguageMgr::GetTranstion(1, 2)}),
       LanguageMgr::GetTranstion(31, 4, {"1"}) + " 30" + LanguageMgr::GetTranstion(1, 2)},
  };
  for (const Case& c : cases) {
    Const().OfflineMaxTime = c.maxTime;
    AwayFor(c.away);
    OfflineRevenuePanel& panel = Open();
    EXPECT_EQ(Text(panel.Tips_Text), c.tips) << c.away;
    EXPECT_EQ(Text(panel.MaxTime_Text), c.cap) << c.away;
    EXPECT_EQ(panel.offlineTime, static_cast<int>(c.away) / 60);
    EXPECT_EQ(Text(panel.Revenue_Text), Tovik::GlobalFunction::Ins()->NumberExtension(panel.goldRevenue));
    ASSERT_TRUE(ui.Tap("Body/Continue_btn"));
  }
  // The last tap hid the panel, yet it stays in the manager's dictionary with its texts, so
  // existence there does not mean it is showing.
  OfflineRevenuePanel& panel = *Mgr().GetUIByAllUIDic<OfflineRevenuePanel>();
  EXPECT_EQ(Text(panel.Title_Text), LanguageMgr::GetTranstion(31, 8));
  EXPECT_EQ(Text(panel.AdBtn_Text), LanguageMgr::GetTranstion(31, 2) + "X2");
  // The title check above would also pass if both sides were empty.
  EXPECT_FALSE(Text(panel.Title_Text).empty());
}

TEST_F(OfflineRevenue, HoldsTheGameStillUntilCollectedAndCollectingPaysTheAdvertRaise) {
  // Five, so that the raise really paid can be told apart from the fixed X2 label.
  Const().OfflineAdMuil = 5;
  AwayFor(3600);
  OfflineRevenuePanel& panel = Open();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
  const BigInteger base = panel.goldRevenue;
  ASSERT_GT(base, BigInteger(0));
  EXPECT_TRUE(Shown(panel.Ad_Btn));
  EXPECT_FALSE(Shown(panel.Jewel_Nbtn)) << "the jewel raise is the manager's";
  EXPECT_FALSE(Shown(panel.x2Text_text));

  // The idle watch stands still with the game.
  const float idle = Tovik::GlobalFunction::Ins()->HangUpTime;
  ui.Advance(30.0);
  EXPECT_EQ(Tovik::GlobalFunction::Ins()->HangUpTime, idle);
  EXPECT_TRUE(Showing());

  ASSERT_TRUE(ui.Tap("Body/Ad_Btn"));
  EXPECT_EQ(adverts, 1);
  EXPECT_FLOAT_EQ(panel.revenueMuil, 5.0f);
  EXPECT_FALSE(Shown(panel.Ad_Btn));
  EXPECT_TRUE(Shown(panel.x2Text_text));
  EXPECT_EQ(Text(panel.x2Text_text), "X2") << "whatever the advert's multiplier";

  const BigInteger before = Player().GetGold(-1);
  ASSERT_TRUE(ui.Tap("Body/CloseBtn_Btn"));
  EXPECT_FALSE(Showing());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(Player().GetOfflineTime(-1), Tovik::TimeHelp::Now()) << "restamped";
  ui.Advance(2.0);  // the fly-in lands
  EXPECT_EQ(Player().GetGold(-1) - before, base * BigInteger(5));
}

TEST_F(OfflineRevenue, TheManagerRaisesByJewelsOnlyWhenThePlayerHasThem) {
  Player().BuyAdministrator();
  Const().OfflineJewelMuil = 3;
  Const().doubleOfflineJewel = 20;
  AwayFor(3600);
  // SetJewel adds its first argument, so taking off the whole balance and adding 5 leaves exactly
  // 5.
  Player().SetJewel(-Player().GetJewel() + 5, false);
  OfflineRevenuePanel& panel = Open();
  EXPECT_TRUE(Shown(panel.Jewel_Nbtn));
  EXPECT_FALSE(Shown(panel.Ad_Btn)) << "the manager's raise is paid in jewels";
  EXPECT_TRUE(ui.LookOf("Body/Jewel_Nbtn").grey);
  EXPECT_EQ(Text(panel.JewelBtn_Text), LanguageMgr::GetTranstion(1, 21) + " X3");
  ASSERT_TRUE(ui.Tap("Body/Jewel_Nbtn"));
  EXPECT_FLOAT_EQ(panel.revenueMuil, 1.0f) << "too few jewels: nothing happens";
  EXPECT_EQ(Player().GetJewel(), 5);

  // 5 + 20 = 25, which covers the price of 20 and leaves the 5 checked below.
  Player().SetJewel(20, false);
  // Makes the open window read the balance that has just changed behind it.
  panel.AgainShow();
  EXPECT_FALSE(ui.LookOf("Body/Jewel_Nbtn").grey);
  ASSERT_TRUE(ui.Tap("Body/Jewel_Nbtn"));
  EXPECT_FLOAT_EQ(panel.revenueMuil, 3.0f);
  EXPECT_EQ(Player().GetJewel(), 5);
  EXPECT_EQ(Text(panel.x2Text_text), "X3");
  EXPECT_TRUE(Shown(panel.x2Text_text));
  EXPECT_FALSE(Shown(panel.Jewel_Nbtn));
  // An advert after the jewel raise would throw it away: it changes nothing.
  panel.WatchTheAd();
  EXPECT_FLOAT_EQ(panel.revenueMuil, 3.0f);
  // With the manager the cap shown is the end of the last tier in hours, not OfflineMaxTime.
  EXPECT_EQ(Text(panel.MaxTime_Text), LanguageMgr::GetTranstion(31, 4, {std::to_string(Admin().Time->back())}));
}

TEST_F(OfflineRevenue, TheFocusHandlerOpensItBehindTheBlockerAndRefreshesAnOpenOne) {
  AwayFor(400);  // beyond the constants' 300 s
  Tovik::SaveMgr::Ins()->ShowOfflinePanel();
  EXPECT_TRUE(Mgr().CheckUIIsShow<Tovik::CoveringPanel>());
  EXPECT_FALSE(Showing());
  // Long enough for the blocker's countdown to end. The window opens only then, so it is looked up
  // after this.
  ui.Advance(0.25);
  EXPECT_FALSE(Mgr().CheckUIIsShow<Tovik::CoveringPanel>());
  ASSERT_TRUE(Showing());
  OfflineRevenuePanel& panel = *Mgr().GetUIByAllUIDic<OfflineRevenuePanel>();
  EXPECT_EQ(panel.offlineTime, 6);

  // Open: the time away is counted again, without a second blocker.
  AwayFor(1200);
  Tovik::SaveMgr::Ins()->ShowOfflinePanel();
  EXPECT_EQ(panel.offlineTime, 20);
  // The open window holds the time scale at 0 and the blocker counts on scaled time, so one shown
  // now would stay up.
  EXPECT_FALSE(Mgr().CheckUIIsShow<Tovik::CoveringPanel>());
}

TEST_F(OfflineRevenue, TheBlockerHidesOnItsCountdownOrWaitsForItsOwner) {
  Mgr().ShowUI<Tovik::CoveringPanel>(std::make_shared<Tovik::CoveringPanelData>(0.5f));
  ui.Advance(0.4);
  EXPECT_TRUE(Mgr().CheckUIIsShow<Tovik::CoveringPanel>());
  ui.Advance(0.2);
  EXPECT_FALSE(Mgr().CheckUIIsShow<Tovik::CoveringPanel>());

  // A show without a record keeps the spent one: the owner hides it.
  Mgr().ShowUI<Tovik::CoveringPanel>();
  ui.Advance(3.0);
  EXPECT_TRUE(Mgr().CheckUIIsShow<Tovik::CoveringPanel>());
  Mgr().HideUI<Tovik::CoveringPanel>();
  // A length of 0 means no countdown, not an immediate hide.
  Mgr().ShowUI<Tovik::CoveringPanel>(std::make_shared<Tovik::CoveringPanelData>(0.0f));
  ui.Advance(3.0);
  EXPECT_TRUE(Mgr().CheckUIIsShow<Tovik::CoveringPanel>());

  // The countdown runs on scaled time.
  Mgr().HideUI<Tovik::CoveringPanel>();
  Mgr().ShowUI<Tovik::CoveringPanel>(std::make_shared<Tovik::CoveringPanelData>(0.5f));
  engine::Time::SetTimeScale(0.0f);
  ui.Advance(2.0);
  EXPECT_TRUE(Mgr().CheckUIIsShow<Tovik::CoveringPanel>());
  engine::Time::SetTimeScale(1.0f);
  ui.Advance(0.6);
  EXPECT_FALSE(Mgr().CheckUIIsShow<Tovik::CoveringPanel>());
}

}  // namespace
