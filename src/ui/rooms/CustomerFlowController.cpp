/*
 * Drives the customer-flow level and the timed boosts for the windows that host it. Setup binds
 * texts and buttons, OnShow loads the record and table rows and picks a boost, and the button
 * handlers change the save and then redraw through RefreshBtn. Whether a boost runs is read from
 * the save record, whereas curChooseAdId is just the selection on screen. Boost ids and levels
 * count from 1 while the rows behind them count from 0, hence the repeated minus one. OnHide must
 * follow OnShow to release the gold-change slot.
 */
#include "ui/rooms/CustomerFlowController.hpp"

#include <cmath>
#include <string>
#include <utility>

#include "engine/base/Numbers.hpp"
#include "engine/scene/Object.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/Language/FixedTexts.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Music/MusicMgr.hpp"
#include "framework/Records/GuideStep.hpp"
#include "framework/Records/TaskType.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "systems/Ads/PlayAdsMgr.hpp"
#include "systems/Tips/TipsMgr.hpp"
#include "tables/gen/CustomerFlow.hpp"

namespace Tovik {

namespace {

const bool kTextsDeclared = FixedTexts::Declare("CustomerFlowController", {{1, 2},
                                                                           {1, 4},
                                                                           {1, 17},
                                                                           {1, 18},
                                                                           {15, 2},
                                                                           {15, 11},
                                                                           {15, 12},
                                                                           {29, 2},
                                                                           {29, 3},
                                                                           {29, 4},
                                                                           {29, 5},
                                                                           {29, 6},
                                                                           {29, 7},
                                                                           {29, 8},
                                                                           {29, 9},
                                                                           {29, 10},
                                                                           {29, 11}});

// The values of goldORjewel in a boost row, deciding both how the buy button looks and how BuyAd
// charges.
constexpr int kGold = 1;
constexpr int kJewel = 2;
constexpr int kAdvert = 3;

// While this holds, the fourth boost is forced, and an advert boost starts without playing an
// advert.
bool InFirstGuide() { return PlayerDataMgr::Ins()->GetCurGuideRate() == GuideStep::FirstSigninGame; }

std::string PerMinute(int n) { return std::to_string(n) + "/" + LanguageMgr::GetTranstion(1, 2); }

}  // namespace

// Turns the share into a whole percent by truncation and takes the first band it reaches from the
// top. A share of 0.799 becomes 79 and gives -10, while 0.8 gives 25.
int CustomerFlowController::ReviewModifier(float share) {
  // No reviews at all reads as a share of 0 (the lowest band), not as no band.
  const int p = engine::num::TruncToInt(share * 100.0f);
  if (p >= 80) return 25;
  if (p >= 60) return -10;
  if (p >= 40) return -25;
  if (p >= 20) return -35;
  if (p >= 0) return -50;
  // Reached just for a negative percent, which means no modifier.
  return 0;
}

// The minus sign comes from the number itself, so just the plus is added by hand: 25 shows as
// (+25%) in green, -10 as (-10%) in red.
std::string CustomerFlowController::ModifierText(int m) {
  if (m == 0) return "";
  const std::string colour = m < 0 ? "E30606" : "05E242";
  const std::string sign = m < 0 ? "" : "+";
  return " <color=#" + colour + ">(" + sign + std::to_string(m) + "%)</color>";
}

// Worked out anew at each call because the income it rests on can change between a redraw and a
// tap.
engine::BigInteger CustomerFlowController::GoldPrice(const CustomerFlowAds_PropertyBase& row) {
  return GlobalFunction::Multiplication(PlayerDataMgr::Ins()->CalculatingTuitionBenefits(-1),
                                        static_cast<float>(row.goldNum));
}

// Replacing the vector invalidates pointers returned by Chosen, so none may be held across this
// call.
void CustomerFlowController::Fetch() {
  CustomerFlowLv = PlayerDataMgr::Ins()->GetCustomerFlowSave(-1);
  CustomerFlowAds_Proper = CustomerFlowAds_DataGetter::GetArray(-1);
}

// A second call would add the click listeners again, and one tap would then act twice.
void CustomerFlowController::Setup(const Options& o) {
  options = o;
  const engine::Ref<CustomerFlowController> self(this);
  // Skips widgets the layout lacks, and resolves the controller at the tap instead of holding a
  // raw pointer to it.
  auto on = [self](engine::Button* b, auto action) {
    if (!b) return;
    b->onClick.AddListener([self, action] {
      if (CustomerFlowController* c = self.Resolve()) action(*c);
    });
  };
  on(passengerFlow_btn.Resolve(), [](CustomerFlowController& c) { kit::SetShown(c.passengerFlowDec_obj, true); });
  on(CloseBtn2_Btn.Resolve(), [](CustomerFlowController& c) { kit::SetShown(c.passengerFlowDec_obj, false); });
  LanguageMgr::SetTranstion(Title2_Text.Resolve(), 29, 7);
  // GroundDec_Text is fixed here just for the captioned form; in the other form InitUpdatePanel
  // writes the next level's gain into it.
  if (options.rateWithCaption) {
    LanguageMgr::SetTranstion(passengerFlowDec_Text.Resolve(), 29, 8);
    LanguageMgr::SetTranstion(GroundDec_Text.Resolve(), 29, 4);
  } else {
    LanguageMgr::SetTranstion(passengerFlowDec_Text.Resolve(), 15, 12);
    LanguageMgr::SetTranstion(FlowDec_Text.Resolve(), 15, 12);
  }
  LanguageMgr::SetTranstion(passengerFlowDec2_Text.Resolve(), 29, 10);
  LanguageMgr::SetTranstion(dec_Text.Resolve(), 29, 2);
  LanguageMgr::SetTranstion(GroundHead_Text.Resolve(), 29, 3);
  LanguageMgr::SetTranstion(activity_Text.Resolve(), 29, 5);
  LanguageMgr::SetTranstion(activity2_Text.Resolve(), 29, 6);
  LanguageMgr::SetTranstion(UpRoom_text.Resolve(), 1, 4);
  for (engine::Text* t : {adSpeed_text.Resolve(), adSpeed2_text.Resolve(), adSpeed3_text.Resolve()})
    LanguageMgr::SetTranstion(t, 1, 18);
  if (options.boostLabelAndBar) LanguageMgr::SetTranstion(AddSpeedIng_Text.Resolve(), 29, 11);
  // The band labels as shipped: the top band reads from 81 % while it pays from 80 %.
  static const char* const kBands[] = {" 0~20%: ", "21~40%: ", "41~60%: ", "61~80%: ", "81~100%:"};
  // Display text only, paired with kBands by position. The numbers that count are in
  // ReviewModifier, so a change there has to be repeated here.
  static const char* const kValues[] = {" -50%", " -35%", " -25%", " -10%", " +25%"};
  const engine::Ref<engine::Text> names[] = {prob1Name_text, prob2Name_text, prob3Name_text, prob4Name_text,
                                             prob5Name_text};
  const engine::Ref<engine::Text> values[] = {condition1_Text, condition2_Text, condition3_Text, condition4_Text,
                                              condition5_Text};
  for (size_t i = 0; i < 5; ++i) {
    const std::string band = kBands[i];
    // The band is copied into the lambda, which fetches the translated part whenever it is run.
    kit::BindComposed(names[i].Resolve(), [band] { return band + LanguageMgr::GetTranstion(29, 9); });
    kit::SetText(values[i].Resolve(), kValues[i]);
  }
  Fetch();
  const engine::Ref<ComButton> boosts[] = {adSpeed1_Nbtn, adSpeed2_Nbtn, adSpeed3_Nbtn, adSpeed4_Nbtn};
  // The captured n is the boost id, 1 to 4, while the array index is one less.
  for (int n = 1; n <= 4; ++n)
    if (ComButton* b = boosts[n - 1].Resolve()) on(b->button(), [n](CustomerFlowController& c) { c.ChooseAd(n); });
  if (ComButton* b = adSpeed_Nbtn.Resolve()) on(b->button(), [](CustomerFlowController& c) { c.BuyAd(); });
  if (ComButton* b = UpLv_Nbtn.Resolve()) on(b->button(), [](CustomerFlowController& c) { c.UpLevel(); });
}

// An id of 0 in the record means no boost, and a missing record reads the same way.
bool CustomerFlowController::BoostRuns() const { return CustomerFlowLv && CustomerFlowLv->curAddSpeedId > 0; }

// Maps the 1-based selection to its row, so 1 gives the first row, and 0 or an id past the table
// gives null. Callers must check for null.
const CustomerFlowAds_PropertyBase* CustomerFlowController::Chosen() const {
  const int i = curChooseAdId - 1;
  if (i < 0 || i >= static_cast<int>(CustomerFlowAds_Proper.size())) return nullptr;
  return &CustomerFlowAds_Proper[static_cast<size_t>(i)];
}

void CustomerFlowController::OnShow() {
  Fetch();
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_openOffec);
  // Set before the redraw, which reads it. A running boost takes precedence over the default so
  // that the panel describes what is in force.
  curChooseAdId = BoostRuns() ? CustomerFlowLv->curAddSpeedId : options.defaultChoice;
  InitUpdatePanel();
  InItAdsBtn();
  kit::SetShown(passengerFlowDec_obj, false);
  const engine::Ref<CustomerFlowController> self(this);
  // A change in gold can alter what is affordable, so both halves are redrawn. The slot is keyed
  // by this controller, and OnHide clears it with the same key.
  GlobalFunction::GameGoldChangeEvent.Assign(*this, [self] {
    if (CustomerFlowController* c = self.Resolve()) c->RefreshBtn();
  });
  if (!options.boostLabelAndBar) return;
  // Boost id 3 leads to row 2. The maximum is the boost's full length from the table, not the time
  // left.
  const int running = BoostRuns() ? CustomerFlowLv->curAddSpeedId - 1 : -1;
  if (running >= 0 && running < static_cast<int>(CustomerFlowAds_Proper.size())) {
    AddSpeedTimeMax = static_cast<float>(CustomerFlowAds_Proper[static_cast<size_t>(running)].time);
  } else {
    AddSpeedTimeMax = 0.0f;
    if (engine::Image* bar = AddSpeedTimeFill_img.Resolve()) bar->SetFillAmount(1.0f);
  }
}

void CustomerFlowController::OnHide() { GlobalFunction::GameGoldChangeEvent.Clear(*this); }

void CustomerFlowController::RefreshBtn() {
  InitUpdatePanel();
  InItAdsBtn();
}

// Redraws rate, level, bar and upgrade price from the save record. It changes no saved value, so
// it can be called as often as needed.
void CustomerFlowController::InitUpdatePanel() {
  if (!CustomerFlowLv) return;
  const int n = CustomerFlow_DataGetter::GetArrayLenth(-1);
  if (n <= 0) return;
  // Clamped for display and row lookup: with 10 levels, a stored 0 is drawn as 1 and a stored 12
  // as 10. The record keeps its own value.
  const int lv = CustomerFlowLv->lv < 1 ? 1 : (CustomerFlowLv->lv > n ? n : CustomerFlowLv->lv);
  const CustomerFlow_PropertyBase& row = CustomerFlow_DataGetter::GetDataByIndex(lv - 1, -1);
  std::string rate = PerMinute(row.Attribute);
  if (options.rateWithCaption) {
    rate = LanguageMgr::GetTranstion(15, 2) + ": " + rate;
  } else {
    kit::SetText(parkingspaceNum2_Text.Resolve(), PerMinute(row.Attribute));
    if (lv < n) {
      // The current row sits at lv - 1, so index lv is already the next level. At level 3 the gain
      // is row 3 minus row 2, and the check above keeps the index inside the table.
      const int gain = CustomerFlow_DataGetter::GetDataByIndex(lv, -1).Attribute - row.Attribute;
      kit::SetText(GroundDec_Text.Resolve(), LanguageMgr::GetTranstion(15, 11, {std::to_string(gain)}));
    } else {
      kit::SetText(GroundDec_Text.Resolve(), "");
    }
  }
  // Review modifier and boost effect are added, not multiplied: -10 with an Effect of 30 shows as
  // +20%. The rate printed beside it is the table value without the modifier applied.
  int m = ReviewModifier(PlayerDataMgr::Ins()->CheckGoodReviewsProp());
  if (BoostRuns()) {
    const int running = CustomerFlowLv->curAddSpeedId - 1;
    if (running < static_cast<int>(CustomerFlowAds_Proper.size()))
      m += CustomerFlowAds_Proper[static_cast<size_t>(running)].Effect;
  }
  kit::SetText(passengerFlow_Text.Resolve(), rate + ModifierText(m));
  ComButton* up = UpLv_Nbtn.Resolve();
  // Tests the stored level, not the clamped one, though both agree at the top. Below it the bar is
  // a plain fraction, so level 3 of 12 fills a quarter.
  const bool top = CustomerFlowLv->lv >= n;
  kit::SetText(Level_Text.Resolve(), "Lv." + std::to_string(top ? n : lv) + "/" + std::to_string(n));
  if (engine::Image* bar = LevFilled_Img.Resolve())
    bar->SetFillAmount(top ? 1.0f : static_cast<float>(lv) / static_cast<float>(n));
  // Leaves before the price is written, because the top level has no further upgrade to sell.
  if (top) {
    if (up) up->SetMaxLevSprite();
    return;
  }
  kit::SetText(UpRoomGold_text.Resolve(), GlobalFunction::Ins()->NumberExtension(row.upNeedGold));
  kit::SetBuyLook(up, false, row.upNeedGold <= PlayerDataMgr::Ins()->GetGold(-1));
}

void CustomerFlowController::InItAdsBtn() {
  const bool guide = InFirstGuide();
  // Has to come before Chosen, which turns this id into the row drawn below.
  if (guide) curChooseAdId = 4;
  const CustomerFlowAds_PropertyBase* row = Chosen();
  // Without a row the boost widgets keep their last state.
  if (!row) return;
  PlayerDataMgr* data = PlayerDataMgr::Ins();
  const engine::Ref<ComButton> boosts[] = {adSpeed1_Nbtn, adSpeed2_Nbtn, adSpeed3_Nbtn, adSpeed4_Nbtn};
  const int k = row->goldORjewel;
  ComButton* buy = adSpeed_Nbtn.Resolve();
  if (!BoostRuns()) {
    // Puts the buttons back to one look first; the chosen one gets its highlight near the end,
    // which this loop would otherwise wipe out.
    for (const engine::Ref<ComButton>& b : boosts)
      if (ComButton* c = b.Resolve()) c->SetNormal();
    if (buy) kit::SetShown(buy->object(), true);
    if (options.boostLabelAndBar) kit::SetShown(AddSpeedIng_Text, false);
    if (k == kAdvert) {
      if (buy) buy->SetNormal();
      kit::SetShown(addSpeedbtn1_obj, false);
      // Decides which of the two advert faces is shown; exactly one of them is switched on.
      const bool free = data->GetFreeOfAds();
      kit::SetShown(addSpeedbtn2_obj, !free);
      kit::SetShown(addSpeedbtn3_obj, free);
    } else {
      const engine::BigInteger price = k == kGold ? GoldPrice(*row) : engine::BigInteger(0);
      if (k == kGold)
        kit::SetText(adSpeedGold_text.Resolve(), GlobalFunction::Ins()->NumberExtension(price));
      else if (k == kJewel)
        kit::SetText(adSpeedGold_text.Resolve(), std::to_string(row->goldNum));
      if (engine::Button* b = adSpeedGold_btn.Resolve()) b->interactable = k == kGold;
      kit::SetShown(addSpeedbtn1_obj, true);
      kit::SetShown(addSpeedbtn2_obj, false);
      kit::SetShown(addSpeedbtn3_obj, false);
      // A kind that is neither gold nor jewel is never payable here, since adverts took the other
      // branch.
      const bool payable =
          (k == kGold && data->CheckGold(price, false)) || (k == kJewel && data->CheckJewel(row->goldNum, false));
      kit::SetBuyLook(buy, false, payable);
    }
  } else {
    for (const engine::Ref<ComButton>& b : boosts)
      if (ComButton* c = b.Resolve()) c->SetGray();
    // A running boost cannot be bought over, so the buy button goes away and the choices turn
    // grey.
    if (buy) kit::SetShown(buy->object(), false);
    if (options.boostLabelAndBar) kit::SetShown(AddSpeedIng_Text, true);
  }
  kit::SetText(addProp_text.Resolve(), "+" + std::to_string(row->Effect) + "%");
  kit::SetText(AddSpeedTime_Text.Resolve(),
               LanguageMgr::GetTranstion(1, 17) + GlobalFunction::Ins()->TimeToString(row->time));
  if (ComButton* c = boosts[curChooseAdId - 1].Resolve()) c->ShowOtherColorBtn();
  // Comes last so that it overrides the advert face chosen above.
  if (guide) {
    kit::SetShown(addSpeedbtn2_obj, false);
    kit::SetShown(addSpeedbtn3_obj, true);
  }
}

// The click sounds even when the choice is refused. While a boost runs the selection stays put, so
// the panel keeps describing that boost.
void CustomerFlowController::ChooseAd(int n) {
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Click);
  if (BoostRuns() || n < 1 || n > 4) return;
  curChooseAdId = n;
  InItAdsBtn();
}

void CustomerFlowController::BuyAd() {
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Click);
  if (!CustomerFlowLv || BoostRuns()) return;
  // Repeats the forced choice of InItAdsBtn, so the purchase does not depend on the panel having
  // been redrawn during the guide.
  if (InFirstGuide()) curChooseAdId = 4;
  const CustomerFlowAds_PropertyBase* row = Chosen();
  if (!row) return;
  PlayerDataMgr* data = PlayerDataMgr::Ins();
  switch (row->goldORjewel) {
    case kGold: {
      const engine::BigInteger price = GoldPrice(*row);
      if (!data->CheckGold(price, false)) return;
      data->SetGold(-GoldPrice(*row), false, -1);
      StartBoost();
      return;
    }
    case kJewel:
      // The balance is checked before anything is taken, and a refusal starts no boost.
      if (!data->CheckJewel(row->goldNum, false)) return;
      // Widened before negation so that the sign change takes place in 64 bits.
      data->SetJewel(-static_cast<int64_t>(row->goldNum), false);
      StartBoost();
      return;
    case kAdvert: {
      if (InFirstGuide()) {
        StartBoost();
        return;
      }
      // The advert may answer after the window closed or the choice moved:
      // the boost chosen at the tap starts, in the save, whatever became of the window.
      const engine::Ref<CustomerFlowController> self(this);
      const int chosen = curChooseAdId;
      // Holding the record itself lets the reward reach the save without going through the
      // controller.
      const SaveRef<CustomerFlowSave> flow = CustomerFlowLv;
      PlayAdsMgr::Ins()->PlayAd(
          [self, chosen, flow] {
            if (CustomerFlowController* c = self.Resolve()) {
              // Restores the choice made at the tap, because StartBoost reads its row from
              // curChooseAdId.
              c->curChooseAdId = chosen;
              c->StartBoost();
            } else if (flow && flow->curAddSpeedId <= 0) {
              // Makes the same two record writes as StartBoost and repeats its guards: no boost
              // running and an id within the rows. Nothing is redrawn, as there is no controller
              // left.
              const auto& rows = CustomerFlowAds_DataGetter::GetArray(-1);
              if (chosen >= 1 && chosen <= static_cast<int>(rows.size())) {
                flow->curAddSpeedId = chosen;
                flow->downTime = static_cast<float>(rows[static_cast<size_t>(chosen - 1)].time);
              }
            }
          },
          nullptr, AdsType::ad_publicity);
      return;
    }
    default:
      return;
  }
}

// Takes no payment itself, so callers settle that first. It refuses when a boost already runs,
// which keeps a late answer from overwriting it.
void CustomerFlowController::StartBoost() {
  const CustomerFlowAds_PropertyBase* row = Chosen();
  if (!row || !CustomerFlowLv || BoostRuns()) return;
  // The id and time are written before RefreshBtn, which reads the record to decide between the
  // buying and the running look.
  CustomerFlowLv->curAddSpeedId = curChooseAdId;
  CustomerFlowLv->downTime = static_cast<float>(row->time);
  if (options.boostLabelAndBar) AddSpeedTimeMax = static_cast<float>(row->time);
  RefreshBtn();
}

void CustomerFlowController::UpLevel() {
  // The task tip is hidden on the tap itself, whether or not the upgrade goes through.
  if (TaskTipsState::taskTipsType == TaskType::UpCustomerFlow) TipsMgr::Ins()->HideTaskTipsUi();
  if (!CustomerFlowLv) return;
  const int n = CustomerFlow_DataGetter::GetArrayLenth(-1);
  // Stricter than the display, which clamps: a stored level outside 1 to n - 1 buys nothing. This
  // also keeps the row index below valid.
  if (CustomerFlowLv->lv >= n || CustomerFlowLv->lv < 1) return;
  // The price stands in the row of the level being left, so going from 1 to 2 costs row 0's
  // upNeedGold.
  const engine::BigInteger price = CustomerFlow_DataGetter::GetDataByIndex(CustomerFlowLv->lv - 1, -1).upNeedGold;
  // The level rises only once this check passes.
  if (!PlayerDataMgr::Ins()->CheckGold(price, true)) return;
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Up);
  ++CustomerFlowLv->lv;
  RefreshBtn();
}

ENGINE_COMPONENT_DEFINE(CustomerFlowController, engine::Component, "Tovik")

}  // namespace Tovik
