/*
 * Drives the store window, from opening on a page to granting what was bought. A StoreType serves
 * as one number throughout: it picks the page, indexes the store front's product ids and, less the
 * first value of its group, picks a table row or save flag. mPanelData holds the type to return
 * to, while storeType follows the page shown, and OnClickClose compares the two. A purchase runs
 * from OnClickBuy or ClickJewel through BuyGoods to the store front, whose callback lands in
 * BuyGoods_succed. StoreType and the product id list must therefore keep the same order.
 */
#include "ui/hud/StorePanel.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/base/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/Find.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Template.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/Language/FixedTexts.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Music/MusicMgr.hpp"
#include "framework/Startup/GameMgr.hpp"
#include "framework/UI/UIMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "systems/Store/StoreSDkMgr.hpp"
#include "systems/Tips/TipsMgr.hpp"
#include "tables/gen/StoreAdmin.hpp"
#include "tables/gen/StoreGiftBag.hpp"
#include "tables/gen/StoreGold.hpp"
#include "tables/gen/StoreJewel.hpp"
#include "ui/hud/GetGoodsPanel.hpp"
#include "ui/hud/HomePagePanel.hpp"
#include "ui/hud/OfflineRevenuePanel.hpp"

namespace Tovik {

namespace {

const bool kTextsDeclared = FixedTexts::Declare(
    "StorePanel", {{32, 1},  {32, 2},  {32, 3},  {32, 5},  {32, 6},  {32, 7},  {32, 8},  {32, 9},  {32, 10},
                   {32, 11}, {32, 13}, {32, 15}, {32, 18}, {32, 26}, {32, 28}, {32, 29}, {32, 31}, {32, 32},
                   {32, 34}, {32, 35}, {32, 36}, {35, 1},  {35, 2},  {35, 3},  {42, 14}});

// Turns each widget entry into a comma and its quoted name, so the list after "Close_btn" follows
// PLAZA_STORE_WIDGETS without a second copy to keep in step.
#define PLAZA_PANEL_NAME(T, n) , #n
const bool kNeedsDeclared = [] {
  engine::DeclareTemplateNeeds(engine::TypeOf<StorePanel>(), {{"Close_btn" PLAZA_STORE_WIDGETS(PLAZA_PANEL_NAME)}, {}});
  return true;
}();
#undef PLAZA_PANEL_NAME

// Searches the scene and may find nothing, so callers test the result before using it.
UIMgr* LoadedUi() { return engine::FindFirst<UIMgr>(); }

// The HUD's openers: an open store only switches its page.
const bool kInstalled = [] {
  // Switching an open store skips OnShow, so mPanelData keeps the type it was opened with. Opened
  // on S_FreeAds and switched to S_jewel_1, the store goes back to the ads page on the first close
  // press and hides on the second.
  SystemsServices::Get().StorePanel_Show = [](StoreType type) {
    UIMgr& ui = *UIMgr::Ins();
    StorePanel* store = ui.GetUIByAllUIDic<StorePanel>();
    if (store && ui.CheckUIIsShow<StorePanel>()) {
      store->ShowStoreUI(type);
    } else {
      ui.ShowUI<StorePanel>(std::make_shared<StorePanelData>(type));
    }
  };
  return true;
}();

// The range tests and subtractions below need the enumerators in this order: perks, gifts, jewels,
// fruit, gold, with no gaps inside a group.
constexpr int kFirstGift = static_cast<int>(StoreType::S_Gift1);
constexpr int kFirstJewel = static_cast<int>(StoreType::S_jewel_1);
constexpr int kFirstFruit = static_cast<int>(StoreType::S_fruit_1);
constexpr int kFirstGold = static_cast<int>(StoreType::S_gold_1);
constexpr int kLastProduct = static_cast<int>(StoreType::S_gold_3);

// Perks are the types up to S_Director; they get the single page, and the rest share the list
// page.
bool IsPerk(StoreType type) { return static_cast<int>(type) <= static_cast<int>(StoreType::S_Director); }

// Packs can't be owned in this sense, so they give false; gift packs keep their bought state in
// the save's gift flags instead.
bool Owned(StoreType type) {
  PlayerDataMgr& data = *PlayerDataMgr::Ins();
  switch (type) {
    case StoreType::S_FreeAds:
      return data.GetFreeOfAds();
    case StoreType::S_Offline:
      return data.GetAdministrator();
    case StoreType::S_Director:
      return data.GetBuyDirector();
    default:
      return false;
  }
}

// The flag of slot in a save array, the array grown when an older save is short.
void Grow(SaveArray<bool>& flags, size_t slot) {
  // The pointer is taken by reference, so a new array lands in the save record itself. New slots
  // start false and old ones keep their value: a one-entry array asked for slot 2 grows to three
  // entries.
  if (!flags) flags = std::make_shared<engine::nrbf::Array<bool>>();
  if (flags->size() <= slot) flags->resize(slot + 1, false);
}
// Even a read may lengthen the array, which is why it takes a mutable reference.
bool SavedFlag(SaveArray<bool>& flags, size_t slot) {
  Grow(flags, slot);
  return (*flags)[slot];
}
void RaiseFlag(SaveArray<bool>& flags, size_t slot) {
  Grow(flags, slot);
  (*flags)[slot] = true;
}

void BindTo(engine::Text* text, int table, int row) { LanguageMgr::SetTranstion(text, table, row); }

// Gives 0 when the row has no Time list or the list is too short for i, so the page prints a zero
// instead of reading past the end.
int32_t AdminHours(int rowIndex, size_t i) {
  const StoreAdmin_PropertyBase& row = StoreAdmin_DataGetter::GetDataByIndex(rowIndex);
  return row.Time && i < row.Time->size() ? (*row.Time)[i] : 0;
}

HomePagePanel* LoadedHome() {
  UIMgr* ui = LoadedUi();
  return ui ? ui->GetUIByAllUIDic<HomePagePanel>() : nullptr;
}

}  // namespace

void StorePanel::OnInit() {
  BindTo(DailyHead_Text.Resolve(), 32, 18);
  BindTo(PageHead_Text.Resolve(), 32, 2);
  BindTo(Gift1Head_Text.Resolve(), 32, 3);
  BindTo(Gift2Head_Text.Resolve(), 32, 6);
  BindTo(JewelHead_Text.Resolve(), 32, 15);
  BindTo(GoldHead_Text.Resolve(), 32, 28);
  BindTo(FruitHead_Text.Resolve(), 32, 29);
  BindTo(Gift2Title_Text.Resolve(), 32, 26);
  BindTo(Gift2Perk1_Text.Resolve(), 32, 34);
  BindTo(Gift2Perk2_Text.Resolve(), 32, 35);
  BindTo(Gift2Perk3_Text.Resolve(), 32, 36);
  // The jewel count comes from the table and is set once here; the gold amount beside it depends
  // on revenue and is worked out in OnShow.
  kit::SetText(Gift2Jewel_Text.Resolve(), "+" + std::to_string(StoreGiftBag_DataGetter::GetDataByID(2).Jewel));
  // Listeners hold a Ref and resolve it at each click, so a click that comes after the window is
  // gone does nothing.
  const engine::Ref<StorePanel> self(this);
  auto wire = [self](engine::Button* button, auto action) {
    if (button)
      button->onClick.AddListener([self, action] {
        if (StorePanel* p = self.Resolve()) action(*p);
      });
  };
  wire(Close_btn.Resolve(), [](StorePanel& p) { p.OnClickClose(); });
  if (ComButton* buy = Buy_Nbtn.Resolve()) wire(buy->button(), [](StorePanel& p) { p.OnClickBuy(); });
  const engine::Ref<engine::Button> jumps[] = {Jump1_btn, Jump2_btn, Jump3_btn, Jump4_btn, Jump5_btn};
  // The array counts from 0 but OnClickJump from 1, hence i + 1. The index is captured by value
  // because the loop variable is gone by the time of a click.
  for (int i = 0; i < 5; ++i) wire(jumps[i].Resolve(), [i](StorePanel& p) { p.OnClickJump(i + 1); });
}

void StorePanel::OnShow(const UIData& uiDataBase) {
  // A null argument or one of another type fails the cast, and the store then opens on S_FreeAds.
  // Either way mPanelData is set before its type is read below.
  if (auto data = std::dynamic_pointer_cast<StorePanelData>(uiDataBase)) {
    mPanelData = std::move(data);
  } else {
    mPanelData = std::make_shared<StorePanelData>(StoreType::S_FreeAds);
  }
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_panelClick);
  // Puts the list back at its top while keeping its horizontal offset.
  if (engine::RectTransform* content = Content_trans.Resolve())
    content->SetAnchoredPosition({content->anchoredPosition().x, 0.0f});
  storeType = mPanelData->storeType;
  ShowStoreUI(storeType);
  PlayerDataMgr& data = *PlayerDataMgr::Ins();
  // Uses the same product of revenue and bag Gold that BuyGoods_succed grants for the pack, so a
  // change to one formula needs the other changed too.
  kit::SetText(Gift2Gold_Text.Resolve(),
               "+" + GlobalFunction::Ins()->NumberExtension(GlobalFunction::Multiplication(
                         data.GetShoppingMallRevenue(-1), StoreGiftBag_DataGetter::GetDataByID(2).Gold)));
}

// The page's texts switch between rows and made-up texts: each is bound to one
// composed text, so a change of language never runs a stale binding after it.
void StorePanel::FillSingleTexts(StoreType type) {
  using Compose = std::function<std::string()>;
  // Looks the text up again on each call, so a rebuilt binding picks up the language then in use.
  auto row = [](int table, int r) -> Compose { return [table, r] { return LanguageMgr::GetTranstion(table, r); }; };
  // Holds a ready string that stays the same in any language; it also clears a label by binding an
  // empty text over the earlier row.
  auto fixed = [](std::string text) -> Compose { return [text] { return text; }; };
  auto set = [](const engine::Ref<engine::Text>& text, Compose compose) {
    kit::BindComposed(text.Resolve(), std::move(compose));
  };
  auto icons = [this](bool adsFree, bool time, bool money) {
    kit::SetShown(FreeAdsIcon_obj, adsFree);
    kit::SetShown(TimeIcon_obj, time);
    kit::SetShown(MoneyIcon_obj, money);
  };
  switch (type) {
    case StoreType::S_FreeAds:
      set(Head_Text, row(32, 1));
      set(DesHead_Text, row(32, 8));
      set(Des1_Text, row(32, 9));
      set(Des2_Text, fixed(""));
      set(Des3_Text, row(32, 31));
      icons(true, false, false);
      break;
    // Reads the second entry of Time. With a value of 8 the header row gets "8" as its argument
    // and the third line shows " +8H". The number is captured as text, so a language change
    // rebuilds only the wording around it.
    case StoreType::S_Offline: {
      // The table has one row: index 0 is the row of id 1.
      const std::string hours = std::to_string(AdminHours(0, 1));
      set(Head_Text, row(32, 5));
      set(DesHead_Text, [hours] { return LanguageMgr::GetTranstion(32, 7, {hours}); });
      set(Des1_Text, row(32, 13));
      set(Des2_Text, row(32, 32));
      set(Des3_Text, fixed(" +" + hours + "H"));
      icons(false, true, false);
      break;
    }
    case StoreType::S_Director:
      set(Head_Text, row(35, 2));
      set(DesHead_Text, row(35, 1));
      set(Des1_Text, row(35, 3));
      set(Des2_Text, row(32, 11));
      set(Des3_Text, row(32, 10));
      icons(false, false, true);
      break;
    // Jewel types change just the heading; the description and icons belong to the single page,
    // which is hidden for them.
    case StoreType::S_jewel_1:
    case StoreType::S_jewel_2:
    case StoreType::S_jewel_3:
    case StoreType::S_jewel_4:
    case StoreType::S_jewel_5:
      set(Head_Text, row(32, 2));
      break;
    // Gift, fruit and gold types leave the texts as they were.
    default:
      break;
  }
  // The price is plain text from the store front, set again each time a perk page is filled.
  if (IsPerk(type)) kit::SetText(BuyPrice_Text.Resolve(), StoreSDkMgr::GetPriceString(type));
}

// Redraws the window for a type and is also the refresh after a purchase, so it must stand being
// called again for the page already shown. It leaves mPanelData alone, which keeps the way back.
void StorePanel::ShowStoreUI(StoreType type) {
  transform()->SetAsLastSibling();
  storeType = type;
  FillSingleTexts(type);
  if (IsPerk(type)) {
    kit::SetShown(Single_obj, true);
    kit::SetShown(List_obj, false);
    kit::SetShown(FreeAdsPic_obj, type == StoreType::S_FreeAds);
    kit::SetShown(OfflinePic_obj, type == StoreType::S_Offline);
    kit::SetShown(DirectorPic_obj, type == StoreType::S_Director);
    kit::SetShown(Discount_obj, false);
    if (ComButton* buy = Buy_Nbtn.Resolve()) {
      // An owned perk gets the maxed-out look. The other branch has to restore the normal one,
      // because the same button serves all three perk pages.
      if (Owned(type)) {
        buy->SetMaxLevSprite();
      } else {
        buy->SetNormal();
      }
    }
    return;
  }
  kit::SetShown(List_obj, true);
  kit::SetShown(Single_obj, false);
  // Calling OnInit on the items again makes them redraw from the current data each time the list
  // page is shown.
  for (const engine::Ref<StoreItem>& item : storeItems)
    if (StoreItem* i = item.Resolve()) i->OnInit();
  for (const engine::Ref<StoreVIPItem>& item : vipItems)
    if (StoreVIPItem* i = item.Resolve()) i->OnInit();
  if (DailyGiftPack* daily = dailyGift.Resolve()) daily->OnInit();
  ShowGiftRows();
}

// Chooses which gift packs to show from the save's bought flags. Without store data it returns
// early and leaves the rows as they stand.
void StorePanel::ShowGiftRows() {
  SaveRef<StoreDataSave> store = PlayerDataMgr::Ins()->GetStoreData();
  if (!store) return;
  SaveArray<bool>& gift = store->gift;
  bool bought[3];
  // Copies the flags first, growing a short array on the way, so the choice below works on three
  // plain values.
  for (size_t i = 0; i < 3; ++i) bought[i] = SavedFlag(gift, i);
  bool shown[3] = {false, false, false};
  // With this switch on, all unbought packs show together instead of one at a time.
  if (InputTestMgr::Ins()->showAllGift) {
    for (int i = 0; i < 3; ++i) shown[i] = !bought[i];
  } else if (!bought[0]) {
    // Traced through: nothing bought shows pack 1; flags {true, false, false} show pack 3; {true,
    // false, true} show pack 2; with all three bought no row stays and the heading goes too.
    shown[0] = true;
  } else if (!bought[2]) {
    // One pack at a time: the first, then the third, then the second.
    shown[2] = true;
  } else if (!bought[1]) {
    shown[1] = true;
  }
  bool any = false;
  // Bounded by both the wired list and the three flags, so a shorter list in the template is fine.
  // An unresolved entry doesn't count towards the heading.
  for (size_t i = 0; i < giftPacks.size() && i < 3; ++i) {
    HolidayGiftPack* pack = giftPacks[i].Resolve();
    if (!pack) continue;
    // The row is activated before OnInit fills it, and hidden packs aren't filled at all.
    pack->object()->SetActive(shown[i]);
    if (shown[i]) pack->OnInit();
    any = any || shown[i];
  }
  kit::SetShown(GiftHead_obj, any);
}

void StorePanel::OnClickBuy() {
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Click);
  // Packs are bought from their own items, so a press while storeType is a pack gives the sound
  // and nothing more.
  if (IsPerk(storeType)) BuyGoods(storeType);
}

void StorePanel::BuyGoods(StoreType type) {
  const engine::Ref<StorePanel> self(this);
  StoreSDkMgr::BuyGoods(
      type,
      [self](const StoreProductView& product) {
        StorePanel* p = self.Resolve();
        // The purchase is kept unconfirmed when the window is gone; the restore grant delivers it.
        return p ? p->BuyGoods_succed(product) : false;
      },
      [self](const StoreProductView& product, PurchaseFailureReason reason) {
        // With the window gone there is no one to tell, so the failure is dropped.
        if (StorePanel* p = self.Resolve()) p->BuyGoods_fail(product, reason);
      });
}

// Writing the type into mPanelData as well makes the next close press hide the store. Opened on
// S_FreeAds, a click on S_jewel_2 sets both to S_jewel_2, so OnClickClose finds them equal instead
// of returning to the ads page.
void StorePanel::ClickJewel(StoreType type) {
  storeType = type;
  if (mPanelData) mPanelData->storeType = type;
  BuyGoods(type);
}

void StorePanel::ShowGoods(StoreType goods) {
  const engine::Ref<StorePanel> self(this);
  // The callback reads storeType when the popup closes, so a page change made in between is
  // respected. The redraw then shows the new owned and bought states.
  UIMgr::Ins()->ShowUI<GetGoodsPanel>(std::make_shared<GetGoodsPanelData>(goods, [self] {
    if (StorePanel* p = self.Resolve()) p->ShowStoreUI(p->storeType);
  }));
}

// Finds the product's position in the id list, uses it as the StoreType and grants by group. The
// return value tells the store front whether the purchase was delivered.
bool StorePanel::BuyGoods_succed(const StoreProductView& product) {
  const std::vector<std::string>& ids = StoreSDkMgr::productID();
  const auto it = std::find(ids.begin(), ids.end(), product.id);
  const int k = it == ids.end() ? -1 : static_cast<int>(it - ids.begin());
  // Everything follows the product bought, never the page shown meanwhile.
  if (k < 0 || k > kLastProduct) {
    StoreSDkMgr::SendEvent(storeType);
    return true;
  }
  const auto goods = static_cast<StoreType>(k);
  StoreSDkMgr::SendEvent(goods);
  PlayerDataMgr& data = *PlayerDataMgr::Ins();
  SaveRef<StoreDataSave> store = data.GetStoreData();
  switch (goods) {
    case StoreType::S_FreeAds:
      engine::Log::Info("免广告购买成功");
      data.BuyFreeOfAds();
      ShowGoods(goods);
      engine::Log::Info("免广告处理成功");
      // The home page may not be loaded; its button is refreshed only if it is.
      if (HomePagePanel* home = LoadedHome()) home->RefresFreeADSButton();
      return true;
    case StoreType::S_Offline:
      engine::Log::Info("离线购买成功");
      data.BuyAdministrator();
      ShowGoods(goods);
      engine::Log::Info("离线购买处理成功");
      return true;
    case StoreType::S_Director:
      engine::Log::Info("双倍总监购买成功");
      data.BuyDirector();
      ShowGoods(goods);
      engine::Log::Info("离线购买处理成功");
      if (HomePagePanel* home = LoadedHome()) home->RefresDoubleIncomeButton();
      return true;
    case StoreType::S_Gift1:
    case StoreType::S_Gift2:
    case StoreType::S_Gift3: {
      // The flag makes ShowGiftRows drop this pack and move on to the next one.
      if (store) RaiseFlag(store->gift, static_cast<size_t>(k - kFirstGift));
      ShowGoods(goods);
      // The second pack includes all three perks, so both home page buttons they affect are
      // refreshed as well.
      if (goods == StoreType::S_Gift2) {
        data.BuyDirector();
        data.BuyAdministrator();
        data.BuyFreeOfAds();
        if (HomePagePanel* home = LoadedHome()) {
          home->RefresFreeADSButton();
          home->RefresDoubleIncomeButton();
        }
      }
      // Bag ids lie two below the product index: index 4 reads bag 2, the row whose jewels OnInit
      // prints.
      const StoreGiftBag_PropertyBase& bag = StoreGiftBag_DataGetter::GetDataByID(k - 2);
      data.SetJewel(bag.Jewel, true);
      if (goods == StoreType::S_Gift3) data.SetfashionFruit(bag.fruit, true);
      data.SetGold(GlobalFunction::Multiplication(data.GetShoppingMallRevenue(-1), bag.Gold), true);
      return true;
    }
    default:
      break;
  }
  if (k >= kFirstJewel && k < kFirstFruit) {
    ShowGoods(goods);
    const StoreJewel_PropertyBase& row = StoreJewel_DataGetter::GetDataByIndex(k - kFirstJewel);
    int64_t jewels = row.Jewel;
    if (store) {
      const auto pack = static_cast<size_t>(k - kFirstJewel);
      // The bonus must be decided before the flag is raised, or it would never be paid. A pack of
      // 100 jewels with a GiveJewel of 20 gives 120 the first time and 100 after that. Without
      // store data there is no bonus.
      if (!SavedFlag(store->jewel_Frist, pack)) jewels += row.GiveJewel;
      RaiseFlag(store->jewel_Frist, pack);
    }
    data.SetJewel(jewels, true);
  } else if (k < kFirstGold) {
    // Perks, gifts and jewels are handled above, so k is at least kFirstFruit here. Fruit and gold
    // packs both read StoreGold, each counting its rows from 0 but using a different column.
    data.SetfashionFruit(StoreGold_DataGetter::GetDataByIndex(k - kFirstFruit).fruit, true);
  } else {
    data.SetGold(engine::BigInteger(StoreGold_DataGetter::GetDataByIndex(k - kFirstGold).Golde), true);
  }
  return true;
}

// Each failure shows the same tip, a cancelled purchase included, and storeType stays as it was.
void StorePanel::BuyGoods_fail(const StoreProductView&, PurchaseFailureReason) {
  TipsMgr::Ins()->OpenTips(TipsType::CommonTips, LanguageMgr::GetTranstion(42, 14));
}

void StorePanel::OnClickClose() {
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Return);
  // Keeps the opening data alive through the hide and the callback, even if mPanelData is replaced
  // meanwhile.
  const std::shared_ptr<StorePanelData> opening = mPanelData;
  if (!opening || storeType == opening->storeType) {
    UIMgr::Ins()->HideUI<StorePanel>();
  } else {
    ShowStoreUI(opening->storeType);
  }
  if (opening && opening->closeEvent) {
    // Runs a copy, so the callback may replace closeEvent without destroying the function being
    // executed.
    const std::function<void()> close = opening->closeEvent;
    close();
  }
  UIMgr* ui = LoadedUi();
  // The offline revenue window can lie under the store; it is told to show again so that it
  // reflects what was bought.
  if (ui && ui->CheckUIIsShow<OfflineRevenuePanel>())
    if (OfflineRevenuePanel* offline = ui->GetUIByAllUIDic<OfflineRevenuePanel>()) offline->AgainShow();
}

void StorePanel::OnClickJump(int button) {
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Click);
  const float now = engine::Time::time();
  // Refused jumps don't touch clickBtnTime, so quick tapping can't stretch the wait beyond
  // kJumpGuard.
  if (now - clickBtnTime <= kJumpGuard) return;
  engine::RectTransform* content = Content_trans.Resolve();
  if (!content) return;
  float y = 0.0f;
  const engine::Ref<engine::RectTransform> sections[] = {VipSection_trans, JewelSection_trans, GoldSection_trans,
                                                         FruitSection_trans};
  // Sections lie below the content's top at negative y, so the sign is flipped to scroll up to
  // them. Button 3 takes sections[1], and a jewel section at -640 gives a target of 640. Button 1
  // or a missing section keeps 0, the top.
  if (button >= 2 && button <= 5)
    if (engine::RectTransform* section = sections[button - 2].Resolve()) y = -section->anchoredPosition().y;
  clickBtnTime = now;
  // Unscaled, so the store opened over the paused offline window still scrolls.
  engine::Tweens::AnchorPosY(content, y, kJumpSeconds).SetUnscaled();
}

ENGINE_COMPONENT_DEFINE(StorePanel, UIBase, "Tovik")

}  // namespace Tovik
