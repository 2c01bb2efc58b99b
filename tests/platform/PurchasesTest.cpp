// In-app purchases on the stand-in store: refusals, grants before confirmation, the restore path, failures.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/nrbf/Nrbf.hpp"
#include "engine/platform/Files.hpp"
#include "framework/Serializ/BinarySerializ.hpp"
#include "platform/CloudSave/CloudSaveMgr.hpp"
#include "platform/IAP/IAPMgr.hpp"
#include "platform/Local/LocalSavedGames.hpp"
#include "platform/Local/LocalStore.hpp"
#include "platform/PlatformFixture.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "playerdata/SaveSchema.hpp"
#include "support/TempDir.hpp"

namespace {

using Tovik::IAPMgr;
using Tovik::PurchaseFailureReason;
using Tovik::StoreProductView;
using Tovik::Local::LocalStore;
using Tovik::Local::StoreScript;
using Strings = std::vector<std::string>;

class Purchases : public testsupport::PlatformFixture {
 protected:
  // The base constructor has already built the engine, so the script set here belongs to the
  // current run.
  Purchases() { WriteConfig(); }

  void WriteConfig() {
    // The four products cover the cases the tests need: one owned for good, one that can be bought
    // repeatedly, one the store does not know and one it knows but cannot sell. A type may be
    // given by name or by number.
    testsupport::WriteFile(resources() / "ModulesAssets" / "IAPCongig.json", R"({"ProductList": [
      {"name": "gift", "type": "NonConsumable"}, {"name": "jewel", "type": "Consumable"},
      {"name": "missing", "type": "Consumable"}, {"name": "unavailable", "type": 0}]})");
    LocalStore::Script().missingProducts = {"missing"};
    LocalStore::Script().unavailableProducts = {"unavailable"};
  }
  // The configuration file survives a restart, but the script has to be set again for the new run.
  void RestartRun() {
    Restart();
    WriteConfig();
  }
  // Sign as a chapter start does, with a restore grant that records and answers `confirm`.
  void Sign(bool confirm = true) {
    // The returned value decides the fate of the purchase: false leaves it pending in the store.
    IAPMgr::Ins()->Sign([this, confirm](const StoreProductView& p) {
      calls.push_back("restore " + p.id);
      return confirm;
    });
    // The store answers while frames run, so initialisation needs this time to finish.
    Run(1.0);
  }
  // Buys with a grant that adds fruit to the save and answers `grant`.
  void Buy(const std::string& id, bool grant = true) {
    // No frames run here. The caller decides when the store may answer, which lets a test start a
    // second purchase while the first is still open.
    IAPMgr::Ins()->IAPay(
        id,
        [this, grant](const StoreProductView& p) {
          calls.push_back("grant " + p.id);
          // Tests that hold no save can still buy; the grant then changes nothing but is recorded.
          if (auto& data = Tovik::PlayerDataMgr::Ins()->data) data->fashionFruit += 100;
          return grant;
        },
        [this](const StoreProductView& p, PurchaseFailureReason r) {
          calls.push_back("fail " + p.id + " " + Tovik::Local::PurchaseFailureName(r));
        });
  }
  // Reads the file and not the save in memory, so the result shows what a killed process would
  // leave behind. A missing or unreadable file gives -1, which cannot be confused with a save
  // without fruit.
  int SavedFruit() {
    std::optional<std::vector<uint8_t>> bytes = engine::files::ReadAll(persistent() / "PlayerData.data");
    if (!bytes) return -1;
    auto read = engine::nrbf::Deserialize<Tovik::PlayerData>(*bytes);
    return read.value ? read.value->fashionFruit : -1;
  }
  // Counts events sent without a key and value, which arrive with these two placeholder texts.
  size_t Count(const std::string& event) const {
    const Strings events = FirebaseEvents();
    return static_cast<size_t>(std::count(events.begin(), events.end(), event + "|EmptyKey|EmptyValue"));
  }
  // Accepts the line at either level, with the prefix that level uses.
  bool Logged(const std::string& line) const {
    return log.Contains(engine::LogType::Log, "##IAP==>" + line) ||
           log.Contains(engine::LogType::Error, "##IAP_Error==>" + line);
  }
  Strings calls;
};

TEST_F(Purchases, RefusalsBeforeInitialisationAndDuringAPurchaseCallNothing) {
  StartAnalytics();
  HoldNewSave();
  // Refused because Sign has not run. Neither the grant nor the failure action is called, so
  // nothing from this attempt appears in the list checked at the end.
  Buy("jewel");
  Run(1.0);
  EXPECT_TRUE(Logged("未初始化"));
  Sign();
  Buy("jewel");
  Buy("gift");  // the first is in progress
  EXPECT_TRUE(Logged("正在支付中，请勿重复发起！！！"));
  Run(1.0);
  EXPECT_EQ(calls, (Strings{"grant jewel"}));
  // One start for three attempts: a refused purchase is turned away before it is reported.
  EXPECT_EQ(Count("SDK_IAP_PurchaseStart"), 1u);
  EXPECT_EQ(Count("SDK_IAP_PurchaseSuccess"), 1u);
}

TEST_F(Purchases, AProductTheStoreCannotSellIsLoggedAndTheNextPurchaseIsAccepted) {
  HoldNewSave();
  Sign();
  for (const char* id : {"missing", "unavailable"}) {
    Buy(id);
    EXPECT_TRUE(Logged("购买商品失败！！！找不到商品或者商品没有价值")) << id;
    // A flag left set here would make the next purchase fail as already in progress.
    EXPECT_FALSE(IAPMgr::Ins()->m_PurchaseInProgress) << id;
  }
  Buy("jewel");
  Run(1.0);
  EXPECT_EQ(calls, (Strings{"grant jewel"}));
}

TEST_F(Purchases, AGrantIsOnDiskBeforeTheStoreSeesTheConfirmation) {
  HoldNewSave();
  Sign();
  int fruitOnDiskAtConfirmation = -1;
  // Runs at the moment the store receives the confirmation. A value of 100 means the grant was
  // already in the file; a save written later would still give -1 or an older amount.
  LocalStore::Script().onConfirm = [&](const std::string&) { fruitOnDiskAtConfirmation = SavedFruit(); };
  Buy("jewel");
  Run(1.0);
  EXPECT_EQ(fruitOnDiskAtConfirmation, 100);
  EXPECT_TRUE(LocalStore::PendingProducts().empty());
}

TEST_F(Purchases, AProcessKilledAfterTheGrantReplaysThePurchaseAtTheNextSignThroughTheRestorePath) {
  StartAnalytics();
  HoldNewSave();
  Sign();
  // Stands for a process that dies between saving the grant and confirming it: the fruit is on
  // disk, yet the store still counts the purchase as pending.
  LocalStore::Script().losesConfirmations = true;
  Buy("gift");
  Run(1.0);
  EXPECT_EQ(SavedFruit(), 100);
  EXPECT_EQ(LocalStore::PendingProducts(), (Strings{"gift"}));
  RestartRun();
  StartAnalytics();
  calls.clear();
  Sign();
  // The grant passed to the purchase died with the old run, so the replay can reach only the
  // restore grant given to Sign. It is not reported as a new success.
  EXPECT_EQ(calls, (Strings{"restore gift"}));
  EXPECT_EQ(Count("SDK_IAP_PurchaseSuccess"), 0u);
  EXPECT_TRUE(LocalStore::PendingProducts().empty());
  // The gift is not consumable, so confirming it moves it from pending to owned.
  EXPECT_EQ(LocalStore::Owned(), (Strings{"gift"}));
  // Owned now: it is not handed over again.
  RestartRun();
  calls.clear();
  Sign();
  EXPECT_TRUE(calls.empty());
}

// Follows one purchase through three runs: the buyer's grant answers false, then the restore grant
// answers false, then true. It leaves the pending list after the last answer alone.
TEST_F(Purchases, AFalseGrantStaysPendingAndReplaysToTheRestorePath) {
  StartAnalytics();
  HoldNewSave();
  Sign();
  Buy("jewel", false);
  Run(1.0);
  EXPECT_EQ(Count("SDK_IAP_PurchaseBreak"), 1u);
  EXPECT_EQ(LocalStore::PendingProducts(), (Strings{"jewel"}));
  // A restore grant that does not confirm keeps it pending too.
  RestartRun();
  calls.clear();
  Sign(false);
  EXPECT_EQ(calls, (Strings{"restore jewel"}));
  EXPECT_EQ(LocalStore::PendingProducts(), (Strings{"jewel"}));
  RestartRun();
  calls.clear();
  Sign(true);
  EXPECT_EQ(calls, (Strings{"restore jewel"}));
  EXPECT_TRUE(LocalStore::PendingProducts().empty());
}

TEST_F(Purchases, AnOwnedProductBoughtAgainRunsTheRestoreGrantAndThenTheFailureAction) {
  StartAnalytics();
  HoldNewSave();
  Sign();
  Buy("gift");
  Run(1.0);
  calls.clear();
  Buy("gift");
  Run(1.0);
  // The order matters: the player gets the owned product back before the failure is shown. No
  // second "grant gift" appears, so the purchase grant is not run again.
  EXPECT_EQ(calls, (Strings{"restore gift", "fail gift DuplicateTransaction"}));
  EXPECT_EQ(Count("SDK_IAP_PurchaseFail_DuplicateTransaction"), 1u);
  EXPECT_FALSE(IAPMgr::Ins()->InProcessProductId.has_value());
}

TEST_F(Purchases, RefusedPaymentsReachTheFailureAction) {
  struct Case {
    StoreScript::Purchase outcome;
    const char* reason;
  };
  for (const Case c :
       {Case{StoreScript::Purchase::Cancel, "UserCancelled"}, Case{StoreScript::Purchase::Decline, "PaymentDeclined"},
        Case{StoreScript::Purchase::Unknown, "Unknown"}}) {
    // A new run per case keeps the event counts at one and frees the store of the previous
    // outcome.
    RestartRun();
    StartAnalytics();
    HoldNewSave();
    Sign();
    calls.clear();
    // Scripts the outcome of the purchase that follows.
    LocalStore::Script().purchases = {c.outcome};
    Buy("jewel");
    Run(1.0);
    EXPECT_EQ(calls, (Strings{std::string("fail jewel ") + c.reason}));
    EXPECT_EQ(Count(std::string("SDK_IAP_PurchaseFail_") + c.reason), 1u);
    EXPECT_FALSE(IAPMgr::Ins()->m_PurchaseInProgress);
    EXPECT_TRUE(LocalStore::PendingProducts().empty());
  }
}

TEST_F(Purchases, ADeferredPaymentFreesTheStoreAndIsGrantedWhenItCompletes) {
  HoldNewSave();
  Sign();
  LocalStore::Script().purchases = {StoreScript::Purchase::Defer};
  Buy("gift");
  // Long enough for the deferral to be announced, but too short for the payment to complete.
  Run(0.5);
  EXPECT_TRUE(Logged(" Purchase deferred: gift"));
  EXPECT_FALSE(IAPMgr::Ins()->m_PurchaseInProgress);
  EXPECT_TRUE(calls.empty());
  Run(2.0);
  // The run has not ended, so the original grant is still known and is used instead of the restore
  // grant.
  EXPECT_EQ(calls, (Strings{"grant gift"}));
  EXPECT_EQ(LocalStore::Owned(), (Strings{"gift"}));
}

TEST_F(Purchases, EachGrantMakesExactlyOneCloudSaveAttemptSigningInFirst) {
  StartAnalytics();
  HoldNewSave(42);
  // Cloud saving is initialised but not signed in, so the first grant has to sign in before it can
  // save.
  Tovik::CloudSaveMgr::Ins()->Init();
  Sign();
  Buy("jewel");
  Run(2.0);
  EXPECT_EQ(Count("SDK_IAP_Purchase_SaveGameData"), 1u);
  Buy("jewel");
  Run(2.0);
  EXPECT_EQ(Count("SDK_IAP_Purchase_SaveGameData"), 2u);
  const auto lines = log.Messages(engine::LogType::Log);
  // Two grants give two saves but a single sign-in, because the second save finds the first
  // sign-in still valid.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "保存存档成功"), 2);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Authenticating..."), 1);
}

TEST_F(Purchases, InitialisationFailures) {
  using Reason = Tovik::Local::InitializationFailureReason;
  struct Case {
    std::function<void(StoreScript&)> script;
    const char* logged;
    const char* event;  // "" for none
  };
  // The same reason appears twice: with a message attached, AppNotKnown logs that message and
  // sends no event. The last three rows fail on a broken store setup, and those are logged without
  // an event too.
  const Case cases[] = {
      {[](StoreScript& s) { s.initFailure = Reason::PurchasingUnavailable; },
       "IAP计费禁用! 询问用户是否在设备设置中禁用了计费功能", "SDK_IAP_InitFail_PurchasingUnavailable"},
      {[](StoreScript& s) { s.initFailure = Reason::NoProductsAvailable; },
       "没有产品可供购买! 开发人员配置错误; 检查产品元数据!", "SDK_IAP_InitFail_NoProductsAvailable"},
      {[](StoreScript& s) { s.initFailure = Reason::AppNotKnown; }, "未检查到应用信息，请确认应用是否正式发布！！！",
       "SDK_IAP_InitFail_AppNotKnown"},
      {[](StoreScript& s) { s.initFailure = Reason::AppNotKnown, s.initFailureMessage = "no app"; },
       "初始化失败!!!msg:no app", ""},
      {[](StoreScript& s) { s.moduleMissing = true; }, "采购模块无效！！！", ""},
      {[](StoreScript& s) { s.builderMissing = true; }, "配置模式无效！！！", ""},
      {[](StoreScript& s) { s.invalidController = true; }, "初始化返回的控制器或者扩展不合法！！！", ""},
  };
  for (const Case& c : cases) {
    RestartRun();
    StartAnalytics();
    // Set after the restart and before Sign, which is when the store reads it.
    c.script(LocalStore::Script());
    Sign();
    EXPECT_FALSE(IAPMgr::Ins()->IsInitialized()) << c.logged;
    EXPECT_TRUE(Logged(c.logged)) << c.logged << log.Describe();
    const Strings events = FirebaseEvents();
    if (*c.event)
      EXPECT_EQ(events, (Strings{std::string(c.event) + "|EmptyKey|EmptyValue"}));
    else
      EXPECT_TRUE(events.empty()) << c.logged;
    // Keeps a line logged by one case from satisfying the next.
    log.Clear();
  }
  // No configuration at all.
  RestartRun();
  // Must follow RestartRun, which writes the file again.
  std::filesystem::remove(resources() / "ModulesAssets" / "IAPCongig.json");
  Sign();
  EXPECT_TRUE(Logged(" 上传的商品配置信息为空！！！"));
  EXPECT_TRUE(Logged("无效的商品配置！！！"));
}

TEST_F(Purchases, TheListedProductsCarryTheirPriceTexts) {
  StartAnalytics();
  Sign();
  EXPECT_EQ(FirebaseEvents(), (Strings{"SDK_IAP_InitSuccess|EmptyKey|EmptyValue"}));
  const std::vector<StoreProductView> products = IAPMgr::Ins()->GetIssProducts();
  // Four products are configured and one is missing from the store. The unavailable one is still
  // listed, so a listed product is not necessarily one that can be bought.
  ASSERT_EQ(products.size(), 3u);  // "missing" is not listed
  EXPECT_EQ(products[0].id, "gift");
  EXPECT_EQ(products[0].localizedPriceString, "$0.99");
  EXPECT_EQ(products[0].isoCurrencyCode, "USD");
  // The price comes as text without a currency sign, unlike the localized string above.
  EXPECT_EQ(products[0].localizedPrice, "0.99");
}

TEST_F(Purchases, RestoringHandsOwnedProductsToTheRestoreGrantOnGooglePlayOnly) {
  HoldNewSave();
  Sign();
  Buy("gift");
  Buy("jewel");
  Run(1.0);
  calls.clear();
  // The products go to the grant given at Sign, so this call needs no callback of its own.
  IAPMgr::Ins()->RestorePurchases(nullptr);
  Run(1.0);
  EXPECT_EQ(calls, (Strings{"restore gift"}));
  EXPECT_TRUE(Logged("Transactions restored isSuc:True;msg:"));
  RestartRun();
  // The gift is still owned after the restart, so the empty list below comes from the refusal and
  // not from a lack of products.
  LocalStore::Script().googlePlaySelected = false;
  Sign();
  calls.clear();
  IAPMgr::Ins()->RestorePurchases(nullptr);
  Run(1.0);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(Logged("恢复失败，当前平台不支持商品恢复Android"));
}

TEST_F(Purchases, AnUnreadableLedgerIsKeptAsideAndTheStoreStartsAfresh) {
  // Written before Sign, so the store meets the broken file when it starts.
  testsupport::WriteFile(persistent() / "LocalServices" / "store_ledger.json", "{ not json");
  HoldNewSave();
  Sign();
  Buy("jewel");
  Run(1.0);
  EXPECT_EQ(calls, (Strings{"grant jewel"}));
  // The old content is kept byte for byte under a new name, while purchases go on with a new
  // ledger.
  EXPECT_EQ(testsupport::ReadFile(persistent() / "LocalServices" / "store_ledger.json.unreadable"), "{ not json");
  EXPECT_TRUE(log.ContainsSubstring(engine::LogType::Error, "LocalStore: the ledger is unreadable"));
}

}  // namespace
