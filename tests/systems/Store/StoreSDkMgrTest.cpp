/*
 * Delivers products straight to StoreSDkMgr and checks what they grant, which texts and prices
 * they show and which analytics they send, with no real shop behind it. A product's id is "p" and
 * its StoreType number, so a test can pick a pack by index. A delivery goes through
 * RestorePurchases with a product, changes the save and may leave a tip in the base fixture's
 * list. Buying, signing in and the restore button instead hand functions to the purchase service's
 * slots, and the tests then call those functions as the service would.
 */
#include "systems/Store/StoreSDkMgr.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/BigInteger.hpp"
#include "engine/scene/Object.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "mall/ChapterSceneColl.hpp"
#include "mall/MallServices.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "systems/Store/FrontFixture.hpp"

namespace {

using Tovik::StoreProductView;
using Tovik::StoreSDkMgr;
using Tovik::StoreType;

// Product ids "p0" .. "p16"; gift pack n: 100 n jewels and gold factor n + 0.5,
// pack 3 with 50 fruit; jewel pack k: 10 k jewels and a first-purchase bonus of k;
// fruit pack k: 5 + 2 (k - 1) fruit.
class Store : public fronttest::FrontFixture {
 protected:
  Store() {
    std::string rows;
    for (int i = 0; i <= 16; ++i) {
      if (!rows.empty()) rows += ",";
      // One pack has a price of its own, so a price read from the wrong row shows up.
      const std::string price = i == static_cast<int>(StoreType::S_Gift2) ? "4.99" : "0.99";
      // Row 4 becomes {"idstr": "p4", "pisces": "4.99"}; "pisces" is the key the price is stored
      // under.
      rows += R"({"idstr": "p)" + std::to_string(i) + R"(", "pisces": ")" + price + "\"}";
    }
    PutTable("StoreSDKID", "[" + rows + "]");
    PutTable("StoreGiftBag", R"([{"Id": 1, "Jewel": 100, "Gold": 1.5}, {"Id": 2, "Jewel": 200, "Gold": 2.5},
                                 {"Id": 3, "Jewel": 300, "Gold": 3.5, "fruit": 50}])");
    PutTable("StoreJewel", R"([{"Id": 1, "Jewel": 10, "GiveJewel": 1}, {"Id": 2, "Jewel": 20, "GiveJewel": 2},
                               {"Id": 3, "Jewel": 30, "GiveJewel": 3}, {"Id": 4, "Jewel": 40, "GiveJewel": 4},
                               {"Id": 5, "Jewel": 50, "GiveJewel": 5}])");
    PutTable("StoreGold", R"([{"Id": 1, "fruit": 5}, {"Id": 2, "fruit": 7}, {"Id": 3, "fruit": 9}])");
    // The chapter scene's controller says whether its start-up has finished.
    engine::Object::Create("ChapterSceneColl")->AddComponent<Tovik::ChapterSceneColl>();
    Mgr().data = NewGame();
    log.Clear();
  }

  static StoreProductView Product(const std::string& id) { return {id, "$0.99", "USD", "0.99"}; }
  void List(std::vector<StoreProductView> products) {
    // The lambda keeps its own copy of the list, so it can be asked after the caller's vector is
    // gone.
    Tovik::SystemsServices::Get().IAPMgr_GetIssProducts = [products] { return products; };
  }
};

// What one delivery of a product should have granted.
struct Grant {
  // The defaults describe a delivery that is accepted but grants nothing, so a case names just
  // what differs. The flags and gift are the save's state afterwards, whereas gold, jewels and
  // fruit are what this one delivery added.
  bool answer = true;
  bool adsFree = false, admin = false, director = false;
  std::vector<bool> gift = {false, false, false};
  float goldFactor = 0;  // of the mall's revenue per minute
  int64_t jewels = 0;
  int fruit = 0;
  int tipRow = 0;  // 0: no tip
};

struct Delivery {
  int index;  // -1: an id the table does not hold
  Grant first;
  Grant second;
};

std::vector<Delivery> Matrix() {
  const Grant none;
  const Grant refused{.answer = false};
  // Rows 0 to 5 are one-time goods: the second delivery is still answered with true and the flags
  // stay set, but nothing is paid again and no tip is shown.
  std::vector<Delivery> cases = {
      {-1, refused, refused},
      {0, {.adsFree = true, .tipRow = 7}, {.adsFree = true}},
      {1, {.admin = true, .tipRow = 8}, {.admin = true}},
      {2, {.director = true, .tipRow = 9}, {.director = true}},
      {3,
       {.gift = {true, false, false}, .goldFactor = 1.5f, .jewels = 100, .tipRow = 11},
       {.gift = {true, false, false}}},
      {4,
       {.adsFree = true,
        .admin = true,
        .director = true,
        .gift = {false, true, false},
        .goldFactor = 2.5f,
        .jewels = 200,
        .tipRow = 11},
       {.adsFree = true, .admin = true, .director = true, .gift = {false, true, false}}},
      {5,
       {.gift = {false, false, true}, .goldFactor = 3.5f, .jewels = 300, .fruit = 50, .tipRow = 11},
       {.gift = {false, false, true}}},
  };
  // Pack 3 has index 8 and pays 30 + 3 = 33 jewels first, then 30. Being paid again, it also shows
  // its tip again.
  for (int k = 1; k <= 5; ++k)  // the bonus only with the first delivery
    cases.push_back({5 + k, {.jewels = 11 * k, .tipRow = 10}, {.jewels = 10 * k, .tipRow = 10}});
  // Pack 2 has index 12 and gives 5 + 2 x 1 = 7 fruit both times.
  for (int k = 1; k <= 3; ++k) {
    const int fruit = 5 + 2 * (k - 1);
    cases.push_back({10 + k, {.fruit = fruit, .tipRow = 11}, {.fruit = fruit, .tipRow = 11}});
  }
  // These ids are in the product table, yet they are refused just like an unknown one.
  for (int index = 14; index <= 16; ++index) cases.push_back({index, refused, refused});
  (void)none;
  return cases;
}

TEST_F(Store, EveryDeliveryGrantsOnceOrEveryTimeAndTipsOnlyOnceTheSceneHasBegun) {
  for (bool begun : {false, true}) {
    for (const Delivery& d : Matrix()) {
      SCOPED_TRACE("index " + std::to_string(d.index) + (begun ? " after GameBegin" : " during start-up"));
      // A new game for each case, so that its first delivery really is the first; the second then
      // meets the save the first one left.
      Mgr().data = NewGame();
      Tovik::ChapterSceneColl::Ins()->GameBegin = begun;
      const StoreProductView product = Product(d.index < 0 ? "elsewhere" : "p" + std::to_string(d.index));
      for (const Grant* want : {&d.first, &d.second}) {
        tips.clear();
        const engine::BigInteger gold = Mgr().GetGold(-1);
        const int64_t jewels = Mgr().GetJewel();
        const int fruit = Mgr().GetfashionFruit();
        // Worked out before the delivery, from the revenue the pack will be scaled by, in case the
        // grant itself changes that revenue.
        const engine::BigInteger paid =
            Tovik::GlobalFunction::Multiplication(Mgr().GetShoppingMallRevenue(-1), want->goldFactor);

        // With no revenue the gold expected would be zero, and a pack that pays none would pass
        // unnoticed.
        if (want->goldFactor > 0) ASSERT_GT(paid, engine::BigInteger(0)) << "the mall earns nothing to scale";
        EXPECT_EQ(StoreSDkMgr::RestorePurchases(product), want->answer);
        Tovik::StoreDataSave& store = *Mgr().GetStoreData();
        EXPECT_EQ(store.buyAdsFree, want->adsFree);
        EXPECT_EQ(store.buyAdministrator, want->admin);
        EXPECT_EQ(store.buyDirector, want->director);
        EXPECT_EQ(std::vector<bool>(store.gift->begin(), store.gift->end()), want->gift);
        EXPECT_EQ(Mgr().GetGold(-1) - gold, want->goldFactor > 0 ? paid : engine::BigInteger(0));
        EXPECT_EQ(Mgr().GetJewel() - jewels, want->jewels);
        EXPECT_EQ(Mgr().GetfashionFruit() - fruit, want->fruit);
        // During start-up the grant is the same but the tip list must stay empty, even where the
        // case names a row.
        const std::vector<std::string> tip = begun && want->tipRow
                                                 ? std::vector<std::string>{"t42-" + std::to_string(want->tipRow)}
                                                 : std::vector<std::string>{};
        EXPECT_EQ(tips, tip);
      }
    }
  }
}

TEST_F(Store, ARestoreLogsItsStepsAndARefusedOneSaysWhy) {
  Tovik::ChapterSceneColl::Ins()->GameBegin = true;
  EXPECT_TRUE(StoreSDkMgr::RestorePurchases(Product("p2")));
  EXPECT_FALSE(StoreSDkMgr::RestorePurchases(Product("p15")));
  const std::vector<std::string> lines = Lines();
  const std::vector<std::string> want = {"E 恢复购买待处理", "E ### 游戏内开始恢复流程_p2_2",
                                         "I ### 游戏内恢复超级经理", "E 恢复购买待处理",
                                         "E ### 游戏内开始恢复流程_p15_15"};
  // One line more than the exact ones must exist before lines[5] is read.
  ASSERT_GE(lines.size(), want.size() + 1);
  // The first five lines have to match word for word: three for the accepted product, two for the
  // refused one. The sixth gives the reason and just has to name the product. "E" lines are also
  // written when all goes well, so they do not mark a failure here.
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 5), want);
  EXPECT_NE(lines[5].find("p15"), std::string::npos);
}

TEST_F(Store, GiftPackTwoOnASaveOwningTheDirectorSetsAllFourFlags) {
  // One of the pack's flags is already set; that must not make the delivery count as done and
  // leave the other three out.
  Mgr().GetStoreData()->buyDirector = true;
  EXPECT_TRUE(StoreSDkMgr::RestorePurchases(Product("p4")));
  const Tovik::StoreDataSave& store = *Mgr().GetStoreData();
  EXPECT_TRUE(store.buyAdsFree && store.buyAdministrator && store.buyDirector && (*store.gift)[1]);
}

TEST_F(Store, ARedeliveredJewelPackPaysItsJewelsAndTheUntakenBonusOfItsOwnRow) {
  // Pack 5 with its bonus already taken: only what was paid.
  Mgr().GetStoreData()->jewel_Frist = std::make_shared<engine::nrbf::Array<bool>>(5, false);
  (*Mgr().GetStoreData()->jewel_Frist)[4] = true;
  const int64_t before = Mgr().GetJewel();
  StoreSDkMgr::RestorePurchases_jewel(static_cast<int>(StoreType::S_jewel_5));
  // Pack 5 pays its 50 without the bonus of 5, as its flag was already set.
  EXPECT_EQ(Mgr().GetJewel() - before, 50);
  StoreSDkMgr::RestorePurchases_jewel(static_cast<int>(StoreType::S_jewel_1));
  // Pack 1 still has its bonus open, so 10 + 1 are added, and its own flag is set by that. A flag
  // of another row must not decide this.
  EXPECT_EQ(Mgr().GetJewel() - before, 50 + 11);
  EXPECT_TRUE((*Mgr().GetStoreData()->jewel_Frist)[0]);
  // Outside the jewel packs: nothing.
  for (int index : {5, 11}) StoreSDkMgr::RestorePurchases_jewel(index);
  // 5 and 11 are the neighbours of the jewel packs' range 6 to 10, so both edges are tried.
  EXPECT_EQ(Mgr().GetJewel() - before, 61);
}

TEST_F(Store, PriceTextsComeFromTheTableUntilTheStoreListsTheProduct) {
  EXPECT_EQ(StoreSDkMgr::productID().size(), 17u);
  EXPECT_EQ(StoreSDkMgr::productID()[4], "p4");
  struct Case {
    const char* what;
    std::vector<StoreProductView> list;
    const char* price;
    const char* discount;
  };
  // The discount text divides the price by the factor: 4.99 / 0.5 = 9.98. From the table it gets
  // "$ " in front; from a listed product it gets the currency code and uses the plain amount,
  // while the price text is the shop's own, "4,99 €".
  const std::vector<Case> cases = {
      {"no store slot", {}, "4.99", "$ 9.98"},
      {"an empty list", {}, "4.99", "$ 9.98"},
      {"a list without the id", {{"p3", "€1", "EUR", "1"}}, "4.99", "$ 9.98"},
      {"the product listed", {{"p3", "€1", "EUR", "1"}, {"p4", "4,99 €", "EUR", "4.99"}}, "4,99 €", "EUR9.98"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A list once set stays for the rounds after it, so the case without a slot has to come first.
    if (std::string(c.what) != "no store slot") List(c.list);
    EXPECT_EQ(StoreSDkMgr::GetPriceString(StoreType::S_Gift2), c.price);
    EXPECT_EQ(StoreSDkMgr::GetDiscountPrice(StoreType::S_Gift2, 0.5f), c.discount);
  }
  const std::vector<std::string> lines = Lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "I ## 游戏内获取商品数据：p4==>4.99"), 2);
}

TEST_F(Store, TheStoresDiscountTextRoundsAMidpointToEven) {
  struct Case {
    const char* price;
    float mul;
    const char* text;
  };
  // 0.25 / 2 = 0.125 lies exactly between two cents and goes down to 0.12, while 0.75 / 2 = 0.375
  // goes up to 0.38; both end on an even digit. The last case shows that 2.5 gets no added zero.
  for (const Case& c :
       std::vector<Case>{{"0.25", 2.0f, "USD0.12"}, {"0.75", 2.0f, "USD0.38"}, {"10", 4.0f, "USD2.5"}}) {
    List({{"p3", "x", "USD", c.price}});
    EXPECT_EQ(StoreSDkMgr::GetDiscountPrice(StoreType::S_Gift1, c.mul), c.text) << c.price;
  }
}

TEST_F(Store, BuyingHandsTheProductIdAndBothActionsToThePurchaseService) {
  std::string asked;
  Tovik::StoreGrantFunc given;
  Tovik::StoreFailAction refused;
  Tovik::SystemsServices::Get().IAPMgr_IAPay = [&](const std::string& id, Tovik::StoreGrantFunc s,
                                                   Tovik::StoreFailAction f) {
    asked = id;
    given = std::move(s);
    refused = std::move(f);
  };
  int failures = 0;
  StoreSDkMgr::BuyGoods(
      StoreType::S_jewel_2, [](const StoreProductView& p) { return p.id == "p7"; },
      [&](const StoreProductView&, Tovik::PurchaseFailureReason r) {
        // Adds 1 for UserCancelled and 0 for other reasons, so the count also proves that the
        // reason came through.
        failures += r == Tovik::PurchaseFailureReason::UserCancelled;
      });
  EXPECT_EQ(asked, "p7");
  // The grant function compares the id, so a true answer shows that both the product and the
  // result passed through unchanged.
  EXPECT_TRUE(given(Product("p7")));
  refused(Product("p7"), Tovik::PurchaseFailureReason::UserCancelled);
  EXPECT_EQ(failures, 1);
}

TEST_F(Store, ThePurchaseEventNamesTheProductAndGoldPacksSendEmpty) {
  // The numbers take both ends of each pack range. 14 and 16 are gold packs and 17 lies past the
  // table's last id; all three still send an event, whose empty value leaves the text ending in a
  // space.
  for (int index : {0, 1, 2, 3, 4, 5, 6, 10, 11, 13, 14, 16, 17}) StoreSDkMgr::SendEvent(static_cast<StoreType>(index));
  const std::vector<std::string> want = {
      "event_purchase purchase_id purchase_noad_1",
      "event_purchase purchase_id purchase_manager_1",
      "event_purchase purchase_id purchase_supermgr_1",
      "event_purchase purchase_id purchase_gift_1",
      "event_purchase purchase_id purchase_gift_2",
      "event_purchase purchase_id purchase_gift_3",
      "event_purchase purchase_id purchase_diamond_1",
      "event_purchase purchase_id purchase_diamond_5",
      "event_purchase purchase_id purchase_luckyCoin_1",
      "event_purchase purchase_id purchase_luckyCoin_3",
      "event_purchase purchase_id ",
      "event_purchase purchase_id ",
      "event_purchase purchase_id ",
  };
  EXPECT_EQ(events, want);
}

TEST_F(Store, SigningInAndTheRestoreButtonHandTheRestoreGrantToThePurchaseService) {
  Tovik::StoreGrantFunc signedWith, restoredWith;
  Tovik::SystemsServices::Get().IAPMgr_Sign = [&](Tovik::StoreGrantFunc f) { signedWith = std::move(f); };
  Tovik::SystemsServices::Get().IAPMgr_RestorePurchases = [&](Tovik::StoreGrantFunc f) { restoredWith = std::move(f); };
  // The chapter scene's start-up signs in through the mall's part.
  ASSERT_TRUE(Tovik::MallServices::Get().StoreSDkMgr_SignSDK);
  Tovik::MallServices::Get().StoreSDkMgr_SignSDK();
  // The form without a product grants nothing itself; it passes the grant function on to the
  // service.
  StoreSDkMgr::RestorePurchases();
  ASSERT_TRUE(signedWith && restoredWith);
  // Calling the kept functions changes the save, which shows that both ways lead to the real
  // grant: p0 removes the ads and p1 brings the administrator.
  EXPECT_TRUE(signedWith(Product("p0")));
  EXPECT_TRUE(Mgr().GetFreeOfAds());
  EXPECT_TRUE(restoredWith(Product("p1")));
  EXPECT_TRUE(Mgr().GetAdministrator());
}

}  // namespace
