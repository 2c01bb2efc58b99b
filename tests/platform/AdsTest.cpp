// Rewarded adverts and consent, over scripted outcomes of the advert SDK and the consent platform.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/Object.hpp"
#include "engine/ui/Selectable.hpp"
#include "platform/Ads/GoogleAdsMgr.hpp"
#include "platform/Local/LocalAds.hpp"
#include "platform/PlatformFixture.hpp"
#include "support/TempDir.hpp"

namespace {

using Tovik::EADShowResult;
using Tovik::GoogleAdsMgr;
using Tovik::GoogleRewardMgr;
using Tovik::Local::AdsScript;
using Tovik::Local::LocalAds;
using Results = std::vector<EADShowResult>;

// Tests set the stored consent and the LocalAds script, start the service and then let time run so
// that the delayed answers arrive. Restart begins a new run of the game inside one test; the
// script for that run is set after it and before the start.
class Adverts : public testsupport::PlatformFixture {
 protected:
  // The status goes into the JSON text unescaped, so pass plain words only.
  void StoreConsent(const char* status) {
    testsupport::WriteFile(persistent() / "LocalServices" / "consent.json",
                           std::string("{\"status\": \"") + status + "\"}");
  }
  // Finds only events sent by name alone, since those are recorded with EmptyKey and EmptyValue.
  bool Sent(const std::string& name) const {
    const auto events = FirebaseEvents();
    return std::find(events.begin(), events.end(), name + "|EmptyKey|EmptyValue") != events.end();
  }
  // Compares whole lines, so the caller has to include the prefix.
  size_t CountLog(const std::string& line) const {
    const auto lines = log.Messages(engine::LogType::Log);
    return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
  }
  // Starts the advert service as start-up step 10 does and lets the answers come.
  void StartAds(double seconds = 3.0) {
    GoogleAdsMgr::Ins()->Init();
    Run(seconds);
  }
  // Answers are appended to the fixture's results, which Restart does not empty; loops that
  // restart have to clear them.
  std::function<void(EADShowResult)> Recorder() {
    return [this](EADShowResult r) { results.push_back(r); };
  }
  static std::string Prefixed(const std::string& line) { return "## SDK ##  ------------------------>  " + line; }
  Results results;
};

TEST_F(Adverts, StoredConsentStartsTheSdkAtOnceAndTheConsentRoutinesSecondStartDoesNothing) {
  StoreConsent("Obtained");
  GoogleAdsMgr::Ins()->Init();
  // IsInitialized has three states: no value before a start or after a failed one, false while the
  // SDK is starting, and true once it is ready.
  EXPECT_EQ(GoogleAdsMgr::IsInitialized(), std::optional<bool>(false));  // started inside Init
  EXPECT_EQ(LocalAds::InitializeCalls(), 1);
  Run(3.0);
  EXPECT_EQ(GoogleAdsMgr::IsInitialized(), std::optional<bool>(true));
  // The consent update answered during the run and asked for a start again; the count staying at 1
  // shows that this second request was ignored.
  EXPECT_EQ(LocalAds::InitializeCalls(), 1);
  EXPECT_EQ(CountLog(Prefixed("Google Mobile Ads Start Initializing.")), 1u);
  EXPECT_TRUE(log.Contains(engine::LogType::Log, Prefixed("Google Mobile Ads consent updated: Obtained")));
  EXPECT_TRUE(GoogleRewardMgr::Ins()->_rewardedAd);
}

TEST_F(Adverts, AFirstRunWaitsForTheConsentFormBeforeStarting) {
  LocalAds::Script().formRequired = true;
  GoogleAdsMgr::Ins()->Init();
  // Without stored consent Init may not start the SDK, so there is no value yet, not even false.
  EXPECT_FALSE(GoogleAdsMgr::IsInitialized().has_value());
  Run(0.3);  // the consent update answered; the form has not
  EXPECT_EQ(LocalAds::InitializeCalls(), 0);
  Run(3.0);
  EXPECT_EQ(LocalAds::InitializeCalls(), 1);
  EXPECT_EQ(GoogleAdsMgr::IsInitialized(), std::optional<bool>(true));
  // The next run has the consent stored.
  Restart();
  GoogleAdsMgr::Ins()->Init();
  // The count begins afresh with the run, so this 1 is a start made inside Init, with no time
  // passed and no form shown.
  EXPECT_EQ(LocalAds::InitializeCalls(), 1);
}

TEST_F(Adverts, ConsentErrorsAndARefusedFormNeverStartTheSdk) {
  struct Case {
    const char* name;
    std::function<void(AdsScript&)> script;
    const char* logged;
  };
  // The first two cases end in an error and log it. In the third the form closes normally but the
  // status stays Required, so a consent update is logged and the SDK still may not start.
  const Case cases[] = {
      {"update error", [](AdsScript& s) { s.updateError = "offline"; }, "Failed to gather consent with error: offline"},
      {"form error", [](AdsScript& s) { s.formRequired = true, s.formError = "form failed"; },
       "Failed to gather consent with error: form failed"},
      {"form without consent", [](AdsScript& s) { s.formRequired = true, s.formGivesConsent = false; },
       "Google Mobile Ads consent updated: Required"},
  };
  for (const Case& c : cases) {
    Restart();
    c.script(LocalAds::Script());
    StartAds();
    EXPECT_EQ(LocalAds::InitializeCalls(), 0) << c.name;
    EXPECT_TRUE(log.Contains(engine::LogType::Log, Prefixed(c.logged))) << c.name << log.Describe();
    // Cleared so that a line from this case cannot satisfy the next one.
    log.Clear();
  }
}

TEST_F(Adverts, SdkStartsWithoutStatusOrWithoutAReadyAdapter) {
  // Analytics must be running first, because events sent before its start are lost and Sent would
  // not find them.
  StartAnalytics();
  StoreConsent("NotRequired");
  LocalAds::Script().start = AdsScript::Start::NoStatus;
  StartAds();
  // The state falls back to no value instead of staying false. That is what lets a later load
  // start the service again, since false means a start is still under way.
  EXPECT_FALSE(GoogleAdsMgr::IsInitialized().has_value());
  EXPECT_TRUE(Sent("SDK_GoogleAds_Init_Fail"));
  EXPECT_TRUE(log.Contains(engine::LogType::Log, Prefixed("Google Mobile Ads initialization failed.")));
  // Nothing retries by itself; a later load starts the whole service again.
  EXPECT_EQ(LocalAds::InitializeCalls(), 1);
  LocalAds::Script().start = AdsScript::Start::NoAdapterReady;
  GoogleRewardMgr::Ins()->LoadAd();
  // The logged text ends with the state. It is empty here because there is no value, while a start
  // under way gives False.
  EXPECT_TRUE(log.Contains(engine::LogType::Log, Prefixed("未初始化或者初始化失败！-->")));
  Run(3.0);
  EXPECT_EQ(LocalAds::InitializeCalls(), 2);
  EXPECT_EQ(GoogleAdsMgr::IsInitialized(), std::optional<bool>(true));
  // An adapter that is not ready is only logged; it does not hold back the SDK or the loading of
  // an advert.
  EXPECT_TRUE(log.Contains(engine::LogType::Log, Prefixed("Adapter LocalAdapter is NotReady")));
  EXPECT_TRUE(GoogleRewardMgr::Ins()->_rewardedAd);  // ready all the same, and loaded
}

TEST_F(Adverts, AShowWhileTheSdkIsStartingAnswersHasNoLoadAndStartsNoSecondInitialisation) {
  StoreConsent("NotRequired");
  GoogleAdsMgr::Ins()->Init();
  GoogleRewardMgr::Ins()->ShowAd(Recorder());
  // The answer comes inside ShowAd itself, before any time has run. The show is not kept for
  // later, so the caller has to ask again.
  EXPECT_EQ(results, (Results{EADShowResult::HasNoLoad}));
  EXPECT_TRUE(log.Contains(engine::LogType::Log, Prefixed("未初始化或者初始化失败！-->False")));
  Run(3.0);
  EXPECT_EQ(LocalAds::InitializeCalls(), 1);
}

TEST_F(Adverts, LoadAnswers) {
  struct Case {
    AdsScript::Load load;
    const char* event;
    bool held;
  };
  for (const Case c : {Case{AdsScript::Load::Advert, "SDK_Reward_LoadSuccess", true},
                       Case{AdsScript::Load::Error, "SDK_Reward_LoadError", false},
                       Case{AdsScript::Load::Nothing, "SDK_Reward_LoadNull", false}}) {
    Restart();
    StartAnalytics();
    StoreConsent("NotRequired");
    // Scripted loads are used up in order, one entry for each load.
    LocalAds::Script().loads = {c.load};
    StartAds();
    EXPECT_TRUE(Sent(c.event)) << c.event;
    EXPECT_EQ(static_cast<bool>(GoogleRewardMgr::Ins()->_rewardedAd), c.held) << c.event;
    // One unit in the list means one load request, so a failed or empty load does not set off
    // another by itself.
    EXPECT_EQ(LocalAds::LoadedUnits().size(), 1u) << "no retry after a failed load";
  }
}

TEST_F(Adverts, AShowBeforeAnyLoadAnswersHasNoLoadAndLoads) {
  StartAnalytics();
  StoreConsent("NotRequired");
  // Only the first load fails. The list is then used up, and the next load brings an advert, which
  // the last check relies on.
  LocalAds::Script().loads = {AdsScript::Load::Error};
  StartAds();
  GoogleRewardMgr::Ins()->ShowAd(Recorder());
  EXPECT_EQ(results, (Results{EADShowResult::HasNoLoad}));
  EXPECT_TRUE(Sent("SDK_Reward_Click"));
  EXPECT_TRUE(Sent("SDK_Reward_NotReady"));
  // The second load is requested inside ShowAd, but its advert arrives only after some time has
  // run.
  EXPECT_EQ(LocalAds::LoadedUnits().size(), 2u);
  Run(1.0);
  EXPECT_TRUE(GoogleRewardMgr::Ins()->_rewardedAd);
}

TEST_F(Adverts, ShowOutcomes) {
  struct Case {
    AdsScript::Show show;
    Results expected;
    const char* event;
  };
  // Closing early gives no answer at all, so a caller cannot count on its callback being run after
  // each show.
  const Case cases[] = {
      {AdsScript::Show::Rewarded, {EADShowResult::Success}, "SDK_Reward_Finished"},
      {AdsScript::Show::ClosedEarly, {}, "SDK_Reward_PrepareShow"},
      {AdsScript::Show::FailedToOpen, {EADShowResult::Fail}, "SDK_Reward_ShowFail"},
  };
  for (const Case& c : cases) {
    Restart();
    StartAnalytics();
    StoreConsent("NotRequired");
    StartAds();
    // The results of the previous case are still held, as the fixture object lives through
    // Restart.
    results.clear();
    LocalAds::Script().shows = {c.show};
    GoogleRewardMgr::Ins()->ShowAd(Recorder());
    Run(3.0);
    EXPECT_EQ(results, c.expected) << c.event;
    EXPECT_TRUE(Sent(c.event)) << c.event;
    // Every ending loads a fresh advert: after closing, or after a failure while the budget lasts.
    EXPECT_EQ(LocalAds::LoadedUnits().size(), 2u) << c.event;
    // The advert just shown is spent, so one held here has to come from the second load.
    EXPECT_TRUE(GoogleRewardMgr::Ins()->_rewardedAd) << c.event;
  }
}

TEST_F(Adverts, AFailedOpenReloadsOnlyWhileTheBudgetLasts) {
  StoreConsent("NotRequired");
  StartAds();
  GoogleRewardMgr* reward = GoogleRewardMgr::Ins();
  EXPECT_EQ(reward->reloadCount, 20);
  // A budget of 1 drops to 0 with this failure and gives no reload, so the single load counted
  // below is the one from the start. With the usual 20, a failure leaves 19 and does reload.
  reward->reloadCount = 1;
  LocalAds::Script().shows = {AdsScript::Show::FailedToOpen};
  reward->ShowAd(Recorder());
  Run(3.0);
  EXPECT_EQ(results, (Results{EADShowResult::Fail}));
  EXPECT_EQ(reward->reloadCount, 0);
  EXPECT_EQ(LocalAds::LoadedUnits().size(), 1u);
}

TEST_F(Adverts, RequestsInsideTheShowGateGetNoAnswer) {
  struct Case {
    double apart;
    size_t answers;
  };
  // The second request is swallowed at 1.5 seconds and answered at 2.5, so the gate lies between
  // the two. A swallowed request gets no callback, not even a failure.
  for (const Case c : {Case{1.5, 1}, Case{2.5, 2}}) {
    Restart();
    StoreConsent("NotRequired");
    StartAds();
    results.clear();
    GoogleRewardMgr::Ins()->ShowAd(Recorder());
    // After 2.5 seconds a fresh advert must already be held, or the second answer could not be
    // Success.
    Run(c.apart);
    GoogleRewardMgr::Ins()->ShowAd(Recorder());
    Run(4.0);
    EXPECT_EQ(results.size(), c.answers) << c.apart;
    EXPECT_TRUE(
        std::all_of(results.begin(), results.end(), [](EADShowResult r) { return r == EADShowResult::Success; }));
  }
}

TEST_F(Adverts, TheBuildModelChoosesTheAdvertUnit) {
  struct Case {
    bool release;
    const char* unit;
  };
  for (const Case c : {Case{false, "ca-app-pub-3940256099942544/5224354917"}, Case{true, "release-unit"}}) {
    Restart();
    // The model and the unit are set before the start, because the first load already uses them.
    // Without the release model the configured unit is ignored and a fixed one is loaded.
    UseReleaseModel(c.release);
    Tovik::GoogleMediationConfig config;
    config.androidRewardUnit = "release-unit";
    Tovik::GoogleMediationConfig::SetGoogleMediationConfigSetting(config);
    StoreConsent("NotRequired");
    StartAds();
    EXPECT_EQ(LocalAds::LoadedUnits(), (std::vector<std::string>{c.unit}));
    EXPECT_TRUE(
        log.Contains(engine::LogType::Log, Prefixed(std::string("Loading rewarded ad with rewardId: ") + c.unit)));
  }
}

TEST_F(Adverts, ThePrivacyButtonShowsExactlyWhileRequestsAreNotAllowed) {
  struct Case {
    const char* stored;  // none: a first run
    bool formGivesConsent;
    bool visibleAfterStart;
  };
  for (const Case c : {Case{"NotRequired", true, false}, Case{"Obtained", true, false}, Case{"Required", false, true},
                       Case{nullptr, false, true}, Case{nullptr, true, false}}) {
    Restart();
    // The stored status outlives Restart, so it is removed to make the cases without one true
    // first runs. Removing a file that does not exist is no error here.
    std::filesystem::remove(persistent() / "LocalServices" / "consent.json");
    if (c.stored) StoreConsent(c.stored);
    LocalAds::Script().formRequired = true;
    LocalAds::Script().formGivesConsent = c.formGivesConsent;
    engine::Object* object = engine::Object::Create();
    engine::Button* button = object->AddComponent<engine::Button>();
    // The button is handed over before the start, so that the start can show or hide it.
    Tovik::GoogleAdsConsentManager::Ins()->SetPrivacyButton(*button);
    StartAds();
    EXPECT_EQ(object->activeSelf(), c.visibleAfterStart) << (c.stored ? c.stored : "first run");
    if (!c.visibleAfterStart) continue;
    // Its click opens the privacy options; consent given there hides it.
    LocalAds::Script().formGivesConsent = true;
    // The consent form was refused in the cases that get here; the script now grants it, so the
    // click should end with the button hidden.
    button->Invoke();
    Run(1.0);
    EXPECT_FALSE(object->activeSelf());
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "SDK :: --------------> Privacy form opened successfully."));
  }
}

}  // namespace
