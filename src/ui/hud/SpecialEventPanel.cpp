/*
 * Drives two windows over one saved event record: an offer that can start the event's settlement,
 * and a payout once that settlement is over. The offer prices itself from the record and the
 * current revenue, and on acceptance writes the settlement time and hands over to SpecialEventMgr.
 * The payout window works out the reward, keeps it in the record, and pays it when the state is
 * ES_SettlementOver. That state check, together with EventOver being called before the gold is
 * added, is what guards against paying twice.
 */
#include "ui/hud/SpecialEventPanel.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/Object.hpp"
#include "engine/scene/Template.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Text.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/Language/FixedTexts.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Music/MusicMgr.hpp"
#include "framework/UI/ComButton.hpp"
#include "framework/UI/UIMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "systems/Ads/PlayAdsMgr.hpp"
#include "systems/Event/SpecialEventMgr.hpp"
#include "tables/gen/AppConst_Property.hpp"
#include "tables/gen/EventType2.hpp"
#include "ui/rooms/kit/PanelKit.hpp"

namespace Tovik {

namespace {

// These pairs match the group and row numbers the two windows pass to LanguageMgr further down, so
// a text added there needs its pair here. The constant exists to run the call during static
// initialisation.
const bool kTextsDeclared = FixedTexts::Declare(
    "SpecialEventPanel",
    {{26, 1}, {26, 2}, {26, 3}, {26, 4}, {26, 5}, {26, 6}, {26, 8}, {26, 9}, {26, 10}, {33, 4}, {8, 3}, {1, 19}});

// The strings repeat the names each class gives in its FIELDS list, so a field renamed there has
// to be renamed here too.
const bool kNeedsDeclared = [] {
  engine::DeclareTemplateNeeds(
      engine::TypeOf<SpecialEventPanel>(),
      {{"title_text", "profit1_Text", "profit2_Text", "Target_Text", "Desc_text", "award_Text", "No_Text", "Yes_Text",
        "profit1Time_Text", "profit2Time_Text", "RewardDesc_Text", "jewelCount_Text", "DownTime_Text", "Down_obj",
        "DownTime_obj", "Yes_Nbtn", "No_Nbtn", "Close_btn", "BG_btn"},
       {}});
  engine::DeclareTemplateNeeds(
      engine::TypeOf<SpecialEventRewardPanel>(),
      {{"title_text", "award_Text", "Yes_Text", "RewardDesc_Text", "ads_obj", "Close_btn", "Yes_btn"}, {}});
  return true;
}();

// The listener holds a Ref instead of the raw panel pointer, so a tap that arrives after the panel
// is gone resolves to null and does nothing. A missing button is skipped.
template <class P, class A>
void OnClick(engine::Button* b, P* panel, A action) {
  if (!b) return;
  const engine::Ref<P> self(panel);
  b->onClick.AddListener([self, action] {
    if (P* p = self.Resolve()) action(*p);
  });
}

// The event row of the record; a saved index outside the table gets the
// table's logged fallback.
const EventType2_PropertyBase& EventRow(const SpecialEventSave& save) {
  return EventType2_DataGetter::GetDataByIndex(save.eventIndex);
}

// A missing or short Reward list yields 0, which turns the amount built from it into zero instead
// of reading past the end.
float RewardFactor(const EventType2_PropertyBase& row, size_t i) {
  return row.Reward && row.Reward->size() > i ? (*row.Reward)[i] : 0.0f;
}

// The position of the record's kind among the first-start flags, or -1 for
// a kind without one.
int FirstIndex(const SpecialEventSave& save) {
  // Kinds count from 1 and flags from 0: kind 1 reads flag 0, kind 2 reads flag 1, and kind 0
  // becomes -1 and is refused.
  const int i = static_cast<int>(save.eventType) - 1;
  if (!save.frist || i < 0 || i >= static_cast<int>(save.frist->size())) return -1;
  return i;
}

}  // namespace

// ---------------------------------------------------------------- SpecialEventPanel

float SpecialEventPanel::GoodReviewShare() {
  const auto list = PlayerDataMgr::Ins()->GetEvaluationSaveList(-1);
  if (!list || list->empty()) return 0.0f;
  int good = 0;
  // A null entry is not counted as good but still counts in the divisor: 2 good reviews in a list
  // of 4 with one null give 0.5.
  for (const auto& e : *list)
    if (e && e->goodReview) ++good;
  return static_cast<float>(good) / static_cast<float>(list->size());
}

// Without a record, or for a kind without a flag, the start counts as not free and the jewel price
// applies.
bool SpecialEventPanel::StartIsFree() const {
  const int i = eventSave ? FirstIndex(*eventSave) : -1;
  return i >= 0 && (*eventSave->frist)[static_cast<size_t>(i)];
}

void SpecialEventPanel::OnInit() {
  LanguageMgr::SetTranstion(title_text.Resolve(), 26, 1);
  LanguageMgr::SetTranstion(profit1_Text.Resolve(), 26, 2);
  LanguageMgr::SetTranstion(profit2_Text.Resolve(), 26, 3);
  LanguageMgr::SetTranstion(Target_Text.Resolve(), 26, 4);
  LanguageMgr::SetTranstion(Desc_text.Resolve(), 26, 5);
  LanguageMgr::SetTranstion(award_Text.Resolve(), 26, 6);
  LanguageMgr::SetTranstion(No_Text.Resolve(), 26, 8);
  LanguageMgr::SetTranstion(Yes_Text.Resolve(), 26, 9);
  // One handler serves the close button, the background and the No button, so all three leave the
  // event as it is.
  auto close = [](SpecialEventPanel&) {
    MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Return);
    UIMgr::Ins()->HideUI<SpecialEventPanel>();
  };
  OnClick(Close_btn.Resolve(), this, close);
  OnClick(BG_btn.Resolve(), this, close);
  OnClick(No_Nbtn.Resolve(), this, close);
  if (ComButton* yes = Yes_Nbtn.Resolve()) OnClick(yes->button(), this, [](SpecialEventPanel& p) { p.ReceiveAward(); });
  eventSave = PlayerDataMgr::Ins()->GetSpecialEventSave(-1);
}

void SpecialEventPanel::OnShow(const UIData&) {
  // Tries again in case the record did not exist yet when OnInit ran.
  if (!eventSave) eventSave = PlayerDataMgr::Ins()->GetSpecialEventSave(-1);
  // The pause applies to an offer that has not been started. A settlement already running is not
  // paused, so its countdown can go on in the open window.
  if (eventSave && eventSave->eventState == EventState::ES_Start) SpecialEventMgr::Ins()->PauseEvent();
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_panelClick);
  InitText();
}

// This runs even when OnShow did not pause anything, so ContinueEvent has to cope with an event
// that is already running.
void SpecialEventPanel::OnHide() { SpecialEventMgr::Ins()->ContinueEvent(); }

// Redraws the time left during settlement. The value is read from the record and not counted down
// here.
void SpecialEventPanel::Update() {
  if (!eventSave || eventSave->eventType != SpecialEventType::ST_Event2 ||
      eventSave->eventState != EventState::ES_SettlementIng)
    return;
  kit::SetText(DownTime_Text.Resolve(), GlobalFunction::Ins()->TimeToString(eventSave->DisposeDownTime));
}

// Fills the window from the record's present state. For a kind other than ST_Event2 it returns
// early and leaves the texts as they were.
void SpecialEventPanel::InitText() {
  if (!eventSave || eventSave->eventType != SpecialEventType::ST_Event2) return;
  const EventType2_PropertyBase& row = EventRow(*eventSave);
  GlobalFunction& g = *GlobalFunction::Ins();
  const engine::BigInteger revenue = PlayerDataMgr::Ins()->GetShoppingMallRevenue(-1);
  kit::SetText(profit1Time_Text.Resolve(), "(" + g.NumberExtension(revenue) + "/min)");
  // The cast drops the fraction: 2 good reviews out of 3 give 66.67 and show as 66%.
  const int percent = static_cast<int>(GoodReviewShare() * 100.0f);
  kit::SetText(profit2Time_Text.Resolve(), "(" + std::to_string(percent) + "%)");
  kit::SetText(RewardDesc_Text.Resolve(),
               "(" + g.NumberExtension(GlobalFunction::Multiplication(revenue, RewardFactor(row, 0))) + "~~" +
                   g.NumberExtension(GlobalFunction::Multiplication(revenue, RewardFactor(row, 1))) + ")");
  // The two blocks exclude each other: Down_obj for the offer, DownTime_obj for the countdown.
  const bool settling = eventSave->eventState == EventState::ES_SettlementIng;
  kit::SetShown(Down_obj, !settling);
  kit::SetShown(DownTime_obj, settling);
  engine::Text* price = jewelCount_Text.Resolve();
  // The price is shown and hidden through its parent, so whatever sits beside the number under
  // that parent goes with it.
  engine::Object* priceParent =
      price && price->transform()->parent() ? price->transform()->parent()->object() : nullptr;
  ComButton* yes = Yes_Nbtn.Resolve();
  if (StartIsFree()) {
    kit::SetShown(priceParent, false);
    LanguageMgr::SetTranstion(Yes_Text.Resolve(), 1, 19);
    if (yes) yes->SetNormal();
  } else {
    const int32_t jewels = Const_DataGetter::Data().spectEventJewel;
    kit::SetText(price, std::to_string(jewels));
    kit::SetShown(priceParent, true);
    LanguageMgr::SetTranstion(Yes_Text.Resolve(), 26, 9);
    if (yes) {
      // This check just picks the button's look; ReceiveAward checks the jewels again when tapped.
      if (PlayerDataMgr::Ins()->CheckJewel(jewels, false))
        yes->SetNormal();
      else
        yes->SetGray();
    }
  }
}

void SpecialEventPanel::ReceiveAward() {
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Click);
  // Only an offer not yet started starts (its button is hidden otherwise).
  if (!eventSave || eventSave->eventType != SpecialEventType::ST_Event2 ||
      eventSave->eventState != EventState::ES_Start)
    return;
  // The free flag is read here, before the next line clears it. The other order would demand
  // jewels for a free start.
  if (!StartIsFree() && !PlayerDataMgr::Ins()->CheckJewel(Const_DataGetter::Data().spectEventJewel, true)) return;
  if (const int i = FirstIndex(*eventSave); i >= 0) (*eventSave->frist)[static_cast<size_t>(i)] = false;
  // The full settlement time is stored before BeginDispose, so the countdown has its value when
  // the settlement begins.
  eventSave->DisposeDownTime = static_cast<float>(EventRow(*eventSave).settlementTime);
  SpecialEventMgr::Ins()->BeginDispose(false);
  // InitText is not run again here, so the two blocks are swapped by hand to match what it would
  // show while settling.
  kit::SetShown(Down_obj, false);
  kit::SetShown(DownTime_obj, true);
}

// ---------------------------------------------------------------- SpecialEventRewardPanel

void SpecialEventRewardPanel::OnInit() {
  LanguageMgr::SetTranstion(title_text.Resolve(), 26, 10);
  kit::BindComposed(award_Text.Resolve(), [] { return LanguageMgr::GetTranstion(33, 4) + "："; });
  LanguageMgr::SetTranstion(Yes_Text.Resolve(), 8, 3);
  // Closing still pays the reward, without the advert's doubling.
  OnClick(Close_btn.Resolve(), this, [](SpecialEventRewardPanel& p) {
    PlayAdsMgr::Ins()->OnCloseAdsPanel();
    p.ReceiveAward(false);
  });
  OnClick(Yes_btn.Resolve(), this, [](SpecialEventRewardPanel& p) {
    MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Click);
    // The advert may finish after this panel is gone. The reward step is then skipped, while
    // OnPlayAdsSucce is still called.
    const engine::Ref<SpecialEventRewardPanel> self(&p);
    PlayAdsMgr::Ins()->PlayAd(
        [self] {
          if (SpecialEventRewardPanel* panel = self.Resolve()) panel->ReceiveAward(true);
          PlayAdsMgr::Ins()->OnPlayAdsSucce();
        },
        nullptr, AdsType::ad_reporter);
  });
  eventSave = PlayerDataMgr::Ins()->GetSpecialEventSave(-1);
}

void SpecialEventRewardPanel::OnShow(const UIData&) {
  if (!eventSave) eventSave = PlayerDataMgr::Ins()->GetSpecialEventSave(-1);
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_panelClick);
  if (!eventSave) return;
  // A stored reward above zero is kept, so reopening the window cannot change it after revenue or
  // reviews move. A reward of zero looks the same as one not yet computed and is worked out again
  // on the next show.
  if (eventSave->eventType == SpecialEventType::ST_Event2 && eventSave->RewardRand <= 0) {
    // The share in float first, then one product on the revenue.
    const float factor = RewardFactor(EventRow(*eventSave), 0) * SpecialEventPanel::GoodReviewShare();
    eventSave->RewardRand = GlobalFunction::Multiplication(PlayerDataMgr::Ins()->GetShoppingMallRevenue(-1), factor);
  }
  kit::SetText(RewardDesc_Text.Resolve(), GlobalFunction::Ins()->NumberExtension(eventSave->RewardRand));
  // Shows the advert mark unless the player has ads removed.
  kit::SetShown(ads_obj, !PlayerDataMgr::Ins()->GetFreeOfAds());
}

void SpecialEventRewardPanel::ReceiveAward(bool watchAds) {
  // Paid once: a second close, or an advert's late success, finds the event over.
  if (!eventSave || eventSave->eventState != EventState::ES_SettlementOver) {
    UIMgr::Ins()->HideUI<SpecialEventRewardPanel>();
    return;
  }
  // The event is ended before the payment, while RewardRand is still read below, so the payout
  // relies on EventOver leaving that amount in the record.
  SpecialEventMgr::Ins()->EventOver();
  if (watchAds) {
    // The doubling and the skill bonus multiply each other: 1000 becomes 2000, and a bonus count
    // of 20 makes that 2400. The result is written back to the record, so it must run once per
    // event.
    eventSave->RewardRand = eventSave->RewardRand * engine::BigInteger(2);
    const float v = PlayerDataMgr::Ins()->GetSkillBonusCount(TechType::skill3);
    eventSave->RewardRand = GlobalFunction::Multiplication(eventSave->RewardRand, static_cast<float>(1.0 + v * 0.01));
  }
  PlayerDataMgr::Ins()->SetGold(eventSave->RewardRand, true);
  UIMgr::Ins()->HideUI<SpecialEventRewardPanel>();
}

ENGINE_COMPONENT_DEFINE(SpecialEventPanel, UIBase, "Tovik")
ENGINE_COMPONENT_DEFINE(SpecialEventRewardPanel, UIBase, "Tovik")

}  // namespace Tovik
