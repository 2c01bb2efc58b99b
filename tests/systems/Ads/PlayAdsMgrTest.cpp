/*
 * Checks how rewarded adverts are requested, paid out, counted and reported, and when the ads-free
 * product is offered. The fixture replaces the advert service and the store panel with recorders:
 * Request asks the manager for an advert, and Answer plays the service's reply, which lets the
 * manager run the actions that write into ran. Time passes through engine.RunFor alone, so tests
 * step 1.1 seconds between requests that should both be accepted. Expected results are read from
 * ran, events, offers, the log and the saved counters.
 */
#include "systems/Ads/PlayAdsMgr.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "playerdata/PlayerDataMgr.hpp"
#include "systems/Store/FrontFixture.hpp"
#include "systems/Store/StoreType.hpp"

namespace {

using Tovik::AdsType;
using Tovik::EADShowResult;
using Tovik::PlayAdsMgr;

// A recording advert service that, like the real one, ignores a request
// while an advert is showing; the test answers for it. The game clock has
// run past the first second, so a first request is accepted.
class AdsGate : public fronttest::FrontFixture {
 protected:
  // The request counter goes up even when an advert is showing, but the stored callback is kept,
  // so tests can tell a request that reached the service from one that was served.
  AdsGate() {
    Tovik::SystemsServices& s = Tovik::SystemsServices::Get();
    s.GoogleRewardMgr_ShowAd = [this](std::function<void(EADShowResult)> done) {
      ++requests;
      if (!showing) showing = std::move(done);
    };
    s.StorePanel_Show = [this](Tovik::StoreType type) { offers.push_back(static_cast<int>(type)); };
    engine.RunFor(2.0);
  }

  // The advert service reports the outcome of the advert it shows.
  void Answer(EADShowResult result) {
    // The callback is moved out and the slot cleared before it runs, so an action that asks for
    // another advert finds the service free. Answering with no advert showing fails the test.
    auto done = std::move(showing);
    showing = nullptr;
    ASSERT_TRUE(done);
    done(result);
  }
  // A request whose actions add their names to ran.
  void Request(const std::string& name, AdsType type = AdsType::ad_tycoon1, bool withFail = true) {
    // Without withFail an empty action is passed, which is how a caller with no failure handling
    // looks to the manager.
    PlayAdsMgr::Ins()->PlayAd(
        [this, name] { ran.push_back(name); },
        withFail ? PlayAdsMgr::Action([this, name] { ran.push_back(name + " failed"); }) : PlayAdsMgr::Action(), type);
  }
  // Slots as the tests use them: 0 counts watched adverts, 1 closed panels, 2 holds the day of the
  // last daily offer and 3 the rewarded total. It returns a reference so that a test can preload
  // them.
  int32_t& Count(size_t i) { return (*Mgr().data->playAdsNum)[i]; }

  int requests = 0;
  std::function<void(EADShowResult)> showing;
  std::vector<std::string> ran;
  std::vector<int> offers;
};

// The refused second tap leaves no trace in ran. The third comes 1.1 seconds after the first but
// just 0.6 after the refused one, and is accepted.
TEST_F(AdsGate, TapsHalfASecondApartRequestOneAdvert) {
  Request("first");
  engine.RunFor(0.5);
  Request("second");
  EXPECT_EQ(requests, 1);
  Answer(EADShowResult::Success);
  EXPECT_EQ(ran, std::vector<std::string>{"first"});
  engine.RunFor(0.6);
  Request("third");
  EXPECT_EQ(requests, 2);
}

TEST_F(AdsGate, AnAdsFreeOwnerIsRewardedAtOnceAndNothingIsCountedOrSent) {
  Mgr().BuyFreeOfAds();
  // Copied after the purchase, so the comparison covers what the advert calls do and not what
  // buying did.
  const std::vector<int32_t> before(Mgr().data->playAdsNum->begin(), Mgr().data->playAdsNum->end());
  Request("reward");
  PlayAdsMgr::Ins()->OnCloseAdsPanel();
  PlayAdsMgr::Ins()->OnPlayAdsSucce();
  EXPECT_EQ(ran, std::vector<std::string>{"reward"});
  EXPECT_EQ(requests, 0);
  EXPECT_EQ(std::vector<int32_t>(Mgr().data->playAdsNum->begin(), Mgr().data->playAdsNum->end()), before);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(offers.empty());
}

TEST_F(AdsGate, RewardedTotalsOneSixTenFifteenAndTwentyAreReportedBeforeTheAdvertsOwnEvent) {
  Mgr().data->playGameTime = 150;
  for (int n = 1; n <= 21; ++n) {
    events.clear();
    // Steps past the minimum gap between requests; without it the later requests would be dropped
    // and Answer would fail.
    engine.RunFor(1.1);
    Request("r");
    Answer(EADShowResult::Success);
    // The round number equals the rewarded total, because the count starts at 0 and each round
    // succeeds. Round 21 shows that nothing more is reported right after 20.
    const bool reported = n == 1 || n == 6 || n == 10 || n == 15 || n == 20;
    std::vector<std::string> want;
    if (reported) want.push_back("ad_" + std::to_string(n) + " EmptyKey EmptyValue");
    want.push_back("event_ad ad_id ad_tycoon_1");
    EXPECT_EQ(events, want) << n;
  }
  EXPECT_EQ(Count(3), 21);
  const std::vector<std::string> lines = Lines();
  // Five lines match the five reported totals, while the advert's own line appears once for each
  // of the 21 rewards.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "I 总广告次数打点-2"), 5);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "I 广告点打点-ad_tycoon_1"), 21);
}

TEST_F(AdsGate, EveryAdvertKindSendsItsValueAndOthersSendEmpty) {
  const std::vector<std::pair<int, std::string>> cases = {
      {0, "ad_reporter_1"}, {2, "ad_passenger_1"},    {3, "ad_promotion_1"},  {7, "ad_freeDiamond_1"},
      {8, "ad_offline_1"},  {9, "ad_doubleProfit_1"}, {10, "ad_dailyGift_1"}, {11, ""},
  };
  // Keeps the total's own event out of the list, so exactly one event per advert is expected. Kind
  // 11 has no value, and its event then ends in a blank.
  Count(3) = 30;  // past the reported totals
  for (const auto& [type, value] : cases) {
    events.clear();
    engine.RunFor(1.1);
    Request("r", static_cast<AdsType>(type));
    Answer(EADShowResult::Success);
    EXPECT_EQ(events, std::vector<std::string>{"event_ad ad_id " + value}) << type;
  }
}

// With no advert loaded, neither action runs and the player gets a tip. A failed advert runs the
// failure action if there is one, and the request without one has to pass quietly. None of the
// three answers adds to the rewarded total.
TEST_F(AdsGate, NoAdvertReadyTellsThePlayerAndAFailedOneRunsOnlyTheFailure) {
  Request("r");
  Answer(EADShowResult::HasNoLoad);
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(tips, std::vector<std::string>{"t42-6"});
  engine.RunFor(1.1);
  Request("r");
  Answer(EADShowResult::Fail);
  engine.RunFor(1.1);
  Request("bare", AdsType::ad_publicity, false);
  Answer(EADShowResult::Fail);
  EXPECT_EQ(ran, std::vector<std::string>{"r failed"});
  EXPECT_EQ(Count(3), 0);
  EXPECT_TRUE(events.empty());
  const std::vector<std::string> errors = Errors();
  EXPECT_EQ(std::count(errors.begin(), errors.end(), "E 广告未加载成功"), 1);
  // Two adverts fail here but a single line of this kind is expected.
  EXPECT_EQ(std::count(errors.begin(), errors.end(), "E 广告事件获取失败"), 1);
}

// The second request passes the time gap and reaches the service, which ignores it. The reward and
// the event both have to come from the first request, so its actions and kind must not be
// overwritten by the later call.
TEST_F(AdsGate, ARequestDuringABusyShowLeavesTheFirstOutcomePayingTheFirstRequest) {
  Request("first", AdsType::ad_turntable);
  engine.RunFor(1.1);
  Request("second", AdsType::ad_offline);
  EXPECT_EQ(requests, 2);
  Answer(EADShowResult::Success);
  EXPECT_EQ(ran, std::vector<std::string>{"first"});
  const std::vector<std::string> want = {"ad_1 EmptyKey EmptyValue", "event_ad ad_id ad_turntable_1"};
  EXPECT_EQ(events, want);
}

TEST_F(AdsGate, WatchedAndClosedCountsOfferTheAdsFreeProductAtTheirThresholds) {
  const int today = 14;  // the fixture's clock starts on 2025-03-14
  struct Case {
    const char* what;
    bool watched;  // OnPlayAdsSucce, else OnCloseAdsPanel
    int32_t before[3];
    bool offered;
    int32_t dayAfter;
  };
  // The numbers are the counters before the call, so {9, 0, 0} tests the tenth advert. The second
  // watched advert offers with two closes but not three, and the fifth close offers with one
  // watched but not two; neither stamps the day. Tens offer once a day and do stamp it: {29, 0,
  // 13} offers on day 14, {19, 0, 14} does not.
  const std::vector<Case> cases = {
      {"second watched with two closes", true, {1, 2, 0}, true, 0},
      {"second watched with three closes", true, {1, 3, 0}, false, 0},
      {"tenth watched", true, {9, 0, 0}, true, today},
      {"tenth watched after an offer today", true, {9, 0, today}, false, today},
      {"twentieth the same day", true, {19, 0, today}, false, today},
      {"thirtieth on a later day", true, {29, 0, today - 1}, true, today},
      {"eleventh watched", true, {10, 0, 0}, false, 0},
      {"fifth close with one watched", false, {1, 4, 0}, true, 0},
      {"fifth close with two watched", false, {2, 4, 0}, false, 0},
      {"sixth close", false, {0, 5, 0}, false, 0},
  };
  for (const Case& c : cases) {
    offers.clear();
    // The cases share one save, so the three counters are set afresh before each call.
    for (size_t i = 0; i < 3; ++i) Count(i) = c.before[i];
    if (c.watched) {
      PlayAdsMgr::Ins()->OnPlayAdsSucce();
    } else {
      PlayAdsMgr::Ins()->OnCloseAdsPanel();
    }
    const std::vector<int> offer = {static_cast<int>(Tovik::StoreType::S_FreeAds)};
    EXPECT_EQ(offers, c.offered ? offer : std::vector<int>()) << c.what;
    EXPECT_EQ(Count(2), c.dayAfter) << c.what;
    // The matching counter goes up by one whether or not the product was offered.
    EXPECT_EQ(Count(c.watched ? 0 : 1), c.before[c.watched ? 0 : 1] + 1) << c.what;
  }
}

}  // namespace
