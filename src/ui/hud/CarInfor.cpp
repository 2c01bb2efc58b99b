/*
 * Shows one owned card in detail and lets the player pay fashion fruit to raise its stars. OnStart
 * takes the card's save record, looks up its two table rows and calls Refresh, which redraws the
 * widgets from them. A star-up click changes the saved data, fetches the level row again and ends
 * in Refresh too. Next and last clicks hand the current card to the book panel. The star field
 * selects the level row and is tested against the maximum, while starLv counts the steps behind
 * price, fills and level cap.
 */
#include "ui/hud/CarInfor.hpp"

#include <string>

#include "engine/scene/Object.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Text.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Music/MusicMgr.hpp"
#include "framework/Spine/SpineHelp_SkeletonGraphic.hpp"
#include "framework/UI/ComButton.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "tables/gen/CardLevel.hpp"
#include "tables/gen/PictorialBook.hpp"
#include "ui/hud/CardSkeleton.hpp"
#include "ui/hud/PictorialBookPanel.hpp"

namespace Tovik {

namespace {

// Three star steps make one star.
constexpr int kStepsPerStar = 3;

// Keeps a Ref to the view instead of a raw pointer and resolves it at click time, so a click after
// the view is gone does nothing. A missing button is skipped.
template <class A>
void OnClick(const engine::Ref<engine::Button>& button, CarInfor* view, A action) {
  engine::Button* b = button.Resolve();
  if (!b) return;
  const engine::Ref<CarInfor> self(view);
  b->onClick.AddListener([self, action] {
    if (CarInfor* v = self.Resolve()) action(*v);
  });
}

// A fruit price beyond 32 bits is never affordable.
bool FruitCovers(const engine::BigInteger& price) {
  // The range test has to come first: it short-circuits, so the cast to int cannot cut off a
  // larger price.
  return price.FitsInt32() &&
         PlayerDataMgr::Ins()->CheckfashionFruit(static_cast<int>(price.ToInt64Saturating()), false);
}

}  // namespace

std::vector<float> CarInfor::StarFills(int starLv, int slots) {
  std::vector<float> fills(static_cast<size_t>(std::max(slots, 0)), 0.0f);
  // Slots outside the vector are dropped, so a starLv beyond the available slots writes nothing
  // out of bounds.
  auto set = [&fills](int slot, float value) {
    if (slot >= 0 && static_cast<size_t>(slot) < fills.size()) fills[static_cast<size_t>(slot)] = value;
  };
  for (int s = 0; s < starLv / kStepsPerStar; ++s) set(s, 1.0f);
  if (starLv > 0) {
    // The slot holding the latest step gets its partial fill here. With starLv 4 the loop fills
    // slot 0, then (4 - 1) / 3 = 1 and 4 % 3 = 1 give slot 1 a fill of 0.33. With starLv 3 the
    // same formula lands on slot 0 and keeps it at 1.
    const int inGroup = starLv % kStepsPerStar;
    set((starLv - 1) / kStepsPerStar, inGroup == 0 ? 1.0f : inGroup == 1 ? 0.33f : 0.66f);
  }
  return fills;
}

engine::BigInteger CarInfor::UpStarPrice(const CardLevel_PropertyBase& row, int starLv) {
  // With UpStarNeedGold1 at 100, UpStarNeedGold2 at 20 and starLv 5, the price is 100 + 2 x 20 =
  // 140. The remainder falls back to 0 at every third step, so further growth has to come from the
  // row.
  return row.UpStarNeedGold1 + engine::BigInteger(starLv % kStepsPerStar) * row.UpStarNeedGold2;
}

void CarInfor::Awake() {
  LanguageMgr::SetTranstion(label1_Text.Resolve(), 56, 3);
  LanguageMgr::SetTranstion(label2_Text.Resolve(), 56, 4);
  LanguageMgr::SetTranstion(label3_Text.Resolve(), 56, 5);
  LanguageMgr::SetTranstion(label4_Text.Resolve(), 56, 6);
  LanguageMgr::SetTranstion(upStarLabel_Text.Resolve(), 56, 7);
  if (ComButton* up = upStar_btn.Resolve())
    if (engine::Button* b = up->button()) {
      const engine::Ref<CarInfor> self(this);
      b->onClick.AddListener([self] {
        if (CarInfor* v = self.Resolve()) v->OnClickUpStar();
      });
    }
  OnClick(close_btn, this, [](CarInfor& v) {
    MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Return);
    v.object()->SetActive(false);
  });
  OnClick(bg_btn, this, [](CarInfor& v) {
    MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Return);
    // Raises the close button's own event, so a background click runs whatever closing runs.
    if (engine::Button* close = v.close_btn.Resolve()) close->onClick.Invoke("CarInfor.bg_btn");
  });
  OnClick(next_btn, this, [](CarInfor& v) {
    MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Click);
    if (PictorialBookPanel* p = v.panel.Resolve()) p->NextCarMegs(v.carData);
  });
  OnClick(last_btn, this, [](CarInfor& v) {
    MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Click);
    if (PictorialBookPanel* p = v.panel.Resolve()) p->LastCarMegs(v.carData);
  });
  if (SpineHelp_SkeletonGraphic* view = roleSkeleton.Resolve()) view->OnInit();
}

void CarInfor::OnStart(SaveRef<CardData> card) {
  // An empty reference leaves the view and its current card untouched.
  if (!card) return;
  object()->SetActive(true);
  carData = std::move(card);
  car_proper = &PictorialBook_DataGetter::GetDataByID(carData->ID);
  carLv_proper = &CardLevel_DataGetter::GetDataBySameID(carData->ID, carData->star);
  Refresh();
}

// Each step adds ten levels: starLv 0 gives 10 and starLv 4 gives 50. Needs carData to be set.
int CarInfor::LevelCap() const { return carData->starLv * 10 + 10; }

void CarInfor::Refresh() {
  if (!carData || !car_proper || !carLv_proper) return;
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_panelClick);
  CardData& card = *carData;
  // Sized to starFillList, which keeps fills[i] in range in the loop below.
  const std::vector<float> fills = StarFills(card.starLv, static_cast<int>(starFillList.size()));
  for (size_t i = 0; i < starList.size(); ++i) kit::SetShown(starList[i], static_cast<int>(i) < car_proper->maxStarLev);
  for (size_t i = 0; i < starFillList.size(); ++i)
    if (engine::Image* fill = starFillList[i].Resolve()) fill->SetFillAmount(fills[i]);
  PlayCardSkeleton(roleSkeleton.Resolve(), *car_proper);
  GlobalFunction& g = *GlobalFunction::Ins();
  PlayerDataMgr& data = *PlayerDataMgr::Ins();
  kit::SetText(lv_Text.Resolve(), "LV." + std::to_string(card.Lv));
  if (car_proper->Name) LanguageMgr::SetTranstion(name_Text.Resolve(), *car_proper->Name);
  kit::SetText(power_Text.Resolve(), g.NumberExtension(data.GetConbatPower(card.ID)));
  kit::SetText(value1_Text.Resolve(), g.NumberExtension(data.GetRoleCardValue1(card.ID)));
  kit::SetText(value2_Text.Resolve(), g.NumberExtension(data.GetRoleCardValue2(card.ID)));
  kit::SetText(value3_Text.Resolve(), g.NumberExtension(data.GetRoleCardValue3(card.ID)));
  kit::SetText(value4_Text.Resolve(), g.NumberExtension(data.GetRoleCardValue4(card.ID)));
  ShowUpStarBtn();
  // Blanked first because the maximum-level branch returns before the tip is written.
  kit::SetText(levelTip_Text.Resolve(), "");
  engine::Image* bar = expFill_img.Resolve();
  if (card.Lv >= car_proper->maxLev) {
    // Clamps the level in the card record itself, not just in the text.
    card.Lv = car_proper->maxLev;
    if (bar) bar->SetFillAmount(1.0f);
    kit::SetText(exp_Text.Resolve(), "Max");
    return;
  }
  LanguageMgr::SetTranstion(levelTip_Text.Resolve(), 56, 10, {LevelCap()});
  const int need = carLv_proper->UpgradeExp;
  // A required amount of zero or less shows a full bar instead of dividing by it; 50 of 200 gives
  // 0.25.
  if (bar) bar->SetFillAmount(need > 0 ? static_cast<float>(card.Exp) / static_cast<float>(need) : 1.0f);
  kit::SetText(exp_Text.Resolve(), g.NumberExtension(card.Exp) + "/" + g.NumberExtension(need) + "EXP");
}

void CarInfor::ShowUpStarBtn() {
  ComButton* button = upStar_btn.Resolve();
  // At the star maximum there is no next price, so the button takes its maximum look and the price
  // text is left alone.
  if (carData->star >= car_proper->maxStarLev) {
    kit::SetShown(ready_obj, false);
    if (button) button->SetMaxLevSprite();
    return;
  }
  const engine::BigInteger price = UpStarPrice(*carLv_proper, carData->starLv);
  kit::SetText(upStarPrice_Text.Resolve(), GlobalFunction::Ins()->NumberExtension(price));
  // The level must equal the cap exactly, so a card with starLv 2 is ready at level 30 if the
  // fruit covers the price.
  const bool ready = carData->Lv == LevelCap() && FruitCovers(price);
  if (button) {
    button->object()->SetActive(true);
    ready ? button->SetNormal() : button->SetGray();
  }
  kit::SetShown(ready_obj, ready);
}

void CarInfor::OnClickUpStar() {
  if (!carData || !car_proper || !carLv_proper) return;
  // Checks the conditions again on its own account, not trusting the look that ShowUpStarBtn gave
  // the button.
  if (carData->star >= car_proper->maxStarLev || carData->Lv != LevelCap()) return;
  // Priced before the step, which moves starLv.
  const engine::BigInteger price = UpStarPrice(*carLv_proper, carData->starLv);
  if (!FruitCovers(price)) return;
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_upRole);
  PlayerDataMgr& data = *PlayerDataMgr::Ins();
  data.UpCarStar(carData->ID);
  // The cast cannot truncate, since FruitCovers has already confirmed that the price fits 32 bits.
  data.SetfashionFruit(-static_cast<int>(price.ToInt64Saturating()), false);
  // The step may have changed star, so the row is fetched again; Refresh would otherwise price the
  // next step from the old one.
  carLv_proper = &CardLevel_DataGetter::GetDataBySameID(carData->ID, carData->star);
  Refresh();
}

ENGINE_COMPONENT_DEFINE(CarInfor, engine::Component, "Tovik")

}  // namespace Tovik
