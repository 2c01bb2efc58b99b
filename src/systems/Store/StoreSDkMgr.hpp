#pragma once

#include <string>
#include <vector>

#include "systems/Store/StoreType.hpp"
#include "systems/SystemsServices.hpp"

namespace Tovik {

// The store front between the store windows and the purchase service: the
// phone store's product ids, the price texts, starting a purchase, its
// analytics event, and the grant of purchases delivered outside a purchase
// in progress (restored, replayed unconfirmed, or refused as owned).
class StoreSDkMgr {
 public:
  StoreSDkMgr() = delete;

  // The idstr column of StoreSDKID in file order (index = StoreType), built
  // on first use and kept for the run.
  static const std::vector<std::string>& productID();

  static std::string GetPriceString(StoreType _goods);
  // The price before a discount of mul.
  static std::string GetDiscountPrice(StoreType _goods, float mul);
  static void BuyGoods(StoreType _goods, StoreGrantFunc success, StoreFailAction failure);
  static void SendEvent(StoreType _goods);
  // Starts the purchase service with the restore grant.
  static void SignSDK();
  // The settings window's restore button.
  static void RestorePurchases();
  // The restore grant: true when the purchase may be confirmed.
  static bool RestorePurchases(const StoreProductView& product);
  static void RestorePurchases_jewel(int index);

  // The analytics value of a product ("" for the gold packs and any other value).
  static std::string EventValue(StoreType _goods);
};

}  // namespace Tovik
