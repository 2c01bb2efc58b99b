/*
 * Holds the one table of slots through which game systems call panels and platform services, and
 * reports which slots are still empty. Owners fill the table through Get(), while EmptyParts()
 * tests each slot in turn and returns the names of those without a function. At load time the file
 * hands UpwardParts a callback that runs this test on demand, so the answer reflects the slots at
 * the moment of asking.
 */
#include "systems/SystemsServices.hpp"

#include "framework/Startup/UpwardParts.hpp"

namespace Tovik {

// The table is built on the first call, so a library that installs its slots from a static
// initializer finds it ready, whatever the load order.
SystemsServices& SystemsServices::Get() {
  static SystemsServices services;
  return services;
}

std::vector<std::string_view> SystemsServices::EmptyParts() const {
  std::vector<std::string_view> empty;
  // Generic because the slots have different function types; a std::function tests false while it
  // is empty. The names are string literals, so the returned views stay valid. The calls below are
  // a hand-kept list: a slot added to the struct without a line here would never be reported.
  [[maybe_unused]] auto note = [&](const auto& part, std::string_view name) {
    if (!part) empty.push_back(name);
  };
  // The tips overlay and the resource fly-ins.
  note(TipsPanel_OpenTips, "TipsPanel_OpenTips");
  note(TipsPanel_TaskFinish, "TipsPanel_TaskFinish");
  note(TipsPanel_ShowRoomUI, "TipsPanel_ShowRoomUI");
  note(TipsPanel_UnlockAvatar, "TipsPanel_UnlockAvatar");
  note(GoldEffPanel_SetEffShow, "GoldEffPanel_SetEffShow");
  note(IAPMgr_Sign, "IAPMgr_Sign");
  note(IAPMgr_IAPay, "IAPMgr_IAPay");
  note(IAPMgr_RestorePurchases, "IAPMgr_RestorePurchases");
  note(IAPMgr_GetIssProducts, "IAPMgr_GetIssProducts");
  note(GoogleRewardMgr_ShowAd, "GoogleRewardMgr_ShowAd");
  note(CloudSaveMgr_Authenticate, "CloudSaveMgr_Authenticate");
  note(CloudSaveMgr_IsAuthenticated, "CloudSaveMgr_IsAuthenticated");
  note(CloudSaveMgr_SaveGameData, "CloudSaveMgr_SaveGameData");
  note(CloudSaveMgr_LoadGameData, "CloudSaveMgr_LoadGameData");
  note(FacebookMgr_Share, "FacebookMgr_Share");
  note(GoogleAdsConsentManager_SetPrivacyButton, "GoogleAdsConsentManager_SetPrivacyButton");
  note(QuenorSDKUtilsMgr_EmailFeed, "QuenorSDKUtilsMgr_EmailFeed");
  // The store window.
  note(StorePanel_Show, "StorePanel_Show");
  // The task chain's panels.
  note(HomePagePanel_ShowTaskTips, "HomePagePanel_ShowTaskTips");
  note(HomePagePanel_ShowFreeOfAdBtn, "HomePagePanel_ShowFreeOfAdBtn");
  note(TaskPanel_InitBtn, "TaskPanel_InitBtn");
  // The special event's HUD button.
  note(HomePagePanel_WaitReceiveAward, "HomePagePanel_WaitReceiveAward");
  note(HomePagePanel_EventMaintainTime, "HomePagePanel_EventMaintainTime");
  note(HomePagePanel_EndSpecialEvent, "HomePagePanel_EndSpecialEvent");
  // The touch offers' HUD icons and the celebration timer.
  note(HomePagePanel_StartAdEvent, "HomePagePanel_StartAdEvent");
  note(HomePagePanel_StopAdEvent, "HomePagePanel_StopAdEvent");
  note(HomePagePanel_OpenSchoolCelebrationUI, "HomePagePanel_OpenSchoolCelebrationUI");
  note(HomePagePanel_SetUpRevenueFilled, "HomePagePanel_SetUpRevenueFilled");
  // The shop-room window.
  note(ClassRoomPanel_Show, "ClassRoomPanel_Show");
  note(ClassRoomPanel_Guide_GetUI1, "ClassRoomPanel_Guide_GetUI1");
  note(ClassRoomPanel_Guide_GetUI2, "ClassRoomPanel_Guide_GetUI2");
  // The car-park window's tutorial targets and the customer-flow window's flag.
  note(ParkingLotPanel_Guide_GetUI1, "ParkingLotPanel_Guide_GetUI1");
  note(ParkingLotPanel_Guide_GetUI2, "ParkingLotPanel_Guide_GetUI2");
  note(ParkingLotPanel_guide_trans, "ParkingLotPanel_guide_trans");
  note(CustomerFlowPanel_close, "CustomerFlowPanel_close");
  return empty;
}

namespace {

// The bool exists only so that its initializer registers the callback at load. EmptyParts() must
// not run here directly, since other libraries may not have installed their slots yet.
const bool kRegistered = [] {
  UpwardParts::Register("SystemsServices", [] { return SystemsServices::Get().EmptyParts(); });
  return true;
}();

}  // namespace

}  // namespace Tovik
