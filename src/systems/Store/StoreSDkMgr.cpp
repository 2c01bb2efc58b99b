/*
 * Turns a StoreType into a product id, a price text, a purchase or an analytics event, and grants
 * what a restored purchase is worth. The numeric value of StoreType is the shared key: it indexes
 * the product id list, the price rows and the event names, and a restore runs the same mapping
 * backwards from id to position. The store itself is reached through optional functions in
 * SystemsServices, so prices fall back to the table, and buying or restoring does nothing, when
 * they are not installed. Restores write to the player's save, so that must exist before one can
 * be granted.
 */
#include "systems/Store/StoreSDkMgr.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>

#include "engine/base/BigInteger.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/NumberText.hpp"
#include "engine/base/Numbers.hpp"
#include "framework/Extension/MathExtension.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "mall/ChapterSceneColl.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "systems/Tips/TipsMgr.hpp"
#include "tables/gen/StoreGiftBag.hpp"
#include "tables/gen/StoreGold.hpp"
#include "tables/gen/StoreJewel.hpp"
#include "tables/gen/StoreSDKID.hpp"

namespace Tovik {

namespace {

// These ranges are turned into offsets by subtraction, so the gift, jewel and fruit values must
// each stay consecutive in StoreType and in the same order as their table rows.
constexpr int kFirstGift = static_cast<int>(StoreType::S_Gift1);
constexpr int kFirstJewel = static_cast<int>(StoreType::S_jewel_1);
constexpr int kLastJewel = static_cast<int>(StoreType::S_jewel_5);
constexpr int kFirstFruit = static_cast<int>(StoreType::S_fruit_1);
constexpr int kLastFruit = static_cast<int>(StoreType::S_fruit_3);
// The language table of the store's tips.
constexpr int kTipsTable = 42;

PlayerDataMgr& Data() { return *PlayerDataMgr::Ins(); }

std::string ProductIdOf(StoreType goods) {
  const std::vector<std::string>& ids = StoreSDkMgr::productID();
  const auto index = static_cast<size_t>(goods);
  return index < ids.size() ? ids[index] : std::string();
}

// The store's entry for the product, when the store has listed products and
// this one among them; logged as the store gave it.
std::optional<StoreProductView> ListedProduct(StoreType goods) {
  // The list is fetched again on each price request, so a product the store lists later replaces
  // the table price without any refresh step.
  auto list = SystemsServices::Get().IAPMgr_GetIssProducts;
  if (!list) return std::nullopt;
  const std::vector<StoreProductView> products = list();
  const std::string id = ProductIdOf(goods);
  auto it = std::find_if(products.begin(), products.end(), [&](const StoreProductView& p) { return p.id == id; });
  if (it == products.end()) return std::nullopt;
  engine::Log::Info("## 游戏内获取商品数据：" + it->id + "==>" + it->localizedPrice);
  return *it;
}

const std::string& Pisces(StoreType goods) {
  return StoreSDKID_DataGetter::GetDataByIndex(static_cast<int>(goods)).pisces;
}

float ParsePrice(const std::string& text) {
  // Text that does not parse is logged, but the caller still gets a number: the initial 0 unless
  // the parser wrote another.
  double value = 0.0;
  if (!engine::num::TryParseDouble(text, value)) engine::Log::Error("商品价格无法解析：" + text);
  return static_cast<float>(value);
}

// The gift flag of pack slot, the array grown when an older save is short.
SaveArray<bool> GiftFlags(size_t slot) {
  SaveRef<StoreDataSave> store = Data().GetStoreData();
  // Null goes back when there is no save. RestorePurchases has already returned by then, so it can
  // use the array without a check.
  if (!store) return nullptr;
  if (!store->gift) store->gift = std::make_shared<engine::nrbf::Array<bool>>();
  if (store->gift->size() <= slot) store->gift->resize(slot + 1, false);
  return store->gift;
}

bool GameBegun() {
  const ChapterSceneColl* scene = ChapterSceneColl::Ins();
  return scene && scene->GameBegin;
}

// Before the chapter has begun the tip is dropped, not postponed; the grant that led to it still
// stands.
void ShowTip(int row) {
  if (GameBegun()) TipsMgr::Ins()->OpenTips(TipsType::CommonTips, LanguageMgr::GetTranstion(kTipsTable, row));
}

}  // namespace

// Filled on the first call and kept for the run. A product's position here must equal its
// StoreType value, since RestorePurchases derives the goods from it.
const std::vector<std::string>& StoreSDkMgr::productID() {
  static const std::vector<std::string> ids = StoreSDKID_DataGetter::GetidstrProptyList();
  return ids;
}

std::string StoreSDkMgr::GetPriceString(StoreType _goods) {
  if (std::optional<StoreProductView> product = ListedProduct(_goods)) return product->localizedPriceString;
  return Pisces(_goods);
}

std::string StoreSDkMgr::GetDiscountPrice(StoreType _goods, float mul) {
  if (std::optional<StoreProductView> product = ListedProduct(_goods)) {
    const float price = MathExtension::ConvertTwoDecimal(ParsePrice(product->localizedPrice) / mul, 2);
    return product->isoCurrencyCode + engine::numtext::G7(price);
  }
  return "$ " + engine::numtext::G7(ParsePrice(Pisces(_goods)) / mul);
}

// Without an installed pay function neither success nor failure is called, so a caller must not
// wait for one of them.
void StoreSDkMgr::BuyGoods(StoreType _goods, StoreGrantFunc success, StoreFailAction failure) {
  auto pay = SystemsServices::Get().IAPMgr_IAPay;
  if (pay) pay(ProductIdOf(_goods), std::move(success), std::move(failure));
}

std::string StoreSDkMgr::EventValue(StoreType _goods) {
  static const std::array<const char*, 14> kValues = {
      "purchase_noad_1",      "purchase_manager_1",   "purchase_supermgr_1", "purchase_gift_1",
      "purchase_gift_2",      "purchase_gift_3",      "purchase_diamond_1",  "purchase_diamond_2",
      "purchase_diamond_3",   "purchase_diamond_4",   "purchase_diamond_5",  "purchase_luckyCoin_1",
      "purchase_luckyCoin_2", "purchase_luckyCoin_3",
  };
  // The cast makes a negative value huge, so one bounds check covers both ends.
  const auto index = static_cast<size_t>(_goods);
  return index < kValues.size() ? kValues[index] : "";
}

void StoreSDkMgr::SendEvent(StoreType _goods) {
  GlobalFunction::Ins()->FireBaseSendEvent("event_purchase", "purchase_id", EventValue(_goods));
}

void StoreSDkMgr::SignSDK() {
  auto sign = SystemsServices::Get().IAPMgr_Sign;
  if (sign) sign([](const StoreProductView& product) { return RestorePurchases(product); });
}

void StoreSDkMgr::RestorePurchases() {
  auto restore = SystemsServices::Get().IAPMgr_RestorePurchases;
  if (restore) restore([](const StoreProductView& product) { return RestorePurchases(product); });
}

// True means the purchase is settled, including goods already owned, so a repeated delivery grants
// nothing twice there. False leaves it unconfirmed.
bool StoreSDkMgr::RestorePurchases(const StoreProductView& product) {
  const std::vector<std::string>& ids = productID();
  auto it = std::find(ids.begin(), ids.end(), product.id);
  // An unknown id becomes -1, which matches no case and neither range below, and so ends at the
  // final false.
  const int index = it == ids.end() ? -1 : static_cast<int>(it - ids.begin());
  engine::Log::Error("恢复购买待处理");
  engine::Log::Error("### 游戏内开始恢复流程_" + product.id + "_" + std::to_string(index));
  PlayerDataMgr& data = Data();
  SaveRef<StoreDataSave> store = data.GetStoreData();
  if (!store) {
    engine::Log::Error("恢复购买：没有存档，购买保持未确认");
    return false;
  }
  switch (index) {
    case static_cast<int>(StoreType::S_FreeAds):
      if (store->buyAdsFree) return true;
      store->buyAdsFree = true;
      engine::Log::Info("### 游戏内恢复免广告");
      ShowTip(7);
      return true;
    case static_cast<int>(StoreType::S_Offline):
    case static_cast<int>(StoreType::S_Director): {
      const bool offline = index == static_cast<int>(StoreType::S_Offline);
      // A reference, so the test and the write below reach the same flag in the save.
      bool& owned = offline ? store->buyAdministrator : store->buyDirector;
      if (owned) return true;
      owned = true;
      if (GameBegun()) {
        ShowTip(offline ? 8 : 9);
        engine::Log::Info(offline ? "### 游戏内恢复离线管家" : "### 游戏内恢复超级经理");
      }
      return true;
    }
    case kFirstGift:
    case kFirstGift + 1:
    case kFirstGift + 2: {
      const auto slot = static_cast<size_t>(index - kFirstGift);
      SaveArray<bool> gift = GiftFlags(slot);
      // This flag alone stops a second grant of the pack's gold and jewels.
      if ((*gift)[slot]) return true;
      engine::Log::Info("### 恢复游戏礼包" + std::to_string(slot + 1));
      (*gift)[slot] = true;
      // This pack includes the three permanent goods; restoring one of them separately afterwards
      // finds its flag set and returns early.
      if (index == static_cast<int>(StoreType::S_Gift2)) {
        store->buyAdsFree = true;
        store->buyAdministrator = true;
        store->buyDirector = true;
      }
      // The bag table is read by ID, not position: index 3 reads ID 1.
      const StoreGiftBag_PropertyBase& bag = StoreGiftBag_DataGetter::GetDataByID(index - 2);
      // Gold in the row is a multiplier on mall revenue, so the amount depends on the revenue at
      // the time of the restore.
      data.SetGold(GlobalFunction::Multiplication(data.GetShoppingMallRevenue(-1), bag.Gold), false);
      data.SetJewel(bag.Jewel, false);
      if (index == static_cast<int>(StoreType::S_Gift3)) data.SetfashionFruit(bag.fruit, false);
      ShowTip(11);
      return true;
    }
    default:
      break;
  }
  // No owned flag guards jewels or fruit: each delivery that gets here grants the pack again.
  if (index >= kFirstJewel && index <= kLastJewel) {
    engine::Log::Info("恢复钻石" + std::to_string(index));
    RestorePurchases_jewel(index);
    ShowTip(10);
    return true;
  }
  if (index >= kFirstFruit && index <= kLastFruit) {
    engine::Log::Info("恢复进阶金币" + std::to_string(index));
    // Fruit packs count from the table's first row, so kFirstFruit reads row 0.
    data.SetfashionFruit(StoreGold_DataGetter::GetDataByIndex(index - kFirstFruit).fruit, false);
    ShowTip(11);
    return true;
  }
  // Unknown ids and the gold packs (never sold through the phone store) are
  // left unconfirmed rather than confirmed with nothing granted.
  engine::Log::Error("恢复购买：无法发放的商品 " + product.id + "，购买保持未确认");
  return false;
}

void StoreSDkMgr::RestorePurchases_jewel(int index) {
  if (index < kFirstJewel || index > kLastJewel) return;
  engine::Log::Info("### 游戏内回复钻石---buy jewel success");
  engine::Log::Info("恢复钻石" + std::to_string(index));
  const int pack = index - kFirstJewel;
  const StoreJewel_PropertyBase& row = StoreJewel_DataGetter::GetDataByIndex(pack);
  PlayerDataMgr& data = Data();
  SaveRef<StoreDataSave> store = data.GetStoreData();
  // A redelivered pack grants what was paid, the first-purchase bonus included
  // while it was never taken, as the store window grants it.
  int64_t jewels = row.Jewel;
  // Without a save the base amount is still granted, but no bonus.
  if (store) {
    if (!store->jewel_Frist) store->jewel_Frist = std::make_shared<engine::nrbf::Array<bool>>();
    if (store->jewel_Frist->size() <= static_cast<size_t>(pack)) store->jewel_Frist->resize(pack + 1, false);
    // Each pack has its own flag. With Jewel 100 and GiveJewel 50, the first grant gives 150 and
    // later ones 100.
    bool first = !(*store->jewel_Frist)[pack];
    if (first) jewels += row.GiveJewel;
    (*store->jewel_Frist)[pack] = true;
  }
  data.SetJewel(jewels, false);
}

}  // namespace Tovik
