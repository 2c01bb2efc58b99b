/*
 * Runs the window of a timed income bonus whose state lives in the saved StoreDataSave record:
 * seconds left, the length of a full bar, the day's advert count and a claimed flag. OnShow resets
 * the daily part on a new date, and SetText then redraws everything from the save. OnClickAd
 * either claims the jewel bonus or starts an advert, whose success leads to AdSuccess, which adds
 * time and redraws. Update only displays the seconds left, without reducing them, and asks for one
 * more redraw when they run out.
 */
#include "ui/hud/DoubleIncomePanel.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/base/NumberText.hpp"
#include "engine/core/Time.hpp"
#include "engine/media/Animation.hpp"
#include "engine/media/ParticleSystem.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Template.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/Extension/GameObjectExtension.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"
#include "framework/Language/FixedTexts.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Music/MusicMgr.hpp"
#include "framework/Startup/GameMgr.hpp"
#include "framework/UI/UIMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "systems/Ads/PlayAdsMgr.hpp"
#include "tables/gen/AppConst_Property.hpp"
#include "ui/hud/StorePanelData.hpp"

namespace Tovik {

namespace {

// These are the text pairs the code below asks LanguageMgr for; a pair newly used there belongs
// here too.
const bool kTextsDeclared = FixedTexts::Declare(
    "DoubleIncomePanel",
    {{1, 13}, {1, 15}, {8, 3}, {32, 12}, {33, 3}, {35, 1}, {35, 2}, {35, 3}, {35, 4}, {35, 5}, {35, 6}});

// Turns each widget entry into a comma and its quoted name, dropping the type. The leading comma
// lets the entries follow "title_text", and a widget added to the list in the header is declared
// here without further work.
#define PLAZA_PANEL_NAME(T, n) , #n
const bool kNeedsDeclared = [] {
  engine::DeclareTemplateNeeds(engine::TypeOf<DoubleIncomePanel>(),
                               {{"title_text" PLAZA_DOUBLE_INCOME_WIDGETS(PLAZA_PANEL_NAME)}, {}});
  return true;
}();
#undef PLAZA_PANEL_NAME

// Heights of the layout's blocks by what the player owns.
constexpr float kDirectorMidHeight = 560.0f;
constexpr float kAdsFreeMidHeight = 840.0f;
constexpr float kAdsFreeDescHeight = 325.0f;
constexpr float kAdsMidHeight = 1040.0f;
constexpr float kAdsDescHeight = 580.0f;
// Adverts of one day before the jewel bonus can be claimed.
constexpr int kBonusAdverts = 6;

// Null for a null child and for an object without a parent.
engine::Object* Parent(engine::Object* child) {
  engine::Transform* parent = child ? child->transform()->parent() : nullptr;
  return parent ? parent->object() : nullptr;
}
// Reaches a group through a widget that sits directly in it, since the groups have no references
// of their own. The if constexpr matters: the branch that does not fit C is never instantiated, so
// object() is only asked of types other than engine::Object.
template <class C>
engine::Object* ParentOf(const engine::Ref<C>& widget) {
  if constexpr (std::is_same_v<C, engine::Object>)
    return Parent(widget.Resolve());
  else
    return widget.Resolve() ? Parent(widget.Resolve()->object()) : nullptr;
}

void SetHeight(engine::Object* object, float height) {
  if (!object) return;
  GameObjectExtension::SetSizeHeight(object->GetComponent<engine::RectTransform>(), height);
}

// Compares calendar dates, not elapsed time: 23:59 and 00:01 are two minutes apart but count as
// different days.
bool SameDate(const engine::DateTime& a, const engine::DateTime& b) {
  return a.Year() == b.Year() && a.Month() == b.Month() && a.Day() == b.Day();
}

}  // namespace

void DoubleIncomePanel::OnInit() {
  LanguageMgr::SetTranstion(title_text.Resolve(), 35, 1);
  LanguageMgr::SetTranstion(name_text.Resolve(), 35, 2);
  LanguageMgr::SetTranstion(Desc_text.Resolve(), 35, 3);
  LanguageMgr::SetTranstion(RewardDesc_Text.Resolve(), 35, 4);
  LanguageMgr::SetTranstion(leftDownDec_Text.Resolve(), 1, 13);
  LanguageMgr::SetTranstion(Buy_Text.Resolve(), 1, 15);
  const AppConst_Property& constants = Const_DataGetter::Data();
  // The constant is already a percentage: a value of 50 reads "+50%".
  const std::string profit = "+" + engine::numtext::G7(constants.doubleIncomeCoe) + "%";
  for (const engine::Ref<engine::Text>& t : {Profit_Text, Profit2_Text, leftDownDec2_Text})
    kit::SetText(t.Resolve(), profit);
  // The background listener keeps its own Ref to the close button and invokes it, so a tap beside
  // the window closes it by the same route.
  const engine::Ref<engine::Button> close = Close_btn;
  if (engine::Button* bg = BG_btn.Resolve())
    bg->onClick.AddListener([close] {
      MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Return);
      if (engine::Button* c = close.Resolve()) c->Invoke();
    });
  if (engine::Button* c = Close_btn.Resolve())
    c->onClick.AddListener([] {
      MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Return);
      UIMgr::Ins()->HideUI<DoubleIncomePanel>();
    });
  kit::SetText(GetJewelNum_Text.Resolve(), std::to_string(constants.playads5GetJewel));
  const engine::Ref<DoubleIncomePanel> self(this);
  if (ComButton* ad = Ad_Nbtn.Resolve())
    ad->onClick().AddListener([self] {
      if (DoubleIncomePanel* p = self.Resolve()) p->OnClickAd();
    });
  if (ComButton* buy = Buy_Nbtn.Resolve())
    buy->onClick().AddListener([self] {
      if (DoubleIncomePanel* p = self.Resolve()) p->OnClickBuy();
    });
}

void DoubleIncomePanel::OnShow(const UIData& uiDataBase) {
  if (auto data = std::dynamic_pointer_cast<DoubleIncomePanelData>(uiDataBase)) mPanelData = std::move(data);
  if (engine::Animator* anim = doubleTime_Animator.Resolve()) {
    anim->transform()->SetLocalScale(engine::Vec3::one);
    anim->SetEnabled(true);
  }
  // The day's count and bonus belong to the day of the last advert.
  if (SaveRef<StoreDataSave> store = PlayerDataMgr::Ins()->GetStoreData();
      store && !SameDate(TimeHelp::Now(), store->DoubleIncomeTime)) {
    // DoubleIncomeTime is moved only by AdSuccess, so until the day's first advert each show
    // repeats this reset with the same result.
    store->isReceive = false;
    store->DoubleIncome_Count = 0;
  }
  if (engine::Image* fill = TimeFill_img.Resolve()) fill->SetFillAmount(0.0f);
  SetText();
}

void DoubleIncomePanel::OnHide() {
  showui = false;
  // Stops Update until the next SetText sets it again.
  begin = false;
}

void DoubleIncomePanel::SetText() {
  // Marks the redraw as done. Update clears the mark while time is left, so running out leads to
  // one more SetText and not one per frame.
  showui = true;
  begin = true;
  PlayerDataMgr& data = *PlayerDataMgr::Ins();
  SaveRef<StoreDataSave> store = data.GetStoreData();
  if (!store) return;
  const AppConst_Property& constants = Const_DataGetter::Data();
  const bool adsFree = data.GetFreeOfAds();
  engine::Object* adIconGroup = ParentOf(AdIcon_obj);
  engine::Object* priceGroup = ParentOf(Btn2_Text);
  // Owners of the director product skip the countdown part altogether: no bar, time or price is
  // set for them.
  if (data.GetBuyDirector()) {
    kit::SetShown(AdsDescbg_obj, false);
    SetHeight(Mid_trans.Resolve() ? Mid_trans.Resolve()->object() : nullptr, kDirectorMidHeight);
    if (ComButton* buy = Buy_Nbtn.Resolve()) buy->SetMaxLevSprite();
    LanguageMgr::SetTranstion(rightDownDec_Text.Resolve(), 32, 12);
    kit::SetShown(Down_obj, true);
  } else {
    if (InputTestMgr::Ins()->isHaveStore) {
      kit::SetShown(AdsDescbg_obj, true);
      if (ComButton* buy = Buy_Nbtn.Resolve()) buy->SetNormal();
      kit::SetShown(Down_obj, false);
    } else {
      kit::SetShown(RewardGoldbg_obj, false);
      kit::SetShown(Down_obj, true);
    }
    engine::Object* mid = Mid_trans.Resolve() ? Mid_trans.Resolve()->object() : nullptr;
    // The advert icon and the jewel price are alternatives in the same button. This is a first
    // choice by ads-free ownership; the countdown test further down has the last word.
    kit::SetShown(adIconGroup, !adsFree);
    kit::SetShown(priceGroup, adsFree);
    kit::SetShown(ParentOf(over_obj), !adsFree);
    if (adsFree) {
      kit::SetText(Btn2_Text.Resolve(), GlobalFunction::Ins()->NumberExtension(constants.haveFreeAdsDoubleUseJewel));
      SetHeight(AdsDescbg_obj.Resolve(), kAdsFreeDescHeight);
      SetHeight(mid, kAdsFreeMidHeight);
    } else {
      SetHeight(AdsDescbg_obj.Resolve(), kAdsDescHeight);
      SetHeight(mid, kAdsMidHeight);
    }
    LanguageMgr::SetTranstion(rightDownDec_Text.Resolve(), 35, 5, {constants.doubleIncomeTime});
    ComButton* ad = Ad_Nbtn.Resolve();
    if (store->DoubleIncome_DownTime > 0.0f) {
      // 900 s left of a maxTime of 1800 fills half the bar. Time left with a maxTime of 0 shows a
      // full bar instead of dividing by zero.
      if (engine::Image* fill = TimeFill_img.Resolve())
        fill->SetFillAmount(store->maxTime > 0.0f ? store->DoubleIncome_DownTime / store->maxTime : 1.0f);
      kit::SetText(timeFill_Text.Resolve(), GlobalFunction::Ins()->TimeToString(store->DoubleIncome_DownTime));
      kit::SetShown(adIconGroup, !adsFree);
      kit::SetShown(priceGroup, adsFree);
      // Only an ads-free owner extending a running countdown pays jewels, so only then can the
      // button turn gray. Passing false asks about the balance without spending.
      if (adsFree && ad) {
        if (data.CheckJewel(constants.haveFreeAdsDoubleUseJewel, false)) {
          ad->SetNormal();
        } else {
          ad->SetGray();
        }
      }
    } else {
      if (engine::Image* fill = TimeFill_img.Resolve()) fill->SetFillAmount(0.0f);
      kit::SetText(timeFill_Text.Resolve(), "00:00");
      if (ad) ad->SetNormal();
      // With no time left the price is hidden even for ads-free owners, because AdSuccess charges
      // only for an extension, not for a start.
      kit::SetShown(adIconGroup, true);
      kit::SetShown(priceGroup, false);
    }
  }
  // Placed after the branches so that it holds for director owners too; the branch for a bonus
  // ready to claim hides the icon again below.
  kit::SetShown(AdIcon_obj, !adsFree);
  // A count of 3 lights marks 0, 1 and 2; a count beyond the number of marks lights them all.
  for (size_t i = 0; i < tabCount.size(); ++i)
    kit::SetShown(tabCount[i], static_cast<int>(i) < store->DoubleIncome_Count);
  // Starts from the unclaimed look, and the claimed branch below reverses both lines. Without
  // this, a claim would still show after the day's reset.
  kit::SetShown(over_obj, false);
  kit::SetShown(ParentOf(GetJewelNum_Text), true);
  // One composed binding, so a change of language never brings back the claimed line.
  const int32_t bonus = constants.playads5GetJewel;
  // Copied for the binding, which can run again at a change of language; it then uses the state of
  // the last SetText, so a new state needs a new SetText.
  const bool received = store->isReceive;
  kit::BindComposed(playAdGetJewel_Text.Resolve(),
                    [bonus, received] { return received ? std::string() : LanguageMgr::GetTranstion(35, 6, {bonus}); });
  // The claimed case has to come first: claiming leaves the count at six or more, so the next test
  // would still hold.
  if (store->isReceive) {
    kit::SetShown(over_obj, true);
    kit::SetShown(ParentOf(GetJewelNum_Text), false);
    LanguageMgr::SetTranstion(Btn_Text.Resolve(), 8, 3);
  } else if (store->DoubleIncome_Count >= kBonusAdverts) {
    LanguageMgr::SetTranstion(Btn_Text.Resolve(), 33, 3);
    kit::SetShown(AdIcon_obj, false);
  } else {
    LanguageMgr::SetTranstion(Btn_Text.Resolve(), 8, 3);
  }
}

// One button does two jobs: with the bonus earned and unclaimed, the click pays it and ends there;
// otherwise it goes on to an advert.
void DoubleIncomePanel::OnClickAd() {
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Click);
  PlayerDataMgr& data = *PlayerDataMgr::Ins();
  SaveRef<StoreDataSave> store = data.GetStoreData();
  if (!store) return;
  const AppConst_Property& constants = Const_DataGetter::Data();
  if (!store->isReceive && store->DoubleIncome_Count >= kBonusAdverts) {
    // Set before the jewels are paid, so code that runs during the payment already sees the bonus
    // as claimed.
    store->isReceive = true;
    data.SetJewel(constants.playads5GetJewel, true);
    LanguageMgr::SetTranstion(Btn_Text.Resolve(), 8, 3);
    kit::SetShown(AdIcon_obj, !data.GetFreeOfAds());
    return;
  }
  // Turns away an extension the owner cannot pay for before any advert call. Nothing is spent yet;
  // that happens in AdSuccess.
  if (data.GetFreeOfAds() && store->DoubleIncome_DownTime > 0.0f &&
      !data.CheckJewel(constants.haveFreeAdsDoubleUseJewel, false))
    return;
  const engine::Ref<DoubleIncomePanel> self(this);
  PlayAdsMgr::Ins()->PlayAd(
      [self] {
        if (DoubleIncomePanel* p = self.Resolve()) p->AdSuccess();
      },
      [] {}, AdsType::ad_doubleProfit);
}

void DoubleIncomePanel::AdSuccess() {
  PlayerDataMgr& data = *PlayerDataMgr::Ins();
  SaveRef<StoreDataSave> store = data.GetStoreData();
  if (!store) return;
  const AppConst_Property& constants = Const_DataGetter::Data();
  const bool adsFree = data.GetFreeOfAds();
  // A fresh start clears both values, so the bar's full length becomes just the time added now. It
  // costs nothing, since the price is only in the other branch.
  if (store->DoubleIncome_DownTime <= 0.0f) {
    store->DoubleIncome_DownTime = 0.0f;
    store->maxTime = 0.0f;
  } else if (adsFree && !data.CheckJewel(constants.haveFreeAdsDoubleUseJewel, true)) {
    // The extension price is checked and spent in one step.
    return;
  }
  if (engine::Animator* anim = doubleTime_Animator.Resolve()) anim->Play("DoubleTime", 0, 0.0f);
  if (engine::ParticleSystem* eff = doubleTime_Eff.Resolve()) eff->Play();
  // The table gives minutes and the save keeps seconds: 10 becomes 600.
  const float added = static_cast<float>(constants.doubleIncomeTime) * 60.0f;
  // Both values grow by the same amount: 1200 of 1800 s plus 600 becomes 1800 of 2400, and the bar
  // moves from two thirds to three quarters.
  store->DoubleIncome_DownTime += added;
  store->maxTime += added;
  // 3300 s left plus 600 would make 3900; both values become 3600 instead, which shows a full bar.
  if (store->DoubleIncome_DownTime > kMaxSeconds) {
    store->DoubleIncome_DownTime = kMaxSeconds;
    store->maxTime = kMaxSeconds;
  }
  // The date OnShow compares with: it keeps the day's count and claim until the calendar date
  // changes.
  store->DoubleIncomeTime = TimeHelp::Now();
  // Ads-free owners add time without moving toward the bonus. The limit keeps the saved count from
  // overflowing.
  if (!adsFree && store->DoubleIncome_Count < INT32_MAX) ++store->DoubleIncome_Count;
  SetText();
}

void DoubleIncomePanel::OnClickBuy() {
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Click);
  const engine::Ref<DoubleIncomePanel> self(this);
  // When the store calls back, the window runs its own OnShow again to pick up what was bought,
  // but only if it still exists and is still shown.
  UIMgr::Ins()->ShowUI("StorePanel", std::make_shared<StorePanelData>(StoreType::S_Director, [self] {
                         DoubleIncomePanel* p = self.Resolve();
                         if (p && UIMgr::Ins()->CheckUIIsShow<DoubleIncomePanel>()) p->OnShow(p->mPanelData);
                       }));
}

void DoubleIncomePanel::Update() {
  if (!begin) return;
  SaveRef<StoreDataSave> store = PlayerDataMgr::Ins()->GetStoreData();
  if (!store) return;
  if (store->DoubleIncome_DownTime > 0.0f) {
    // Records that a running countdown has been seen, which arms the single refresh below.
    showui = false;
    if (engine::Image* fill = TimeFill_img.Resolve())
      fill->SetFillAmount(store->maxTime > 0.0f ? store->DoubleIncome_DownTime / store->maxTime : 1.0f);
    kit::SetText(timeFill_Text.Resolve(), GlobalFunction::Ins()->TimeToString(store->DoubleIncome_DownTime));
  }
  // The countdown may stop at exactly 0: refresh once when it has run out.
  if (!showui && store->DoubleIncome_DownTime <= 0.0f) SetText();
}

ENGINE_COMPONENT_DEFINE(DoubleIncomePanel, UIBase, "Tovik")

}  // namespace Tovik
