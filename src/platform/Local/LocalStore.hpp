#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "systems/SystemsServices.hpp"

// The stand-in of the phone store's purchasing module. It keeps a ledger in
// "<persistent>/LocalServices/store_ledger.json": the owned non-consumables
// and the paid transactions nobody confirmed yet, which are handed over again
// at every initialisation. It issues no receipts (a real store client must
// verify the store's receipt before granting). Answers come through
// AnswerLater; tests script them, plaza buys successfully.
namespace Tovik::Local {

enum class ProductType { Consumable = 0, NonConsumable = 1, Subscription = 2 };
enum class InitializationFailureReason { PurchasingUnavailable = 0, NoProductsAvailable = 1, AppNotKnown = 2 };
enum class PurchaseProcessingResult { Complete, Pending };
const char* InitFailureName(InitializationFailureReason reason);
const char* PurchaseFailureName(PurchaseFailureReason reason);

struct StoreProduct {
  std::string id;
  ProductType type = ProductType::Consumable;
  bool availableToPurchase = true;
  std::string localizedTitle;
  std::string localizedDescription;
  std::string isoCurrencyCode;
  std::string localizedPrice;  // decimal text
  std::string localizedPriceString;
  std::string transactionID;  // of the latest delivery
  StoreProductView View() const { return {id, localizedPriceString, isoCurrencyCode, localizedPrice}; }
};

struct StoreScript {
  bool moduleMissing = false;
  bool builderMissing = false;
  std::optional<InitializationFailureReason> initFailure;
  std::optional<std::string> initFailureMessage;  // with initFailure: the form with a message
  bool invalidController = false;                 // initialised without controller and extensions
  std::vector<std::string> missingProducts;       // not in the store's collection
  std::vector<std::string> unavailableProducts;   // listed but not for sale
  enum class Purchase { Success, Cancel, Decline, Defer, Unknown };
  std::deque<Purchase> purchases;  // in order; empty buys successfully
  double deferSeconds = 1.0;       // a deferred payment completes this much later
  bool googlePlaySelected = true;
  // The process dies before a confirmation reaches the store: confirmations are lost.
  bool losesConfirmations = false;
  // Called when the store takes a confirmation, before it is written down (tests).
  std::function<void(const std::string& productId)> onConfirm;
  std::optional<double> answerDelay;
};

// The listener the purchasing module calls; IAPMgr installs it.
struct StoreListener {
  std::function<void(bool controllerAndExtensions)> OnInitialized;
  std::function<void(InitializationFailureReason reason, std::optional<std::string> message)> OnInitializeFailed;
  std::function<PurchaseProcessingResult(const StoreProduct& product)> ProcessPurchase;
  std::function<void(const StoreProduct& product, PurchaseFailureReason reason)> OnPurchaseFailed;
  std::function<void(const StoreProduct& product)> OnDeferred;
};

class LocalStore {
 public:
  static StoreScript& Script();
  // The standard module and its builder exist unless scripted away.
  static bool HasModule();
  static bool HasBuilder();
  static bool IsGooglePlaySelected();
  static void Initialize(std::vector<std::pair<std::string, ProductType>> products, StoreListener listener);

  // ---- the controller (valid after OnInitialized)
  static const std::vector<StoreProduct>& Products();
  static const StoreProduct* WithID(const std::string& id);
  static void InitiatePurchase(const StoreProduct& product);
  static void ConfirmPendingPurchase(const StoreProduct& product);
  // The Google Play and Apple extensions' restore: owned products are handed over again.
  static void RestoreTransactions(std::function<void(bool success, const std::string& message)> done);

  // ---- the ledger, read back (tests)
  static std::vector<std::string> Owned();
  static std::vector<std::string> PendingProducts();
};

}  // namespace Tovik::Local
