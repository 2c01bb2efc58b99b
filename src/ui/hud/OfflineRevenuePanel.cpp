/*
 * Works out the income earned while the player was away, shows it and pays it out when the window
 * is closed. AgainShow goes through time, amount and texts in that order; the amount is either a
 * flat rate with a cap or, with the offline manager, a sum over tiers. An advert or a jewel
 * payment only sets revenueMuil, which GetRevenue applies at payout. Game time stands still from
 * OnShow to OnHide. Initializers at file scope also give SaveMgr the hooks through which it opens,
 * refreshes and queries this window.
 */
#include "ui/hud/OfflineRevenuePanel.hpp"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/base/Log.hpp"
#include "engine/base/NumberText.hpp"
#include "engine/base/Numbers.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/Find.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Template.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"
#include "framework/Language/FixedTexts.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Music/MusicMgr.hpp"
#include "framework/Records/TechType.hpp"
#include "framework/Startup/GameMgr.hpp"
#include "framework/UI/UIMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "playerdata/SaveMgr.hpp"
#include "systems/Ads/PlayAdsMgr.hpp"
#include "systems/SystemsServices.hpp"
#include "tables/gen/AppConst_Property.hpp"
#include "tables/gen/StoreAdmin.hpp"
#include "ui/hud/CoveringPanel.hpp"
#include "ui/hud/StorePanelData.hpp"

namespace Tovik {

namespace {

// These are the number pairs by which the window's texts are looked up further down.
const bool kTextsDeclared = FixedTexts::Declare("OfflineRevenuePanel", {{1, 1},
                                                                        {1, 2},
                                                                        {1, 19},
                                                                        {1, 21},
                                                                        {31, 1},
                                                                        {31, 2},
                                                                        {31, 4},
                                                                        {31, 5},
                                                                        {31, 6},
                                                                        {31, 8},
                                                                        {31, 10},
                                                                        {32, 5},
                                                                        {32, 6},
                                                                        {32, 7}});

// Turns each widget of the list into a comma and its name as a string, which is why Title_Text is
// followed by no comma of its own.
#define PLAZA_PANEL_NAME(T, n) , #n
const bool kNeedsDeclared = [] {
  engine::DeclareTemplateNeeds(engine::TypeOf<OfflineRevenuePanel>(),
                               {{"Title_Text" PLAZA_OFFLINE_REVENUE_WIDGETS(PLAZA_PANEL_NAME)}, {}});
  return true;
}();
#undef PLAZA_PANEL_NAME

// Can return null, unlike the use made of Ins() here: hooks that ask, refresh or hide go through
// this and do nothing without a UI manager, while the hooks that open a window use Ins().
UIMgr* LoadedUi() { return engine::FindFirst<UIMgr>(); }

// The focus handler's way to the window and to the blocker shown while it opens.
const bool kInstalled = [] {
  // Starts from the hooks already set and replaces five of them, so the others survive when the
  // set is stored back.
  SaveMgrScreens screens = SaveMgr::Screens();
  screens.IsOfflinePanelShowing = [] {
    UIMgr* ui = LoadedUi();
    return ui && ui->CheckUIIsShow<OfflineRevenuePanel>();
  };
  screens.ShowOfflinePanel = [] { UIMgr::Ins()->ShowUI<OfflineRevenuePanel>(); };
  screens.AgainShowOfflinePanel = [] {
    UIMgr* ui = LoadedUi();
    if (OfflineRevenuePanel* panel = ui ? ui->GetUIByAllUIDic<OfflineRevenuePanel>() : nullptr) panel->AgainShow();
  };
  screens.ShowCovering = [] { UIMgr::Ins()->ShowUI<CoveringPanel>(); };
  screens.HideCovering = [] {
    if (UIMgr* ui = LoadedUi()) ui->HideUI<CoveringPanel>();
  };
  SaveMgr::SetScreens(std::move(screens));
  return true;
}();

// The offline manager's tiers: the upper end of each in hours and its divisor.
const StoreAdmin_PropertyBase& AdminRow() { return StoreAdmin_DataGetter::GetDataByIndex(0); }

const std::vector<int32_t>& Hours() {
  // The function returns a reference, so the empty fallback has to be static to outlive the call.
  static const std::vector<int32_t> kNone;
  const StoreAdmin_PropertyBase& row = AdminRow();
  return row.Time ? *row.Time : kNone;
}

int32_t HoursAt(size_t i) { return i < Hours().size() ? Hours()[i] : 0; }

// Pays each stretch of the absence at its own rate. With tiers ending at 2 and 5 hours, divisors 1
// and 2 and a rate of 100 a minute, 180 minutes give 120 * 100 + 60 * 50 = 15000 before the
// coefficient. Minutes past the last tier earn nothing: 420 minutes pay the same as 300.
engine::BigInteger TieredPayment(const engine::BigInteger& rate, int minutes) {
  static const std::vector<float> kNone;
  const StoreAdmin_PropertyBase& row = AdminRow();
  const std::vector<float>& divisors = row.IncomePro ? *row.IncomePro : kNone;
  if (divisors.empty()) {
    engine::Log::Error("内购系数为0：");
    return engine::BigInteger(0);
  }
  // All divisors are checked before anything is added up, so one zero or negative entry makes the
  // whole payment 0 instead of a partial sum.
  for (float d : divisors)
    if (d <= 0.0f) {
      engine::Log::Error("内购系数为0：" + engine::numtext::G7(d));
      return engine::BigInteger(0);
    }
  engine::BigInteger sum(0);
  int64_t start = 0;
  const std::vector<int32_t>& hours = Hours();
  for (size_t j = 0; j < hours.size(); ++j) {
    // Widened before the multiplication, so a large hour value cannot overflow 32 bits.
    const int64_t end = static_cast<int64_t>(hours[j]) * 60;
    if (start >= minutes) break;
    // The part of the absence inside this tier: at 180 minutes, the tier from 120 to 300 pays 60.
    const int64_t paid = std::min<int64_t>(minutes, end) - start;
    if (paid > 0) {
      // With fewer divisors than tiers, the last divisor serves the remaining ones.
      const float divisor = divisors[std::min(j, divisors.size() - 1)];
      sum += GlobalFunction::DivisionMethod(rate, divisor) * engine::BigInteger(paid);
    }
    // Never moves back: with tiers ending at 2, 1 and 4 hours, the second pays nothing and the
    // third still starts at 120 minutes, so no minute is paid twice.
    start = std::max(start, end);
  }
  return GlobalFunction::Multiplication(sum, Const_DataGetter::Data().OfflineMallCoe);
}

// Adds a listener that holds a Ref, so a press after the panel is gone does nothing. Nothing is
// removed first: calling this twice for one button makes its action run twice.
template <class A>
void OnClick(engine::Button* button, OfflineRevenuePanel* panel, A action) {
  if (!button) return;
  const engine::Ref<OfflineRevenuePanel> self(panel);
  button->onClick.AddListener([self, action] {
    if (OfflineRevenuePanel* p = self.Resolve()) action(*p);
  });
}

}  // namespace

void OfflineRevenuePanel::OnInit() {
  LanguageMgr::SetTranstion(Title_Text.Resolve(), 31, 8);
  LanguageMgr::SetTranstion(DuringSchool_Text.Resolve(), 31, 1);
  LanguageMgr::SetTranstion(ContinueBtn_Text.Resolve(), 31, 6);
  LanguageMgr::SetTranstion(BuyBtn_Text.Resolve(), 32, 6);
  LanguageMgr::SetTranstion(Bonus_Text.Resolve(), 31, 10);
  LanguageMgr::SetTranstion(Name_Text.Resolve(), 32, 5);
  // Closing collects the money just as the continue button does; the two differ only in their
  // sound.
  OnClick(CloseBtn_Btn.Resolve(), this, [](OfflineRevenuePanel& p) {
    MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Return);
    p.GetRevenue();
  });
  OnClick(Continue_btn.Resolve(), this, [](OfflineRevenuePanel& p) {
    MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Click);
    p.GetRevenue();
  });
  OnClick(Ad_Btn.Resolve(), this, [](OfflineRevenuePanel& p) { p.OnClickAd(); });
  if (ComButton* jewel = Jewel_Nbtn.Resolve())
    OnClick(jewel->button(), this, [](OfflineRevenuePanel& p) { p.JewelBtnEvent(); });
  if (ComButton* buy = Buy_Nbtn.Resolve()) OnClick(buy->button(), this, [](OfflineRevenuePanel& p) { p.OnClickBuy(); });
  kit::SetText(JewelCount_text.Resolve(),
               GlobalFunction::Ins()->NumberExtension(Const_DataGetter::Data().doubleOfflineJewel));
  kit::SetShown(Jewel_Nbtn, false);
}

void OfflineRevenuePanel::OnShow(const UIData& uiDataBase) {
  // OnClickBuy's callback calls this with null, which keeps the data of the first show.
  if (auto data = std::dynamic_pointer_cast<OfflineRevenuePanelData>(uiDataBase)) mPanelData = std::move(data);
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_panelClick);
  kit::SetText(x2Text_text.Resolve(), "X2");
  kit::BindComposed(AdBtn_Text.Resolve(), [] { return LanguageMgr::GetTranstion(31, 2) + "X2"; });
  // Must come before AgainShow, because InitText reads it to decide which of the two raise buttons
  // to offer.
  revenueMuil = 1.0f;
  AgainShow();
  kit::SetShown(AdIcon_btn, !PlayerDataMgr::Ins()->GetFreeOfAds());
  kit::SetShown(x2Text_text, false);
  transform()->SetAsLastSibling();
  // The advert raise stays as the refresh left it: shown without the manager
  // only, so every later refresh agrees with the first.
  engine::Time::SetTimeScale(0.0f);
}

// Sets normal speed whatever the scale was before the window opened.
void OfflineRevenuePanel::OnHide() { engine::Time::SetTimeScale(1.0f); }

// Each step reads what the one before it stored: the amount needs the minutes, and the texts need
// both. revenueMuil is left alone, so a raise already earned survives a refresh.
void OfflineRevenuePanel::AgainShow() {
  offlineTime = ComputeOfflineTime();
  goldRevenue = ComputeGoldRevenue();
  transform()->SetAsLastSibling();
  InitText();
}

// Gives whole minutes, rounded down: 119 seconds count as 1 minute and 59 as none.
int OfflineRevenuePanel::ComputeOfflineTime() {
  // A clock set back since the stamp is no time away, as the focus handler counts it.
  return TimeHelp::SecondsSince(PlayerDataMgr::Ins()->GetOfflineTime(-1), INT_MAX) / 60;
}

engine::BigInteger OfflineRevenuePanel::ComputeGoldRevenue() {
  PlayerDataMgr& data = *PlayerDataMgr::Ins();
  return OfflinePayment(data.GetShoppingMallRevenue(-1), offlineTime, data.GetAdministrator());
}

engine::BigInteger OfflineRevenuePanel::OfflinePayment(const engine::BigInteger& rate, int minutes,
                                                       bool administrator) {
  const AppConst_Property& constants = Const_DataGetter::Data();
  if (!administrator) {
    const int paid = std::min(minutes, constants.OfflineMaxTime);
    return ComputeTevenue(GlobalFunction::Multiplication(GlobalFunction::Multiplication(rate, constants.OfflineMallCoe),
                                                         static_cast<float>(paid)));
  }
  return ComputeTevenue(TieredPayment(rate, minutes));
}

// The bonus is counted in percent: 20 gives a factor of 1.2, and 0 leaves the payment as it is.
engine::BigInteger OfflineRevenuePanel::ComputeTevenue(const engine::BigInteger& payment) {
  return GlobalFunction::Multiplication(payment,
                                        PlayerDataMgr::Ins()->GetSkillBonusCount(TechType::skill12) * 0.01f + 1.0f);
}

// The cap for display, in minutes. It takes the last tier as the longest, so the table's hours
// need to be in rising order for the text to match the payment.
int OfflineRevenuePanel::MaxMinutes(bool administrator) {
  if (!administrator) return Const_DataGetter::Data().OfflineMaxTime;
  return Hours().empty() ? 0 : Hours().back() * 60;
}

void OfflineRevenuePanel::InitText() {
  PlayerDataMgr& data = *PlayerDataMgr::Ins();
  const AppConst_Property& constants = Const_DataGetter::Data();
  const bool administrator = data.GetAdministrator();
  // Without the store the purchase offer is hidden as a whole; otherwise the buy button shows
  // whether the manager is already owned.
  if (!InputTestMgr::Ins()->isHaveStore) {
    kit::SetShown(NotBuyBG_obj, false);
  } else if (ComButton* buy = Buy_Nbtn.Resolve()) {
    if (administrator) {
      buy->SetMaxLevSprite();
    } else {
      buy->SetNormal();
    }
  }
  const int cap = MaxMinutes(administrator);
  // A cap of 150 is written as 2 in the hour text followed by 30 minutes; for 120 the minute part
  // is left out.
  kit::BindComposed(MaxTime_Text.Resolve(), [cap] {
    std::string text = LanguageMgr::GetTranstion(31, 4, {std::to_string(cap / 60)});
    if (cap % 60 > 0) text += " " + std::to_string(cap % 60) + LanguageMgr::GetTranstion(1, 2);
    return text;
  });
  // The description quotes the second tier's end, or 0 when the table has fewer than two tiers.
  const int32_t hours = HoursAt(1);
  kit::BindComposed(Desc_Text.Resolve(), [hours] {
    return LanguageMgr::GetTranstion(32, 7, {std::to_string(hours) + LanguageMgr::GetTranstion(1, 2)});
  });
  const int32_t muil = constants.OfflineJewelMuil;
  kit::BindComposed(JewelBtn_Text.Resolve(),
                    [muil] { return LanguageMgr::GetTranstion(1, 21) + " X" + std::to_string(muil); });
  kit::SetText(Revenue_Text.Resolve(), GlobalFunction::Ins()->NumberExtension(goldRevenue));
  // Cut to a whole number, so a factor of 1.5 would still count as no raise here and in the checks
  // of WatchTheAd and JewelBtnEvent.
  const int multiplier = engine::num::TruncToInt(revenueMuil);
  kit::SetShown(x2Text_text, multiplier > 1);
  // At most one raise is on offer: the advert without the manager, jewels with it, and neither
  // once a raise is set.
  kit::SetShown(Ad_Btn, multiplier == 1 && !administrator);
  const bool jewelOffer = multiplier == 1 && administrator;
  kit::SetShown(Jewel_Nbtn, jewelOffer);
  if (ComButton* jewel = Jewel_Nbtn.Resolve(); jewel && jewelOffer) {
    jewel->SetNormal();
    jewel->CheckJewel(constants.doubleOfflineJewel);
  }
  const engine::Ref<OfflineRevenuePanel> self(this);
  // Reads the minutes through the panel when it runs, so it follows later refreshes, whereas the
  // texts above keep the numbers captured with them.
  kit::BindComposed(Tips_Text.Resolve(), [self] {
    const OfflineRevenuePanel* p = self.Resolve();
    return p ? LanguageMgr::GetTranstion(31, 5, {p->GetOfflinrTimeText()}) : std::string();
  });
}

// 125 minutes read as 2 hours 5 minutes, and 45 as 0 hours 45 minutes; the hour part is dropped
// only when there is no time at all, which has a unit of its own.
std::string OfflineRevenuePanel::GetOfflinrTimeText() const {
  if (offlineTime <= 0) return "0" + LanguageMgr::GetTranstion(1, 19);
  return std::to_string(offlineTime / 60) + LanguageMgr::GetTranstion(1, 1) + " " + std::to_string(offlineTime % 60) +
         LanguageMgr::GetTranstion(1, 2);
}

void OfflineRevenuePanel::OnClickAd() {
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Click);
  const engine::Ref<OfflineRevenuePanel> self(this);
  // The result arrives through callbacks, by which time the panel may be gone, so each one
  // resolves the Ref first.
  PlayAdsMgr::Ins()->PlayAd(
      [self] {
        if (OfflineRevenuePanel* p = self.Resolve()) p->WatchTheAd();
      },
      [self] {
        if (OfflineRevenuePanel* p = self.Resolve()) p->PlayAdIsFail();
      },
      AdsType::ad_offline);
}

void OfflineRevenuePanel::WatchTheAd() {
  // One raise per visit: an advert after the jewel payment would throw the paid raise away.
  if (engine::num::TruncToInt(revenueMuil) != 1) return;
  // Only the factor is stored. goldRevenue and the amount on screen stay as they were until
  // GetRevenue multiplies.
  revenueMuil = static_cast<float>(Const_DataGetter::Data().OfflineAdMuil);
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Return);
  kit::SetShown(Ad_Btn, false);
  kit::SetShown(Jewel_Nbtn, false);
  kit::SetShown(x2Text_text, true);
}

void OfflineRevenuePanel::JewelBtnEvent() {
  PlayerDataMgr& data = *PlayerDataMgr::Ins();
  const AppConst_Property& constants = Const_DataGetter::Data();
  // Both checks come before any change, so a press after a raise or with too few jewels costs
  // nothing.
  if (engine::num::TruncToInt(revenueMuil) != 1) return;
  if (data.GetJewel() < constants.doubleOfflineJewel) return;
  revenueMuil = static_cast<float>(constants.OfflineJewelMuil);
  // SetJewel is given a change, not a new balance, hence the negative price.
  data.SetJewel(-static_cast<int64_t>(constants.doubleOfflineJewel), false);
  kit::SetShown(Ad_Btn, false);
  kit::SetShown(Jewel_Nbtn, false);
  kit::SetText(x2Text_text.Resolve(), "X" + std::to_string(constants.OfflineJewelMuil));
  kit::SetShown(x2Text_text, true);
}

void OfflineRevenuePanel::OnClickBuy() {
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Click);
  UIMgr& ui = *UIMgr::Ins();
  if (ui.IsShowing(UIMgr::Key("StorePanel"))) {
    // The store, already open, switches to the offline manager's page.
    const auto show = SystemsServices::Get().StorePanel_Show;
    if (show) show(StoreType::S_Offline);
    return;
  }
  const engine::Ref<OfflineRevenuePanel> self(this);
  ui.ShowUI("StorePanel", std::make_shared<StorePanelData>(StoreType::S_Offline, [self] {
              // Back from the store: the raise starts over and the texts follow the new ownership.
              if (OfflineRevenuePanel* p = self.Resolve(); p && UIMgr::Ins()->CheckUIIsShow<OfflineRevenuePanel>())
                p->OnShow(nullptr);
            }));
}

void OfflineRevenuePanel::GetRevenue() {
  // Overwrites the base amount with the raised one: 6000 with a factor of 2 becomes 12000, and
  // AgainShow computes the base afresh.
  goldRevenue = GlobalFunction::Multiplication(goldRevenue, revenueMuil);
  PlayerDataMgr& data = *PlayerDataMgr::Ins();
  data.SetGold(goldRevenue, true, -1);
  // Written after the payment. ComputeOfflineTime reads this stamp, so the next absence is
  // measured from the new value.
  data.SetOfflineTime(-1);
  UIMgr::Ins()->HideUI<OfflineRevenuePanel>();
}

// Hides the window without paying and without touching the offline stamp, unlike GetRevenue.
void OfflineRevenuePanel::CloseThisOpen() { UIMgr::Ins()->HideUI<OfflineRevenuePanel>(); }

ENGINE_COMPONENT_DEFINE(OfflineRevenuePanel, UIBase, "Tovik")

}  // namespace Tovik
