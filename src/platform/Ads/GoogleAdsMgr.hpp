#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Ref.hpp"
#include "framework/Singleton/Singleton.hpp"
#include "systems/SystemsServices.hpp"

namespace engine {
class Button;
}

// Rewarded adverts and advert consent: the SDK starts once consent allows
// requests, one rewarded advert is kept loaded, and the settings panel's
// privacy button opens the consent options.
namespace Tovik {

namespace Local {
class LocalRewardedAd;
}

// The settings asset "ModulesAssets/GoogleMediationConfig".
struct GoogleMediationConfig {
  std::string androidRewardUnit;
  std::string iOSRewardUnit;
  // One switch per mediation network; the game reads none of them.
  bool mediationNetwork1 = false, mediationNetwork2 = false, mediationNetwork3 = false;
  bool mediationNetwork4 = false, mediationNetwork5 = false, mediationNetwork6 = false;

  // Loaded on first use and kept (m_config); a missing asset gives empty values.
  static const GoogleMediationConfig& GetGoogleMediationConfigSetting();
  static void SetGoogleMediationConfigSetting(std::optional<GoogleMediationConfig> config);  // tests
};

class GoogleAdsConsentManager : public SDKSingleton<GoogleAdsConsentManager> {
 public:
  bool CanRequestAds();
  // onComplete gets none on success, else the error's message.
  void GatherConsent(std::function<void(std::optional<std::string>)> onComplete);
  void SetPrivacyButton(engine::Button& button);
  void ShowPrivacyOptionsForm(std::function<void(std::optional<std::string>)> onComplete);
  void OpenPrivacyOptions();
  // The button is shown exactly while requests are not allowed.
  void UpdatePrivacyButton();
  void UpdateErrorPopup(const std::string& message) { (void)message; }
  void ResetConsentInformation();

  engine::Ref<engine::Button> _privacyButton;
};
ENGINE_COMPONENT_DECL(GoogleAdsConsentManager)
SINGLETON_DECL(GoogleAdsConsentManager)

class GoogleAdsMgr : public SDKSingleton<GoogleAdsMgr> {
 public:
  // Start-up step 10, and again from LoadAd while the SDK is not ready.
  void Init();
  void InitializeGoogleMobileAdsConsent();
  void InitializeGoogleMobileAds();
  GoogleAdsConsentManager* _consentController() { return GoogleAdsConsentManager::Ins(); }
  static void Log(const std::string& str);

  // The emulator marker and the test devices' hashes ("ModulesAssets/GoogleAdsTestDevices").
  static std::vector<std::string> TestDeviceIds();
  // None: not started; false: starting; true: ready. Per run.
  static std::optional<bool>& IsInitialized();
};
ENGINE_COMPONENT_DECL(GoogleAdsMgr)
SINGLETON_DECL(GoogleAdsMgr)

class GoogleRewardMgr : public SDKSingleton<GoogleRewardMgr> {
 public:
  static constexpr const char* androidAdUnitId_DEBUG = "ca-app-pub-3940256099942544/5224354917";
  static constexpr const char* iOSAdUnitId_DEBUG = "ca-app-pub-3940256099942544/1712485313";

  void ShowAd(std::function<void(EADShowResult)> action);
  void LoadAd();
  void DestroyAd();
  void ReloadReward();
  void LogResponseInfo();
  static void Log(const std::string& str) { GoogleAdsMgr::Log(str); }
  // The release unit in the Release model, the public sample unit otherwise.
  std::string _adUnitId() const;

  std::shared_ptr<Local::LocalRewardedAd> _rewardedAd;
  std::function<void(EADShowResult)> showCallBack;
  bool isShowing = false;
  int32_t reloadCount = 20;

 private:
  void RegisterEventHandlers(const std::shared_ptr<Local::LocalRewardedAd>& ad);
};
ENGINE_COMPONENT_DECL(GoogleRewardMgr)
SINGLETON_DECL(GoogleRewardMgr)

}  // namespace Tovik
