/*
 * Draws a weighted random award for each gift, lets the player open one, and pays out either that
 * one or all of them after an advert. OnShow resets the state and draws, OnClickGift fixes the
 * choice and reveals the awards, and the take, all and close buttons lead to TakeReward. Three
 * fields carry the state between these steps: curChoose is the opened gift or -1, chooseAll widens
 * the payout, and taken_ limits it to one per opening. Taking the reward also restarts the
 * countdown of the house that opened the window.
 */
#include "ui/hud/WishHousePanel.hpp"

#include <string>

#include "engine/base/Log.hpp"
#include "engine/base/Random.hpp"
#include "engine/media/SkeletonGraphic.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Template.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Text.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/Language/FixedTexts.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Music/MusicMgr.hpp"
#include "framework/UI/UIMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "systems/Ads/PlayAdsMgr.hpp"
#include "tables/gen/WishHouse.hpp"
#include "ui/hud/WishHouseOpenBtn.hpp"
#include "ui/rooms/kit/PanelKit.hpp"

namespace Tovik {

namespace {

// These values are matched against the first number of a row's Award and also pick the gift's
// skin, "ui1" or "ui2".
constexpr int kGold = 1;
constexpr int kJewel = 2;

const bool kTextsDeclared = FixedTexts::Declare("WishHousePanel", {{14, 1}, {14, 2}, {14, 3}});

const bool kNeedsDeclared = [] {
  engine::DeclareTemplateNeeds(engine::TypeOf<WishHousePanel>(),
                               {{"Title_Text", "bg_obj", "choose_obj", "reveal_obj", "gift_btns", "giftItems",
                                 "All_btn", "AllBtn_Text", "adIcon_obj", "Take_btn", "TakeBtn_Text", "Close_btn"},
                                {}});
  engine::DeclareTemplateNeeds(engine::TypeOf<GiftItem>(), {{"skeleton", "count_Text", "add_Text"}, {}});
  return true;
}();

// A missing button is skipped. The listener resolves the panel on each tap, so it does not keep a
// bare pointer to a window that may be gone.
template <class A>
void OnClick(engine::Button* b, WishHousePanel* panel, A action) {
  if (!b) return;
  const engine::Ref<WishHousePanel> self(panel);
  b->onClick.AddListener([self, action] {
    if (WishHousePanel* p = self.Resolve()) action(*p);
  });
}

void SetPressable(const engine::Ref<engine::Button>& b, bool on) {
  if (engine::Button* button = b.Resolve()) button->interactable = on;
}

// A missing Award or a short one reads as 0, which as a kind matches neither gold nor jewels.
float AwardAt(const WishHouse_PropertyBase& row, size_t i) {
  return row.Award && row.Award->size() > i ? (*row.Award)[i] : 0.0f;
}

}  // namespace

// ---------------------------------------------------------------- AwardMsg

AwardMsg::AwardMsg(const WishHouse_PropertyBase& row) : award_variety(static_cast<int>(AwardAt(row, 0))) {
  // Jewels are a fixed amount, while gold is a multiple of the current tuition benefits: {2, 50}
  // is 50 jewels, and {1, 1.5} at benefits of 1000 is 1500 gold. The count is settled here, so
  // income that changes while the window is open does not alter it.
  if (award_variety == kJewel)
    count = engine::BigInteger(static_cast<int64_t>(AwardAt(row, 1)));
  else if (award_variety == kGold)
    count = GlobalFunction::Multiplication(PlayerDataMgr::Ins()->CalculatingTuitionBenefits(-1), AwardAt(row, 1));
}

// Here the amount is taken as it is for both kinds, without scaling gold by income.
AwardMsg::AwardMsg(int kind, int amount) : award_variety(kind) {
  if (kind == kGold || kind == kJewel) count = engine::BigInteger(static_cast<int64_t>(amount));
}

// ---------------------------------------------------------------- GiftItem

void GiftItem::OnStart(const AwardMsg& award, bool chosen) {
  if (engine::SkeletonGraphic* s = skeleton.Resolve()) {
    // The skin name has to be set before Initialize rebuilds the skeleton, and the animation
    // started after it.
    s->initialSkinName = "ui" + std::to_string(award.award_variety);
    s->Initialize(true);
    s->SetAnimation(0, chosen ? "1_up" : "2_up", false);
    // The scale is written for unchosen gifts too, because an item enlarged in an earlier opening
    // would otherwise stay large.
    const float scale = chosen ? 1.3f : 1.0f;
    s->transform()->SetLocalScale({scale, scale, scale});
  }
  GlobalFunction& g = *GlobalFunction::Ins();
  engine::Text* amount = count_Text.Resolve();
  kit::SetText(amount, g.NumberExtension(award.count));
  const float skill8 = PlayerDataMgr::Ins()->GetSkillBonusCount(TechType::skill8);
  // The bonus is shown beside the base count, not added to it. With a bonus of 20 percent, an
  // award of 500 reads "500" and "+100", and TakeReward pays 600.
  if (skill8 > 0) {
    if (amount) amount->alignment = engine::TextAnchor::MiddleRight;
    kit::SetText(add_Text.Resolve(), "+" + g.NumberExtension(GlobalFunction::Multiplication(
                                               award.count, static_cast<float>(skill8 * 0.01))));
    kit::SetShown(add_Text, true);
  } else {
    if (amount) amount->alignment = engine::TextAnchor::MiddleCenter;
    kit::SetShown(add_Text, false);
  }
}

// ---------------------------------------------------------------- WishHousePanel

float WishHousePanel::BonusFactor() {
  // The percentage scaled in double, then used as a float factor.
  return static_cast<float>(1.0 + PlayerDataMgr::Ins()->GetSkillBonusCount(TechType::skill8) * 0.01);
}

// Takes running sums and returns a position counted from 1, or -1 when r lies outside them. For
// {10, 30, 60}, 9 gives 1, 10 gives 2, 30 gives 3 and 60 gives -1. A row of weight 0 repeats the
// sum before it, so its range is empty and it is not picked.
int WishHousePanel::PositionOf(const std::vector<int>& cum, int r) {
  if (cum.empty()) return -1;
  if (r >= 0 && r < cum[0]) return 1;
  for (size_t k = 2; k <= cum.size(); ++k)
    if (cum[k - 2] <= r && r < cum[k - 1]) return static_cast<int>(k);
  return -1;
}

void WishHousePanel::OnInit() {
  LanguageMgr::SetTranstion(Title_Text.Resolve(), 14, 1);
  LanguageMgr::SetTranstion(AllBtn_Text.Resolve(), 14, 2);
  LanguageMgr::SetTranstion(TakeBtn_Text.Resolve(), 14, 3);
  OnClick(All_btn.Resolve(), this, [](WishHousePanel& p) { p.OnClickAll(); });
  OnClick(Take_btn.Resolve(), this, [](WishHousePanel& p) { p.OnClickTake(); });
  // Each listener captures its own index, which OnClickGift uses for both the choice and the award
  // slot.
  for (size_t i = 0; i < gift_btns.size() && i < static_cast<size_t>(kGifts); ++i)
    OnClick(gift_btns[i].Resolve(), this, [i](WishHousePanel& p) { p.OnClickGift(static_cast<int>(i)); });
  OnClick(Close_btn.Resolve(), this, [](WishHousePanel& p) { p.OnClickClose(); });
  kit::SetShown(choose_obj, false);
  kit::SetShown(reveal_obj, false);
}

void WishHousePanel::OnShow(const UIData&) {
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_wishhouse);
  kit::SetShown(choose_obj, true);
  kit::SetShown(bg_obj, true);
  kit::SetShown(All_btn, true);
  kit::SetShown(Take_btn, true);
  // A payout of all gifts leaves the buttons disabled, so each opening makes them pressable again.
  SetPressable(All_btn, true);
  SetPressable(Take_btn, true);
  curChoose = -1;
  chooseAll = false;
  taken_ = false;
  // The awards are fixed on opening, before the player picks; the pick only selects a slot.
  DrawAwards();
  if (PlayerDataMgr::Ins()->GetFreeOfAds()) {
    // The advert is skipped for them: only taking all three remains.
    kit::SetShown(Take_btn, false);
    kit::SetShown(adIcon_obj, false);
  } else {
    kit::SetShown(adIcon_obj, true);
  }
  SetPressable(Close_btn, true);
}

void WishHousePanel::OnHide() {
  kit::SetShown(choose_obj, false);
  kit::SetShown(reveal_obj, false);
  curChoose = -1;
}

void WishHousePanel::DrawAwards() {
  const int chapter = kit::CurChapter();
  const std::vector<WishHouse_PropertyBase>& rows = WishHouse_DataGetter::GetArray(-1);
  weights.clear();
  // Rows whose Precondition lies above the current chapter are left out. Negative weights count as
  // 0 so that the running sums never fall, which PositionOf relies on.
  for (const WishHouse_PropertyBase& row : rows)
    if (row.Precondition <= chapter) weights.push_back(std::max(row.Weight, 0));
  // Turns the weights into running sums in place: 10, 20, 30 becomes 10, 30, 60.
  for (size_t i = 1; i < weights.size(); ++i) weights[i] += weights[i - 1];
  const int rowCount = WishHouse_DataGetter::GetArrayLenth(-1);
  for (AwardMsg& slot : awardMsgAr) {
    int k = 1;
    // No eligible row: each slot takes the first row, as for weights all 0.
    if (!weights.empty()) {
      // Each slot draws on its own from the full range, so the same row can come up more than
      // once.
      const int r = engine::Random::Range(0, weights.back());
      k = PositionOf(weights, r);
      if (k < 0) engine::Log::Error("随机奖励错误");
    }
    if (k > rowCount) k = rowCount;
    slot = AwardMsg(WishHouse_DataGetter::GetDataByID(k, -1));
  }
}

void WishHousePanel::OnClickGift(int index) {
  // Only the first pick of an opening counts; OnShow and OnHide reset curChoose.
  if (index < 0 || index >= kGifts || curChoose >= 0) return;
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Click);
  curChoose = index;
  // The cool-down starts with the pick itself, not just with the payout.
  PlayerDataMgr::Ins()->SetLastWishTime(-1);
  kit::SetShown(choose_obj, false);
  kit::SetShown(reveal_obj, true);
  for (size_t j = 0; j < giftItems.size() && j < awardMsgAr.size(); ++j)
    if (GiftItem* item = giftItems[j].Resolve()) item->OnStart(awardMsgAr[j], static_cast<int>(j) == curChoose);
}

void WishHousePanel::OnClickAll() {
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Click);
  const engine::Ref<WishHousePanel> self(this);
  // The reward is given only inside the callback. The panel may be gone by then, so it is resolved
  // again, and chooseAll must be set before TakeReward reads it.
  PlayAdsMgr::Ins()->PlayAd(
      [self] {
        WishHousePanel* p = self.Resolve();
        if (!p) return;
        p->chooseAll = true;
        SetPressable(p->Take_btn, false);
        SetPressable(p->All_btn, false);
        p->TakeReward();
      },
      nullptr, AdsType::ad_carnival);
}

void WishHousePanel::OnClickTake() {
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Return);
  kit::SetShown(bg_obj, false);
  TakeReward();
}

void WishHousePanel::OnClickClose() {
  // Closing before a pick pays nothing and leaves the wish time alone. After a pick it acts like
  // the take button, so the opened gift is not lost.
  if (curChoose < 0) {
    UIMgr::Ins()->HideUI<WishHousePanel>();
    return;
  }
  OnClickTake();
}

void WishHousePanel::TakeReward() {
  // A second call, or one with nothing chosen, just hides the window.
  if (taken_ || (curChoose < 0 && !chooseAll)) {
    UIMgr::Ins()->HideUI<WishHousePanel>();
    return;
  }
  taken_ = true;
  // Must come before the house is refreshed, because AgainComputeTime works out its countdown from
  // this time.
  PlayerDataMgr::Ins()->SetLastWishTime(-1);
  if (WishHouseOpenBtn* house = WishHouseUIBtn.Resolve()) {
    house->AgainComputeTime();
    house->PlaneComein();
  }
  const float f = BonusFactor();
  PlayerDataMgr& data = *PlayerDataMgr::Ins();
  // Without the advert only the opened gift is paid, with the bonus included.
  if (!chooseAll) {
    const AwardMsg& award = awardMsgAr[static_cast<size_t>(curChoose)];
    if (award.award_variety == kJewel)
      data.SetJewel(GlobalFunction::Multiplication(award.count, f).ToInt64Saturating(), true);
    else if (award.award_variety == kGold)
      data.SetGold(GlobalFunction::Multiplication(award.count, f), true);
    UIMgr::Ins()->HideUI<WishHousePanel>();
    return;
  }
  SetPressable(Close_btn, false);
  engine::BigInteger gold(0);
  float jewels = 0;
  // Jewels are cut to whole numbers per award before they are summed: two awards of 5 at a factor
  // of 1.5 give 7 + 7 = 14, not 15.
  for (const AwardMsg& award : awardMsgAr) {
    if (award.award_variety == kGold) gold += GlobalFunction::Multiplication(award.count, f);
    if (award.award_variety == kJewel)
      jewels += static_cast<float>(
          static_cast<int64_t>(f * static_cast<float>(static_cast<int>(award.count.ToInt64Saturating()))));
  }
  // Each currency is paid in one sum, and one that did not come up is skipped.
  if (gold > 0) data.SetGold(gold, true);
  if (jewels > 0) data.SetJewel(static_cast<int64_t>(jewels), true);
  UIMgr::Ins()->HideUI<WishHousePanel>();
}

ENGINE_COMPONENT_DEFINE(GiftItem, engine::Component, "Tovik")
ENGINE_COMPONENT_DEFINE(WishHousePanel, UIBase, "Tovik")

}  // namespace Tovik
