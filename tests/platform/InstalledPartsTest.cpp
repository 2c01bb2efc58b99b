// The platform library installs every part the lower layers ask of it.
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/Startup/GameServices.hpp"
#include "systems/SystemsServices.hpp"

namespace {

// Two kinds of slot are checked: named parts, which SystemsServices reports while they are empty,
// and members of GameServices, which convert to true once they hold a function.
TEST(PlatformParts, EveryStoreAdvertAndSettingsSlotAndEveryPlatformStartupPartIsInstalled) {
  const std::vector<std::string_view> empty = Tovik::SystemsServices::Get().EmptyParts();
  // The check is by absence: a name passes when the list does not hold it, so these strings must
  // keep the spelling EmptyParts uses.
  for (std::string_view name : {"IAPMgr_Sign", "IAPMgr_IAPay", "IAPMgr_RestorePurchases", "IAPMgr_GetIssProducts",
                                "GoogleRewardMgr_ShowAd", "CloudSaveMgr_Authenticate", "CloudSaveMgr_IsAuthenticated",
                                "CloudSaveMgr_SaveGameData", "CloudSaveMgr_LoadGameData", "FacebookMgr_Share",
                                "GoogleAdsConsentManager_SetPrivacyButton", "QuenorSDKUtilsMgr_EmailFeed"})
    EXPECT_EQ(std::count(empty.begin(), empty.end(), name), 0) << name;
  Tovik::GameServices& services = Tovik::GameServices::Get();
  // The cast lets a failure print the step as a number.
  for (Tovik::StartupStep step :
       {Tovik::StartupStep::EventAnalyticsMgr, Tovik::StartupStep::QuenorSDKUtilsMgr, Tovik::StartupStep::CloudSaveMgr})
    EXPECT_TRUE(services.Startup(step)) << static_cast<int>(step);
  EXPECT_TRUE(services.StartGoogleAds);
  EXPECT_TRUE(services.SendEvent);
  EXPECT_TRUE(services.InAppReview);
  EXPECT_TRUE(services.GetPhoneLanguage);
}

}  // namespace
