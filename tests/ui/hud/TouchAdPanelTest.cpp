// The touch-offer window on the real chapter: the gold computed once per
// offer, the free first gold offer, the bus count within its bounds, and an
// acceptance that pays only an offer still on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Object.hpp"
#include "engine/ui/Text.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/UI/ComButton.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "systems/Event/TouchAdMgr.hpp"
#include "systems/Store/StoreType.hpp"
#include "tables/gen/AppConst_Property.hpp"
#include "tables/gen/TouchAd.hpp"
#include "ui/hud/EventFixture.hpp"
#include "ui/hud/TouchAdPanel.hpp"

namespace {

using Tovik::GlobalFunction;
using Tovik::LanguageMgr;
using Tovik::TouchAdPanel;
using Tovik::TouchAdSave;
using Tovik::TouchAdState;
using Tovik::TouchAdType;

// Opens the touch-offer window on a prepared save and checks what it shows, what it pays and which
// state it leaves behind. The constructor writes known coefficients into the tables and puts the
// three offers on, so expected amounts can be worked out in the tests. Opening the window fills in
// the offer's gold in the save; accepting it pays that stored amount and moves the offer out of
// Start. Open() and Close() wrap the steps a player would take, each followed by a tick before
// anything is read.
class TouchOffer : public hudtest::EventGame {
 protected:
  TouchOffer() {
    auto& c = Writable(Tovik::Const_DataGetter::Data());
    // This is the factor an ads-free owner gets, seen as 1.5 in the gold cases below.
    c.FreeAdReveneCoe = 1.5f;
    // The lowest and highest number of bus customers; a saved count outside them is pulled to the
    // nearer one.
    c.touchAdsCustomerCount = std::vector<int32_t>{5, 30};
    auto& rows = Rows(Tovik::TouchAd_DataGetter::GetArray(-1));
    rows.at(0).RweardNumCoe = std::vector<float>{10.0f, 0.0f};
    rows.at(1).RweardNumCoe = std::vector<float>{0.0f, 0.0f};
    rows.at(1).ExtraGoldRevenue = 3.0f;
    rows.at(2).RweardNumCoe = std::vector<float>{60.0f, -50.0f};
    // Each offer starts from the same state whatever the chapter's save held. A RevenuePer of -1
    // means that no gold has been worked out yet, so the next opening computes it.
    for (TouchAdType t : {TouchAdType::T_Reward, TouchAdType::T_AddCustomer, TouchAdType::T_Celebration}) {
      TouchAdSave& s = Save(t);
      s.touchAdState = TouchAdState::Start;
      s.OverDownTime = 1000;
      s.RevenuePer = engine::BigInteger(-1);
      s.surplusConsumersCount = 0;
      s.frist_use = false;
    }
  }
  // Returns the live entry, so a test can change an offer while its window is open. The entry must
  // exist, because the result of Find is dereferenced unchecked.
  TouchAdSave& Save(TouchAdType t) { return **Tovik::PlayerDataMgr::Ins()->GetAllTouchAdSaveList(-1)->Find(t); }
  TouchAdPanel& Open(TouchAdType t) {
    auto data = std::make_shared<Tovik::TouchAdPanelData>();
    data->touchType = t;
    Mgr().ShowUI<TouchAdPanel>(data);
    ui.Tick();
    Watch("TouchAdPanel");
    return *Mgr().GetUIByAllUIDic<TouchAdPanel>();
  }
  void Close() {
    // A failed ASSERT in a helper leaves just the helper, so the calling test carries on after it
    // with the failure recorded.
    ASSERT_TRUE(ui.Tap("Frame/Close_btn"));
    ui.Tick();
  }
  engine::BigInteger Revenue() { return Tovik::PlayerDataMgr::Ins()->GetShoppingMallRevenue(-1); }
  // The expected gold of the reward offer: revenue times 10, the coefficient set for row 0, then
  // times the factor. A revenue of 7 with factor 1.2 gives 70, then 84. A change to that row's
  // coefficient must be made here too.
  engine::BigInteger GoldOffer(float f) {
    return GlobalFunction::Multiplication(GlobalFunction::Multiplication(Revenue(), 10.0f), f);
  }
  std::string Text(const engine::Ref<engine::Text>& t) { return t.Resolve()->text; }
  bool Shown(const engine::Ref<engine::Object>& o) { return o.Resolve()->activeInHierarchy(); }
  static std::string Num(const engine::BigInteger& n) { return GlobalFunction::Ins()->NumberExtension(n); }
};

TEST_F(TouchOffer, TheFirstGoldOfferIsTakenWithoutAnAdvertAndTheSecondNeedsOne) {
  Save(TouchAdType::T_Reward).frist_use = true;
  TouchAdPanel& panel = Open(TouchAdType::T_Reward);
  EXPECT_EQ(Text(panel.Btn_Text), LanguageMgr::GetTranstion(1, 19));
  EXPECT_FALSE(ui.IsVisible("Frame/Ad_Nbtn/AdIcon_btn"));
  // Copied now, after the opening has computed it, because acceptance sets the saved value back to
  // -1.
  const engine::BigInteger offer = Save(TouchAdType::T_Reward).RevenuePer;
  EXPECT_EQ(Text(panel.RewardDesc_Text), Num(offer));
  engine::BigInteger gold = Gold();
  ASSERT_TRUE(ui.Tap("Frame/Ad_Nbtn"));
  ui.Tick();
  EXPECT_EQ(adverts, 0);
  EXPECT_EQ(Gold(), gold + offer);
  // Taking the offer uses up the free turn, which is why the second opening shows the advert icon.
  EXPECT_FALSE(Save(TouchAdType::T_Reward).frist_use);
  EXPECT_EQ(Save(TouchAdType::T_Reward).RevenuePer, -1);
  EXPECT_NE(Save(TouchAdType::T_Reward).touchAdState, TouchAdState::Start);
  EXPECT_FALSE(Mgr().CheckUIIsShow<TouchAdPanel>());

  // Acceptance ended the offer, so it is put back on by hand to be offered a second time.
  // RevenuePer stays at -1, so this opening works out a new amount.
  Save(TouchAdType::T_Reward).touchAdState = TouchAdState::Start;
  Save(TouchAdType::T_Reward).OverDownTime = 1000;
  Pass(1.5f);
  Open(TouchAdType::T_Reward);
  // The reference from the first opening is read again, so the test relies on the panel object
  // being kept and reused after it is hidden.
  EXPECT_EQ(Text(panel.Btn_Text), LanguageMgr::GetTranstion(37, 13));
  EXPECT_TRUE(ui.IsVisible("Frame/Ad_Nbtn/AdIcon_btn"));
  gold = Gold();
  const engine::BigInteger second = Save(TouchAdType::T_Reward).RevenuePer;
  ASSERT_TRUE(ui.Tap("Frame/Ad_Nbtn"));
  ui.Tick();
  EXPECT_EQ(adverts, 1);
  EXPECT_EQ(Gold(), gold + second);
  EXPECT_TRUE(log.ExpectNoErrors()) << log.Describe();
}

// Ads-free owners get the ads-free coefficient, the others the advert bonus.
TEST_F(TouchOffer, TheGoldOfferIsRevenueTimesItsFactorOnce) {
  struct Case {
    bool adsFree;
    float skill3;
    float factor;
  };
  // Without ads-free the factor is 1 + skill3 / 100, so 0 gives 1.0 and 20 gives 1.2. An ads-free
  // owner gets 1.5 instead, with the skill left out: the result is neither 1.7 nor 1.8.
  const Case cases[] = {{false, 0.0f, 1.0f}, {false, 20.0f, 1.2f}, {true, 20.0f, 1.5f}};
  for (const Case& c : cases) {
    SetAdsFree(c.adsFree);
    SetSkill(Tovik::TechType::skill3, c.skill3);
    // Without this reset the second and third cases would keep the gold stored by the case before.
    Save(TouchAdType::T_Reward).RevenuePer = engine::BigInteger(-1);
    TouchAdPanel& panel = Open(TouchAdType::T_Reward);
    EXPECT_EQ(Save(TouchAdType::T_Reward).RevenuePer, GoldOffer(c.factor)) << c.factor;
    EXPECT_EQ(Text(panel.Btn_Text), LanguageMgr::GetTranstion(c.adsFree ? 32 : 37, c.adsFree ? 21 : 13));
    EXPECT_EQ(Shown(panel.freeAds_obj), !c.adsFree);
    Close();
  }
  // Reopened for the same offer: the same gold, whatever the bonus is now.
  const engine::BigInteger kept = Save(TouchAdType::T_Reward).RevenuePer;
  // The stored amount is no longer -1, so the opening must leave it and its label alone although
  // the skill has changed.
  SetSkill(Tovik::TechType::skill3, 90.0f);
  TouchAdPanel& panel = Open(TouchAdType::T_Reward);
  EXPECT_EQ(Save(TouchAdType::T_Reward).RevenuePer, kept);
  EXPECT_EQ(Text(panel.RewardDesc_Text), Num(kept));
}

TEST_F(TouchOffer, TheBusCountStaysWithinItsBoundsAtEveryOpening) {
  struct Case {
    int saved;
    int shown;
  };
  // One case below the lower bound, one above the upper and one between: 0 becomes 5, 100 becomes
  // 30 and 12 stays.
  const Case cases[] = {{0, 5}, {100, 30}, {12, 12}};
  const auto& row = Tovik::TouchAd_DataGetter::GetDataByIndex(1, -1);
  for (const Case& c : cases) {
    Save(TouchAdType::T_AddCustomer).surplusConsumersCount = c.saved;
    TouchAdPanel& panel = Open(TouchAdType::T_AddCustomer);
    // The bounded count is written back to the save, so the number shown is also the number
    // stored.
    EXPECT_EQ(Save(TouchAdType::T_AddCustomer).surplusConsumersCount, c.shown) << c.saved;
    EXPECT_EQ(Text(panel.RewardUpDesc_text), LanguageMgr::GetTranstion(&*row.RewardDesc, {c.shown}));
    EXPECT_EQ(Text(panel.Btn_Text), LanguageMgr::GetTranstion(30, 6));
    EXPECT_TRUE(Shown(panel.ShopReward_obj));
    EXPECT_FALSE(Shown(panel.RewardDescbg_obj));
    Close();
  }
}

TEST_F(TouchOffer, TheBusPaysItsGoldAndComes) {
  TouchAdPanel& panel = Open(TouchAdType::T_AddCustomer);
  const engine::BigInteger offer = Save(TouchAdType::T_AddCustomer).RevenuePer;
  // The bus uses its own multiplier, the 3.0 set as ExtraGoldRevenue, and the plain factor 1.0. A
  // revenue of 7 gives 21.
  EXPECT_EQ(offer, GlobalFunction::Multiplication(GlobalFunction::Multiplication(Revenue(), 3.0f), 1.0f));
  EXPECT_EQ(Text(panel.RewardGoldCount_Text), Num(offer));
  const engine::BigInteger gold = Gold();
  ASSERT_TRUE(ui.Tap("Frame/Ad_Nbtn"));
  ui.Tick();
  EXPECT_EQ(adverts, 1);
  EXPECT_EQ(Gold(), gold + offer);
  // Unlike a gold offer, which is finished once paid, the bus goes on running after its gold is
  // handed over.
  EXPECT_EQ(Save(TouchAdType::T_AddCustomer).touchAdState, TouchAdState::inProgress);
}

TEST_F(TouchOffer, TheCelebrationShowsItsSecondsAndStartsOnAcceptance) {
  TouchAdPanel& panel = Open(TouchAdType::T_Celebration);
  const auto& row = Tovik::TouchAd_DataGetter::GetDataByIndex(2, -1);
  // The 60 is the first value of the row's pair set in the constructor, passed as a float to match
  // the text's argument.
  EXPECT_EQ(Text(panel.RewardUpDesc_text), LanguageMgr::GetTranstion(&*row.RewardDesc, {60.0f}));
  EXPECT_FALSE(Shown(panel.ShopReward_obj));
  EXPECT_FALSE(Shown(panel.RewardDescbg_obj));
  EXPECT_EQ(Text(panel.Btn_Text), LanguageMgr::GetTranstion(37, 15));
  const engine::BigInteger gold = Gold();
  ASSERT_TRUE(ui.Tap("Frame/Ad_Nbtn"));
  ui.Tick();
  EXPECT_EQ(Gold(), gold) << "a celebration pays no gold of its own";
  EXPECT_EQ(Save(TouchAdType::T_Celebration).touchAdState, TouchAdState::inProgress);
}

TEST_F(TouchOffer, AnOfferNoLongerOnPaysAndStartsNothing) {
  for (TouchAdState state : {TouchAdState::inProgress, TouchAdState::Over}) {
    Save(TouchAdType::T_Reward).frist_use = true;
    TouchAdPanel& panel = Open(TouchAdType::T_Reward);
    // The state changes under an open window, as when an offer runs out while the player is still
    // looking at it.
    Save(TouchAdType::T_Reward).touchAdState = state;
    const engine::BigInteger gold = Gold();
    ASSERT_TRUE(ui.Tap("Frame/Ad_Nbtn"));
    // The tap covers the button's path and this call covers the end of an advert, which can arrive
    // after the offer has gone. Neither may pay, change the state or use up the free turn.
    panel.OverAd();
    ui.Tick();
    EXPECT_EQ(Gold(), gold);
    EXPECT_EQ(Save(TouchAdType::T_Reward).touchAdState, state);
    EXPECT_TRUE(Save(TouchAdType::T_Reward).frist_use) << "the free use is kept";
    EXPECT_EQ(adverts, 0);
    Close();
  }
}

TEST_F(TouchOffer, TheOffersCountdownIsHeldWhileTheWindowShows) {
  Open(TouchAdType::T_Reward);
  // The pause flag is set by opening and cleared by closing, so a window closed without clearing
  // it would leave the offer's countdown stopped.
  EXPECT_TRUE(Save(TouchAdType::T_Reward).isPause);
  Close();
  EXPECT_FALSE(Save(TouchAdType::T_Reward).isPause);
  EXPECT_FALSE(Mgr().CheckUIIsShow<TouchAdPanel>());
}

TEST_F(TouchOffer, TheAdsFreeButtonOpensTheStoreOnItsProduct) {
  std::vector<Tovik::StoreType> shown;
  // The hook collects the requested page, so the test needs no real store window.
  Tovik::SystemsServices::Get().StorePanel_Show = [&](Tovik::StoreType t) { shown.push_back(t); };
  Open(TouchAdType::T_Reward);
  ASSERT_TRUE(ui.Tap("freeAds_obj/freeAds_btn"));
  EXPECT_EQ(shown, std::vector<Tovik::StoreType>{Tovik::StoreType::S_FreeAds});
}

}  // namespace
