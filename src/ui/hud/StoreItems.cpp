/*
 * Fills the rows of the store's list page and handles their taps. Each row derives its table row,
 * texts and price from a numeric storeType, except the daily gift, which reads its amounts from
 * the constants. OnInit is the refresh and may run many times, so listeners are added behind an
 * init flag or in Awake. Products bought for money are passed to the enclosing StorePanel, while
 * gold packs are settled here in jewels and the daily gift is granted after an advert. Gold
 * amounts are computed from current income at the moment they are shown or paid.
 */
#include "ui/hud/StoreItems.hpp"

#include <string>

#include "engine/base/BigInteger.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/Numbers.hpp"
#include "engine/scene/Object.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/Language/FixedTexts.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Music/MusicMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "systems/Ads/PlayAdsMgr.hpp"
#include "systems/Store/StoreSDkMgr.hpp"
#include "tables/gen/AppConst_Property.hpp"
#include "tables/gen/StoreGiftBag.hpp"
#include "tables/gen/StoreGold.hpp"
#include "tables/gen/StoreJewel.hpp"
#include "ui/hud/StorePanel.hpp"
#include "ui/rooms/kit/PanelKit.hpp"

namespace Tovik {

namespace {

// Holds the text pairs used by the rows below, including those not written next to a LanguageMgr
// call: the title rows in kPromotions and the two captions of the daily gift's button. Keep it in
// step with them.
const bool kTextsDeclared = FixedTexts::Declare("StoreItems", {{32, 1},
                                                               {32, 4},
                                                               {32, 5},
                                                               {32, 7},
                                                               {32, 8},
                                                               {32, 15},
                                                               {32, 18},
                                                               {32, 20},
                                                               {32, 22},
                                                               {32, 23},
                                                               {32, 24},
                                                               {32, 25},
                                                               {32, 26},
                                                               {32, 30},
                                                               {32, 33},
                                                               {32, 39},
                                                               {32, 40},
                                                               {33, 3},
                                                               {35, 2}});

std::string Money(const engine::BigInteger& amount) { return GlobalFunction::Ins()->NumberExtension(amount); }

// The row is looked up again through its Ref at each tap, so a listener that outlives its row has
// no effect. A null button is left unwired.
template <class C, class A>
void Wire(engine::Button* button, C* owner, A action) {
  if (!button) return;
  const engine::Ref<C> self(owner);
  button->onClick.AddListener([self, action] {
    if (C* c = self.Resolve()) action(*c);
  });
}

// The pack counts from 0. A missing record or list, or a pack outside the list, reads as not
// taken, so the first-purchase badge stays visible. A negative pack turns into a huge size_t and
// fails the same bound.
bool JewelFirstTaken(int pack) {
  SaveRef<StoreDataSave> store = PlayerDataMgr::Ins()->GetStoreData();
  if (!store || !store->jewel_Frist) return false;
  return static_cast<size_t>(pack) < store->jewel_Frist->size() && (*store->jewel_Frist)[pack];
}

}  // namespace

// ---------------------------------------------------------------- perks

void StoreVIPItem::OnInit() {
  // Without this guard every refresh would add another listener, and one tap would open the page
  // several times.
  if (!init) {
    init = true;
    Wire(buy_btn.Resolve(), this, [](StoreVIPItem& item) { item.OnClick(); });
    switch (Type()) {
      case StoreType::S_FreeAds:
        LanguageMgr::SetTranstion(name_Text.Resolve(), 32, 1);
        LanguageMgr::SetTranstion(desc_Text.Resolve(), 32, 4);
        LanguageMgr::SetTranstion(desc2_Text.Resolve(), 32, 8);
        break;
      case StoreType::S_Offline:
        LanguageMgr::SetTranstion(name_Text.Resolve(), 32, 5);
        LanguageMgr::SetTranstion(desc_Text.Resolve(), 32, 23);
        LanguageMgr::SetTranstion(desc2_Text.Resolve(), 32, 7, {std::string("<color=#18FC4D>10</color>")});
        break;
      // Any type other than the two above is treated as the director perk, and the ownership test
      // below splits the types the same way. A further perk needs a branch in both places.
      default:
        LanguageMgr::SetTranstion(name_Text.Resolve(), 35, 2);
        LanguageMgr::SetTranstion(desc_Text.Resolve(), 32, 24);
        LanguageMgr::SetTranstion(desc2_Text.Resolve(), 32, 25);
        break;
    }
  }
  PlayerDataMgr& data = *PlayerDataMgr::Ins();
  const bool owned = Type() == StoreType::S_FreeAds   ? data.GetFreeOfAds()
                     : Type() == StoreType::S_Offline ? data.GetAdministrator()
                                                      : data.GetBuyDirector();
  // Ownership is read again at each refresh, so the buy button disappears on the first OnInit
  // after the purchase is recorded.
  kit::SetShown(buy_btn, !owned);
  kit::SetText(price_Text.Resolve(), StoreSDkMgr::GetPriceString(Type()));
}

void StoreVIPItem::OnClick() {
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Click);
  // The row does not buy anything itself; it asks the store window to open the perk's page. With
  // no StorePanel above it, a tap just plays the sound.
  if (StorePanel* store = object()->GetComponentInParent<StorePanel>()) store->ShowStoreUI(Type());
}

// ---------------------------------------------------------------- jewel, fruit and gold packs

void StoreItem::SetUp() {
  init = true;
  if (ComButton* buy = buy_Nbtn.Resolve()) Wire(buy->button(), this, [](StoreItem& item) { item.OnClick(); });
  // The number ranges choose the table: 6 to 10 are jewel packs with IDs 1 to 5, 11 to 13 are
  // fruit packs with indexes 0 to 2, and the rest are gold packs indexed from 14. So 8 reads jewel
  // ID 3, while 12 and 15 both read index 1 of StoreGold, one for its fruit and the other for its
  // Golde. OnInit and OnClick repeat these ranges and must agree.
  if (storeType >= 6 && storeType <= 10) {
    const StoreJewel_PropertyBase& row = StoreJewel_DataGetter::GetDataByID(storeType - 5);
    LanguageMgr::SetTranstion(name_Text.Resolve(), 32, 15);
    kit::SetText(amount_Text.Resolve(), std::to_string(row.Jewel));
    kit::SetText(bonus_Text.Resolve(), "+" + std::to_string(row.GiveJewel));
    LanguageMgr::SetTranstion(bonusLabel_Text.Resolve(), 32, 40);
  } else if (storeType >= 11 && storeType <= 13) {
    kit::SetText(name_Text.Resolve(), std::to_string(StoreGold_DataGetter::GetDataByIndex(storeType - 11).fruit));
  } else {
    const StoreGold_PropertyBase& row = StoreGold_DataGetter::GetDataByIndex(storeType - 14);
    kit::SetText(desc_Text.Resolve(), std::to_string(row.Golde) + "Min");
  }
}

// Set-up writes the texts that come straight from the tables; what follows is what can change
// between refreshes, such as the badge, the price, the gold amount and whether the pack is
// affordable.
void StoreItem::OnInit() {
  if (!init) SetUp();
  if (storeType >= 6 && storeType <= 10) {
    kit::SetShown(firstBadge_obj, !JewelFirstTaken(storeType - 6));
    kit::SetText(price_Text.Resolve(), StoreSDkMgr::GetPriceString(Type()));
  } else if (storeType >= 11 && storeType <= 13) {
    kit::SetText(price_Text.Resolve(), StoreSDkMgr::GetPriceString(Type()));
  } else {
    PlayerDataMgr& data = *PlayerDataMgr::Ins();
    const StoreGold_PropertyBase& row = StoreGold_DataGetter::GetDataByIndex(storeType - 14);
    // Golde is a number of minutes of income: a revenue of 500 and a Golde of 60 show 30000. The
    // figure moves with revenue at each refresh.
    kit::SetText(name_Text.Resolve(), Money(data.GetShoppingMallRevenue(-1) * engine::BigInteger(row.Golde)));
    kit::SetText(price_Text.Resolve(), std::to_string(row.Price1));
    // Gold packs cost jewels, so the button is disabled when the balance is too low. Packs bought
    // for money have no such check.
    if (ComButton* buy = buy_Nbtn.Resolve()) buy->button()->interactable = data.CheckJewel(row.Price1, false);
  }
}

void StoreItem::OnClick() {
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Click);
  if (storeType >= 6 && storeType <= 13) {
    if (StorePanel* store = object()->GetComponentInParent<StorePanel>()) store->ClickJewel(Type());
    // Reads the badge and price again once the store window has taken the request.
    OnInit();
    return;
  }
  PlayerDataMgr& data = *PlayerDataMgr::Ins();
  const StoreGold_PropertyBase& row = StoreGold_DataGetter::GetDataByIndex(storeType - 14);
  // Gold packs are paid in jewels here and never reach the phone store.
  if (!data.CheckJewel(row.Price1, false)) return;
  // A negative amount spends jewels. The price is widened to 64 bits before the sign is changed.
  data.SetJewel(-static_cast<int64_t>(row.Price1), false);
  // The gold is computed afresh instead of taken from the label, so it can differ from the shown
  // amount if revenue has changed since the last refresh.
  data.SetGold(data.GetShoppingMallRevenue(-1) * engine::BigInteger(row.Golde), true);
  // The reported number counts gold packs from 1: storeType 14 sends money_1.
  const std::string value = "money_" + std::to_string(storeType - 13);
  engine::Log::Info("购买金币打点-" + value);
  GlobalFunction::Ins()->FireBaseSendEvent("other_money", "money_id", value);
  // The balance has just dropped, so this row's button may have to be disabled.
  OnInit();
}

// ---------------------------------------------------------------- gift packs

namespace {
// The promotion of pack 1 to 3: its label and the discount of its struck price.
struct Promotion {
  // The leading line break puts the percentage under the translated text it is appended to.
  const char* label;
  float mul;
  // Row in text group 32 for the pack's title.
  int titleRow;
};
constexpr Promotion kPromotions[] = {{"\n80%", 0.8f, 22}, {"\n50%", 0.5f, 26}, {"\n70%", 0.7f, 30}};
const Promotion& PromotionOf(int storeType) {
  // Types 3, 4 and 5 map to entries 0, 1 and 2. Anything lower uses the first entry and anything
  // higher the last, so the lookup stays inside the array.
  const int i = storeType - 3;
  return kPromotions[i < 0 ? 0 : (i > 2 ? 2 : i)];
}
}  // namespace

// The listener is added here because OnInit has no init flag and would add another one at each
// refresh.
void HolidayGiftPack::Awake() {
  const Promotion& promo = PromotionOf(storeType);
  const std::string label = promo.label;
  kit::BindComposed(promo_Text.Resolve(), [label] { return LanguageMgr::GetTranstion(32, 39) + label; });
  kit::SetText(struckPrice_Text.Resolve(), StoreSDkMgr::GetDiscountPrice(Type(), promo.mul));
  kit::SetText(price_Text.Resolve(), StoreSDkMgr::GetPriceString(Type()));
  Wire(buy_btn.Resolve(), this, [](HolidayGiftPack& pack) { pack.OnClick(); });
}

void HolidayGiftPack::OnInit() {
  // The table ID starts at 1, so it is storeType minus 2, while the promotion entry and the bought
  // flag start at 0 and use minus 3: type 4 is ID 2, entry 1 and flag 1.
  const StoreGiftBag_PropertyBase& bag = StoreGiftBag_DataGetter::GetDataByID(storeType - 2);
  LanguageMgr::SetTranstion(title_Text.Resolve(), 32, PromotionOf(storeType).titleRow);
  kit::SetText(jewel_Text.Resolve(), std::to_string(bag.Jewel));
  kit::SetText(gold_Text.Resolve(),
               Money(GlobalFunction::Multiplication(PlayerDataMgr::Ins()->GetShoppingMallRevenue(-1), bag.Gold)));
  // The third award depends on the pack: a fixed phrase for S_Gift2, a fruit count for S_Gift3.
  // For other packs the text keeps what it had.
  if (Type() == StoreType::S_Gift2) LanguageMgr::SetTranstion(third_Text.Resolve(), 32, 33);
  if (Type() == StoreType::S_Gift3) kit::SetText(third_Text.Resolve(), std::to_string(bag.fruit));
}

void HolidayGiftPack::OnClick() {
  SaveArray<bool> gift = PlayerDataMgr::Ins()->GetBuyGift();
  const size_t slot = static_cast<size_t>(storeType - 3);
  // A pack already bought ignores the tap. A missing list or a slot outside it counts as not
  // bought.
  if (gift && slot < gift->size() && (*gift)[slot]) return;
  StorePanel* store = object()->GetComponentInParent<StorePanel>();
  if (!store) return;
  // The window's own storeType is set before BuyGoods, so both name the same product while the
  // purchase runs.
  store->storeType = Type();
  store->BuyGoods(Type());
}

// Copies the finished strings, so the figures match this row exactly. OnInit must have filled them
// first.
void HolidayGiftPack::GetGoldString(engine::Text* jewel, engine::Text* gold, engine::Text* fruit) const {
  if (const engine::Text* t = jewel_Text.Resolve()) kit::SetText(jewel, t->text);
  if (const engine::Text* t = gold_Text.Resolve()) kit::SetText(gold, t->text);
  if (fruit)
    if (const engine::Text* t = third_Text.Resolve()) kit::SetText(fruit, t->text);
}

// ---------------------------------------------------------------- daily gift

namespace {
// Entry 0 is the jewel count and entry 1 the factor for the gold. A missing entry gives 0, so that
// part of the gift is empty.
float DailyGift(size_t i) {
  const auto& values = Const_DataGetter::Data().DailyGiftPack;
  return values && i < values->size() ? (*values)[i] : 0.0f;
}
}  // namespace

void DailyGiftPack::OnInit() {
  if (!init) {
    init = true;
    kit::SetText(jewel_Text.Resolve(), std::to_string(engine::num::TruncToInt(DailyGift(0))));
    LanguageMgr::SetTranstion(name_Text.Resolve(), 32, 18);
    if (ComButton* claim = claim_Nbtn.Resolve())
      Wire(claim->button(), this, [](DailyGiftPack& pack) { pack.OnClick(); });
  }
  PlayerDataMgr& data = *PlayerDataMgr::Ins();
  // The gold is the tuition benefit times the second constant: a benefit of 2000 and a factor of
  // 1.5 come to about 3000.
  kit::SetText(gold_Text.Resolve(),
               Money(GlobalFunction::Multiplication(data.CalculatingTuitionBenefits(-1), DailyGift(1))));
  kit::SetText(jewel_Text.Resolve(), std::to_string(engine::num::TruncToInt(DailyGift(0))));
  object()->SetActive(true);
  const bool claimed = data.IsDailyGiftClaimedToday();
  kit::SetShown(adIcon_obj, !claimed);
  // The two choices form one pair and must switch together: group 32 row 20 once claimed, group 33
  // row 3 before.
  LanguageMgr::SetTranstion(btn_Text.Resolve(), claimed ? 32 : 33, claimed ? 20 : 3);
  if (ComButton* claim = claim_Nbtn.Resolve()) {
    if (claimed) {
      claim->SetGray();
    } else {
      claim->SetNormal();
    }
  }
}

void DailyGiftPack::OnClick() {
  // Checked here as well, so a tap on an already claimed gift does not start an advert.
  if (PlayerDataMgr::Ins()->IsDailyGiftClaimedToday()) return;
  // The row may be destroyed while the advert plays; in that case nothing is granted.
  const engine::Ref<DailyGiftPack> self(this);
  PlayAdsMgr::Ins()->PlayAd(
      [self] {
        if (DailyGiftPack* p = self.Resolve()) p->OnAdvert();
      },
      nullptr, AdsType::ad_dailyGift);
}

void DailyGiftPack::OnAdvert() {
  PlayerDataMgr& data = *PlayerDataMgr::Ins();
  // A second advert answer on the same day grants nothing more.
  if (data.IsDailyGiftClaimedToday()) return;
  // The claim is recorded before the gold and jewels are added, so a repeated answer is stopped by
  // the check above.
  data.SetDailyGiftPack();
  data.SetDailyGiftPack_adsNum(1);
  data.SetGold(GlobalFunction::Multiplication(data.CalculatingTuitionBenefits(-1), DailyGift(1)), true);
  data.SetJewel(engine::num::TruncToInt(DailyGift(0)), true);
  // Brings the button and advert mark into their claimed look.
  OnInit();
}

ENGINE_COMPONENT_DEFINE(StoreVIPItem, engine::Component, "Tovik")
ENGINE_COMPONENT_DEFINE(StoreItem, engine::Component, "Tovik")
ENGINE_COMPONENT_DEFINE(HolidayGiftPack, engine::Component, "Tovik")
ENGINE_COMPONENT_DEFINE(DailyGiftPack, engine::Component, "Tovik")

}  // namespace Tovik
