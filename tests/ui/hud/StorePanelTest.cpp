// The store on the real chapter and the stand-in phone store: its pages and
// openers, the gift order, the purchase road with its grants by the product
// bought and the popup shown before them, refusals and failures, gold packs
// for jewels, the daily gift, the jump guard, and the close road back to the
// window that opened it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Startup/GameMgr.hpp"
#include "platform/Analytics/EventAnalyticsMgr.hpp"
#include "platform/Local/LocalBridge.hpp"
#include "platform/Local/LocalStore.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "systems/Ads/PlayAdsMgr.hpp"
#include "systems/Store/StoreSDkMgr.hpp"
#include "systems/SystemsServices.hpp"
#include "tables/gen/AppConst_Property.hpp"
#include "tables/gen/StoreAdmin.hpp"
#include "tables/gen/StoreGiftBag.hpp"
#include "tables/gen/StoreGold.hpp"
#include "tables/gen/StoreJewel.hpp"
#include "ui/hud/GetGoodsPanel.hpp"
#include "ui/hud/HomePagePanel.hpp"
#include "ui/hud/HudFixture.hpp"
#include "ui/hud/OfflineRevenuePanel.hpp"
#include "ui/hud/StoreItems.hpp"
#include "ui/hud/StorePanel.hpp"
#include "ui/hud/TipsPanel.hpp"

namespace {

using engine::BigInteger;
using Tovik::LanguageMgr;
using Tovik::StorePanel;
using Tovik::StoreType;

// Fixture shared by the store tests. It swaps the process-wide advert hook for one that succeeds
// at once and counts itself, then undoes that and the other global changes on teardown, so the
// tests can run in whatever order.
class Store : public hudtest::HudGame {
 protected:
  // The services table is copied in the initialiser list, before the body replaces the advert
  // hook. Taken any later, the copy would hold the test's own hook and the destructor would
  // restore that.
  Store() : savedSystems_(Tovik::SystemsServices::Get()) {
    // The hook calls done before it returns, so a reward is granted within the click itself and
    // needs no Advance. It captures this, so it must not outlive the fixture.
    Tovik::SystemsServices::Get().GoogleRewardMgr_ShowAd = [this](std::function<void(Tovik::EADShowResult)> done) {
      ++adverts;
      done(Tovik::EADShowResult::Success);
    };
    ui.Advance(1.0);  // the store front has listed its products
  }
  // Puts back the process-wide state that the tests change. The time scale is part of it because
  // the jump test sets it to zero and the offline window test ends paused; left at zero, it would
  // freeze scaled time for the next test.
  ~Store() override {
    Tovik::SystemsServices::Get() = savedSystems_;
    Tovik::Local::LocalStore::Script() = {};
    Tovik::InputTestMgr::Ins()->showAllGift = shippedShowAllGift_;
    engine::Time::SetTimeScale(1.0f);
  }
  Tovik::PlayerDataMgr& Player() { return *Tovik::PlayerDataMgr::Ins(); }
  Tovik::StoreDataSave& Save() { return *Player().GetStoreData(); }
  // Opens the store on a page and points the ui paths at it, so that later paths such as
  // "Frame/Close_btn" start from this window. An empty close action stands for a store opened by
  // nobody in particular.
  StorePanel& Open(StoreType type, std::function<void()> close = {}) {
    Mgr().ShowUI<StorePanel>(std::make_shared<Tovik::StorePanelData>(type, std::move(close)));
    Watch("StorePanel");
    return *Mgr().GetUIByAllUIDic<StorePanel>();
  }
  // Dereferences without a check, so it may be called only once the store has been created.
  StorePanel& Panel() { return *Mgr().GetUIByAllUIDic<StorePanel>(); }
  // The phone store answers after its delay; the fly-ins land.
  void Settle() { ui.Advance(3.0); }
  // Collects the text of the tip lines now active. A tips panel that was never created, or has no
  // parent for its lines, gives an empty list, so the function can be polled before the first tip
  // appears.
  std::vector<std::string> TipLines() {
    std::vector<std::string> out;
    auto* tips = Mgr().GetUIByAllUIDic<Tovik::TipsPanel>();
    engine::Transform* parent = tips ? tips->tipsParent_trans.Resolve() : nullptr;
    for (size_t i = 0; parent && i < parent->childCount(); ++i) {
      engine::Object* line = parent->GetChild(i)->object();
      auto* tip = line->GetComponent<Tovik::ComTipsTrans>();
      // Inactive lines stay children of the parent, so they are skipped; otherwise a tip that had
      // already left could still be counted.
      if (line->activeSelf() && tip) out.push_back(tip->comTips_Text.Resolve()->text);
    }
    return out;
  }
  // The values of the purchase events that reached the analytics bridge.
  static std::vector<std::string> PurchaseEvents() {
    // Argument 0 of a bridge call is the event's name and argument 2 the value compared by the
    // tests, for example "purchase_diamond_2". Calls with other event names are dropped.
    std::vector<std::string> out;
    for (const Tovik::Local::BridgeCall& call :
         Tovik::Local::AndroidBridge::Calls(Tovik::FirebaseAnalytics_Android::kClassName, "FirebaseSendEvent"))
      if (call.args.at(0) == "event_purchase") out.push_back(call.args.at(2));
    return out;
  }
  // Reads the object's own flag, not that of its parents: a row can count as shown here while the
  // page around it is hidden.
  static bool Shown(const engine::Ref<engine::Object>& o) { return o.Resolve()->activeSelf(); }
  template <class C>
  static bool ShownC(const engine::Ref<C>& c) {
    return c.Resolve()->object()->activeSelf();
  }

  // Number of adverts asked for through the replaced hook, which tells a refused click from one
  // that reached the advert.
  int adverts = 0;

 private:
  Tovik::SystemsServices savedSystems_;
  // Read while the fixture is built, before a test body can change the switch, so it holds the
  // value to restore.
  bool shippedShowAllGift_ = Tovik::InputTestMgr::Ins()->showAllGift;
};

// Walks the list page to each perk page and back, then checks what a language change redraws and
// how the services opener treats a store already shown.
TEST_F(Store, PerkPagesOpenAlonePerkRowsLeadToThemAndCloseReturnsToTheOpeningPage) {
  StorePanel& store = Open(StoreType::S_jewel_1);
  EXPECT_TRUE(Shown(store.List_obj));
  EXPECT_FALSE(Shown(store.Single_obj));
  EXPECT_EQ(store.Head_Text.Resolve()->text, LanguageMgr::GetTranstion(32, 2));

  struct Case {
    StoreType type;
    std::string head;
    // A pointer to member lets one loop check a different picture for each page.
    engine::Ref<engine::Object> StorePanel::*picture;
  } const cases[] = {
      {StoreType::S_FreeAds, LanguageMgr::GetTranstion(32, 1), &StorePanel::FreeAdsPic_obj},
      {StoreType::S_Offline, LanguageMgr::GetTranstion(32, 5), &StorePanel::OfflinePic_obj},
      {StoreType::S_Director, LanguageMgr::GetTranstion(35, 2), &StorePanel::DirectorPic_obj},
  };
  for (const Case& c : cases) {
    // The number of the store type serves twice: as the index into vipItems and as the suffix of
    // the row's object name, "Vip" plus the number. Both must stay in step with the enum.
    Tovik::StoreVIPItem* row = store.vipItems.at(static_cast<size_t>(c.type)).Resolve();
    ASSERT_TRUE(
        ui.Invoke("Frame/List_obj/Viewport/Content_trans/Vip" + std::to_string(static_cast<int>(c.type)) + "/Buy"));
    EXPECT_EQ(store.storeType, c.type);
    EXPECT_TRUE(Shown(store.Single_obj));
    EXPECT_FALSE(Shown(store.List_obj));
    EXPECT_EQ(store.Head_Text.Resolve()->text, c.head);
    EXPECT_TRUE(Shown(store.*c.picture));
    // The page and the list row must both quote the phone store's price string for the same
    // product, so a player never sees two prices for one perk.
    EXPECT_EQ(store.BuyPrice_Text.Resolve()->text, Tovik::StoreSDkMgr::GetPriceString(c.type));
    EXPECT_EQ(row->price_Text.Resolve()->text, Tovik::StoreSDkMgr::GetPriceString(c.type));
    // The store was opened on the list, so the first close on a perk page leads back there. It
    // takes a second close, from the list itself, to hide the window.
    ASSERT_TRUE(ui.Invoke("Frame/Close_btn"));
    EXPECT_TRUE(Mgr().CheckUIIsShow<StorePanel>()) << "back to the list page, not hidden";
    EXPECT_TRUE(Shown(store.List_obj));
  }
  ASSERT_TRUE(ui.Invoke("Frame/Close_btn"));
  EXPECT_FALSE(Mgr().CheckUIIsShow<StorePanel>());

  // The ads-free page's empty line and the offline page's row on one text: a
  // change of language keeps the page shown last.
  store.ShowStoreUI(StoreType::S_FreeAds);
  store.ShowStoreUI(StoreType::S_Offline);
  LanguageMgr::ChangeLanguage();
  // The expected text is looked up after the change of language, so a label left in the former
  // language would not match.
  EXPECT_EQ(store.Des2_Text.Resolve()->text, LanguageMgr::GetTranstion(32, 32));
  EXPECT_EQ(store.Des3_Text.Resolve()->text,
            " +" + std::to_string((*Tovik::StoreAdmin_DataGetter::GetDataByIndex(0).Time)[1]) + "H");

  // The HUD's opener: a shown store only switches its page.
  const auto show = Tovik::SystemsServices::Get().StorePanel_Show;
  // The opener is copied out of the services table. The store was hidden by the last close, so the
  // first call opens it with new panel data and the second finds it shown.
  ASSERT_TRUE(show);
  show(StoreType::S_Offline);
  EXPECT_TRUE(Mgr().CheckUIIsShow<StorePanel>());
  EXPECT_EQ(Panel().mPanelData->storeType, StoreType::S_Offline);
  show(StoreType::S_jewel_1);
  EXPECT_EQ(Panel().storeType, StoreType::S_jewel_1);
  // The page shown and the page the store was opened on are separate values. Switching moves
  // storeType to the list while the panel data keeps the offline page, which is what the close
  // button goes by.
  EXPECT_EQ(Panel().mPanelData->storeType, StoreType::S_Offline);
}

TEST_F(Store, GiftPacksShowOneAtATimeInTheOrderOneThreeTwo) {
  // The switch is set explicitly because it decides between one pack at a time and all unbought
  // packs at once.
  Tovik::InputTestMgr::Ins()->showAllGift = false;
  // Both vectors are indexed from zero, so pack three is element 2. With {true, false, false}
  // bought, pack one is done and the next offered is pack three, giving {false, false, true}.
  struct Case {
    std::vector<bool> bought;
    std::vector<bool> shown;
  } const cases[] = {
      {{false, false, false}, {true, false, false}},
      {{true, false, false}, {false, false, true}},
      {{true, false, true}, {false, true, false}},
      {{true, true, true}, {false, false, false}},
  };
  for (const Case& c : cases) {
    // The whole array is replaced before the store opens, since the opening is what reads it.
    Save().gift = std::make_shared<engine::nrbf::Array<bool>>(c.bought.begin(), c.bought.end());
    StorePanel& store = Open(StoreType::S_jewel_1);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(ShownC(store.giftPacks[i]), c.shown[i]) << i;
    // The heading goes away only when all three packs are bought, so it never stands over an empty
    // section.
    EXPECT_EQ(Shown(store.GiftHead_obj), (c.bought != std::vector<bool>{true, true, true}));
    // Hiding the store makes the next round a real opening with the new purchases.
    Mgr().HideUI<StorePanel>();
  }
  // With the switch on, the order no longer matters: pack one is bought and both others show
  // together.
  Tovik::InputTestMgr::Ins()->showAllGift = true;
  Save().gift = std::make_shared<engine::nrbf::Array<bool>>(std::initializer_list<bool>{true, false, false});
  StorePanel& store = Open(StoreType::S_jewel_1);
  EXPECT_FALSE(ShownC(store.giftPacks[0]));
  EXPECT_TRUE(ShownC(store.giftPacks[1]));
  EXPECT_TRUE(ShownC(store.giftPacks[2]));
}

// Follows one jewel pack through two purchases. The first pays the pack plus its bonus, the second
// the pack alone.
TEST_F(Store, AJewelPackGrantsItsFirstPurchaseBonusOnceAndThePopupShowsTheSumBeforeTheGrant) {
  // Table rows count from zero, so row 1 belongs to S_jewel_2, the second pack, whose store type
  // number is 7.
  const Tovik::StoreJewel_PropertyBase& row = Tovik::StoreJewel_DataGetter::GetDataByIndex(1);
  StorePanel& store = Open(StoreType::S_jewel_1);
  Tovik::StoreItem* item = store.storeItems.at(1).Resolve();
  ASSERT_EQ(item->storeType, 7);
  EXPECT_TRUE(Shown(item->firstBadge_obj));
  // The balance is read before the purchase, since the grant is checked as a difference.
  const int64_t jewels = Player().GetJewel();
  ASSERT_TRUE(ui.Invoke("Frame/List_obj/Viewport/Content_trans/Item7/Buy_Nbtn"));
  EXPECT_EQ(store.mPanelData->storeType, StoreType::S_jewel_2) << "the pack bought is the opening page";
  // A page change while the store answers grants the product bought all the same.
  store.ShowStoreUI(StoreType::S_Offline);
  Settle();
  EXPECT_EQ(Player().GetJewel(), jewels + row.Jewel + row.GiveJewel);
  EXPECT_EQ(PurchaseEvents(), std::vector<std::string>{"purchase_diamond_2"}) << "the product bought, not the page";
  ASSERT_TRUE(Mgr().CheckUIIsShow<Tovik::GetGoodsPanel>());
  auto* popup = Mgr().GetUIByAllUIDic<Tovik::GetGoodsPanel>();
  // The popup must show pack and bonus as one sum. One operand is widened to 64 bits first, so the
  // addition cannot overflow an int.
  EXPECT_EQ(popup->amount_Text.Resolve()->text,
            Tovik::GlobalFunction::Ins()->NumberExtension(static_cast<int64_t>(row.Jewel) + row.GiveJewel));
  EXPECT_EQ(popup->Icon_img.Resolve()->sprite, popup->jewelSprites.at(1)) << "the second pack's picture";
  // Comparing the two sprite references alone would also succeed if neither resolved, so the
  // picture is checked to exist.
  EXPECT_NE(popup->Icon_img.Resolve()->sprite.Resolve(), nullptr);
  // A jewel popup places its icon at 140 and its button at -342; the perk popup in a later test
  // uses 40 and -199. The layout therefore has to be set on each showing, not left from the last
  // one.
  EXPECT_FLOAT_EQ(popup->IconBg_trans.Resolve()->anchoredPosition().y, 140.0f);
  EXPECT_FLOAT_EQ(popup->Confirm_trans.Resolve()->anchoredPosition().y, -342.0f);
  Watch("GetGoodsPanel");
  ASSERT_TRUE(ui.Tap("Body/Confirm_btn"));
  EXPECT_FALSE(Mgr().CheckUIIsShow<Tovik::GetGoodsPanel>());
  EXPECT_EQ(store.storeType, StoreType::S_Offline) << "the popup's close shows the current page again";

  // Going back to the list redraws its items, and that is when the first-purchase badge
  // disappears.
  store.ShowStoreUI(StoreType::S_jewel_1);
  EXPECT_FALSE(Shown(item->firstBadge_obj)) << "the badge is gone";
  // Taken after the first grant, so the second purchase is measured by itself.
  const int64_t after = Player().GetJewel();
  store.ClickJewel(StoreType::S_jewel_2);
  Settle();
  EXPECT_EQ(Player().GetJewel(), after + row.Jewel) << "no bonus the second time";
}

// Covers two ways a purchase can come to nothing: the phone store declines it, or another purchase
// is still waiting for its answer.
TEST_F(Store, RefusedAndFailedPurchasesGrantNothingAndAFailureShowsItsTip) {
  using Purchase = Tovik::Local::StoreScript::Purchase;
  // Scripts the outcome of the purchase that reaches the phone store. The destructor clears the
  // script.
  Tovik::Local::LocalStore::Script().purchases = {Purchase::Decline};
  StorePanel& store = Open(StoreType::S_jewel_1);
  const int64_t jewels = Player().GetJewel();
  store.ClickJewel(StoreType::S_jewel_1);
  store.ClickJewel(StoreType::S_jewel_3);  // refused: one purchase at a time
  // Tip lines leave after two seconds: read them when the store has answered.
  engine().RunUntil([this] { return !TipLines().empty(); }, 180);
  // At this moment the decline has been answered, so the balance must be unchanged and no reward
  // popup open.
  EXPECT_EQ(Player().GetJewel(), jewels);
  EXPECT_FALSE(Mgr().CheckUIIsShow<Tovik::GetGoodsPanel>());
  // Exactly one line is expected although two packs were clicked: the decline shows a tip, the
  // click made while it was pending shows none.
  EXPECT_EQ(TipLines(), std::vector<std::string>{LanguageMgr::GetTranstion(42, 14)});
  // Guards the comparison above, which would say nothing about the message if the language table
  // had no text for it.
  EXPECT_FALSE(LanguageMgr::GetTranstion(42, 14).empty());
  Settle();
  // Checked again after a longer wait, so that a grant arriving late from either click would be
  // caught.
  EXPECT_EQ(Player().GetJewel(), jewels);
}

TEST_F(Store, APerkBoughtOnItsPageShowsItsPictureInThePopupAndTheHomePageDropsItsButton) {
  StorePanel& store = Open(StoreType::S_FreeAds);
  EXPECT_TRUE(Shown(store.Single_obj));
  // The capture must exist before the purchase, because the line it looks for is written while the
  // purchase is granted.
  engine::LogCapture log;
  ASSERT_TRUE(ui.Invoke("Frame/Single_obj/Buy_Nbtn"));
  Settle();
  EXPECT_TRUE(Player().GetFreeOfAds());
  EXPECT_TRUE(log.Contains(engine::LogType::Log, "免广告购买成功")) << log.Describe();
  // The reward popup is built when it is first needed, so the pointer is checked before its
  // pictures are read.
  auto* popup = Mgr().GetUIByAllUIDic<Tovik::GetGoodsPanel>();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(Shown(popup->FreeAdsPic_obj));
  EXPECT_FALSE(Shown(popup->DirectorPic_obj));
  EXPECT_FLOAT_EQ(popup->IconBg_trans.Resolve()->anchoredPosition().y, 40.0f);
  EXPECT_FLOAT_EQ(popup->Confirm_trans.Resolve()->anchoredPosition().y, -199.0f);
  auto* home = Mgr().GetUIByAllUIDic<Tovik::HomePagePanel>();
  ASSERT_NE(home, nullptr);
  // The home page is neither reopened nor refreshed by the test, so the purchase itself must have
  // hidden the button.
  EXPECT_FALSE(home->FreeOfAd_Btn.Resolve()->object()->activeSelf());
  EXPECT_EQ(PurchaseEvents(), std::vector<std::string>{"purchase_noad_1"});
  Watch("GetGoodsPanel");
  ASSERT_TRUE(ui.Invoke("Body/Close_btn"));
  EXPECT_FALSE(Mgr().CheckUIIsShow<Tovik::GetGoodsPanel>());
  // The perk page is still open under the popup. After the close its buy button has to show the
  // owned state without the page being opened again.
  EXPECT_TRUE(store.Buy_Nbtn.Resolve()->m_MaxLevSprite.Resolve()->activeSelf()) << "owned: the max sign";
}

TEST_F(Store, GiftPackTwoBuysEveryPerkAndItsGrantsAndAPerkPageShowsItsMaxSign) {
  // Pack two comes last in the one-at-a-time order, so all packs are shown to make it available in
  // a new save.
  Tovik::InputTestMgr::Ins()->showAllGift = true;
  StorePanel& store = Open(StoreType::S_jewel_1);
  EXPECT_TRUE(ShownC(store.giftPacks[1]));
  // GetDataByID uses the pack's own number, 2, while giftPacks and the saved gift flags count from
  // zero, so the same pack is element 1 there.
  const Tovik::StoreGiftBag_PropertyBase& bag = Tovik::StoreGiftBag_DataGetter::GetDataByID(2);
  const int64_t jewels = Player().GetJewel();
  const BigInteger gold = Player().GetGold(-1);
  // The expected gold is worked out before buying, from the income as it stands then, because the
  // pack also grants perks.
  const BigInteger paid = Tovik::GlobalFunction::Multiplication(Player().GetShoppingMallRevenue(-1), bag.Gold);
  EXPECT_EQ(store.giftPacks[1].Resolve()->jewel_Text.Resolve()->text, std::to_string(bag.Jewel));
  ASSERT_TRUE(ui.Invoke("Frame/List_obj/Viewport/Content_trans/Gift2/Buy"));
  Settle();
  EXPECT_TRUE((*Save().gift)[1]);
  EXPECT_TRUE(Player().GetFreeOfAds());
  EXPECT_TRUE(Player().GetAdministrator());
  EXPECT_TRUE(Player().GetBuyDirector());
  EXPECT_EQ(Player().GetJewel(), jewels + bag.Jewel);
  // The difference must match exactly, so no other gold may come in while Settle runs.
  EXPECT_EQ(Player().GetGold(-1) - gold, paid);
  auto* popup = Mgr().GetUIByAllUIDic<Tovik::GetGoodsPanel>();
  EXPECT_TRUE(Shown(popup->Gift2_obj));
  EXPECT_FALSE(Shown(popup->Gift1_obj));
  // A gift popup uses its own object in place of the usual icon, whose background must be off or
  // the two would overlap.
  EXPECT_FALSE(popup->IconBg_trans.Resolve()->object()->activeSelf());
  EXPECT_FLOAT_EQ(popup->Confirm_trans.Resolve()->anchoredPosition().y, -342.0f);
  EXPECT_EQ(popup->gift2Jewel_Text.Resolve()->text, std::to_string(bag.Jewel));
  popup->OnClickClose();
  EXPECT_FALSE(ShownC(store.giftPacks[1])) << "the popup's close refreshes the list: a bought pack leaves it";

  // A bought pack's button does nothing more.
  store.giftPacks[1].Resolve()->OnClick();
  Settle();
  EXPECT_EQ(Player().GetJewel(), jewels + bag.Jewel);

  // The director perk came with the gift pack, not from its own page, yet the page must treat it
  // as owned and swap its buy button for the max one.
  store.ShowStoreUI(StoreType::S_Director);
  EXPECT_FALSE(ui.IsVisible("Frame/Single_obj/Buy_Nbtn"));
  EXPECT_TRUE(ui.IsVisible("Frame/Single_obj/Buy_NbtnMax_obj"));
}

TEST_F(Store, GoldPacksCostJewelsAndPayTheirMinutesOfIncome) {
  const Tovik::StoreGold_PropertyBase& row = Tovik::StoreGold_DataGetter::GetDataByIndex(0);
  // SetJewel adds to the balance, so this leaves it one below the price. With 50 jewels and a
  // price of 20 the change is -50 + 20 - 1 = -31, which leaves 19.
  Player().SetJewel(-Player().GetJewel() + row.Price1 - 1, false);
  StorePanel& store = Open(StoreType::S_jewel_1);
  // The gold packs share storeItems with the jewel packs: element 5 is the first gold pack, store
  // type 14.
  Tovik::StoreItem* item = store.storeItems.at(5).Resolve();
  ASSERT_EQ(item->storeType, 14);
  EXPECT_FALSE(item->buy_Nbtn.Resolve()->button()->interactable) << "below the price";
  const BigInteger gold = Player().GetGold(-1);
  // Calling the handler directly passes by the disabled button, so this shows that the handler
  // compares price and balance as well.
  item->OnClick();
  EXPECT_EQ(Player().GetJewel(), row.Price1 - 1);

  // One more jewel brings the balance to exactly the price, which must be enough.
  Player().SetJewel(1, false);
  // The item is redrawn by hand so that its button and income text follow the new balance.
  item->OnInit();
  EXPECT_TRUE(item->buy_Nbtn.Resolve()->button()->interactable);
  // The payout is the current income times the row's Golde value, and the item's name shows that
  // same amount.
  const BigInteger income = Player().GetShoppingMallRevenue(-1) * BigInteger(row.Golde);
  EXPECT_EQ(item->name_Text.Resolve()->text, Tovik::GlobalFunction::Ins()->NumberExtension(income));
  engine::LogCapture log;
  ASSERT_TRUE(ui.Invoke("Frame/List_obj/Viewport/Content_trans/Item14/Buy_Nbtn"));
  Settle();
  // The balance equalled the price, so nothing may be left.
  EXPECT_EQ(Player().GetJewel(), 0);
  EXPECT_EQ(Player().GetGold(-1) - gold, income);
  EXPECT_TRUE(log.Contains(engine::LogType::Log, "购买金币打点-money_1")) << log.Describe();
}

TEST_F(Store, TheDailyGiftPaysOncePerCalendarDayForAnAdvert) {
  // The last claim is moved to yesterday, which makes the gift available whatever the time of day.
  Player().data->DailyGiftPack = Tovik::TimeHelp::Now().AddDays(-1);
  StorePanel& store = Open(StoreType::S_jewel_1);
  Tovik::DailyGiftPack* daily = store.dailyGift.Resolve();
  EXPECT_TRUE(Shown(daily->adIcon_obj));
  EXPECT_EQ(daily->btn_Text.Resolve()->text, LanguageMgr::GetTranstion(33, 3));
  const int64_t jewels = Player().GetJewel();
  const int claims = Player().GetDailyGiftPack_adsNum();
  // The last click is moved far back so that the spacing between advert clicks cannot block this
  // one.
  Tovik::PlayAdsMgr::Ins()->clickTime = -100.0f;
  daily->OnClick();
  EXPECT_EQ(adverts, 1);
  EXPECT_EQ(Player().GetDailyGiftPack_adsNum(), claims + 1);
  EXPECT_EQ(Player().GetJewel(), jewels + static_cast<int>((*Tovik::Const_DataGetter::Data().DailyGiftPack)[0]));
  EXPECT_EQ(daily->btn_Text.Resolve()->text, LanguageMgr::GetTranstion(32, 20));
  EXPECT_FALSE(Shown(daily->adIcon_obj));
  // Reset again before the second click. Without it, the unchanged advert count could come from
  // the click spacing instead of from the gift being claimed.
  Tovik::PlayAdsMgr::Ins()->clickTime = -100.0f;
  daily->OnClick();
  EXPECT_EQ(adverts, 1) << "claimed today";
}

TEST_F(Store, JumpsWithinSevenTenthsOfASecondScrollOnceAndRunWhileTheGameIsPaused) {
  StorePanel& store = Open(StoreType::S_jewel_1);
  engine::RectTransform* content = store.Content_trans.Resolve();
  // The section lies below the top of the content, so its y is negative; the content has to move
  // up by the same distance to bring it into view.
  const float gold = -store.GoldSection_trans.Resolve()->anchoredPosition().y;
  // Puts the last jump well in the past, so the first press is accepted however early the test
  // runs.
  store.clickBtnTime = -10.0f;
  ASSERT_TRUE(ui.Invoke("Frame/List_obj/Jump4_btn"));
  ASSERT_TRUE(ui.Invoke("Frame/List_obj/Jump3_btn"));  // ignored
  // The scroll has finished within 0.6 seconds. The content rests at the gold section, so the
  // second press neither replaced nor extended the jump.
  ui.Advance(0.6);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, gold);
  // Brings the time since the first jump to 0.6 + 0.2 = 0.8 seconds, just past the 0.7 of the
  // guard, so the next press counts.
  ui.Advance(0.2);
  ASSERT_TRUE(ui.Invoke("Frame/List_obj/Jump1_btn"));
  // Time is stopped after the press, so the guard has already let the jump through and just the
  // scroll runs while paused.
  engine::Time::SetTimeScale(0.0f);
  ui.Advance(0.6);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0.0f) << "the scroll runs unscaled";
}

TEST_F(Store, OpenedFromTheOfflineWindowItsCloseRunsTheCloseActionAndRefreshesThatWindow) {
  // An hour away gives the offline window something to show when it opens.
  Player().GetChapterData(-1)->OfflineSave->LastOfflineTime = Tovik::TimeHelp::Now().AddSeconds(-3600);
  Mgr().ShowUI<Tovik::OfflineRevenuePanel>();
  auto& offline = *Mgr().GetUIByAllUIDic<Tovik::OfflineRevenuePanel>();
  // Set to a value other than 1, so that the reset on return can be seen.
  offline.revenueMuil = 2.0f;
  Watch("OfflineRevenuePanel");
  ASSERT_TRUE(ui.Invoke("Body/NotBuyBG_obj/Buy_Nbtn"));
  ASSERT_TRUE(Mgr().CheckUIIsShow<StorePanel>());
  EXPECT_EQ(Panel().storeType, StoreType::S_Offline);
  // The absence is changed to two hours while the store covers the window. A refresh must then
  // read 7200 / 60 = 120 minutes; a window left as it was would still hold the value of the first
  // hour.
  Player().GetChapterData(-1)->OfflineSave->LastOfflineTime = Tovik::TimeHelp::Now().AddSeconds(-7200);
  // The ui paths must be moved to the store, or "Frame/Close_btn" would be looked up in the
  // offline window.
  Watch("StorePanel");
  ASSERT_TRUE(ui.Invoke("Frame/Close_btn"));
  EXPECT_FALSE(Mgr().CheckUIIsShow<StorePanel>());
  EXPECT_FLOAT_EQ(offline.revenueMuil, 1.0f) << "the raise starts over";
  EXPECT_EQ(offline.offlineTime, 120) << "refreshed";
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f) << "still paused under the offline window";
}

}  // namespace
