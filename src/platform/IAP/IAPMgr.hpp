#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/Singleton/Singleton.hpp"
#include "platform/Local/LocalStore.hpp"
#include "systems/SystemsServices.hpp"

// The in-app purchases: the products of "IAPCongig" are registered with the
// phone store, one purchase runs at a time, the buyer's grant runs on
// success, and deliveries nobody waits for go to the restore grant.
namespace Tovik {

struct ProductInfo {
  std::string name;  // the store's product id
  Local::ProductType type = Local::ProductType::Consumable;
};

// The settings asset "ModulesAssets/IAPCongig" (so spelled).
class IAPConfig {
 public:
  std::vector<ProductInfo> ProductList;
  // Rebuilt from ProductList on every read; a repeated id keeps its first type.
  std::map<std::string, Local::ProductType> ProductDict() const;
  // None when the asset is missing or unreadable (logged).
  static std::optional<IAPConfig> Load();
  static constexpr const char* kAssetPath = "ModulesAssets/IAPCongig";
};

class IAPMgr : public SDKSingleton<IAPMgr> {
 public:
  // The store grants' entry points.
  void Sign(StoreGrantFunc restoreFunc);
  void IAPay(const std::string& productID, StoreGrantFunc SucCallBack, StoreFailAction FailCallBack);
  void RestorePurchases(StoreGrantFunc restoreFunc);
  std::vector<StoreProductView> GetIssProducts() const;

  // Both the controller and the extensions came back from initialisation.
  bool IsInitialized() const { return m_StoreController && m_StoreExtensionProvider; }
  void Init();

  // ---- the listener
  void OnInitialized(bool controllerAndExtensions);
  void OnInitializeFailed(Local::InitializationFailureReason reason);
  void OnInitializeFailed(Local::InitializationFailureReason reason, const std::string& message);
  Local::PurchaseProcessingResult ProcessPurchase(const Local::StoreProduct* product);
  void OnPurchaseFailed(const Local::StoreProduct& product, PurchaseFailureReason failureReason);
  void OnPurchaseFailed(const Local::StoreProduct& product, PurchaseFailureReason reason, const std::string& message);
  void OnDeferred(const Local::StoreProduct& item);

  // For one run: the purchasing service's controller and extension provider
  // (the stand-in's, so only whether they came).
  bool m_StoreController = false;
  bool m_StoreExtensionProvider = false;
  bool m_AppleExtensions = false;
  bool m_GooglePlayStoreExtensions = false;
  std::optional<std::string> InProcessProductId;
  bool m_PurchaseInProgress = false;
  bool m_IsSuccessPay = false;
  bool m_IsGooglePlayStoreSelected = false;
  StoreGrantFunc PurchaseSuccedFunc;
  StoreFailAction PurchaseFailedAction;
  StoreGrantFunc RestoreFunc;
  std::map<std::string, Local::ProductType> productDict;
  std::vector<Local::StoreProduct> IssueProductArr;

 private:
  void GetProductList();
  void BuyProductByID(const std::string& productId);
  void DoConfirmPendingPurchaseByID(const std::string& productId);
  void SaveCloudGameData();
  void OnTransactionsRestored(bool success, const std::string& message);
  // A granted product reaches the save file before the store hears of it.
  static void SaveGrantToDisk();
  static void Log(const std::string& str);
  static void LogE(const std::string& str);
  void PurchaseFailed(const Local::StoreProduct& product, PurchaseFailureReason reason);
};
ENGINE_COMPONENT_DECL(IAPMgr)
SINGLETON_DECL(IAPMgr)

}  // namespace Tovik
