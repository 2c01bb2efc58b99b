/*
 * Keeps the one set of hooks through which the mall calls the layers above it, and reports which
 * of them nobody has filled. Owners write into the object returned by Get(), and the mall calls
 * the parts from there. A check registered during static initialization lets UpwardParts ask for
 * the empty names later.
 */
#include "mall/MallServices.hpp"

#include "framework/Startup/UpwardParts.hpp"

namespace Tovik {

MallServices& MallServices::Get() {
  // Built on the first call, so an owner that installs its parts during its own static
  // initialization finds a constructed object whatever the load order.
  static MallServices services;
  return services;
}

std::vector<std::string_view> MallServices::EmptyParts() const {
  std::vector<std::string_view> empty;
  // Generic because the parts have different signatures. The names are literals, so the returned
  // views stay valid. A new part needs its own line below, at its place in the declaration order.
  auto note = [&](const auto& part, std::string_view name) {
    if (!part) empty.push_back(name);
  };
  note(SceneEventMgr_ComputeEventID, "SceneEventMgr_ComputeEventID");
  // The skill bonuses and the room-unlock tip.
  note(SkillBonusMgr_GetShopRoomRevenue, "SkillBonusMgr_GetShopRoomRevenue");
  note(SkillBonusMgr_GetShoppingProb, "SkillBonusMgr_GetShoppingProb");
  note(SkillBonusMgr_GetPromoteProb, "SkillBonusMgr_GetPromoteProb");
  note(SkillBonusMgr_GetCashCheckRevenue, "SkillBonusMgr_GetCashCheckRevenue");
  note(SkillBonusMgr_GetLiveRoomRevenue, "SkillBonusMgr_GetLiveRoomRevenue");
  note(SkillBonusMgr_GetToiletsRevenue, "SkillBonusMgr_GetToiletsRevenue");
  note(SkillBonusMgr_GetPhotoStudioRevenue, "SkillBonusMgr_GetPhotoStudioRevenue");
  note(SkillBonusMgr_GetVendingRevenue, "SkillBonusMgr_GetVendingRevenue");
  note(TipsMgr_ShowUnlockRoomTips, "TipsMgr_ShowUnlockRoomTips");
  note(StoreSDkMgr_SignSDK, "StoreSDkMgr_SignSDK");
  // What the chapter start-up starts.
  note(SpecialEventMgr_Init, "SpecialEventMgr_Init");
  note(TouchAdMgr_Init, "TouchAdMgr_Init");
  note(GuideMgr_OnInit, "GuideMgr_OnInit");
  note(TaskManager_OnInit, "TaskManager_OnInit");
  // What building a shop room starts.
  note(GuideMgr_CheckTriggerGuide, "GuideMgr_CheckTriggerGuide");
  note(SceneEventMgr_OnStart, "SceneEventMgr_OnStart");
  note(HomePagePanel_ShowJewelShopBtn, "HomePagePanel_ShowJewelShopBtn");
  // What a tap on the scene opens.
  note(MonsterEventItem_ShowSceneEventsPanel, "MonsterEventItem_ShowSceneEventsPanel");
  note(WishHouseOpenBtn_OpenWishHouseUI, "WishHouseOpenBtn_OpenWishHouseUI");
  note(WishHouseOpenBtn_Attach, "WishHouseOpenBtn_Attach");
  note(VendingGoldUI_ReceiveGold, "VendingGoldUI_ReceiveGold");
  return empty;
}

namespace {

// The initializer runs for its side effect. The inner lambda reads the parts when it is called, so
// those installed after this point are not reported as empty.
const bool kRegistered = [] {
  UpwardParts::Register("MallServices", [] { return MallServices::Get().EmptyParts(); });
  return true;
}();

}  // namespace

}  // namespace Tovik
