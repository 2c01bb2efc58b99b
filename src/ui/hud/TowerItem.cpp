/*
 * Draws one floor of the tower and plays the fight for it. OnShow picks the row's look by
 * comparing its floor with the player's current one, and keeps the table row that the fight later
 * reads. A press on the challenge button starts a chain of steps: BeginCombat performs the step in
 * beginIndex and sets a wait, and Update calls it again when the wait runs out. The fight and
 * result views move to a layer of ArenaTowerPanel for their steps and then return to the row.
 */
#include "ui/hud/TowerItem.hpp"

#include "engine/base/Log.hpp"
#include "engine/base/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/tween/Tween.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/Extension/ImageExtension.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/Language/FixedTexts.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Music/MusicMgr.hpp"
#include "framework/UI/UIMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "systems/Tips/TipsMgr.hpp"
#include "ui/hud/ArenaTowerPanel.hpp"

namespace Tovik {

namespace {

const bool kTextsDeclared =
    FixedTexts::Declare("TowerItem", {{71, 2}, {71, 3}, {71, 4}, {71, 5}, {62, 6}, {62, 27}, {33, 4}});

// One in ten draws of [0, 100) wins a fight 100 power short.
constexpr int kLuckyDraw = 10;
constexpr int kLuckyMargin = 100;

void Show(const engine::Ref<engine::Object>& obj, bool on) {
  if (engine::Object* o = obj.Resolve()) o->SetActive(on);
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (engine::Text* t = text.Resolve()) t->SetText(value);
}

void SetSprite(const engine::Ref<engine::Image>& image, engine::Sprite* sprite) {
  if (engine::Image* img = image.Resolve()) img->sprite = sprite;
}

// Null when there is no image or it has no sprite; SetSprite then assigns that null to its target.
engine::Sprite* SpriteOf(const engine::Ref<engine::Image>& image) {
  engine::Image* img = image.Resolve();
  return img ? img->sprite.Resolve() : nullptr;
}

}  // namespace

// Looks the panel up again once the cached one is gone. The result can still be null, so callers
// test it.
ArenaTowerPanel* TowerItem::Panel() {
  if (!towerPanel.IsAlive()) towerPanel = UIMgr::Ins()->GetUIByAllUIDic<ArenaTowerPanel>();
  return towerPanel.Resolve();
}

// Can run many times, once for each enabling. The two flags keep the work to the first: a second
// listener would handle every press twice.
void TowerItem::OnEnable() {
  if (!wired_) {
    wired_ = true;
    if (ComButton* btn = challenge_btn.Resolve()) {
      const engine::Ref<TowerItem> self(this);
      btn->onClick().AddListener([self] {
        if (TowerItem* item = self.Resolve()) item->OnClickChallenge();
      });
    }
  }
  if (labelsBound_) return;
  labelsBound_ = true;
  LanguageMgr::SetTranstion(attr1Label_Text.Resolve(), 71, 2);
  LanguageMgr::SetTranstion(attr2Label_Text.Resolve(), 71, 3);
  LanguageMgr::SetTranstion(rewardLabel_Text.Resolve(), 33, 4);
  LanguageMgr::SetTranstion(lockLabel_Text.Resolve(), 71, 5);
  LanguageMgr::SetTranstion(btn_Text.Resolve(), 62, 6);
}

void TowerItem::OnShow(int floor) {
  ArenaTowerPanel* panel = Panel();
  const int rows = ArenaTower_DataGetter::GetArrayLenth();
  // Floors outside 1 to the table's length have no data, so the row hides itself before reading
  // any.
  if (floor > rows || floor < 1) {
    object()->SetActive(false);
    return;
  }
  PlayerDataMgr& mgr = *PlayerDataMgr::Ins();
  GlobalFunction& g = *GlobalFunction::Ins();
  // L is the floor to beat next. With L = 8, floors 1 to 6 show as beaten, 7 shows the player, 8
  // can be challenged and 9 upward have a gray, locked button.
  const int L = mgr.GetCurTowerLayter();
  arenaTower_proper = ArenaTower_DataGetter::GetDataByIndex(ArenaTowerPanel::RowIndexOfFloor(floor));
  curFloor = floor;
  // Tells the panel which row is the current one. When L is 501, the row of floor 500 takes that
  // role.
  if (panel && (floor == L || (floor == 500 && L == 501))) panel->curItem = this;
  object()->SetActive(true);
  for (const engine::Ref<engine::Text>& title : floor_Texts) LanguageMgr::SetTranstion(title.Resolve(), 71, 4, {floor});
  // A row can be shown again for another floor, so the views go back to a common start before the
  // cases below change them. Setting beginIndex to -1 also stops Update from advancing a fight.
  Show(opponent_obj, true);
  Show(beaten_obj, false);
  Show(player_obj, false);
  Show(fight_obj, false);
  Show(result_obj, false);
  beginIndex = -1;

  if (floor < L - 1) {
    Show(opponent_obj, false);
    Show(beaten_obj, true);
    Show(lock_obj, true);
    if (ComButton* btn = challenge_btn.Resolve()) btn->object()->SetActive(false);
    return;
  }
  // The floor just below the current one carries the player's own avatar, card values and total
  // power in place of an opponent.
  if (floor == L - 1) {
    Show(opponent_obj, false);
    Show(player_obj, true);
    SetSprite(cardAvatar_img, ArenaTowerPanel::AvatarSprite(mgr.GetCurAreaAvatarID()));
    SetText(card1_Text, g.NumberExtension(mgr.GetAllRoleCardValue1()));
    SetText(card2_Text, g.NumberExtension(mgr.GetAllRoleCardValue2()));
    SetText(card3_Text, g.NumberExtension(mgr.GetAllRoleCardValue3()));
    SetText(card4_Text, g.NumberExtension(mgr.GetAllRoleCardValue4()));
    SetText(cardPower_Text, g.NumberExtension(mgr.GetAllConbatPower()));
    return;
  }
  if (ComButton* btn = challenge_btn.Resolve()) {
    btn->object()->SetActive(true);
    if (floor == L) {
      btn->SetNormal();
    } else {
      btn->SetGray();
    }
  }
  Show(challengeText_obj, floor == L);
  Show(btnLock_obj, floor != L);
  if (panel) {
    const auto& opponent = panel->curTowerSave[floor];
    // The opponent entry holds the name first and the avatar's picture name second.
    SetText(enemyName_Text, opponent.first);
    SetSprite(enemyAvatar_img, AssetMgr::Ins()->LoadTexture("Avatar", opponent.second));
  }
  const int power = mgr.GetAllConbatPower();
  SetText(needPower_Text, g.NumberExtension(arenaTower_proper.NeedCombat));
  const std::string mine = g.NumberExtension(power);
  // The player's power turns green once it meets the requirement. Plain text does not rule out a
  // win, since DecideWin gives a near miss a chance.
  SetText(playerPower_Text, power >= arenaTower_proper.NeedCombat ? "<color=#18FC4D>" + mine + "</color>" : mine);
  const bool gold = arenaTower_proper.RewardCoin > 0.0f;
  Show(gold_obj, gold);
  if (engine::Text* t = gold_Text.Resolve()) {
    t->object()->SetActive(gold);
    // RewardCoin multiplies the mall's revenue: 2000 * 1.5 shows 3000. The winning step computes
    // the gold anew, so the payment follows the revenue at that moment.
    if (gold)
      t->SetText(g.NumberExtension(
          GlobalFunction::Multiplication(mgr.GetShoppingMallRevenue(-1), arenaTower_proper.RewardCoin)));
  }
  const bool jewel = arenaTower_proper.RewardDiamonds > 0;
  Show(jewel_obj, jewel);
  if (engine::Text* t = jewel_Text.Resolve()) {
    t->object()->SetActive(jewel);
    if (jewel) t->SetText(std::to_string(arenaTower_proper.RewardDiamonds));
  }
}

void TowerItem::OnClickChallenge() {
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Click);
  PlayerDataMgr& mgr = *PlayerDataMgr::Ins();
  const int challenges = mgr.GetChallengesNum();
  if (challenges <= 0) {
    TipsMgr::Ins()->OpenTips(TipsType::CommonTips, LanguageMgr::GetTranstion(62, 27));
    return;
  }
  // A fight running on this row is not started again: a replayed press would
  // spend a second challenge and pay twice.
  if (curFloor != mgr.GetCurTowerLayter() || beginIndex > 0) return;
  // BeginCombat runs step 0 at once and leaves beginIndex at 1, which is what blocks a further
  // press and lets Update take over.
  beginIndex = 0;
  BeginCombat();
}

// With 1000 needed, 1000 wins outright, 900 to 999 wins on a draw of 0 to 9, and 899 always loses.
// The sum is made in 64 bits so that a very large power cannot overflow.
bool TowerItem::DecideWin(int power, int needCombat) {
  if (power >= needCombat) return true;
  if (static_cast<int64_t>(power) + kLuckyMargin >= needCombat) return engine::Random::Range(0, 100) < kLuckyDraw;
  return false;
}

// Lifts a view out of the row into the panel's fight layer and places it at the row's world
// position. BackToRow is the counterpart; each view lifted here has to be returned by it.
void TowerItem::ToFightLayer(engine::Object* view) {
  ArenaTowerPanel* panel = Panel();
  engine::Transform* layer = panel ? panel->PKPanel_trans.Resolve() : nullptr;
  if (!view || !layer) return;
  view->SetActive(true);
  const engine::Vec3 at = transform()->position();
  view->transform()->SetParent(layer, true);
  view->transform()->SetPosition(at);
}

void TowerItem::BackToRow(engine::Object* view) {
  if (!view) return;
  // Hidden before it changes parent, so the jump back to the row's origin is not seen.
  view->SetActive(false);
  view->transform()->SetParent(transform(), false);
  view->transform()->SetLocalPosition(engine::Vec3::zero);
}

// Steps: 0 sets up the fight, 1 plays the clash, 2 decides it, 3 shows the result and pays, 4
// cleans up and reports to the panel.
void TowerItem::BeginCombat() {
  ArenaTowerPanel* panel = Panel();
  PlayerDataMgr& mgr = *PlayerDataMgr::Ins();
  GlobalFunction& g = *GlobalFunction::Ins();
  const int step = beginIndex;
  switch (step) {
    case 0: {
      // Called before the outcome is known, so a lost fight counts as a challenge too.
      mgr.BeginChallenge();
      Show(opponent_obj, false);
      if (panel) {
        if (engine::Object* cover = panel->Content2_trans.Resolve()) cover->SetActive(true);
        if (engine::Transform* layer = panel->PKPanel_trans.Resolve()) layer->object()->SetActive(true);
      }
      ToFightLayer(fight_obj.Resolve());
      if (panel) SetSprite(fightPlayer_img, SpriteOf(panel->avatar_img));
      // Reuses the picture OnShow loaded into the row, so the row must have been shown for this
      // floor first.
      SetSprite(fightEnemy_img, SpriteOf(enemyAvatar_img));
      SetText(fightPlayerName_Text, mgr.GetPlayAreaName());
      SetText(fightEnemyName_Text, panel ? panel->curTowerSave[curFloor].first : std::string());
      engine::Log::Error("开始战斗");
      if (engine::Animator* anim = fight_animator.Resolve()) anim->Play("PkAnimation");
      if (engine::SkeletonGraphic* skel = fight_skeleton.Resolve()) skel->SetAnimation(0, "PK", false);
      break;
    }
    case 1: {
      engine::ParticleSystem* fx = panel ? panel->pkEffect.Resolve() : nullptr;
      if (fx) {
        // The effect belongs to the panel, not the row, so it is moved to this row's point before
        // it plays.
        if (engine::Transform* point = effectPoint.Resolve()) fx->transform()->SetPosition(point->position());
        fx->Play();
      }
      if (engine::Object* view = fight_obj.Resolve())
        engine::Tweens::ShakeRotation(view->transform(), 1.0f, engine::Vec3{1.0f, 1.0f, 1.0f}, 10);
      break;
    }
    case 2: {
      if (engine::ParticleSystem* fx = panel ? panel->pkEffect.Resolve() : nullptr) fx->Stop();
      // Decided once and stored, because the draw is random: the animation here and the payment in
      // the next step must agree.
      isWin = DecideWin(mgr.GetAllConbatPower(), arenaTower_proper.NeedCombat);
      if (engine::Animator* anim = fight_animator.Resolve()) anim->Play(isWin ? "PKwin" : "PKlost");
      if (engine::SkeletonGraphic* skel = fight_skeleton.Resolve())
        skel->SetAnimation(0, isWin ? "PK lan win" : "PK hong win", false);
      break;
    }
    case 3: {
      // The fight view leaves the layer before the result view takes its place.
      BackToRow(fight_obj.Resolve());
      ToFightLayer(result_obj.Resolve());
      if (panel) SetSprite(resultAvatar_img, SpriteOf(panel->avatar_img));
      Show(rewardGroup_obj, isWin);
      Show(crown_obj, isWin);
      if (isWin) {
        if (ComButton* frame = result_btn.Resolve()) frame->SetNormal();
        if (engine::Image* img = resultAvatar_img.Resolve()) ImageExtension::SetSpriteNormal(img);
        // Emptied first, so a reward this floor lacks does not keep the amount of an earlier win.
        SetText(resultGold_Text, "");
        SetText(resultJewel_Text, "");
        if (arenaTower_proper.RewardCoin > 0.0f) {
          const engine::BigInteger gold =
              GlobalFunction::Multiplication(mgr.GetShoppingMallRevenue(-1), arenaTower_proper.RewardCoin);
          Show(resultGold_obj, true);
          SetText(resultGold_Text, g.NumberExtension(gold));
          mgr.SetGold(gold, true, -1);
        } else {
          Show(resultGold_obj, false);
        }
        if (arenaTower_proper.RewardDiamonds > 0) {
          Show(resultJewel_obj, true);
          SetText(resultJewel_Text, std::to_string(arenaTower_proper.RewardDiamonds));
          mgr.SetJewel(arenaTower_proper.RewardDiamonds, true);
        } else {
          Show(resultJewel_obj, false);
        }
      } else {
        // A loss pays nothing; the frame and avatar turn gray, which the winning branch undoes for
        // a later fight.
        if (ComButton* frame = result_btn.Resolve()) frame->SetGray();
        ImageExtension::SetSpriteGray(resultAvatar_img.Resolve());
      }
      break;
    }
    case 4:
      BackToRow(result_obj.Resolve());
      // Reset before the panel is called, so Update is idle and anything the panel does to this
      // row stands. The return skips the lines below, which would schedule a step 5.
      beginIndex = 0;
      if (panel) panel->BeginCombat(this);
      return;
    default:
      return;
  }
  // Reached by steps 0 to 3 only, so kStepWait needs an entry for each of those four.
  pkTime = kStepWait[step];
  beginIndex = step + 1;
}

void TowerItem::Update() {
  // Both -1 (freshly shown) and 0 (finished) mean that no step is waiting.
  if (beginIndex <= 0) return;
  pkTime -= engine::Time::deltaTime();
  if (pkTime < 0.0f) BeginCombat();
}

ENGINE_COMPONENT_DEFINE(TowerItem, engine::Component, "Tovik")

}  // namespace Tovik
