/*
 * Draws one node in a chain of skills and handles its button. OnStart has to run before a click,
 * as it sets the index; it loads the table row and saved level and hands over to ShowLocked or
 * ShowUnlocked. A click reads the saved level afresh and goes to Unlock or Upgrade, which check
 * their conditions, spend through Pay and only then change the save. AfterChange then redraws the
 * node, tells the panel and sends an event.
 */
#include "ui/hud/FruitItem.hpp"

#include <string>

#include "engine/base/BigInteger.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/NumberText.hpp"
#include "engine/media/ParticleSystem.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Text.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/Extension/ImageExtension.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Music/MusicMgr.hpp"
#include "framework/UI/ComButton.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "tables/gen/FruitLevelData.hpp"
#include "tables/gen/TechTreeFruit.hpp"
#include "ui/hud/TechtreePanel.hpp"
#include "ui/rooms/kit/PanelKit.hpp"

namespace Tovik {

namespace {

// The kind whose bonus lowers a value: shown with a minus sign.
constexpr int kLoweringEffect = 5;
// The level bar's length in the window's units.
constexpr float kLevelBarLength = 248.0f;

// Takes the same currency number as Pay, so the look of the button follows the currency. A number
// outside 1 to 3 leaves the look as it was.
void Look(ComButton* button, int kind) {
  if (!button) return;
  if (kind == 1)
    button->SetNormal();
  else if (kind == 2)
    button->SetGray();
  else if (kind == 3)
    button->SetYellowBtn();
}

void Fill(const engine::Ref<engine::Image>& img, float value) {
  if (engine::Image* i = img.Resolve()) i->SetFillAmount(value);
}

void Grey(const engine::Ref<engine::Image>& img, bool grey) {
  if (engine::Image* i = img.Resolve()) grey ? ImageExtension::SetSpriteGray(i) : ImageExtension::SetSpriteNormal(i);
}

// Moves a window effect under parent at the local position and plays it.
void PlayAt(engine::ParticleSystem* eff, engine::Transform* parent, engine::Vec3 local) {
  if (!eff || !parent) return;
  // The parent comes first, so that the position set next is relative to it.
  eff->transform()->SetParent(parent, false);
  eff->transform()->SetLocalPosition(local);
  eff->Play();
}

}  // namespace

// With spend false this only asks whether the price can be met; with true it also takes it. Kinds
// 1, 2 and 3 are gold, jewels and fashion fruit, and an unknown kind can never be paid.
bool FruitItem::Pay(int kind, int price, bool spend) {
  PlayerDataMgr& data = *PlayerDataMgr::Ins();
  switch (kind) {
    case 1:
      return data.CheckGold(engine::BigInteger(price), spend);
    case 2:
      return data.CheckJewel(price, spend);
    case 3:
      return data.CheckfashionFruit(price, spend);
    default:
      return false;
  }
}

// A value of 12.5 reads "+12.5%", or "-12.5%" for effect 5.
std::string FruitItem::EffectText(float value, int effect) {
  return std::string("<size=27><color=#1DF673>") + (effect == kLoweringEffect ? "-" : "+") +
         engine::numtext::G7(value) + "%</color></size>";
}

void FruitItem::Awake() {
  // Attached here and not in OnStart, which runs again after every change and would add another
  // listener each time.
  const engine::Ref<FruitItem> self(this);
  if (ComButton* button = up_btn.Resolve())
    if (engine::Button* b = button->button())
      b->onClick.AddListener([self] {
        if (FruitItem* item = self.Resolve()) item->OnClick();
      });
}

void FruitItem::OnStart(int nodeIndex) {
  index = nodeIndex;
  kit::SetShown(money_btn, true);
  kit::SetShown(learned_obj, false);
  kit::SetShown(lock_obj, false);
  // Keeps the address of the table's row, not a copy.
  fruit = &TechTreeFruit_DataGetter::GetDataByIndex(index);
  Id = fruit->ID;
  if (fruit->Name) LanguageMgr::SetTranstion(name_Text.Resolve(), *fruit->Name);
  if (engine::Image* icon = icon_img.Resolve()) icon->sprite = AssetMgr::Ins()->LoadTexture("fruiticon", fruit->Icon);
  kit::SetShown(effect_Text, true);
  const int lv = PlayerDataMgr::Ins()->GetTechSkillLv(index);
  if (lv <= 0) {
    Grey(icon_img, true);
    Grey(iconBg_img, true);
    ShowLocked();
    return;
  }
  // The states set here: 0 is unlocked, 1 can be unlocked now, 2 is held back by the node before
  // it or by the price.
  isUnlock = 0;
  // Levels count from 1 and rows from 0: level 3 reads row 2.
  level = &FruitLevelData_DataGetter::GetDataBySameID(fruit->Effect, lv - 1);
  kit::SetText(level_Text.Resolve(), std::to_string(lv));
  // Level 3 of 10 fills 0.3 of the bar; a MaxLevel of 0 shows it full instead of dividing by zero.
  Fill(levelFill_img, fruit->MaxLevel > 0 ? static_cast<float>(lv) / static_cast<float>(fruit->MaxLevel) : 1.0f);
  Grey(icon_img, false);
  Grey(iconBg_img, false);
  ShowUnlocked(lv);
}

void FruitItem::ShowLocked() {
  // Assumed blocked at first: the early return below keeps this state, and only a node whose turn
  // has come moves on to 1.
  isUnlock = 2;
  level = &FruitLevelData_DataGetter::GetDataBySameID(fruit->Effect, 0);
  kit::SetText(level_Text.Resolve(), "0");
  Fill(levelFill_img, 0.0f);
  if (fruit->EffectDesc) LanguageMgr::SetTranstion(nextDesc_Text.Resolve(), *fruit->EffectDesc, {level->SkillEffect});
  kit::SetShown(money_btn, false);
  engine::Text* effect = effect_Text.Resolve();
  LanguageMgr::SetTranstion(effect, 12, 1);
  if (engine::Text* next = nextDesc_Text.Resolve(); effect && next) effect->font = next->font;
  PlayerDataMgr& data = *PlayerDataMgr::Ins();
  ComButton* button = up_btn.Resolve();
  // Node 0 has no predecessor and is always next in line; node 4 waits until node 3 has at least
  // level 1.
  if (index > 0 && data.GetTechSkillLv(index - 1) <= 0) {
    kit::SetShown(up_btn, false);
    kit::SetShown(lock_obj, true);
    return;
  }
  isUnlock = 1;
  Look(money_btn.Resolve(), fruit->UnlockNeedID);
  kit::SetShown(money_btn, true);
  kit::SetShown(lock_obj, false);
  Fill(levelFill_img, 0.0f);
  kit::SetText(effect, EffectText(0.0f, 0));
  // A price of zero shows a text in place of the number.
  kit::SetText(price_Text.Resolve(), fruit->UnlockNeedWater == 0
                                         ? LanguageMgr::GetTranstion(1, 19)
                                         : GlobalFunction::Ins()->NumberExtension(fruit->UnlockNeedWater));
  kit::SetShown(up_btn, true);
  LanguageMgr::SetTranstion(btn_Text.Resolve(), 1, 9);
  // Only a question; the price is spent in Unlock.
  const bool affordable = Pay(fruit->UnlockNeedID, fruit->UnlockNeedWater, false);
  kit::SetUnlockLook(button, affordable);
  if (!affordable) isUnlock = 2;
}

void FruitItem::ShowUnlocked(int lv) {
  // Relies on OnStart having pointed level at the row of the current level.
  const FruitLevelData_PropertyBase& cur = *level;
  Look(money_btn.Resolve(), fruit->UnlockNeedID);
  kit::SetText(effect_Text.Resolve(), EffectText(cur.SkillEffect, fruit->Effect));
  // At the top level the description gives the whole effect instead of the next gain, and
  // returning here avoids reading a row past the end.
  if (lv >= fruit->MaxLevel) {
    if (fruit->EffectDesc) LanguageMgr::SetTranstion(nextDesc_Text.Resolve(), *fruit->EffectDesc, {cur.SkillEffect});
    if (ComButton* button = up_btn.Resolve()) button->SetMaxLevSprite();
    kit::SetShown(money_btn, false);
    return;
  }
  // The level itself is the index of the next row: at level 3, row 3 describes level 4.
  const FruitLevelData_PropertyBase& next = FruitLevelData_DataGetter::GetDataBySameID(fruit->Effect, lv);
  // Shows the gain, not the total: 12 next against 10 now gives 2.
  if (fruit->EffectDesc)
    LanguageMgr::SetTranstion(nextDesc_Text.Resolve(), *fruit->EffectDesc, {next.SkillEffect - cur.SkillEffect});
  ComButton* button = up_btn.Resolve();
  // The cost of leaving a level stands in that level's own row, so cur is asked here and not next.
  if (Pay(cur.UnlockNeedID, cur.UpNeedWater, false)) {
    kit::SetShown(up_btn, true);
    if (button) button->SetNormal();
  } else {
    if (button) button->SetGray();
    kit::SetShown(up_btn, false);
  }
  LanguageMgr::SetTranstion(btn_Text.Resolve(), 1, 4);
  kit::SetText(price_Text.Resolve(), GlobalFunction::Ins()->NumberExtension(cur.UpNeedWater));
}

void FruitItem::OnClick() {
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_techClick);
  // Decided by the save, not by isUnlock, which only reflects the last redraw.
  if (PlayerDataMgr::Ins()->GetTechSkillLv(index) > 0)
    Upgrade();
  else
    Unlock();
}

void FruitItem::Unlock() {
  PlayerDataMgr& data = *PlayerDataMgr::Ins();
  fruit = &TechTreeFruit_DataGetter::GetDataByIndex(index);
  // The chain holds for a pressed hidden button too (the tutorial presses it).
  if (data.GetTechSkillLv(index) > 0 || (index > 0 && data.GetTechSkillLv(index - 1) <= 0)) return;
  // The last check, because it spends: everything that could refuse the unlock has to come before
  // it.
  if (!Pay(fruit->UnlockNeedID, fruit->UnlockNeedWater, true)) return;
  Grey(icon_img, false);
  Grey(iconBg_img, false);
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Up);
  data.UnlockTechSkill(index);
  AfterChange();
  if (TechtreePanel* p = panel.Resolve())
    if (engine::Image* icon = icon_img.Resolve()) PlayAt(p->unlockEff.Resolve(), icon->transform(), {0, 0, 0});
}

void FruitItem::Upgrade() {
  PlayerDataMgr& data = *PlayerDataMgr::Ins();
  fruit = &TechTreeFruit_DataGetter::GetDataByIndex(index);
  const int lv = data.GetTechSkillLv(index);
  // Upgrades stop at the top level: the table has no row past it.
  if (lv <= 0 || lv >= fruit->MaxLevel) return;
  // The same row whose price ShowUnlocked displays, so the amount taken is the amount shown.
  const FruitLevelData_PropertyBase& cur = FruitLevelData_DataGetter::GetDataBySameID(fruit->Effect, lv - 1);
  if (!Pay(cur.UnlockNeedID, cur.UpNeedWater, true)) return;
  engine::Log::Info("<color=red>升级科技果实</color>");
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Up);
  data.UpTechSkill(index);
  AfterChange();
  TechtreePanel* p = panel.Resolve();
  if (!p) return;
  PlayAt(p->levelUpEff.Resolve(), transform(), {0, 0, 0});
  // lv was read before the upgrade, hence the + 1. Going from level 3 to 4 of 8 puts the effect at
  // 4 / 8 * 248 = 124, the new end of the bar.
  const float x = static_cast<float>(lv + 1) / static_cast<float>(fruit->MaxLevel) * kLevelBarLength;
  PlayAt(p->levelBarEff.Resolve(), levelBar_trans.Resolve(), {x, 0, 0});
}

void FruitItem::AfterChange() {
  // Comes first because it moves level to the new row, whose values go into the event below: ID 12
  // at level 4 in chapter 1 sends "buff_1_12_4".
  OnStart(index);
  if (TechtreePanel* p = panel.Resolve()) p->InitFruit();
  const std::string chapter = std::to_string(kit::CurChapter());
  const std::string id = std::to_string(level ? level->ID : 0);
  const std::string lv = std::to_string(level ? level->level : 0);
  engine::Log::Info("科技升级打点-buff_" + chapter + "_" + id + " _ " + lv);
  GlobalFunction::Ins()->FireBaseSendEvent("other_buff", "buff_lv", "buff_" + chapter + "_" + id + "_" + lv);
}

ENGINE_COMPONENT_DEFINE(FruitItem, engine::Component, "Tovik")

}  // namespace Tovik
