/*
 * Starts the mobile ads SDK once consent allows it and keeps a rewarded ad ready to show.
 * GoogleAdsMgr::Init checks and gathers consent and starts the SDK; a successful start calls
 * GoogleRewardMgr::LoadAd, and closing a shown ad loads the next one. LoadAd leads back to Init
 * while the SDK is not ready, and the start state behind IsInitialized keeps these repeated paths
 * from starting the SDK twice. Callbacks that need a component hold an engine::Ref and resolve it
 * when they run, because the component may be gone by then.
 */
#include "platform/Ads/GoogleAdsMgr.hpp"

#include <utility>

#include "engine/base/Json.hpp"
#include "engine/base/Log.hpp"
#include "engine/platform/Resources.hpp"
#include "engine/ui/Selectable.hpp"
#include "framework/Config/GameConfig.hpp"
#include "framework/Thread/ThreadHelp.hpp"
#include "platform/Analytics/EventAnalyticsMgr.hpp"
#include "platform/Local/LocalAds.hpp"
#include "platform/Local/LocalServices.hpp"

namespace Tovik {

namespace {

// An empty optional means not loaded yet, which differs from a loaded config whose fields are
// empty.
std::optional<GoogleMediationConfig>& CachedConfig() {
  static std::optional<GoogleMediationConfig> m_config;
  return m_config;
}

// A missing asset and malformed JSON both come back as nullopt, so callers treat them alike; only
// the malformed one logs an error here.
std::optional<engine::JsonValue> LoadAsset(const char* path) {
  std::optional<std::string> text = engine::Resources::LoadText(path);
  if (!text) return std::nullopt;
  std::string error;
  std::optional<engine::JsonValue> doc = engine::ParseJson(*text, &error, 4);
  if (!doc) engine::Log::Error(std::string(path) + " is not valid JSON: " + error);
  return doc;
}

// Reached through PerEngine and not through a manager member, so the static IsInitialized needs no
// GoogleAdsMgr instance.
struct AdsRun {
  std::optional<bool> isInitialized;
};

}  // namespace

const GoogleMediationConfig& GoogleMediationConfig::GetGoogleMediationConfigSetting() {
  std::optional<GoogleMediationConfig>& cached = CachedConfig();
  if (cached) return *cached;
  // Filled before the asset is read, so a missing or malformed asset leaves a config with empty
  // units in the cache and is not tried again on every call.
  cached.emplace();
  if (std::optional<engine::JsonValue> doc = LoadAsset("ModulesAssets/GoogleMediationConfig")) {
    if (const engine::JsonValue* v = doc->Find("androidRewardUnit"); v && v->IsString())
      cached->androidRewardUnit = v->text;
    if (const engine::JsonValue* v = doc->Find("iOSRewardUnit"); v && v->IsString()) cached->iOSRewardUnit = v->text;
  }
  return *cached;
}

// Passing nullopt empties the cache, and the next read loads the asset again. That also destroys
// the cached object, so a reference taken from the getter must not be kept across this call.
void GoogleMediationConfig::SetGoogleMediationConfigSetting(std::optional<GoogleMediationConfig> config) {
  CachedConfig() = std::move(config);
}

// ---------------------------------------------------------------- consent

bool GoogleAdsConsentManager::CanRequestAds() {
  const bool can = Local::LocalAds::CanRequestAds();
  engine::Log::Info(can ? "SDK:: AdsConsent 可以请求广告" : "SDK:: AdsConsent 不可以请求广告");
  return can;
}

// Updates the consent information first and shows a form only if requests are still not allowed
// after that. An update error ends the chain before the form.
void GoogleAdsConsentManager::GatherConsent(std::function<void(std::optional<std::string>)> onComplete) {
  engine::Log::Info("Gathering consent.");
  engine::Ref<GoogleAdsConsentManager> self(this);
  // Shared end of all paths, so it is copied into both callbacks. The manager is resolved after
  // onComplete has run, since that callback may have destroyed it.
  auto complete = [self, onComplete = std::move(onComplete)](std::optional<std::string> error) {
    if (onComplete) onComplete(error);
    if (GoogleAdsConsentManager* mgr = self.Resolve(); mgr && error) mgr->UpdateErrorPopup(*error);
  };
  Local::LocalAds::RequestConsentInfoUpdate([self, complete](std::optional<std::string> updateError) {
    GoogleAdsConsentManager* mgr = self.Resolve();
    // With the manager gone the chain stops here, and onComplete is not called.
    if (!mgr) return;
    mgr->UpdatePrivacyButton();
    if (updateError) {
      complete(updateError);
      return;
    }
    if (mgr->CanRequestAds()) {
      complete(std::nullopt);
      return;
    }
    Local::LocalAds::LoadAndShowConsentFormIfRequired([self, complete](std::optional<std::string> formError) {
      if (GoogleAdsConsentManager* m = self.Resolve()) m->UpdatePrivacyButton();
      complete(formError);
    });
  });
}

// Meant to be called once per button: each call adds a listener and nothing here removes one. The
// button is held as a Ref, so UpdatePrivacyButton skips it once it is destroyed.
void GoogleAdsConsentManager::SetPrivacyButton(engine::Button& button) {
  _privacyButton = &button;
  engine::Ref<GoogleAdsConsentManager> self(this);
  button.onClick.AddListener([self] {
    if (GoogleAdsConsentManager* mgr = self.Resolve()) mgr->OpenPrivacyOptions();
  });
  UpdatePrivacyButton();
}

void GoogleAdsConsentManager::UpdatePrivacyButton() {
  if (engine::Button* button = _privacyButton.Resolve()) button->object()->SetActive(!CanRequestAds());
}

void GoogleAdsConsentManager::OpenPrivacyOptions() {
  ShowPrivacyOptionsForm([](std::optional<std::string> error) {
    if (error)
      engine::Log::Info("SDK :: --------------> Failed to show consent privacy form with error." + *error);
    else
      engine::Log::Info("SDK :: --------------> Privacy form opened successfully.");
  });
}

void GoogleAdsConsentManager::ShowPrivacyOptionsForm(std::function<void(std::optional<std::string>)> onComplete) {
  engine::Log::Info("Showing privacy options form.");
  engine::Ref<GoogleAdsConsentManager> self(this);
  Local::LocalAds::ShowPrivacyOptionsForm([self, onComplete = std::move(onComplete)](std::optional<std::string> error) {
    GoogleAdsConsentManager* mgr = self.Resolve();
    // The form may have changed the consent, so the button is brought up to date before the caller
    // hears of the result.
    if (mgr) mgr->UpdatePrivacyButton();
    if (onComplete) onComplete(error);
    if (mgr && error) mgr->UpdateErrorPopup(*error);
  });
}

// Clears the consent only. The SDK's start state is untouched, so an SDK that is already running
// still counts as ready.
void GoogleAdsConsentManager::ResetConsentInformation() {
  Local::LocalAds::ResetConsentInformation();
  UpdatePrivacyButton();
}

// ---------------------------------------------------------------- the SDK

std::optional<bool>& GoogleAdsMgr::IsInitialized() { return Local::PerEngine<AdsRun>().isInitialized; }

// "SIMULATOR" is a fallback and not an addition: a list of two strings and a number gives the two
// strings, while an empty list or a missing asset gives "SIMULATOR" alone.
std::vector<std::string> GoogleAdsMgr::TestDeviceIds() {
  std::vector<std::string> ids;
  if (std::optional<engine::JsonValue> doc = LoadAsset("ModulesAssets/GoogleAdsTestDevices"))
    if (const engine::JsonValue* list = doc->Find("TestDeviceIds"); list && list->IsArray())
      for (const engine::JsonValue& id : list->items)
        if (id.IsString()) ids.push_back(id.text);
  if (ids.empty()) ids.push_back("SIMULATOR");
  return ids;
}

void GoogleAdsMgr::Log(const std::string& str) { engine::Log::Info("## SDK ##  ------------------------>  " + str); }

void GoogleAdsMgr::Init() {
  // Pausing in the background concerns iOS only; the stand-in answers on the main thread anyway.
  Local::LocalAds::SetTestDeviceIds(TestDeviceIds());
  // If consent already allows requests, the SDK starts without waiting for the consent round
  // below. That round runs in either case, and its own start attempt is then stopped by the state
  // check in InitializeGoogleMobileAds.
  if (_consentController()->CanRequestAds()) InitializeGoogleMobileAds();
  InitializeGoogleMobileAdsConsent();
}

void GoogleAdsMgr::InitializeGoogleMobileAdsConsent() {
  engine::Ref<GoogleAdsMgr> self(this);
  _consentController()->GatherConsent([self](std::optional<std::string> error) {
    if (error)
      Log("Failed to gather consent with error: " + *error);
    else
      Log(std::string("Google Mobile Ads consent updated: ") +
          Local::ConsentStatusName(Local::LocalAds::GetConsentStatus()));
    // Reached after an error too: a failed consent update does not rule out that requests are
    // already allowed, so CanRequestAds decides and not the error.
    GoogleAdsMgr* mgr = self.Resolve();
    if (mgr && mgr->_consentController()->CanRequestAds()) mgr->InitializeGoogleMobileAds();
  });
}

void GoogleAdsMgr::InitializeGoogleMobileAds() {
  std::optional<bool>& state = IsInitialized();
  // Both false (starting) and true (ready) stop here; only the empty state lets a start through.
  if (state.has_value()) return;
  // Set before the SDK is called, so a second call that arrives while the first is still running
  // finds a value and returns.
  state = false;
  Log("Google Mobile Ads Start Initializing.");
  Local::LocalAds::Initialize([](std::optional<Local::LocalAds::AdapterMap> status) {
    if (!status) {
      Log("Google Mobile Ads initialization failed.");
      // Back to empty and not to false: false would block every later start, while empty lets the
      // next LoadAd try again through Init.
      IsInitialized().reset();
      EventAnalyticsMgr::SendEvent("SDK_GoogleAds_Init_Fail");
      return;
    }
    bool anyReady = false;
    // A null map and an empty map both leave anyReady false. One ready adapter among several is
    // enough to make it true.
    if (*status)
      for (const auto& [name, ready] : **status) {
        Log("Adapter " + name + " is " + (ready ? "Ready" : "NotReady"));
        anyReady = anyReady || ready;
      }
    // This event only reports. With no adapter ready the state still becomes true below and an ad
    // is requested.
    if (!anyReady) EventAnalyticsMgr::SendEvent("SDK_GoogleAds_Init_Fail");
    Log("Google Mobile Ads initialization complete.");
    // Must come before LoadAd, which would otherwise see false, go back to Init and load nothing.
    IsInitialized() = true;
    GoogleRewardMgr::Ins()->LoadAd();
  });
}

// ---------------------------------------------------------------- the rewarded advert

std::string GoogleRewardMgr::_adUnitId() const {
  // A missing GameSetting falls through to the debug unit, as does any model other than Release.
  const GameConfig* setting = GameConfig::GameSetting();
  if (setting && setting->gameModel == GameModel::Release)
    return GoogleMediationConfig::GetGoogleMediationConfigSetting().androidRewardUnit;
  return androidAdUnitId_DEBUG;
}

void GoogleRewardMgr::LoadAd() {
  const std::optional<bool> state = GoogleAdsMgr::IsInitialized();
  // Both the empty state and false differ from true. While a start is running, Init gathers
  // consent again but starts nothing new, and the request is not lost because a successful start
  // calls LoadAd itself.
  if (state != true) {
    Log(std::string("未初始化或者初始化失败！-->") + (state.has_value() ? "False" : ""));
    GoogleAdsMgr::Ins()->Init();
    return;
  }
  // The old ad goes before the new one is requested, so ShowAd answers HasNoLoad until the load
  // has succeeded.
  if (_rewardedAd) DestroyAd();
  const std::string unit = _adUnitId();
  Log("Loading rewarded ad with rewardId: " + unit);
  engine::Ref<GoogleRewardMgr> self(this);
  Local::LocalAds::LoadRewarded(unit,
                                [self](std::shared_ptr<Local::LocalRewardedAd> ad, std::optional<std::string> error) {
                                  GoogleRewardMgr* mgr = self.Resolve();
                                  if (!mgr) return;
                                  if (error) {
                                    Log("Rewarded ad failed to load an ad with error : " + *error);
                                    EventAnalyticsMgr::SendEvent("SDK_Reward_LoadError");
                                    return;
                                  }
                                  if (!ad) {
                                    Log("Unexpected error: Rewarded load event fired with null ad and null error.");
                                    EventAnalyticsMgr::SendEvent("SDK_Reward_LoadNull");
                                    return;
                                  }
                                  EventAnalyticsMgr::SendEvent("SDK_Reward_LoadSuccess");
                                  Log("Rewarded ad loaded with response : " + ad->GetResponseInfo());
                                  mgr->_rewardedAd = ad;
                                  mgr->RegisterEventHandlers(ad);
                                  // A successful load restores the full count, so ReloadReward
                                  // limits only reloads with no success in between.
                                  mgr->reloadCount = 20;
                                });
}

void GoogleRewardMgr::DestroyAd() {
  if (!_rewardedAd) return;
  Log("Destroying rewarded ad.");
  // Destroyed explicitly, because dropping this pointer alone would not end the ad while another
  // shared_ptr still holds it.
  _rewardedAd->Destroy();
  _rewardedAd.reset();
}

void GoogleRewardMgr::RegisterEventHandlers(const std::shared_ptr<Local::LocalRewardedAd>& ad) {
  // The handlers capture the manager's Ref and not the ad: an ad that held a shared_ptr to itself
  // in its own handlers would never be freed.
  engine::Ref<GoogleRewardMgr> self(this);
  ad->OnAdPaid = [](int64_t value, const std::string& currency) {
    engine::Log::Info("Rewarded ad paid " + std::to_string(value) + " " + currency + ".");
  };
  ad->OnAdImpressionRecorded = [] { Log("Rewarded ad recorded an impression."); };
  ad->OnAdClicked = [] { Log("Rewarded ad was clicked."); };
  ad->OnAdFullScreenContentOpened = [] { Log("Rewarded ad full screen content opened."); };
  ad->OnAdFullScreenContentClosed = [self] {
    Log("Rewarded ad full screen content closed.");
    if (GoogleRewardMgr* mgr = self.Resolve()) mgr->LoadAd();
  };
  ad->OnAdFullScreenContentFailed = [self](const std::string& error) {
    Log("Rewarded ad failed to open full screen content with error : " + error);
    GoogleRewardMgr* mgr = self.Resolve();
    if (!mgr) return;
    // Copied first, because the callback may call ShowAd, which assigns showCallBack while the old
    // function is still running.
    const std::function<void(EADShowResult)> callback = mgr->showCallBack;
    if (callback) callback(EADShowResult::Fail);
    EventAnalyticsMgr::SendEvent("SDK_Reward_ShowFail");
    // Resolved again, since the callback or an event handler may have destroyed the manager.
    if (GoogleRewardMgr* again = self.Resolve()) again->ReloadReward();
  };
}

// The outcome reaches the caller by different routes: a reward and a missing ad use action
// directly, while a failure to open uses the stored showCallBack.
void GoogleRewardMgr::ShowAd(std::function<void(EADShowResult)> action) {
  if (isShowing) return;
  isShowing = true;
  showCallBack = action;
  EventAnalyticsMgr::SendEvent("SDK_Reward_Click");
  engine::Ref<GoogleRewardMgr> self(this);
  // isShowing is a two-second lock against repeated taps and does not follow the ad itself. After
  // a call at 0 s, one at 1.5 s is dropped without its action being called, and one at 2.5 s goes
  // through.
  CoroutineManager::Ins()->DelayToDo(2.0f, [self] {
    if (GoogleRewardMgr* mgr = self.Resolve()) mgr->isShowing = false;
  });
  if (_rewardedAd && _rewardedAd->CanShowAd()) {
    Log("Showing rewarded ad.");
    EventAnalyticsMgr::SendEvent("SDK_Reward_PrepareShow");
    _rewardedAd->Show([action](const std::string& type, double amount) {
      Log("Rewarded ad granted a reward: " + std::to_string(static_cast<int64_t>(amount)) + " " + type);
      EventAnalyticsMgr::SendEvent("SDK_Reward_Finished");
      if (action) action(EADShowResult::Success);
    });
    return;
  }
  // The caller is answered at once and is not called again when the load below finishes, so it has
  // to call ShowAd again.
  if (action) action(EADShowResult::HasNoLoad);
  EventAnalyticsMgr::SendEvent("SDK_Reward_NotReady");
  LoadAd();
  Log("Rewarded ad is not ready yet.");
}

// Starting from 20, the first 19 calls load again and the 20th reaches 0 and does not, unless a
// successful load has reset the count meanwhile.
void GoogleRewardMgr::ReloadReward() {
  --reloadCount;
  if (reloadCount > 0) LoadAd();
}

void GoogleRewardMgr::LogResponseInfo() {
  if (_rewardedAd) Log(_rewardedAd->GetResponseInfo());
}

ENGINE_COMPONENT_DEFINE(GoogleAdsConsentManager, engine::Component, "")
SINGLETON_DEFINE(GoogleAdsConsentManager)
ENGINE_COMPONENT_DEFINE(GoogleAdsMgr, engine::Component, "")
SINGLETON_DEFINE(GoogleAdsMgr)
ENGINE_COMPONENT_DEFINE(GoogleRewardMgr, engine::Component, "")
SINGLETON_DEFINE(GoogleRewardMgr)

}  // namespace Tovik
