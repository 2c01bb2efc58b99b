#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/Records/RestId.hpp"
#include "systems/Tips/TipsType.hpp"

class UIBase;

namespace engine {
class BigInteger;
class Button;
class Transform;
}  // namespace engine

namespace Tovik {

// The tag kinds of tappable scene objects; the mall defines the values.
enum class TagType : int32_t;
enum class StoreType : int32_t;
enum class TouchAdType : int32_t;

struct PlayerData;

// ---- the types the store, the advert gate and the settings window share
// with the platform services.

// What a rewarded advert request came to.
enum class EADShowResult : int32_t { HasNoLoad = 0, Success = 1, Fail = 2 };

// Why the phone store refused or broke off a purchase (the names form
// analytics event names).
enum class PurchaseFailureReason : int32_t {
  PurchasingUnavailable = 0,
  ExistingPurchasePending = 1,
  ProductUnavailable = 2,
  SignatureInvalid = 3,
  UserCancelled = 4,
  PaymentDeclined = 5,
  DuplicateTransaction = 6,
  Unknown = 7,
};

// One product as the phone store listed it: what a price label and a grant
// need of it. The price is decimal text, never a float.
struct StoreProductView {
  std::string id;
  std::string localizedPriceString;  // "$4.99", as the store words it
  std::string isoCurrencyCode;       // ISO 4217, "USD"
  std::string localizedPrice;        // "4.99"
};

// A grant: answers whether the goods were granted (true: confirm the purchase).
using StoreGrantFunc = std::function<bool(const StoreProductView& product)>;
using StoreFailAction = std::function<void(const StoreProductView& product, PurchaseFailureReason reason)>;

// What the game systems reach in the layers built on top of them (the panels
// and the platform services). Those libraries cannot be linked from here, so
// each owner installs its slots (named after its class and operation) when
// its library loads, read-modify-write through Get(). An empty slot does
// nothing and answers none or false, as a panel that was never loaded would.
// A panel's own operation takes the loaded panel: the caller shows and
// fetches it through the UI manager by its class name.
struct SystemsServices {
  // ---- the tips overlay and the resource fly-ins (TipsPanel, GoldEffPanel)
  std::function<void(UIBase& panel, TipsType type, const std::string& dec)> TipsPanel_OpenTips;
  // The task-finished banner and its sound.
  std::function<void(UIBase& panel)> TipsPanel_TaskFinish;
  // The room-unlock banner.
  std::function<void(UIBase& panel, TagType roomType, const std::string& iconName, const std::string& roomName,
                     const std::string& tipsText)>
      TipsPanel_ShowRoomUI;
  std::function<void(UIBase& panel, int id)> TipsPanel_UnlockAvatar;
  // The fly-in of that kind; num null: without the amount label.
  std::function<void(UIBase& panel, RestId id, const engine::BigInteger* num)> GoldEffPanel_SetEffShow;
  // ---- platform services: the store, the rewarded advert and the settings
  // window's account, share, privacy and feedback buttons. An empty one
  // answers as a build without phone services: not signed in, false,
  // HasNoLoad, and no callback at all.
  // IAPMgr.Sign(restoreFunc): starts the purchase service; restoreFunc grants
  // purchases that were not started in this run.
  std::function<void(StoreGrantFunc restoreFunc)> IAPMgr_Sign;
  // IAPMgr.IAPay(productID, success, failure): one purchase at a time; a
  // refused request calls neither action.
  std::function<void(const std::string& productID, StoreGrantFunc SucCallBack, StoreFailAction FailCallBack)>
      IAPMgr_IAPay;
  std::function<void(StoreGrantFunc restoreFunc)> IAPMgr_RestorePurchases;
  // The store's product list with its price texts; empty before it answered.
  std::function<std::vector<StoreProductView>()> IAPMgr_GetIssProducts;
  // GoogleRewardMgr.ShowAd(action): the outcome arrives later, or never for a
  // request inside the show gate.
  std::function<void(std::function<void(EADShowResult)> action)> GoogleRewardMgr_ShowAd;
  // CloudSaveMgr: sign-in (no callback while already signed in), upload and
  // download, each calling back once.
  std::function<void(std::function<void(bool)> result)> CloudSaveMgr_Authenticate;
  std::function<bool()> CloudSaveMgr_IsAuthenticated;
  std::function<void(std::function<void(bool)> result)> CloudSaveMgr_SaveGameData;
  std::function<void(std::function<void(bool, std::shared_ptr<PlayerData>)> result)> CloudSaveMgr_LoadGameData;
  std::function<void()> FacebookMgr_Share;
  // The settings panel's privacy-options button: opens the consent form on
  // click and is shown only while adverts may not be requested.
  std::function<void(engine::Button& button)> GoogleAdsConsentManager_SetPrivacyButton;
  std::function<void(const std::string& email)> QuenorSDKUtilsMgr_EmailFeed;
  // ---- the store window (StorePanel), opened on the page of that product.
  std::function<void(StoreType type)> StorePanel_Show;
  // ---- the task chain's panels: the home page's task badge and its
  // free-of-adverts button (HomePagePanel), the task panel's button and
  // progress refresh (TaskPanel).
  std::function<void(UIBase& panel)> HomePagePanel_ShowTaskTips;
  std::function<void(UIBase& panel)> HomePagePanel_ShowFreeOfAdBtn;
  std::function<void(UIBase& panel)> TaskPanel_InitBtn;
  // ---- the special event's HUD button (HomePagePanel): the reward waiting
  // (true at start-up) or come due, the countdown text, the event's end.
  std::function<void(UIBase& panel, bool isGameBegin)> HomePagePanel_WaitReceiveAward;
  std::function<void(UIBase& panel, std::string timeText)> HomePagePanel_EventMaintainTime;
  std::function<void(UIBase& panel)> HomePagePanel_EndSpecialEvent;
  // ---- the touch offers' HUD icons and the celebration timer (HomePagePanel).
  std::function<void(UIBase& panel, TouchAdType type)> HomePagePanel_StartAdEvent;
  std::function<void(UIBase& panel, TouchAdType type)> HomePagePanel_StopAdEvent;
  std::function<void(UIBase& panel, bool isOpen)> HomePagePanel_OpenSchoolCelebrationUI;
  std::function<void(UIBase& panel, float seconds)> HomePagePanel_SetUpRevenueFilled;
  // ---- the shop-room window (ClassRoomPanel): shown on a room (0-based index),
  // and the level and seat buttons the tutorial points at and presses (null
  // while the window was never loaded).
  std::function<void(int index)> ClassRoomPanel_Show;
  std::function<engine::Button*()> ClassRoomPanel_Guide_GetUI1;
  std::function<engine::Button*()> ClassRoomPanel_Guide_GetUI2;
  // ---- the car-park window's tutorial targets (ParkingLotPanel: the car-park
  // upgrade, the boost buy button, the hand's anchor; null while the window
  // was never loaded) and whether the customer-flow window was closed by its
  // button since its last show (CustomerFlowPanel, read by the trigger queue).
  std::function<engine::Button*()> ParkingLotPanel_Guide_GetUI1;
  std::function<engine::Button*()> ParkingLotPanel_Guide_GetUI2;
  std::function<engine::Transform*()> ParkingLotPanel_guide_trans;
  std::function<bool()> CustomerFlowPanel_close;

  static SystemsServices& Get();
  // The names of the slots nobody installed, in declaration order.
  std::vector<std::string_view> EmptyParts() const;
};

}  // namespace Tovik
