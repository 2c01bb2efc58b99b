// Installs what the layers below ask of the platform services: the start-up
// steps 2-4 and the advert start of step 10, analytics, the review flow and
// the device language (GameServices), and the store, advert and settings
// slots of the game systems (SystemsServices). Read-modify-write, so the
// parts other libraries installed stay.
#include <memory>
#include <utility>

#include "framework/Startup/GameServices.hpp"
#include "platform/Ads/GoogleAdsMgr.hpp"
#include "platform/Analytics/EventAnalyticsMgr.hpp"
#include "platform/Analytics/FacebookMgr.hpp"
#include "platform/CloudSave/CloudSaveMgr.hpp"
#include "platform/IAP/IAPMgr.hpp"
#include "platform/SDKUtils/QuenorSDKUtilsMgr.hpp"
#include "systems/SystemsServices.hpp"

namespace Tovik {

namespace {

void InstallGameServices() {
  GameServices& services = GameServices::Get();
  services.Startup(StartupStep::EventAnalyticsMgr) = [] { EventAnalyticsMgr::Init(); };
  services.Startup(StartupStep::QuenorSDKUtilsMgr) = [] { QuenorSDKUtilsMgr::Ins()->Init(); };
  services.Startup(StartupStep::CloudSaveMgr) = [] { CloudSaveMgr::Ins()->Init(); };
  services.StartGoogleAds = [] { GoogleAdsMgr::Ins()->Init(); };
  services.InAppReview = [] { QuenorSDKUtilsMgr::Ins()->InAppReview(); };
  services.SendEvent = [](const std::string& name, const std::string& key, const std::string& value) {
    EventAnalyticsMgr::SendEvent(name, key, value);
  };
  services.GetPhoneLanguage = [] { return QuenorSDKUtilsMgr::Ins()->GetPhoneLanguage(); };
}

void InstallSystemsServices() {
  SystemsServices& slots = SystemsServices::Get();
  slots.IAPMgr_Sign = [](StoreGrantFunc restoreFunc) { IAPMgr::Ins()->Sign(std::move(restoreFunc)); };
  slots.IAPMgr_IAPay = [](const std::string& productID, StoreGrantFunc success, StoreFailAction failure) {
    IAPMgr::Ins()->IAPay(productID, std::move(success), std::move(failure));
  };
  slots.IAPMgr_RestorePurchases = [](StoreGrantFunc restoreFunc) {
    IAPMgr::Ins()->RestorePurchases(std::move(restoreFunc));
  };
  slots.IAPMgr_GetIssProducts = [] { return IAPMgr::Ins()->GetIssProducts(); };
  slots.GoogleRewardMgr_ShowAd = [](std::function<void(EADShowResult)> action) {
    GoogleRewardMgr::Ins()->ShowAd(std::move(action));
  };
  slots.CloudSaveMgr_Authenticate = [](std::function<void(bool)> result) {
    CloudSaveMgr::Ins()->Authenticate(std::move(result));
  };
  slots.CloudSaveMgr_IsAuthenticated = [] { return CloudSaveMgr::Ins()->IsAuthenticated(); };
  slots.CloudSaveMgr_SaveGameData = [](std::function<void(bool)> result) {
    CloudSaveMgr::Ins()->SaveGameData(std::move(result));
  };
  slots.CloudSaveMgr_LoadGameData = [](std::function<void(bool, std::shared_ptr<PlayerData>)> result) {
    CloudSaveMgr::Ins()->LoadGameData(std::move(result));
  };
  slots.FacebookMgr_Share = [] { FacebookMgr::Ins()->Share(); };
  slots.GoogleAdsConsentManager_SetPrivacyButton = [](engine::Button& button) {
    GoogleAdsConsentManager::Ins()->SetPrivacyButton(button);
  };
  slots.QuenorSDKUtilsMgr_EmailFeed = [](const std::string& email) { QuenorSDKUtilsMgr::Ins()->EmailFeed(email); };
}

const bool kInstalled = [] {
  InstallGameServices();
  InstallSystemsServices();
  return true;
}();

}  // namespace

}  // namespace Tovik
