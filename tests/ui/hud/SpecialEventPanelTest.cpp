// The reporter event's windows on the real chapter: the offer and its start
// (free once per kind, else for jewels), the settlement's countdown, and the
// reward computed once and paid plain or doubled for an advert.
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
#include "systems/Event/SpecialEventMgr.hpp"
#include "tables/gen/AppConst_Property.hpp"
#include "tables/gen/EventType2.hpp"
#include "ui/hud/EventFixture.hpp"
#include "ui/hud/SpecialEventPanel.hpp"

namespace {

using Tovik::EventState;
using Tovik::GlobalFunction;
using Tovik::LanguageMgr;
using Tovik::SpecialEventPanel;
using Tovik::SpecialEventRewardPanel;
using Tovik::SpecialEventSave;

// Puts the save and the tables into one known state before each test: an event that has started,
// with its reward not computed. Tests then change only the reviews, jewels, flags or skill they
// are about.
class ReporterEvent : public hudtest::EventGame {
 protected:
  ReporterEvent() {
    auto& rows = Rows(Tovik::EventType2_DataGetter::GetArray(-1));
    rows.resize(1);
    // Low and high factor on the mall's revenue. With a revenue of 1000 the offer would show 3000
    // to 6000.
    rows[0].Reward = std::vector<float>{3.0f, 6.0f};
    rows[0].settlementTime = 90;
    Writable(Tovik::Const_DataGetter::Data()).spectEventJewel = 20;
    SpecialEventSave& s = Save();
    s.eventType = Tovik::SpecialEventType::ST_Event2;
    s.eventState = EventState::ES_Start;
    s.eventIndex = 0;
    s.waitDisposeTime = 1000;
    // Minus one means not computed yet. The first opening of the reward window replaces it, and
    // later openings keep that amount.
    s.RewardRand = engine::BigInteger(-1);
  }
  SpecialEventSave& Save() { return *Tovik::PlayerDataMgr::Ins()->GetSpecialEventSave(-1); }
  // True makes the next start free, and that start sets the flag back to false.
  void SetFirst(bool free) { (*Save().frist)[0] = free; }
  // good of total reviews.
  void SetReviews(int good, int total) {
    auto list = Tovik::PlayerDataMgr::Ins()->GetEvaluationSaveList(-1);
    list->clear();
    for (int i = 0; i < total; ++i) {
      auto e = std::make_shared<Tovik::EvaluationSave>();
      // The first entries are the good ones: 2 of 3 gives good, good, bad. A good count above the
      // total has no more effect than the total.
      e->goodReview = i < good;
      list->push_back(e);
    }
  }
  engine::BigInteger Revenue() { return Tovik::PlayerDataMgr::Ins()->GetShoppingMallRevenue(-1); }
  // Opens whatever window the event's state calls for. The state must be started or settling here,
  // because a finished settlement leads to the reward window instead.
  SpecialEventPanel& OpenOffer() {
    Tovik::SpecialEventMgr::Ins()->OpenUIPanel();
    ui.Tick();
    Watch("SpecialEventPanel");
    return *Mgr().GetUIByAllUIDic<SpecialEventPanel>();
  }
  SpecialEventRewardPanel& OpenReward() {
    // The manager picks the window by this state, so it has to be set before the call.
    Save().eventState = EventState::ES_SettlementOver;
    Tovik::SpecialEventMgr::Ins()->OpenUIPanel();
    ui.Tick();
    Watch("SpecialEventRewardPanel");
    return *Mgr().GetUIByAllUIDic<SpecialEventRewardPanel>();
  }
  std::string Text(const engine::Ref<engine::Text>& t) { return t.Resolve()->text; }
  bool Shown(const engine::Ref<engine::Object>& o) { return o.Resolve()->activeInHierarchy(); }
  static std::string Num(const engine::BigInteger& n) { return GlobalFunction::Ins()->NumberExtension(n); }
};

TEST_F(ReporterEvent, TheOfferShowsIncomeShareAndRewardRange) {
  struct Case {
    int good, total;
    std::string share;
  };
  // No reviews at all give 0%, with no division by zero. 2 of 3 is 66.67% and shows as 66%, cut
  // off and not rounded.
  const Case cases[] = {{0, 0, "(0%)"}, {1, 2, "(50%)"}, {2, 3, "(66%)"}, {3, 3, "(100%)"}};
  for (const Case& c : cases) {
    SetReviews(c.good, c.total);
    SpecialEventPanel& panel = OpenOffer();
    EXPECT_EQ(Text(panel.profit2Time_Text), c.share);
    EXPECT_EQ(Text(panel.profit1Time_Text), "(" + Num(Revenue()) + "/min)");
    // Both ends use the full revenue. The review share is shown apart and does not narrow the
    // range.
    EXPECT_EQ(Text(panel.RewardDesc_Text), "(" + Num(GlobalFunction::Multiplication(Revenue(), 3.0f)) + "~~" +
                                               Num(GlobalFunction::Multiplication(Revenue(), 6.0f)) + ")");
    EXPECT_EQ(Text(panel.title_text), LanguageMgr::GetTranstion(26, 1));
    EXPECT_TRUE(Shown(panel.Down_obj));
    EXPECT_FALSE(Shown(panel.DownTime_obj));
    // Closed on each pass so that the next opening fills its texts from the new reviews.
    ASSERT_TRUE(ui.Tap("Frame/Close_btn"));
    ui.Tick();
  }
  EXPECT_TRUE(log.ExpectNoErrors()) << log.Describe();
}

TEST_F(ReporterEvent, TheOfferHoldsTheEventsCountdownWhileItShows) {
  OpenOffer();
  EXPECT_TRUE(Tovik::SpecialEventMgr::Ins()->isPause);
  const float left = Save().waitDisposeTime;
  // Time passes with the offer open, yet the waiting time must not drop. Refusing the offer then
  // lifts the pause.
  Pass(2);
  EXPECT_FLOAT_EQ(Save().waitDisposeTime, left);
  ASSERT_TRUE(ui.Tap("Frame/Down_obj/No_Nbtn"));
  ui.Tick();
  EXPECT_FALSE(Tovik::SpecialEventMgr::Ins()->isPause);
}

TEST_F(ReporterEvent, TheFirstStartIsFreeAndStartsTheSettlementCountdown) {
  SetFirst(true);
  // With no jewels at all, a start that asked for the price of 20 could not go through.
  SetJewels(0);
  SpecialEventPanel& panel = OpenOffer();
  EXPECT_EQ(Text(panel.Yes_Text), LanguageMgr::GetTranstion(1, 19));
  EXPECT_FALSE(ui.IsVisible("Frame/Down_obj/Yes_Nbtn/JewelCost"));
  EXPECT_FALSE(ui.LookOf("Frame/Down_obj/Yes_Nbtn").grey);
  ASSERT_TRUE(ui.Tap("Frame/Down_obj/Yes_Nbtn"));
  EXPECT_TRUE(Save().eventState == EventState::ES_SettlementIng);
  EXPECT_FALSE((*Save().frist)[0]);
  EXPECT_EQ(Jewels(), 0);
  // Checked without a tick in between: the tap itself swaps the offer for the countdown.
  EXPECT_FALSE(Shown(panel.Down_obj));
  EXPECT_TRUE(Shown(panel.DownTime_obj));
  Pass(1);
  // Only a drop below the starting 90 is asked for, and the text is compared with the save's
  // current value, so the test does not depend on the exact time passed.
  EXPECT_LT(Save().DisposeDownTime, 90.0f) << "the settlement runs while the window shows";
  EXPECT_EQ(Text(panel.DownTime_Text), GlobalFunction::Ins()->TimeToString(Save().DisposeDownTime));

  // Reopened while it settles: the countdown, no offer.
  ASSERT_TRUE(ui.Tap("Frame/Close_btn"));
  ui.Tick();
  OpenOffer();
  EXPECT_FALSE(Shown(panel.Down_obj));
  EXPECT_TRUE(Shown(panel.DownTime_obj));
}

TEST_F(ReporterEvent, ALaterStartCostsJewelsAndIsInertWithoutThem) {
  SetFirst(false);
  // One jewel short of the price of 20.
  SetJewels(19);
  SpecialEventPanel& panel = OpenOffer();
  EXPECT_EQ(Text(panel.Yes_Text), LanguageMgr::GetTranstion(26, 9));
  EXPECT_EQ(Text(panel.jewelCount_Text), "20");
  EXPECT_TRUE(ui.IsVisible("Frame/Down_obj/Yes_Nbtn/JewelCost"));
  EXPECT_TRUE(ui.LookOf("Frame/Down_obj/Yes_Nbtn").grey);
  // The grey button can be tapped, but the event neither starts nor takes jewels.
  ASSERT_TRUE(ui.Tap("Frame/Down_obj/Yes_Nbtn"));
  EXPECT_TRUE(Save().eventState == EventState::ES_Start);
  EXPECT_EQ(Jewels(), 19);

  ASSERT_TRUE(ui.Tap("Frame/Close_btn"));
  ui.Tick();
  // 25 less the price of 20 leaves the 5 checked at the end.
  SetJewels(25);
  OpenOffer();
  EXPECT_FALSE(ui.LookOf("Frame/Down_obj/Yes_Nbtn").grey);
  ASSERT_TRUE(ui.Tap("Frame/Down_obj/Yes_Nbtn"));
  EXPECT_TRUE(Save().eventState == EventState::ES_SettlementIng);
  EXPECT_EQ(Jewels(), 5);
}

// Half good reviews and a low factor of 3: revenue x 1.5, whatever the
// offer's range said; the same amount on reopening.
TEST_F(ReporterEvent, TheRewardIsRevenueTimesFactorTimesShareOnceAndClosingPaysIt) {
  SetReviews(1, 2);
  SpecialEventRewardPanel& panel = OpenReward();
  // The low factor 3 times a share of 1/2 gives 1.5.
  const engine::BigInteger reward = GlobalFunction::Multiplication(Revenue(), 1.5f);
  EXPECT_EQ(Save().RewardRand, reward);
  EXPECT_EQ(Text(panel.RewardDesc_Text), Num(reward));
  EXPECT_EQ(Text(panel.award_Text), LanguageMgr::GetTranstion(33, 4) + "：");
  EXPECT_TRUE(Shown(panel.ads_obj));

  // All reviews are good now, so computing again would give three times the revenue instead of
  // 1.5.
  SetReviews(2, 2);
  // Hidden through the manager and not with the close button, because that button pays the reward
  // and ends the event.
  Tovik::UIMgr::Ins()->HideUI<SpecialEventRewardPanel>();
  ui.Tick();
  OpenReward();
  EXPECT_EQ(Text(panel.RewardDesc_Text), Num(reward)) << "kept in the save";

  const engine::BigInteger gold = Gold();
  ASSERT_TRUE(ui.Tap("Frame/Close_btn"));
  ui.Tick();
  EXPECT_EQ(Gold(), gold + reward);
  EXPECT_TRUE(Save().eventState == EventState::ES_Over);
  EXPECT_FALSE(Mgr().CheckUIIsShow<SpecialEventRewardPanel>());
  EXPECT_EQ(adverts, 0);
}

// Every review is good, so the share is 1. The skill's 20 percent is applied after doubling: a
// shown reward of 3000 would pay 6000 times 1.2, or 7200.
TEST_F(ReporterEvent, TheAdvertPaysTwiceTheRewardRaisedByTheBonus) {
  SetReviews(1, 1);
  SetSkill(Tovik::TechType::skill3, 20.0f);
  OpenReward();
  // Read before the tap, since the payment is checked against the reward and gold as they stood
  // then.
  const engine::BigInteger shown = Save().RewardRand;
  const engine::BigInteger gold = Gold();
  ASSERT_TRUE(ui.Tap("Frame/Yes_btn"));
  ui.Tick();
  EXPECT_EQ(adverts, 1);
  EXPECT_EQ(Gold(), gold + GlobalFunction::Multiplication(shown * engine::BigInteger(2), 1.2f));
  EXPECT_TRUE(Save().eventState == EventState::ES_Over);
}

TEST_F(ReporterEvent, WithoutReviewsTheRewardIsNothingAndIsPaidOnce) {
  SetReviews(0, 0);
  OpenReward();
  // A share of 0 makes the reward 0, which is a computed result and differs from the -1 mark.
  EXPECT_EQ(Save().RewardRand, 0);
  const engine::BigInteger gold = Gold();
  // Called directly, once plain and once doubled, with no tick between. The gold must stay the
  // same and the event must be over after both.
  Mgr().GetUIByAllUIDic<SpecialEventRewardPanel>()->ReceiveAward(false);
  Mgr().GetUIByAllUIDic<SpecialEventRewardPanel>()->ReceiveAward(true);
  EXPECT_EQ(Gold(), gold);
  EXPECT_TRUE(Save().eventState == EventState::ES_Over);
}

TEST_F(ReporterEvent, AnAdsFreePlayerSeesNoAdvertMark) {
  // Set before the window opens. A player without this setting does see the mark, as the closing
  // test above checks.
  SetAdsFree(true);
  SpecialEventRewardPanel& panel = OpenReward();
  EXPECT_FALSE(Shown(panel.ads_obj));
}

}  // namespace
