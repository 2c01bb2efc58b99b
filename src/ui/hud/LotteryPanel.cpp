/*
 * Runs a six-sector prize wheel from the spin button to the payout. A click passes the reset,
 * bonus and payment checks, then BeginSpin takes one spin from the save and draws rollID, and Step
 * turns the wheel until it stops and ShowPrize opens. The draw decides the prize; the wheel's
 * angle drives just the motion and the highlight. playRota stays true from the start of a spin
 * until the prize is collected, blocking new spins and closing, while curState tells whether the
 * wheel is still moving.
 */
#include "ui/hud/LotteryPanel.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "engine/base/DateTime.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/Random.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Template.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Text.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/Config/GameConfig.hpp"
#include "framework/Extension/ImageExtension.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"
#include "framework/Language/FixedTexts.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Music/MusicMgr.hpp"
#include "framework/UI/ComButton.hpp"
#include "framework/UI/UIMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "systems/Ads/PlayAdsMgr.hpp"
#include "systems/Event/SpecialEventMgr.hpp"
#include "systems/Tips/TipsMgr.hpp"
#include "tables/gen/AppConst_Property.hpp"
#include "ui/rooms/kit/PanelKit.hpp"

namespace Tovik {

namespace {

// Six sectors of 60 degrees, sector i showing table row i. The three values after it are compared
// with a row's rewardType.
constexpr int kSectors = 6;
constexpr int kJewel = 1;
constexpr int kGold = 2;
constexpr int kFruit = 3;

// Each pair is a language table and a row in it that the code below shows.
const bool kTextsDeclared =
    FixedTexts::Declare("LotteryPanel", {{8, 1}, {8, 2}, {8, 3}, {8, 5}, {8, 6}, {1, 18}, {1, 19}, {62, 17}, {1, 10}});

// The lambda runs during static initialisation and registers the fields that the templates of both
// types must fill; the bool exists to make it run.
const bool kNeedsDeclared = [] {
  engine::DeclareTemplateNeeds(
      engine::TypeOf<LotteryPanel>(),
      {{"title_Text",    "desc_Text",     "bonusNum_Text", "count_Text",  "Roll_Nbtn", "btn_Text",
        "jewelIcon_obj", "adIcon_obj",    "bonusDone_obj", "mark1_obj",   "mark2_obj", "mark3_obj",
        "bonus_img",     "bonusGlow_obj", "progress_img",  "wheel_trans", "ItemArr",   "prize_obj",
        "prizeIcon_img", "prizeNum_Text", "prize_btn",     "Close_btn",   "BG_btn"},
       {}});
  engine::DeclareTemplateNeeds(engine::TypeOf<LotteryItem>(),
                               {{"icon_img", "num_Text", "choose_obj", "hasReward_obj"}, {}});
  return true;
}();

template <class A>
void OnClick(engine::Button* b, LotteryPanel* panel, A action) {
  if (!b) return;
  // The listener holds a Ref and resolves it at the click, so a click that outlives the panel does
  // nothing.
  const engine::Ref<LotteryPanel> self(panel);
  b->onClick.AddListener([self, action] {
    if (LotteryPanel* p = self.Resolve()) action(*p);
  });
}

bool Contains(const SaveList<int32_t>& list, int id) {
  return list && std::find(list->begin(), list->end(), id) != list->end();
}

// The spin button's caption is a language row or a bare price; one kind of
// binding for both, so a change of language re-applies the latest.
void SetCaption(const engine::Ref<engine::Text>& text, std::function<std::string()> compose) {
  engine::Text* t = text.Resolve();
  if (!t) return;
  // compose runs again at each re-application, so it must capture what it needs by value, as the
  // callers here do.
  LanguageMgr::SetTranstion(t, std::function<void()>([text, compose] {
                              if (engine::Text* live = text.Resolve()) live->SetText(compose());
                            }));
}

void SetCaption(const engine::Ref<engine::Text>& text, int table, int row) {
  SetCaption(text, [table, row] { return LanguageMgr::GetTranstion(table, row); });
}

void SetGrey(engine::Image* image, bool grey) {
  if (!image) return;
  if (grey)
    ImageExtension::SetSpriteGray(image);
  else
    ImageExtension::SetSpriteNormal(image);
}

}  // namespace

// ---------------------------------------------------------------- LotteryItem

void LotteryItem::OnInit(int index) {
  lottery_Proper = Lottery_DataGetter::GetDataByIndex(index);
  if (lottery_Proper.rewardType == kGold) {
    // A gold row multiplies the player's income figure, with 5000 standing in when that is zero: a
    // rewardNum of 3 then pays 15000. The result is kept in the item because ShowPrize and
    // OnClickCollect both read it from there.
    engine::BigInteger benefit = PlayerDataMgr::Ins()->CalculatingTuitionBenefits(-1);
    if (benefit.IsZero()) benefit = engine::BigInteger(5000);
    rewardNum = benefit * engine::BigInteger(static_cast<int64_t>(lottery_Proper.rewardNum));
  } else {
    rewardNum = engine::BigInteger(static_cast<int64_t>(lottery_Proper.rewardNum));
  }
  if (engine::Image* icon = icon_img.Resolve()) {
    icon->sprite = AssetMgr::Ins()->LoadTexture("lotteryicon", lottery_Proper.icon);
    icon->SetNativeSize();
  }
  kit::SetText(num_Text.Resolve(), "×" + GlobalFunction::Ins()->NumberExtension(rewardNum));
  ChooseItem(false);
  // Marks a sector whose row ID is in the won list, the same list that GetRanId leaves out of the
  // draw.
  kit::SetShown(hasReward_obj, Contains(PlayerDataMgr::Ins()->GetLotteryHasRewardList(), lottery_Proper.ID));
}

void LotteryItem::ChooseItem(bool on) { kit::SetShown(choose_obj, on); }

// ---------------------------------------------------------------- LotteryPanel

bool LotteryPanel::NeedsReset(const engine::DateTime& last, const engine::DateTime& now, int h, bool* logged) {
  // Works on calendar fields, not on elapsed time. With h = 5, a stamp from the 10th at 04:00
  // resets at 06:00 that day, because the hour was crossed. A stamp from the 10th at 20:00 still
  // holds on the 11th at 04:00 and resets at 05:00. Two or more days apart in the same month
  // resets whatever the hour. logged can become true just for a positive h.
  if (logged) *logged = false;
  if (h < 0) return false;
  const bool yearMonth = last.Year() >= now.Year() && last.Month() >= now.Month();
  if (h == 0) return !(yearMonth && last.Day() >= now.Day());
  bool keep = yearMonth && last.Day() + 1 >= now.Day();
  if (keep) {
    if (now.Day() == last.Day())
      keep = !(last.Hour() < h && now.Hour() >= h);
    else if (now.Day() == last.Day() + 1)
      keep = last.Hour() >= h && now.Hour() < h;
  }
  if (!keep && logged) *logged = true;
  return !keep;
}

// Draws by running sum. Rows already won or with a negative rewardType are left out, and a
// negative weight counts as 0. With weights 10, 30 and 60, r runs from 0 to 100: 0 to 10 takes the
// first row, 11 to 40 the second, 41 to 100 the third. If the eligible weights are all 0, r is 0
// and the first eligible row wins.
int LotteryPanel::GetRanId(const std::vector<Lottery_PropertyBase>& rows, const std::vector<int32_t>& won) {
  std::vector<const Lottery_PropertyBase*> eligible;
  int64_t total = 0;
  for (const Lottery_PropertyBase& row : rows) {
    if (row.rewardType < 0 || std::find(won.begin(), won.end(), row.ID) != won.end()) continue;
    eligible.push_back(&row);
    total += std::max(row.rewardPropor, 0);
  }
  // The sum is kept in 64 bits and capped one below INT32_MAX, so that top + 1 in the call below
  // cannot overflow.
  const int32_t top = static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX - 1));
  // Both ends included: the first eligible row also takes r = 0.
  const int32_t r = engine::Random::Range(0, top + 1);
  int64_t sum = 0;
  for (const Lottery_PropertyBase* row : eligible) {
    sum += std::max(row->rewardPropor, 0);
    if (sum >= r) {
      engine::Log::Error("随机数：" + std::to_string(r) + ",随机id：" + std::to_string(row->ID));
      return row->ID;
    }
  }
  engine::Log::Error("没有随机到，随机数为：" + std::to_string(r));
  return -1;
}

float LotteryPanel::PointerAngle() const {
  const engine::Transform* wheel = wheel_trans.Resolve();
  const float z = wheel ? wheel->localEulerAngles().z : 0.0f;
  // The 30 degrees are half a sector: an unturned wheel reads 30, the middle of sector 0, and z =
  // 350 reads 20. fmod keeps the sign of its input, hence the correction for negative values.
  float a = std::fmod(z + 30.0f, 360.0f);
  if (a < 0) a += 360.0f;
  return a;
}

int LotteryPanel::Used() const {
  // LotteryCount holds the spins left, so the spins used are the daily maximum less that: a
  // maximum of 5 with 3 left gives 2. Without a save, the whole maximum counts as used.
  return Const_DataGetter::Data().LotteryMaxTimesEvery - (lotterySave ? lotterySave->LotteryCount : 0);
}

void LotteryPanel::OnInit() {
  const AppConst_Property& c = Const_DataGetter::Data();
  LanguageMgr::SetTranstion(title_Text.Resolve(), 8, 1);
  LanguageMgr::SetTranstion(desc_Text.Resolve(), 8, 6, {c.playLotter3GetJewel});
  kit::SetText(bonusNum_Text.Resolve(), std::to_string(c.playLotter3GetJewel));
  LanguageMgr::SetTranstion(prizeBtn_Text.Resolve(), 1, 10);
  if (ComButton* roll = Roll_Nbtn.Resolve()) OnClick(roll->button(), this, [](LotteryPanel& p) { p.OnClickRoll(); });
  OnClick(prize_btn.Resolve(), this, [](LotteryPanel& p) { p.OnClickCollect(); });
  OnClick(Close_btn.Resolve(), this, [](LotteryPanel& p) { p.OnClickClose(); });
  OnClick(BG_btn.Resolve(), this, [](LotteryPanel& p) { p.OnClickClose(); });
  Lottery_ProperArr = Lottery_DataGetter::GetArray();
  lotterySave = PlayerDataMgr::Ins()->GetLotteryDataSave();
}

void LotteryPanel::OnShow(const UIData&) {
  if (!lotterySave) lotterySave = PlayerDataMgr::Ins()->GetLotteryDataSave();
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_panelClick);
  kit::SetShown(prize_obj, false);
  ResetWheel();
  RefreshBtn();
  // Paired with ContinueEvent in OnHide; the special event stays paused while the panel is up.
  SpecialEventMgr::Ins()->PauseEvent();
}

void LotteryPanel::OnHide() { SpecialEventMgr::Ins()->ContinueEvent(); }

void LotteryPanel::ResetWheel() {
  if (engine::Transform* wheel = wheel_trans.Resolve()) wheel->SetLocalEulerAngles({0, 0, 0});
  // Running OnInit again reloads each item's row, recomputes its amount, clears its highlight and
  // refreshes its won mark. The highlighted item is forgotten with it, so Highlight starts afresh
  // on the next spin.
  for (int i = 0; i < kSectors && i < static_cast<int>(ItemArr.size()); ++i)
    if (LotteryItem* item = ItemArr[static_cast<size_t>(i)].Resolve()) item->OnInit(i);
  curChooseItem = nullptr;
}

// Must run before the spin count is trusted: a panel left open across the reset hour would
// otherwise go on with the old day's count. RefreshCountText and OnClickRoll both call it first.
void LotteryPanel::CheckReset() {
  if (!lotterySave) return;
  bool logged = false;
  if (!NeedsReset(lotterySave->LotteryTime, TimeHelp::Now(), Const_DataGetter::Data().LotteryResetTime, &logged))
    return;
  PlayerDataMgr::Ins()->ResetLotteryTimes();
  if (logged) engine::Log::Error("每日占卜跨点");
}

void LotteryPanel::RefreshCountText() {
  CheckReset();
  if (!lotterySave) return;
  const std::string count = "<color=yellow>" + std::to_string(lotterySave->LotteryCount) + "</color>";
  LanguageMgr::SetTranstion(count_Text.Resolve(), 8, 2, {count});
}

void LotteryPanel::RefreshBtn() {
  RefreshCountText();
  if (!lotterySave) return;
  const AppConst_Property& c = Const_DataGetter::Data();
  kit::SetShown(jewelIcon_obj, false);
  ComButton* roll = Roll_Nbtn.Resolve();
  auto look = [roll](bool normal) {
    if (!roll) return;
    if (normal)
      roll->SetNormal();
    else
      roll->SetGray();
  };
  const int count = lotterySave->LotteryCount;
  // An ads-free owner with 3 or more spins left sees the free caption, with 1 or 2 the jewel
  // price, greyed if the jewels fall short, and with none a grey button. OnClickRoll uses the same
  // limits, so the two must change together.
  if (PlayerDataMgr::Ins()->GetFreeOfAds()) {
    kit::SetShown(adIcon_obj, false);
    if (count >= 3) {
      SetCaption(btn_Text, 1, 19);
      look(true);
    } else if (count <= 0) {
      SetCaption(btn_Text, 1, 18);
      look(false);
    } else {
      kit::SetShown(jewelIcon_obj, true);
      const std::string price = std::to_string(c.LotteryNeedJewel);
      SetCaption(btn_Text, [price] { return price; });
      look(PlayerDataMgr::Ins()->CheckJewel(c.LotteryNeedJewel, false));
    }
  } else {
    kit::SetShown(adIcon_obj, true);
    SetCaption(btn_Text, 8, 3);
    look(count > 0);
  }
  kit::SetShown(bonusDone_obj, true);
  // Pays a bonus that is still owed when the panel is shown, for instance when the third spin
  // ended without it.
  if (!lotterySave->isReceive && Used() > 2) {
    GrantBonus();
    kit::SetShown(bonusDone_obj, false);
    SetCaption(btn_Text, 62, 17);
  }
  RefreshProgress();
}

void LotteryPanel::RefreshProgress() {
  const int used = Used();
  kit::SetShown(mark1_obj, used > 0);
  kit::SetShown(mark2_obj, used > 1);
  kit::SetShown(mark3_obj, used > 2);
  const bool received = lotterySave && lotterySave->isReceive;
  SetGrey(bonus_img.Resolve(), received);
  kit::SetShown(bonusGlow_obj, !received);
  // The bar is empty through the first spin, half full at the second and full from the third, in
  // step with the three marks.
  if (engine::Image* bar = progress_img.Resolve()) bar->SetFillAmount(used < 2 ? 0.0f : used == 2 ? 0.5f : 1.0f);
}

// Setting isReceive is what keeps the bonus to one payment, since several places test it before
// calling here. lotterySave is not checked, so callers must have done so.
void LotteryPanel::GrantBonus() {
  PlayerDataMgr::Ins()->SetJewel(Const_DataGetter::Data().playLotter3GetJewel, true);
  lotterySave->isReceive = true;
}

void LotteryPanel::OnClickRoll() {
  // True while the wheel turns and also while a won prize waits to be collected.
  if (playRota) {
    MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Click);
    return;
  }
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_lottery);
  CheckReset();
  if (!lotterySave) return;
  // An owed bonus takes up the whole click: it is paid and no spin starts, so the next click is
  // the one that spins.
  if (!lotterySave->isReceive && Used() > 2) {
    GrantBonus();
    kit::SetShown(bonusDone_obj, false);
    return;
  }
  if (lotterySave->LotteryCount <= 0) {
    TipsMgr::Ins()->OpenTips(LanguageMgr::GetTranstion(8, 5));
    return;
  }
  if (PlayerDataMgr::Ins()->GetFreeOfAds()) {
    // With 3 spins left the spin is free; with 2 or 1 the jewel check must pass first.
    if (lotterySave->LotteryCount <= 2 &&
        !PlayerDataMgr::Ins()->CheckJewel(Const_DataGetter::Data().LotteryNeedJewel, true))
      return;
    BeginSpin();
  } else {
    // The advert may end after the panel is gone, so both callbacks go through the Ref. The spin
    // starts in the success callback, and a failed advert costs no spin.
    const engine::Ref<LotteryPanel> self(this);
    PlayAdsMgr::Ins()->PlayAd(
        [self] {
          LotteryPanel* p = self.Resolve();
          if (!p) return;
          p->playRota = true;
          PlayAdsMgr::Ins()->OnPlayAdsSucce();
          p->BeginSpin();
        },
        [self] {
          if (LotteryPanel* p = self.Resolve()) p->playRota = false;
        },
        AdsType::ad_turntable);
  }
  RefreshProgress();
  // Sees the spin just begun if BeginSpin has already run. If the advert reports back later, the
  // count has not moved yet, and a bonus due then is left to the next accepted click or the next
  // RefreshBtn.
  if (Used() == 3 && !lotterySave->isReceive) {
    GrantBonus();
    kit::SetShown(bonusDone_obj, true);
    RefreshProgress();
  }
}

void LotteryPanel::BeginSpin() {
  // The spin is taken before the draw; the branch for an empty draw below adds it back.
  PlayerDataMgr::Ins()->SetLotteryTimes(-1);
  RefreshCountText();
  playRota = true;
  // A wheel already in motion keeps its draw and its target angle.
  if (curState != RollState::None) return;
  allTime = 0;
  tempAngle = 0;
  const SaveList<int32_t> won = PlayerDataMgr::Ins()->GetLotteryHasRewardList();
  rollID = GetRanId(Lottery_ProperArr, won ? std::vector<int32_t>(won->begin(), won->end()) : std::vector<int32_t>{});
  if (won && won->size() >= static_cast<size_t>(kSectors)) {
    playRota = false;
    UIMgr::Ins()->HideUI<LotteryPanel>();
    return;
  }
  if (rollID < 0) {
    // Nothing to win: the spin is given back.
    PlayerDataMgr::Ins()->SetLotteryTimes(1);
    playRota = false;
    UIMgr::Ins()->HideUI<LotteryPanel>();
    return;
  }
  engine::Log::Error("rollID: " + std::to_string(rollID));
  // rollID counts from 1, so the base angle is 0 for ID 1 and 120 for ID 3; the random part varies
  // where the wheel stops, giving 130 to 170 for ID 3.
  endAngle = 60.0f * static_cast<float>(rollID) - 60.0f + engine::Random::Range(10.0f, 50.0f);
  curState = RollState::SpeedUp;
}

// The motion advances by the fixed step, so its length does not depend on the frame rate.
void LotteryPanel::FixedUpdate() { Step(engine::Time::fixedDeltaTime()); }

void LotteryPanel::Step(float dt) {
  engine::Transform* wheel = wheel_trans.Resolve();
  if (curState == RollState::None || !wheel) return;
  if (curState == RollState::SpeedUp) {
    allTime += dt;
    // Speed climbs linearly to maxSpeed over accelerateTime, then holds until speedUpTime. With
    // the default tuning, half a second in gives 500 degrees per second, or 10 degrees in a step
    // of 0.02 s.
    factor = std::min(allTime / accelerateTime, 1.0f);
    wheel->Rotate(engine::Vec3{0, 0, -(factor * maxSpeed * dt)});
    if (allTime < speedUpTime) {
      Highlight();
      return;
    }
    tempAngle = PointerAngle();
    // There is no return after this, so the first slowing step is taken in the same call.
    curState = RollState::SpeedDown;
  }
  if (curState == RollState::SpeedDown) {
    // Closes a fixed share of the remaining gap at each step: with dt = 0.02 and reduceCoeff = 1,
    // a gap of 100 degrees becomes 98, then about 96. The steps shrink with the gap, which is why
    // the wheel counts as stopped within 5 degrees of the target. The clamp keeps a large dt from
    // overshooting.
    tempAngle += (endAngle - tempAngle) * std::clamp(dt * reduceCoeff, 0.0f, 1.0f);
    wheel->SetLocalEulerAngles({0, 0, tempAngle});
    if (std::fabs(tempAngle - endAngle) <= 5.0f) {
      engine::Log::Error("指针停下时的角度：" + std::to_string(endAngle) + "_" + std::to_string(PointerAngle()));
      // OnClickCollect accepts the prize just in this state. playRota is left true, so the prize
      // must be collected before another spin or a close.
      curState = RollState::None;
      ShowPrize();
    }
  }
  Highlight();
}

void LotteryPanel::Highlight() {
  // Whole sectors of 60 degrees: a reading of 125 gives index 2. An index beyond ItemArr leaves
  // the highlight as it was.
  const int index = static_cast<int>(PointerAngle()) / 60;
  if (index < 0 || index >= static_cast<int>(ItemArr.size())) return;
  LotteryItem* now = ItemArr[static_cast<size_t>(index)].Resolve();
  LotteryItem* before = curChooseItem.Resolve();
  if (before == now) {
    if (now) now->ChooseItem(true);
    return;
  }
  if (before) before->ChooseItem(false);
  if (now) now->ChooseItem(true);
  curChooseItem = now;
}

void LotteryPanel::ShowPrize() {
  kit::SetShown(prize_obj, true);
  // The row's ID serves as a one-based place in the table, here and in OnClickCollect, so IDs must
  // run from 1 in row order.
  const int i = rollID - 1;
  if (i < 0 || i >= static_cast<int>(Lottery_ProperArr.size())) return;
  const Lottery_PropertyBase& row = Lottery_ProperArr[static_cast<size_t>(i)];
  if (engine::Image* icon = prizeIcon_img.Resolve()) {
    icon->sprite = AssetMgr::Ins()->LoadTexture("LotteryIcon", row.icon);
    icon->SetNativeSize();
  }
  LotteryItem* item = i < static_cast<int>(ItemArr.size()) ? ItemArr[static_cast<size_t>(i)].Resolve() : nullptr;
  switch (row.rewardType) {
    case kGold:
      // Gold shows the amount computed by the item, while the other two types show the row's own
      // number.
      if (item) kit::SetText(prizeNum_Text.Resolve(), GlobalFunction::Ins()->NumberExtension(item->rewardNum));
      break;
    case kJewel:
    case kFruit:
      kit::SetText(prizeNum_Text.Resolve(), std::to_string(row.rewardNum));
      break;
    default:
      engine::Log::Error("奖励类型错误");
      break;
  }
}

void LotteryPanel::OnClickCollect() {
  // Only a prize the wheel has stopped on.
  if (!playRota || curState != RollState::None) return;
  // Cleared before the payout, so a second click is turned away by the test above and pays
  // nothing.
  playRota = false;
  // Recomputes the items' amounts, so the gold paid below is worked out at this moment, not when
  // the spin began.
  ResetWheel();
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Click);
  kit::SetShown(prize_obj, false);
  const int i = rollID - 1;
  const bool inTable = i >= 0 && i < static_cast<int>(Lottery_ProperArr.size());
  // A rollID outside the table gives type 0, which falls to the default case and pays nothing. The
  // jewel case can therefore index the table without a further check.
  const int type = inTable ? Lottery_ProperArr[static_cast<size_t>(i)].rewardType : 0;
  LotteryItem* item =
      inTable && i < static_cast<int>(ItemArr.size()) ? ItemArr[static_cast<size_t>(i)].Resolve() : nullptr;
  switch (type) {
    case kFruit:
      if (item) PlayerDataMgr::Ins()->SetfashionFruit(static_cast<int>(item->rewardNum.ToInt64Saturating()), true);
      break;
    case kGold:
      if (item) PlayerDataMgr::Ins()->SetGold(item->rewardNum, true);
      break;
    case kJewel:
      PlayerDataMgr::Ins()->SetJewel(Lottery_ProperArr[static_cast<size_t>(i)].rewardNum, true);
      break;
    default:
      engine::Log::Error("奖励类型错误");
      break;
  }
  // Reached for any reward type, so the event ends even when nothing was paid.
  SpecialEventMgr::Ins()->EventOver();
  UIMgr::Ins()->HideUI<LotteryPanel>();
}

void LotteryPanel::OnClickClose() {
  // Refuses to close during a spin or over an uncollected prize, which would be left unpaid.
  if (playRota) return;
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Return);
  UIMgr::Ins()->HideUI<LotteryPanel>();
  PlayAdsMgr::Ins()->OnCloseAdsPanel();
}

void LotteryPanel::Update() {
  // A development cheat: key A gives five spins.
  if (!GameConfig::GameSetting() || !GameConfig::GameSetting()->IsDebugModel() || !lotterySave) return;
  engine::Engine* running = engine::Engine::Current();
  if (running && running->input().GetKeyDown(engine::KeyCode::A)) {
    // Writes the count straight into the save and refreshes just the count text; the button keeps
    // its look until the next RefreshBtn.
    lotterySave->LotteryCount = 5;
    RefreshCountText();
  }
}

ENGINE_COMPONENT_DEFINE(LotteryItem, engine::Component, "Tovik")
ENGINE_COMPONENT_DEFINE(LotteryPanel, UIBase, "Tovik")

}  // namespace Tovik
