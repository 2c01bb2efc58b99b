/*
 * Takes in-app purchases from the product list to a confirmed delivery. Init reads the products
 * from the settings asset and hands them to the local store with a listener, whose callbacks drive
 * everything after that. IAPay records the wanted product id and the buyer's two callbacks, and
 * the answer comes back through ProcessPurchase or OnPurchaseFailed. A delivery whose id isn't the
 * recorded one goes to RestoreFunc, which Sign sets before it starts the store. A granted product
 * is saved to disk first and confirmed to the store second.
 */
#include "platform/IAP/IAPMgr.hpp"

#include <utility>

#include "engine/base/Json.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/NumberText.hpp"
#include "engine/platform/Resources.hpp"
#include "framework/Serializ/BinarySerializ.hpp"
#include "platform/Analytics/EventAnalyticsMgr.hpp"
#include "platform/CloudSave/CloudSaveMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"

namespace Tovik {

namespace {

const char* InitErrorText(Local::InitializationFailureReason reason) {
  switch (reason) {
    case Local::InitializationFailureReason::PurchasingUnavailable:
      return "IAP计费禁用! 询问用户是否在设备设置中禁用了计费功能";
    case Local::InitializationFailureReason::NoProductsAvailable:
      return "没有产品可供购买! 开发人员配置错误; 检查产品元数据!";
    case Local::InitializationFailureReason::AppNotKnown:
      return "未检查到应用信息，请确认应用是否正式发布！！！";
  }
  return "";
}

// Takes a type by name or by number. A number from 0 to 2 is cast straight to the enum, so
// reordering the enum would change what existing assets mean. Anything else, such as 3, -1 or an
// unknown name, gives none, and Load then leaves the product out.
std::optional<Local::ProductType> ParseType(const engine::JsonValue& v) {
  int32_t n = -1;
  if (v.IsString()) {
    if (v.text == "Consumable") return Local::ProductType::Consumable;
    if (v.text == "NonConsumable") return Local::ProductType::NonConsumable;
    if (v.text == "Subscription") return Local::ProductType::Subscription;
  } else if (v.GetInt32(n) && n >= 0 && n <= 2) {
    return static_cast<Local::ProductType>(n);
  }
  return std::nullopt;
}

std::string TypeName(Local::ProductType type) {
  switch (type) {
    case Local::ProductType::NonConsumable:
      return "NonConsumable";
    case Local::ProductType::Subscription:
      return "Subscription";
    default:
      return "Consumable";
  }
}

}  // namespace

// ---------------------------------------------------------------- the settings asset

std::map<std::string, Local::ProductType> IAPConfig::ProductDict() const {
  std::map<std::string, Local::ProductType> dict;
  for (const ProductInfo& info : ProductList) dict.emplace(info.name, info.type);
  return dict;
}

std::optional<IAPConfig> IAPConfig::Load() {
  std::optional<std::string> text = engine::Resources::LoadText(kAssetPath);
  if (!text) return std::nullopt;
  std::string error;
  std::optional<engine::JsonValue> doc = engine::ParseJson(*text, &error, 8);
  const engine::JsonValue* list = doc ? doc->Find("ProductList") : nullptr;
  if (!list || !list->IsArray()) {
    engine::Log::Error(std::string("IAPConfig: ") + kAssetPath + " has no product list " + error);
    return std::nullopt;
  }
  IAPConfig config;
  for (size_t i = 0; i < list->items.size(); ++i) {
    const engine::JsonValue& item = list->items[i];
    const engine::JsonValue* name = item.Find("name");
    const engine::JsonValue* type = item.Find("type");
    std::optional<Local::ProductType> parsed = type ? ParseType(*type) : std::nullopt;
    // A bad entry costs only itself. If no entry survives, the result is still a config, but with
    // an empty list, and Init stops later at its empty productDict check.
    if (!name || !name->IsString() || name->text.empty() || !parsed) {
      engine::Log::Error("IAPConfig: product " + std::to_string(i) + " needs a name and a type; it is left out");
      continue;
    }
    config.ProductList.push_back({name->text, *parsed});
  }
  return config;
}

// ---------------------------------------------------------------- logging

void IAPMgr::Log(const std::string& str) { engine::Log::Info("##IAP==>" + str); }
void IAPMgr::LogE(const std::string& str) { engine::Log::Error("##IAP_Error==>" + str); }

// ---------------------------------------------------------------- initialisation

void IAPMgr::Sign(StoreGrantFunc restoreFunc) {
  // Stored before Init because the store may deliver an unfinished purchase as soon as it starts,
  // and ProcessPurchase needs this callback to grant it. When the store is already initialised,
  // Sign only replaces the callback.
  RestoreFunc = std::move(restoreFunc);
  Init();
}

void IAPMgr::GetProductList() {
  std::optional<IAPConfig> config = IAPConfig::Load();
  if (!config) {
    LogE(" 上传的商品配置信息为空！！！");
    productDict.clear();
    return;
  }
  productDict = config->ProductDict();
}

// Can be called again after a failure: the flags behind IsInitialized are set only in
// OnInitialized, so each early return leaves the way open for another try. A product list that was
// already read is kept, and the asset is read again only while productDict is empty.
void IAPMgr::Init() {
  if (IsInitialized()) return;
  Log("开始初始化.....");
  if (!Local::LocalStore::HasModule()) {
    LogE("采购模块无效！！！");
    return;
  }
  if (!Local::LocalStore::HasBuilder()) {
    LogE("配置模式无效！！！");
    return;
  }
  if (productDict.empty()) GetProductList();
  if (productDict.empty()) {
    LogE("无效的商品配置！！！");
    return;
  }
  m_IsGooglePlayStoreSelected = Local::LocalStore::IsGooglePlaySelected();
  Log(std::string("当前支付平台是否是谷歌商店：") + (m_IsGooglePlayStoreSelected ? "True" : "False"));
  std::vector<std::pair<std::string, Local::ProductType>> products;
  for (const auto& [id, type] : productDict) {
    products.emplace_back(id, type);
    Log("添加商品信息，商品ID是：" + id + "；商品类型是" + TypeName(type));
  }
  // The store can call back after this component is gone, so the listener holds a Ref and resolves
  // it on every call instead of keeping a raw this.
  engine::Ref<IAPMgr> self(this);
  Local::StoreListener listener;
  listener.OnInitialized = [self](bool ok) {
    if (IAPMgr* mgr = self.Resolve()) mgr->OnInitialized(ok);
  };
  listener.OnInitializeFailed = [self](Local::InitializationFailureReason reason, std::optional<std::string> message) {
    IAPMgr* mgr = self.Resolve();
    if (!mgr) return;
    // The two overloads differ in more than the log: only the one without a message sends an
    // analytics event.
    if (message)
      mgr->OnInitializeFailed(reason, *message);
    else
      mgr->OnInitializeFailed(reason);
  };
  listener.ProcessPurchase = [self](const Local::StoreProduct& product) {
    IAPMgr* mgr = self.Resolve();
    // Nobody to grant it: it stays paid and comes again at the next start.
    return mgr ? mgr->ProcessPurchase(&product) : Local::PurchaseProcessingResult::Pending;
  };
  listener.OnPurchaseFailed = [self](const Local::StoreProduct& product, PurchaseFailureReason reason) {
    if (IAPMgr* mgr = self.Resolve()) mgr->OnPurchaseFailed(product, reason);
  };
  listener.OnDeferred = [self](const Local::StoreProduct& product) {
    if (IAPMgr* mgr = self.Resolve()) mgr->OnDeferred(product);
  };
  Local::LocalStore::Initialize(std::move(products), std::move(listener));
}

void IAPMgr::OnInitialized(bool controllerAndExtensions) {
  // On false no flag is set, so IsInitialized stays false and purchases are still refused.
  if (!controllerAndExtensions) {
    LogE("初始化返回的控制器或者扩展不合法！！！");
    return;
  }
  EventAnalyticsMgr::SendEvent("SDK_IAP_InitSuccess");
  Log("初始化完成!!!");
  m_StoreController = true;
  m_StoreExtensionProvider = true;
  m_AppleExtensions = true;
  m_GooglePlayStoreExtensions = true;
  const std::vector<Local::StoreProduct>& all = Local::LocalStore::Products();
  // A snapshot for GetIssProducts. Buying and confirming don't use it; they look the product up in
  // the store by id each time.
  IssueProductArr = all;
  for (const Local::StoreProduct& p : all)
    Log("服务器下发商品信息\nID:" + p.id + "\n标题:" + p.localizedTitle + "\n货币:" + p.isoCurrencyCode + "\n" +
        "单价:" + p.localizedPrice + "\n" + "价格:" + p.localizedPriceString + "\n描述:" + p.localizedDescription);
}

void IAPMgr::OnInitializeFailed(Local::InitializationFailureReason reason) {
  Log("初始化失败!!!");
  LogE(InitErrorText(reason));
  EventAnalyticsMgr::SendEvent(std::string("SDK_IAP_InitFail_") + Local::InitFailureName(reason));
}

void IAPMgr::OnInitializeFailed(Local::InitializationFailureReason reason, const std::string& message) {
  Log("初始化失败!!!msg:" + message);
  LogE(InitErrorText(reason));
}

std::vector<StoreProductView> IAPMgr::GetIssProducts() const {
  std::vector<StoreProductView> views;
  for (const Local::StoreProduct& p : IssueProductArr) views.push_back(p.View());
  return views;
}

// ---------------------------------------------------------------- buying

void IAPMgr::IAPay(const std::string& productID, StoreGrantFunc SucCallBack, StoreFailAction FailCallBack) {
  if (!IsInitialized()) {
    Log("未初始化");
    return;
  }
  // Both checks come before any field is written, so a refused second call can't replace the id or
  // callbacks of the purchase that is still running.
  if (m_PurchaseInProgress) {
    Log("正在支付中，请勿重复发起！！！");
    return;
  }
  EventAnalyticsMgr::SendEvent("SDK_IAP_PurchaseStart");
  // Must be set before the purchase starts, since ProcessPurchase compares it with the delivered
  // id to tell the buyer's purchase from a redelivery.
  InProcessProductId = productID;
  PurchaseSuccedFunc = std::move(SucCallBack);
  PurchaseFailedAction = std::move(FailCallBack);
  BuyProductByID(productID);
}

void IAPMgr::BuyProductByID(const std::string& productId) {
  // Cleared for each purchase, because OnPurchaseFailed ignores failures while it is set.
  m_IsSuccessPay = false;
  Log("开启异步购买，，，购买ID是：" + productId);
  if (!IsInitialized()) {
    Log("购买失败！！！没有初始化");
    return;
  }
  const Local::StoreProduct* product = Local::LocalStore::WithID(productId);
  // Returning here leaves m_PurchaseInProgress false, so the next IAPay isn't refused.
  if (!product || !product->availableToPurchase) {
    Log("购买商品失败！！！找不到商品或者商品没有价值");
    return;
  }
  Local::LocalStore::InitiatePurchase(*product);
  m_PurchaseInProgress = true;
}

// Callers run this between the grant and the confirmation. If the store were told first and the
// process died before the save, the player would have paid for a product that is recorded nowhere.
// Without loaded player data nothing is written.
void IAPMgr::SaveGrantToDisk() {
  if (PlayerDataMgr* data = PlayerDataMgr::Ins(); data && data->data) {
    data->SaveData();
    BinarySerializ::Flush();
  }
}

// Grants one delivered product and tells the store whether it is finished. Complete is returned
// once a grant callback accepts the product; a missing or refusing callback gives Pending, which
// keeps the purchase open for a later delivery. Both paths save and confirm in the same order, but
// only the buyer's path goes on to save to the cloud.
Local::PurchaseProcessingResult IAPMgr::ProcessPurchase(const Local::StoreProduct* product) {
  m_PurchaseInProgress = false;
  if (!product) {
    LogE("(未收到购买的商品信息!!!)");
    return Local::PurchaseProcessingResult::Complete;
  }
  const std::string id = product->id;
  const StoreProductView view = product->View();
  // While "coins" is being bought, a delivery of "coins" goes to the buyer's grant. A delivery of
  // "vip" takes the restore path below and leaves the recorded id and the buyer's grant in place.
  if (InProcessProductId && *InProcessProductId == id) {
    InProcessProductId.reset();
    // Id and callback are taken out before the grant runs, so a grant that starts another purchase
    // can fill them without having them wiped afterwards. The explicit null is needed because a
    // moved-from std::function has an unspecified value.
    const StoreGrantFunc grant = std::move(PurchaseSuccedFunc);
    PurchaseSuccedFunc = nullptr;
    const bool granted = grant && grant(view);
    if (granted) {
      m_IsSuccessPay = true;
      Log("购买流程完成: " + id);
      SaveGrantToDisk();
      DoConfirmPendingPurchaseByID(id);
      EventAnalyticsMgr::SendEvent("SDK_IAP_PurchaseSuccess");
      SaveCloudGameData();
      return Local::PurchaseProcessingResult::Complete;
    }
    Log("购买流程中断: " + id);
    EventAnalyticsMgr::SendEvent("SDK_IAP_PurchaseBreak");
    return Local::PurchaseProcessingResult::Pending;
  }
  Log("开始处理恢复购买流程: " + id);
  // Called through a copy, so the callback may replace RestoreFunc while it runs.
  const StoreGrantFunc restore = RestoreFunc;
  if (!restore) {
    Log("没有可供恢复购买执行的回调！！！" + id);
    return Local::PurchaseProcessingResult::Pending;
  }
  if (restore(view)) {
    Log("恢复流程完成: " + id);
    SaveGrantToDisk();
    DoConfirmPendingPurchaseByID(id);
    return Local::PurchaseProcessingResult::Complete;
  }
  Log("恢复流程中断: " + id);
  return Local::PurchaseProcessingResult::Pending;
}

// Looks the product up afresh by id. One that the store no longer lists or offers is logged and
// left unconfirmed.
void IAPMgr::DoConfirmPendingPurchaseByID(const std::string& productId) {
  Log("开始确认购买！！！");
  const Local::StoreProduct* product = Local::LocalStore::WithID(productId);
  if (!product || !product->availableToPurchase) {
    Log("确认购买异常！！！");
    return;
  }
  Log("确认购买成功！！！");
  Local::LocalStore::ConfirmPendingPurchase(*product);
}

void IAPMgr::OnPurchaseFailed(const Local::StoreProduct& product, PurchaseFailureReason failureReason) {
  LogE("支付失败!!!商品ID是：" + product.id + "，reson ：" + Local::PurchaseFailureName(failureReason));
  m_PurchaseInProgress = false;
  // A failure reported after the purchase was granted is dropped here, so the buyer's failure
  // callback doesn't run for a product the player already has.
  if (m_IsSuccessPay) return;
  EventAnalyticsMgr::SendEvent(std::string("SDK_IAP_PurchaseFail_") + Local::PurchaseFailureName(failureReason));
  PurchaseFailed(product, failureReason);
}

void IAPMgr::OnPurchaseFailed(const Local::StoreProduct& product, PurchaseFailureReason reason,
                              const std::string& message) {
  LogE("支付失败!!!商品ID是：" + product.id + "，msg：" + message);
  m_PurchaseInProgress = false;
  if (m_IsSuccessPay) return;
  PurchaseFailed(product, reason);
}

void IAPMgr::PurchaseFailed(const Local::StoreProduct& product, PurchaseFailureReason reason) {
  const StoreProductView view = product.View();
  // The store says the player already owns the product, so the restore grant is tried, with the
  // same save and confirm order as in ProcessPurchase. The buyer's failure callback runs
  // afterwards whether or not the restore worked.
  if (reason == PurchaseFailureReason::DuplicateTransaction) {
    Log("用户已经购买过此产品，开始恢复流程，恢复的商品ID是：" + product.id);
    const StoreGrantFunc restore = RestoreFunc;
    if (restore && restore(view)) {
      SaveGrantToDisk();
      DoConfirmPendingPurchaseByID(product.id);
    } else {
      Log("没有可供恢复购买的处理或者恢复流程未确认！！！");
    }
  }
  const StoreFailAction failed = PurchaseFailedAction;
  if (failed) failed(view, reason);
  // With the id cleared, a late delivery of this product goes to RestoreFunc instead of the
  // buyer's grant.
  InProcessProductId.reset();
  PurchaseFailedAction = nullptr;
}

// A deferred payment is not in progress any more: later purchases are not
// refused while the player's payment waits.
void IAPMgr::OnDeferred(const Local::StoreProduct& item) {
  Log(" Purchase deferred: " + item.id);
  // InProcessProductId and the buyer's callbacks stay set, so when the payment clears, the
  // delivery still reaches the buyer's grant. If another IAPay has replaced the id by then, it
  // goes to RestoreFunc.
  m_PurchaseInProgress = false;
}

// Saves at once when signed in, otherwise signs in first and saves only if that succeeds. A failed
// sign-in skips the cloud copy; the local save was already made by ProcessPurchase.
void IAPMgr::SaveCloudGameData() {
  CloudSaveMgr* cloud = CloudSaveMgr::Ins();
  auto save = [] {
    CloudSaveMgr::Ins()->SaveGameData([](bool ok) {
      if (ok) EventAnalyticsMgr::SendEvent("SDK_IAP_Purchase_SaveGameData");
    });
  };
  if (cloud->IsAuthenticated()) {
    save();
    return;
  }
  cloud->Authenticate([save](bool ok) {
    if (ok) save();
  });
}

// ---------------------------------------------------------------- restoring

void IAPMgr::RestorePurchases(StoreGrantFunc restoreFunc) {
  Log("开始处理恢复购买模块");
  if (!IsInitialized()) {
    Log("恢复购买失败，没有初始化.");
    return;
  }
  // An empty argument keeps the callback given to Sign or to an earlier restore.
  if (restoreFunc) RestoreFunc = std::move(restoreFunc);
  engine::Ref<IAPMgr> self(this);
  // This result is only logged. Products are granted in ProcessPurchase or, for duplicates, in
  // PurchaseFailed.
  auto done = [self](bool success, const std::string& message) {
    if (IAPMgr* mgr = self.Resolve()) mgr->OnTransactionsRestored(success, message);
  };
  // The stand-in runs as the Android build with its store selected or not.
  if (m_IsGooglePlayStoreSelected) {
    if (m_GooglePlayStoreExtensions) {
      Log("IAP GooglePlay 恢复购买 started ...");
      Local::LocalStore::RestoreTransactions(done);
    }
  } else {
    LogE(std::string("恢复失败，当前平台不支持商品恢复") + "Android");
  }
}

void IAPMgr::OnTransactionsRestored(bool success, const std::string& message) {
  Log(std::string("Transactions restored isSuc:") + (success ? "True" : "False") + ";msg:" + message);
}

ENGINE_COMPONENT_DEFINE(IAPMgr, engine::Component, "")
SINGLETON_DEFINE(IAPMgr)

}  // namespace Tovik
