/*
 * Shows one touch offer and carries it from display to payment. OnShow finds the offer's save,
 * pauses its event and has FillTexts compute the reward into that save, so reopening the window
 * shows the same amount. OnClickAd then goes to OverAd, directly for a free first reward and
 * otherwise through an advert. OverAd pays, marks the amount as spent and hands the offer on to
 * TouchAdMgr. Both the click and the payment require the offer to be in the Start state.
 */
#include "ui/hud/TouchAdPanel.hpp"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Object.hpp"
#include "engine/scene/Template.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Text.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/Language/FixedTexts.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Music/MusicMgr.hpp"
#include "framework/UI/ComButton.hpp"
#include "framework/UI/UIMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "systems/Ads/PlayAdsMgr.hpp"
#include "systems/Event/TouchAdMgr.hpp"
#include "systems/Store/StoreType.hpp"
#include "systems/SystemsServices.hpp"
#include "tables/gen/AppConst_Property.hpp"
#include "tables/gen/TouchAd.hpp"
#include "ui/rooms/kit/PanelKit.hpp"

namespace Tovik {

namespace {

constexpr const char* kAtlas = "touchad";

// The entries 37,13 to 37,15 are not written out below: FillTexts reaches them as the offer type's
// value plus 13.
const bool kTextsDeclared = FixedTexts::Declare(
    "TouchAdPanel", {{37, 13}, {37, 14}, {37, 15}, {37, 17}, {37, 18}, {37, 19}, {30, 6}, {32, 21}, {1, 19}});

// These names repeat the ones given to FIELDS in the header, so renaming a field means changing
// both lists.
const bool kNeedsDeclared = [] {
  engine::DeclareTemplateNeeds(
      engine::TypeOf<TouchAdPanel>(),
      {{"icon_img", "Name_text", "Desc_Text", "Btn_Text", "RewardDesc_Text", "RewardDescbg_obj", "ShopReward_obj",
        "RewardUpDesc_text", "RewardGoldCount_Text", "Profit_Text", "ProfitGold_Text", "Ad_Nbtn", "AdIcon_btn",
        "freeAds_obj", "freeAds_Text", "freeAds_btn", "freeAdsBtn_Text", "Close_btn", "BgCloseBtn"},
       {}});
  return true;
}();

// The listener holds a Ref and resolves it on each click, so a click that outlives the panel does
// nothing.
template <class A>
void OnClick(engine::Button* b, TouchAdPanel* panel, A action) {
  if (!b) return;
  const engine::Ref<TouchAdPanel> self(panel);
  b->onClick.AddListener([self, action] {
    if (TouchAdPanel* p = self.Resolve()) action(*p);
  });
}

// Uses the first entry of the column; a missing or empty column gives 0, which makes the reward
// computed from it 0 as well.
float Coe(const TouchAd_PropertyBase& row) {
  return row.RweardNumCoe && !row.RweardNumCoe->empty() ? row.RweardNumCoe->front() : 0.0f;
}

// The pointer leads into the row's own column, so it must not be kept longer than the row. An
// absent column becomes null.
const std::vector<int32_t>* Ref(const std::optional<std::vector<int32_t>>& column) {
  return column ? &*column : nullptr;
}

AdsType AdvertOf(TouchAdType type) {
  switch (type) {
    case TouchAdType::T_AddCustomer:
      return AdsType::ad_tycoon2;
    case TouchAdType::T_Celebration:
      return AdsType::ad_tycoon3;
    default:
      return AdsType::ad_tycoon1;
  }
}

}  // namespace

// The ads-free coefficient replaces the technology bonus; the two are not combined. A bonus of 25
// gives 1 + 25 * 0.01 = 1.25.
float TouchAdPanel::OfferFactor() {
  if (PlayerDataMgr::Ins()->GetFreeOfAds()) return Const_DataGetter::Data().FreeAdReveneCoe;
  // The percentage scaled in double, then used as a float factor.
  return static_cast<float>(1.0 + PlayerDataMgr::Ins()->GetSkillBonusCount(TechType::skill3) * 0.01);
}

void TouchAdPanel::OnInit() {
  LanguageMgr::SetTranstion(freeAdsBtn_Text.Resolve(), 37, 18);
  LanguageMgr::SetTranstion(freeAds_Text.Resolve(), 37, 19);
  LanguageMgr::SetTranstion(Profit_Text.Resolve(), 37, 17);
  kit::BindComposed(ProfitGold_Text.Resolve(), [] { return LanguageMgr::GetTranstion(37, 17) + ":"; });
  auto close = [](TouchAdPanel&) {
    MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Return);
    // The offer's pictures go once the window is gone.
    UIMgr::Ins()->HideUI<TouchAdPanel>([] { AssetMgr::Ins()->UnloadAsset(kAtlas); });
    PlayAdsMgr::Ins()->OnCloseAdsPanel();
  };
  OnClick(Close_btn.Resolve(), this, close);
  OnClick(BgCloseBtn.Resolve(), this, close);
  if (ComButton* ad = Ad_Nbtn.Resolve()) OnClick(ad->button(), this, [](TouchAdPanel& p) { p.OnClickAd(); });
  OnClick(freeAds_btn.Resolve(), this, [](TouchAdPanel&) {
    // The slot may be empty, so it is tested before the call.
    const auto show = SystemsServices::Get().StorePanel_Show;
    if (show) show(StoreType::S_FreeAds);
  });
}

void TouchAdPanel::OnShow(const UIData& uiDataBase) {
  if (auto data = std::dynamic_pointer_cast<TouchAdPanelData>(uiDataBase)) mPanelData = std::move(data);
  if (!mPanelData) mPanelData = std::make_shared<TouchAdPanelData>();
  const bool adsFree = PlayerDataMgr::Ins()->GetFreeOfAds();
  kit::SetShown(AdIcon_btn, !adsFree);
  // Cleared first, so that an offer with no entry in the dictionary does not go on using the save
  // of the one shown before.
  curAdSave = nullptr;
  if (const auto dict = PlayerDataMgr::Ins()->GetAllTouchAdSaveList(-1))
    if (const SaveRef<TouchAdSave>* save = dict->Find(Type())) curAdSave = *save;
  // OnHide lifts this pause by asking Type() again, so the offer type must not change while the
  // window is open.
  TouchAdMgr::Ins()->PauseEvent(Type(), true);
  FillTexts();
  kit::SetShown(freeAds_obj, !adsFree);
  // Has to follow FillTexts, which writes Btn_Text too. The first reward is free, so the advert
  // icon goes and the caption changes, even for an ads-free player.
  if (Type() == TouchAdType::T_Reward && curAdSave && curAdSave->frist_use) {
    kit::SetShown(AdIcon_btn, false);
    LanguageMgr::SetTranstion(Btn_Text.Resolve(), 1, 19);
  }
}

void TouchAdPanel::OnHide() { TouchAdMgr::Ins()->PauseEvent(Type(), false); }

void TouchAdPanel::FillTexts() {
  const TouchAdType type = Type();
  const TouchAd_PropertyBase& row = TouchAd_DataGetter::GetDataByIndex(static_cast<int>(type), -1);
  if (engine::Image* icon = icon_img.Resolve()) {
    icon->sprite = AssetMgr::Ins()->LoadTexture(kAtlas, row.Icon);
    icon->SetNativeSize();
  }
  LanguageMgr::SetTranstion(Name_text.Resolve(), Ref(row.Name));
  LanguageMgr::SetTranstion(Desc_Text.Resolve(), Ref(row.Desc));
  LanguageMgr::SetTranstion(Btn_Text.Resolve(), 37, static_cast<int32_t>(type) + 13);
  // With no save there is nowhere to keep an amount, so only the picture and the general captions
  // are filled.
  if (!curAdSave) return;
  TouchAdSave& save = *curAdSave;
  GlobalFunction& g = *GlobalFunction::Ins();
  const engine::BigInteger revenue = PlayerDataMgr::Ins()->GetShoppingMallRevenue(-1);
  switch (type) {
    case TouchAdType::T_Reward:
      // Zero or less means not computed yet; a positive amount is kept even if the mall's revenue
      // has changed since. Revenue 1000, coefficient 2 and factor 1.25 give 2500.
      if (save.RevenuePer <= 0)
        save.RevenuePer =
            GlobalFunction::Multiplication(GlobalFunction::Multiplication(revenue, Coe(row)), OfferFactor());
      kit::SetText(RewardDesc_Text.Resolve(), g.NumberExtension(save.RevenuePer));
      kit::SetShown(RewardDescbg_obj, true);
      kit::SetShown(ShopReward_obj, false);
      break;
    case TouchAdType::T_Celebration:
      // Copied from the table on each showing, unlike the amounts of the other offers.
      save.upSpeedDownTime = Coe(row);
      LanguageMgr::SetTranstion(RewardUpDesc_text.Resolve(), Ref(row.RewardDesc), {save.upSpeedDownTime});
      kit::SetShown(RewardDescbg_obj, false);
      kit::SetShown(ShopReward_obj, false);
      break;
    case TouchAdType::T_AddCustomer: {
      LanguageMgr::SetTranstion(Btn_Text.Resolve(), 30, 6);
      if (save.surplusConsumersCount <= 0) {
        const float perMinute = static_cast<float>(PlayerDataMgr::Ins()->CalculateStudentsPerMinute(-1));
        // The coefficient acts as a number of seconds, and the cast drops the fraction: 45 / 60 *
        // 10 customers a minute is 7.5, stored as 7.
        save.surplusConsumersCount = static_cast<int32_t>(Coe(row) / 60.0f * perMinute);
        save.RevenuePer = GlobalFunction::Multiplication(GlobalFunction::Multiplication(revenue, row.ExtraGoldRevenue),
                                                         OfferFactor());
      }
      const auto& range = Const_DataGetter::Data().touchAdsCustomerCount;
      // Applies to a count already in the save as well as to a new one. std::clamp needs its lower
      // bound first, so the pair is ordered here: {30, 10} still means 10 to 30, and a count of 7
      // becomes 10.
      if (range && range->size() >= 2)
        save.surplusConsumersCount = std::clamp(save.surplusConsumersCount, std::min((*range)[0], (*range)[1]),
                                                std::max((*range)[0], (*range)[1]));
      kit::SetShown(ShopReward_obj, true);
      kit::SetShown(RewardDescbg_obj, false);
      LanguageMgr::SetTranstion(RewardUpDesc_text.Resolve(), Ref(row.RewardDesc), {save.surplusConsumersCount});
      kit::SetText(RewardGoldCount_Text.Resolve(), g.NumberExtension(save.RevenuePer));
      break;
    }
    default:
      break;
  }
  // Comes last to override whichever caption the offer type chose.
  if (PlayerDataMgr::Ins()->GetFreeOfAds()) LanguageMgr::SetTranstion(Btn_Text.Resolve(), 32, 21);
}

void TouchAdPanel::OnClickAd() {
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Click);
  // An offer that ran out or was taken spends neither the free use nor an advert.
  if (!curAdSave || curAdSave->touchAdState != TouchAdState::Start) return;
  if (Type() == TouchAdType::T_Reward && curAdSave->frist_use) {
    // Cleared before OverAd, so the free use counts as spent by the time the reward is paid.
    curAdSave->frist_use = false;
    OverAd();
    return;
  }
  // The advert answers later, when the panel may be gone, so its callbacks resolve a Ref instead
  // of using this.
  const engine::Ref<TouchAdPanel> self(this);
  auto done = [self] {
    if (TouchAdPanel* p = self.Resolve()) p->OverAd();
  };
  auto failed = [self] {
    if (TouchAdPanel* p = self.Resolve()) p->PlayAdIsFail();
  };
  PlayAdsMgr::Ins()->PlayAd(done, failed, AdvertOf(Type()));
}

void TouchAdPanel::OverAd() {
  // Tested again because the offer can leave Start while the advert plays.
  if (!curAdSave || curAdSave->touchAdState != TouchAdState::Start) return;
  const TouchAdType type = Type();
  if (type == TouchAdType::T_Reward || type == TouchAdType::T_AddCustomer) {
    // Saved amounts are outside input: a negative one takes nothing away.
    if (curAdSave->RevenuePer > 0) PlayerDataMgr::Ins()->SetGold(curAdSave->RevenuePer, true);
    // A negative amount fails the payment test above and makes FillTexts compute a T_Reward amount
    // afresh.
    curAdSave->RevenuePer = engine::BigInteger(-1);
  }
  TouchAdMgr::Ins()->BeginDisposeIng(type);
  UIMgr::Ins()->HideUI<TouchAdPanel>();
  // Reached after the free first use too, not just after an advert.
  PlayAdsMgr::Ins()->OnPlayAdsSucce();
}

ENGINE_COMPONENT_DEFINE(TouchAdPanel, UIBase, "Tovik")

}  // namespace Tovik
