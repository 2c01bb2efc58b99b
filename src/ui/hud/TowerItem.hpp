#pragma once

#include <string>

#include "engine/media/Animation.hpp"
#include "engine/media/SkeletonGraphic.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Text.hpp"
#include "framework/UI/ComButton.hpp"
#include "tables/gen/ArenaTower.hpp"

namespace Tovik {

class ArenaTowerPanel;

// One floor row of the arena tower: the beaten mark, the player's own card,
// or the opponent with the challenge button; it runs the five-step fight.
class TowerItem : public engine::Component {
 public:
  // Titles ("Floor {0}") of the opponent part, the player card and the beaten mark.
  std::vector<engine::Ref<engine::Text>> floor_Texts;
  engine::Ref<engine::Object> opponent_obj;
  engine::Ref<engine::Object> beaten_obj;
  engine::Ref<engine::Object> lock_obj;
  engine::Ref<engine::Object> player_obj;
  engine::Ref<engine::Object> fight_obj;
  engine::Ref<engine::Object> result_obj;
  // The opponent part.
  engine::Ref<ComButton> challenge_btn;
  engine::Ref<engine::Object> challengeText_obj;
  engine::Ref<engine::Object> btnLock_obj;
  engine::Ref<engine::Text> enemyName_Text;
  engine::Ref<engine::Image> enemyAvatar_img;
  engine::Ref<engine::Text> needPower_Text;
  engine::Ref<engine::Text> playerPower_Text;
  engine::Ref<engine::Object> gold_obj;
  engine::Ref<engine::Text> gold_Text;
  engine::Ref<engine::Object> jewel_obj;
  engine::Ref<engine::Text> jewel_Text;
  // Labels bound when the row is first enabled.
  engine::Ref<engine::Text> attr1Label_Text;
  engine::Ref<engine::Text> attr2Label_Text;
  engine::Ref<engine::Text> rewardLabel_Text;
  engine::Ref<engine::Text> lockLabel_Text;
  engine::Ref<engine::Text> btn_Text;
  // The player's card on the floor just below.
  engine::Ref<engine::Image> cardAvatar_img;
  engine::Ref<engine::Text> card1_Text;
  engine::Ref<engine::Text> card2_Text;
  engine::Ref<engine::Text> card3_Text;
  engine::Ref<engine::Text> card4_Text;
  engine::Ref<engine::Text> cardPower_Text;
  // The fight view.
  engine::Ref<engine::Image> fightPlayer_img;
  engine::Ref<engine::Image> fightEnemy_img;
  engine::Ref<engine::Text> fightPlayerName_Text;
  engine::Ref<engine::Text> fightEnemyName_Text;
  engine::Ref<engine::Animator> fight_animator;
  engine::Ref<engine::SkeletonGraphic> fight_skeleton;
  engine::Ref<engine::Transform> effectPoint;
  // The result view.
  engine::Ref<ComButton> result_btn;
  engine::Ref<engine::Image> resultAvatar_img;
  engine::Ref<engine::Object> rewardGroup_obj;
  engine::Ref<engine::Object> crown_obj;
  engine::Ref<engine::Object> resultGold_obj;
  engine::Ref<engine::Text> resultGold_Text;
  engine::Ref<engine::Object> resultJewel_obj;
  engine::Ref<engine::Text> resultJewel_Text;

  // The floor's row, its floor, the next fight step (-1 shown, 0 idle after
  // a fight), the seconds to that step and the fight's outcome.
  ArenaTower_PropertyBase arenaTower_proper;
  int curFloor = 0;
  int beginIndex = -1;
  float pkTime = 0.0f;
  bool isWin = false;

  // The step times of the fight, in scaled seconds.
  static constexpr float kStepWait[4] = {0.5f, 2.0f, 1.5f, 1.5f};

  void OnShow(int floor);
  // Performs step beginIndex, then moves on to the next.
  void BeginCombat();
  void OnClickChallenge();
  // The outcome rule: p >= N wins; 100 short wins on a draw below 10 of [0, 100).
  static bool DecideWin(int power, int needCombat);

  FIELDS(TowerItem, field("floor_Texts", &TowerItem::floor_Texts), field("opponent_obj", &TowerItem::opponent_obj),
         field("beaten_obj", &TowerItem::beaten_obj), field("lock_obj", &TowerItem::lock_obj),
         field("player_obj", &TowerItem::player_obj), field("fight_obj", &TowerItem::fight_obj),
         field("result_obj", &TowerItem::result_obj), field("challenge_btn", &TowerItem::challenge_btn),
         field("challengeText_obj", &TowerItem::challengeText_obj), field("btnLock_obj", &TowerItem::btnLock_obj),
         field("enemyName_Text", &TowerItem::enemyName_Text), field("enemyAvatar_img", &TowerItem::enemyAvatar_img),
         field("needPower_Text", &TowerItem::needPower_Text), field("playerPower_Text", &TowerItem::playerPower_Text),
         field("gold_obj", &TowerItem::gold_obj), field("gold_Text", &TowerItem::gold_Text),
         field("jewel_obj", &TowerItem::jewel_obj), field("jewel_Text", &TowerItem::jewel_Text),
         field("attr1Label_Text", &TowerItem::attr1Label_Text), field("attr2Label_Text", &TowerItem::attr2Label_Text),
         field("rewardLabel_Text", &TowerItem::rewardLabel_Text), field("lockLabel_Text", &TowerItem::lockLabel_Text),
         field("btn_Text", &TowerItem::btn_Text), field("cardAvatar_img", &TowerItem::cardAvatar_img),
         field("card1_Text", &TowerItem::card1_Text), field("card2_Text", &TowerItem::card2_Text),
         field("card3_Text", &TowerItem::card3_Text), field("card4_Text", &TowerItem::card4_Text),
         field("cardPower_Text", &TowerItem::cardPower_Text), field("fightPlayer_img", &TowerItem::fightPlayer_img),
         field("fightEnemy_img", &TowerItem::fightEnemy_img),
         field("fightPlayerName_Text", &TowerItem::fightPlayerName_Text),
         field("fightEnemyName_Text", &TowerItem::fightEnemyName_Text),
         field("fight_animator", &TowerItem::fight_animator), field("fight_skeleton", &TowerItem::fight_skeleton),
         field("effectPoint", &TowerItem::effectPoint), field("result_btn", &TowerItem::result_btn),
         field("resultAvatar_img", &TowerItem::resultAvatar_img), field("rewardGroup_obj", &TowerItem::rewardGroup_obj),
         field("crown_obj", &TowerItem::crown_obj), field("resultGold_obj", &TowerItem::resultGold_obj),
         field("resultGold_Text", &TowerItem::resultGold_Text), field("resultJewel_obj", &TowerItem::resultJewel_obj),
         field("resultJewel_Text", &TowerItem::resultJewel_Text))

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  ArenaTowerPanel* Panel();
  // Moves a view onto the panel's fight layer at the row's place, or back.
  void ToFightLayer(engine::Object* view);
  void BackToRow(engine::Object* view);

  engine::Ref<ArenaTowerPanel> towerPanel;
  bool labelsBound_ = false;
  bool wired_ = false;
};
ENGINE_COMPONENT_DECL(TowerItem)

}  // namespace Tovik
