/*
 * Runs a purchase from request to confirmation against a ledger file. Initialize installs the
 * listener, later builds the product list and hands over transactions still pending. A successful
 * purchase is written as pending, then delivered to ProcessPurchase; a Complete answer or a later
 * ConfirmPendingPurchase removes it and, for a non-consumable, records ownership. Script, listener
 * and product list live in memory for one engine; the ledger is read afresh from disk for each
 * operation, so it carries unfinished payments into the next run.
 */
#include "platform/Local/LocalStore.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/base/Log.hpp"
#include "engine/platform/Files.hpp"
#include "platform/Local/LocalServices.hpp"

namespace Tovik::Local {

namespace {

struct Transaction {
  std::string transactionID;
  std::string productId;
};

// A change reads the whole ledger, edits that copy and writes it back, so a Ledger must not be
// held across a callback that may change the file.
struct Ledger {
  std::vector<std::string> owned;
  std::vector<Transaction> pending;
  int64_t nextTransaction = 1;
};

struct StoreState {
  StoreScript script;
  StoreListener listener;
  std::vector<StoreProduct> products;
  std::vector<std::pair<std::string, ProductType>> registered;
};

StoreState& State() { return PerEngine<StoreState>(); }

double Delay() {
  const StoreScript& s = State().script;
  return s.answerDelay ? *s.answerDelay : LocalServicesSetting::Get().storeAnswerDelay;
}

bool Contains(const std::vector<std::string>& list, const std::string& id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

// The ledger as stored; a missing file reads as empty, and so does an
// unreadable one, which is first moved aside (logged) so that no write
// replaces what it may still hold.
Ledger ReadLedger() {
  Ledger ledger;
  std::optional<std::filesystem::path> path = StatePath("store_ledger.json");
  std::optional<std::string> text = path ? engine::files::ReadAllText(*path) : std::nullopt;
  if (!text) return ledger;
  nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
  if (!doc.is_object()) {
    const std::filesystem::path aside = path->string() + ".unreadable";
    std::error_code ec;
    std::filesystem::rename(*path, aside, ec);
    engine::Log::Error("LocalStore: the ledger is unreadable; kept as " + aside.string());
    return ledger;
  }
  // Entries of the wrong shape are dropped one by one; the rest of the ledger still counts.
  for (const auto& id : doc.value("owned", nlohmann::json::array()))
    if (id.is_string()) ledger.owned.push_back(id.get<std::string>());
  for (const auto& t : doc.value("pending", nlohmann::json::array()))
    if (t.is_object() && t.value("transactionID", nlohmann::json()).is_string() &&
        t.value("productId", nlohmann::json()).is_string())
      ledger.pending.push_back({t["transactionID"].get<std::string>(), t["productId"].get<std::string>()});
  if (doc.contains("nextTransaction") && doc["nextTransaction"].is_number_integer())
    ledger.nextTransaction = std::max<int64_t>(1, doc["nextTransaction"].get<int64_t>());
  return ledger;
}

void WriteLedger(const Ledger& ledger) {
  nlohmann::json doc;
  doc["owned"] = ledger.owned;
  doc["pending"] = nlohmann::json::array();
  for (const Transaction& t : ledger.pending)
    doc["pending"].push_back({{"transactionID", t.transactionID}, {"productId", t.productId}});
  // Stored with the entries so that ids are not given out again after a restart.
  doc["nextTransaction"] = ledger.nextTransaction;
  if (std::optional<std::filesystem::path> path = StatePath("store_ledger.json")) WriteState(*path, doc.dump(2) + "\n");
}

// The pointer goes into the product list and dies when the next initialisation answer rebuilds it.
StoreProduct* Find(const std::string& id) {
  for (StoreProduct& p : State().products)
    if (p.id == id) return &p;
  return nullptr;
}

// Looks at what was registered, not at what the store lists, so a scripted-missing product keeps
// its type. An id that was not registered counts as consumable and is therefore not recorded as
// owned.
ProductType TypeOf(const std::string& id) {
  for (const auto& [pid, type] : State().registered)
    if (pid == id) return type;
  return ProductType::Consumable;
}

// An id that is not pending changes nothing, so a second confirmation has no effect and restored
// deliveries leave the ledger alone.
void Finish(const std::string& transactionID) {
  Ledger ledger = ReadLedger();
  auto it = std::find_if(ledger.pending.begin(), ledger.pending.end(),
                         [&](const Transaction& t) { return t.transactionID == transactionID; });
  if (it == ledger.pending.end()) return;
  const std::string productId = it->productId;
  ledger.pending.erase(it);
  if (TypeOf(productId) == ProductType::NonConsumable && !Contains(ledger.owned, productId))
    ledger.owned.push_back(productId);
  WriteLedger(ledger);
}

// Hands a paid transaction to the listener; a complete answer finishes it.
void Deliver(const Transaction& t) {
  StoreProduct* product = Find(t.productId);
  // An unlisted product is not delivered; a paid transaction for it stays pending for the next
  // initialisation.
  if (!product) return;
  // ConfirmPendingPurchase looks this id up later, so it must be set before the listener runs.
  product->transactionID = t.transactionID;
  const StoreProduct copy = *product;
  // A copy, since the handler may call Initialize, which replaces the stored listener while it
  // runs.
  const auto process = State().listener.ProcessPurchase;
  if (!process) return;
  if (process(copy) == PurchaseProcessingResult::Complete && !State().script.losesConfirmations)
    Finish(t.transactionID);
}

Transaction NewTransaction(const std::string& productId) {
  Ledger ledger = ReadLedger();
  // With the counter at 1 this makes "local-1" and stores 2 for the next one.
  Transaction t{"local-" + std::to_string(ledger.nextTransaction++), productId};
  // Paid: written down before anyone is told, so a crash cannot lose it.
  ledger.pending.push_back(t);
  WriteLedger(ledger);
  return t;
}

// Captures the product by value, because the caller's reference may be gone when the answer runs.
// The ledger is not touched.
void Fail(const StoreProduct& product, PurchaseFailureReason reason) {
  AnswerLater(Delay(), [product, reason] {
    const auto failed = State().listener.OnPurchaseFailed;
    if (failed) failed(product, reason);
  });
}

}  // namespace

const char* InitFailureName(InitializationFailureReason reason) {
  switch (reason) {
    case InitializationFailureReason::PurchasingUnavailable:
      return "PurchasingUnavailable";
    case InitializationFailureReason::NoProductsAvailable:
      return "NoProductsAvailable";
    case InitializationFailureReason::AppNotKnown:
      return "AppNotKnown";
  }
  return "Unknown";
}

const char* PurchaseFailureName(PurchaseFailureReason reason) {
  switch (reason) {
    case PurchaseFailureReason::PurchasingUnavailable:
      return "PurchasingUnavailable";
    case PurchaseFailureReason::ExistingPurchasePending:
      return "ExistingPurchasePending";
    case PurchaseFailureReason::ProductUnavailable:
      return "ProductUnavailable";
    case PurchaseFailureReason::SignatureInvalid:
      return "SignatureInvalid";
    case PurchaseFailureReason::UserCancelled:
      return "UserCancelled";
    case PurchaseFailureReason::PaymentDeclined:
      return "PaymentDeclined";
    case PurchaseFailureReason::DuplicateTransaction:
      return "DuplicateTransaction";
    case PurchaseFailureReason::Unknown:
      return "Unknown";
  }
  return "Unknown";
}

StoreScript& LocalStore::Script() { return State().script; }
bool LocalStore::HasModule() { return !State().script.moduleMissing; }
bool LocalStore::HasBuilder() { return !State().script.builderMissing; }
bool LocalStore::IsGooglePlaySelected() { return State().script.googlePlaySelected; }

void LocalStore::Initialize(std::vector<std::pair<std::string, ProductType>> products, StoreListener listener) {
  State().listener = std::move(listener);
  State().registered = std::move(products);
  AnswerLater(Delay(), [] {
    StoreState& s = State();
    if (s.script.initFailure) {
      const auto failed = s.listener.OnInitializeFailed;
      if (failed) failed(*s.script.initFailure, s.script.initFailureMessage);
      return;
    }
    s.products.clear();
    const LocalServicesSetting& setting = LocalServicesSetting::Get();
    for (const auto& [id, type] : s.registered) {
      // Missing products do not enter the list, so WithID gives null for them; unavailable ones
      // are listed with availableToPurchase false.
      if (Contains(s.script.missingProducts, id)) continue;
      StoreProduct p;
      p.id = id;
      p.type = type;
      p.availableToPurchase = !Contains(s.script.unavailableProducts, id);
      p.localizedTitle = id;
      p.localizedDescription = id;
      p.isoCurrencyCode = setting.storeCurrency;
      p.localizedPrice = setting.PriceOf(id);
      p.localizedPriceString = setting.storeCurrencySymbol + p.localizedPrice;
      s.products.push_back(std::move(p));
    }
    const auto initialized = s.listener.OnInitialized;
    // Told first, so the listener can see the product list before old transactions reach
    // ProcessPurchase, which happens no sooner than the next frame.
    if (initialized) initialized(!s.script.invalidController);
    // Without a controller nothing is handed over; the pending transactions wait in the ledger.
    if (s.script.invalidController) return;
    // Paid and never confirmed: handed over again, oldest first.
    for (const Transaction& t : ReadLedger().pending) AnswerLater(0.0, [t] { Deliver(t); });
  });
}

const std::vector<StoreProduct>& LocalStore::Products() { return State().products; }

const StoreProduct* LocalStore::WithID(const std::string& id) { return Find(id); }

void LocalStore::InitiatePurchase(const StoreProduct& product) {
  const Ledger ledger = ReadLedger();
  // A pending payment counts like ownership, so a non-consumable cannot be paid twice before it is
  // confirmed.
  const bool ownedOrPaid = Contains(ledger.owned, product.id) ||
                           std::any_of(ledger.pending.begin(), ledger.pending.end(),
                                       [&](const Transaction& t) { return t.productId == product.id; });
  // Refused before the script is consulted, so a duplicate uses up no scripted outcome.
  if (product.type == ProductType::NonConsumable && ownedOrPaid) {
    Fail(product, PurchaseFailureReason::DuplicateTransaction);
    return;
  }
  StoreScript::Purchase outcome = StoreScript::Purchase::Success;
  if (!State().script.purchases.empty()) {
    outcome = State().script.purchases.front();
    State().script.purchases.pop_front();
  }
  switch (outcome) {
    case StoreScript::Purchase::Cancel:
      Fail(product, PurchaseFailureReason::UserCancelled);
      return;
    case StoreScript::Purchase::Decline:
      Fail(product, PurchaseFailureReason::PaymentDeclined);
      return;
    case StoreScript::Purchase::Unknown:
      Fail(product, PurchaseFailureReason::Unknown);
      return;
    case StoreScript::Purchase::Defer: {
      const std::string id = product.id;
      AnswerLater(Delay(), [product] {
        const auto deferred = State().listener.OnDeferred;
        if (deferred) deferred(product);
      });
      // The payment is created only when it completes: with the defaults OnDeferred comes after
      // 0.3 s and the transaction after 1.3 s, and until then the ledger shows nothing of it.
      AnswerLater(Delay() + State().script.deferSeconds, [id] { Deliver(NewTransaction(id)); });
      return;
    }
    case StoreScript::Purchase::Success: {
      // Written to the ledger now, delivered later: if the engine stops in between, the next
      // initialisation hands it over.
      const Transaction t = NewTransaction(product.id);
      AnswerLater(Delay(), [t] { Deliver(t); });
      return;
    }
  }
}

void LocalStore::ConfirmPendingPurchase(const StoreProduct& product) {
  if (State().script.losesConfirmations) return;
  const auto hook = State().script.onConfirm;
  // The ledger still lists the transaction as pending while the hook runs.
  if (hook) hook(product.id);
  const StoreProduct* listed = Find(product.id);
  // The listed product carries the id of its latest delivery; the caller's copy may be older and
  // serves only when the product is not listed.
  Finish(listed ? listed->transactionID : product.transactionID);
}

void LocalStore::RestoreTransactions(std::function<void(bool, const std::string&)> done) {
  AnswerLater(Delay(), [done = std::move(done)] {
    // Ids such as "restored-x" match no pending entry, so Deliver hands the product over without
    // changing the ledger. The loop runs on one reading of the ledger, and done follows after the
    // last delivery.
    for (const std::string& id : ReadLedger().owned) Deliver({"restored-" + id, id});
    if (done) done(true, "");
  });
}

std::vector<std::string> LocalStore::Owned() { return ReadLedger().owned; }

std::vector<std::string> LocalStore::PendingProducts() {
  std::vector<std::string> ids;
  for (const Transaction& t : ReadLedger().pending) ids.push_back(t.productId);
  return ids;
}

}  // namespace Tovik::Local
