#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/BigInteger.hpp"

namespace Tovik {

struct SceneMonsterEvent;
}  // namespace Tovik
namespace engine {
class Object;
}
namespace Tovik {
// The tag kinds of tappable scene objects (defined with the tap dispatch).
enum class TagType : int32_t;

// What the mall reaches in the layers built on top of it (the game systems,
// the panels). Those libraries cannot be linked from here, so each owner
// installs its parts (named after its class and operation) when its library
// loads, read-modify-write through Get(). An empty part does the least
// harmless thing: nothing, or a zero answer.
struct MallServices {
  // Re-arms the partner of a monster event that is over.
  std::function<void(SceneMonsterEvent& save)> SceneEventMgr_ComputeEventID;

  // ---- the skill bonuses and the room-unlock tip (game systems)
  // What the rooms really pay and roll: every bonus of the current save,
  // the director coefficient included (but for vending). An empty part
  // answers 0 gold or 0 %; a shop room, a counter and a live room log once
  // and pay their saved earning (a shop room rolls its saved success rate).
  std::function<engine::BigInteger(int classRoomID)> SkillBonusMgr_GetShopRoomRevenue;
  std::function<float(int roomID)> SkillBonusMgr_GetShoppingProb;
  // index 0: promote lane 1, 1: lane 2.
  std::function<float(int index, int roleId)> SkillBonusMgr_GetPromoteProb;
  std::function<engine::BigInteger(int index)> SkillBonusMgr_GetCashCheckRevenue;
  std::function<engine::BigInteger(int index)> SkillBonusMgr_GetLiveRoomRevenue;
  std::function<engine::BigInteger()> SkillBonusMgr_GetToiletsRevenue;
  std::function<engine::BigInteger()> SkillBonusMgr_GetPhotoStudioRevenue;
  std::function<engine::BigInteger()> SkillBonusMgr_GetVendingRevenue;
  // The banner of a construction sign.
  std::function<void(TagType roomType, const std::string& iconName, const std::string& roomName,
                     const std::string& tipsText)>
      TipsMgr_ShowUnlockRoomTips;
  // ---- the store grants (game systems): the chapter scene's start-up starts
  // the purchase service with the grant of purchases delivered outside a
  // purchase in progress, before it sets GameBegin.
  std::function<void()> StoreSDkMgr_SignSDK;
  // ---- what the chapter start-up starts (game systems): the special event,
  // the touch offers, the tutorial when the chapter's is not over, the task
  // checks. (The monster events are SceneEventMgr_OnStart below.)
  std::function<void()> SpecialEventMgr_Init;
  std::function<void()> TouchAdMgr_Init;
  std::function<void()> GuideMgr_OnInit;
  std::function<void()> TaskManager_OnInit;
  // ---- what building a shop room starts (game systems, the HUD): a trigger
  // tutorial by its step, the monster scene events, the jewel-shop button.
  std::function<void(int guideStep)> GuideMgr_CheckTriggerGuide;
  std::function<void()> SceneEventMgr_OnStart;
  std::function<void()> HomePagePanel_ShowJewelShopBtn;
  // ---- what a tap on the scene opens above the mall: a monster's event
  // window (SceneEventsPanel with the tapped object's MonsterEventItem), the
  // wish house, the vending machines' coin badge.
  std::function<void(engine::Object& monster)> MonsterEventItem_ShowSceneEventsPanel;
  std::function<void()> WishHouseOpenBtn_OpenWishHouseUI;
  // The wish house's countdown and gift (above the mall) join the loaded
  // house, its countdown already hung below it.
  std::function<void(engine::Object& house)> WishHouseOpenBtn_Attach;
  std::function<void()> VendingGoldUI_ReceiveGold;

  static MallServices& Get();
  // The names of the parts nobody installed, in declaration order.
  std::vector<std::string_view> EmptyParts() const;
};

}  // namespace Tovik
