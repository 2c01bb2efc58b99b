#pragma once

#include <vector>

#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "framework/UI/ComButton.hpp"
#include "framework/UI/UIBase.hpp"
#include "playerdata/SaveRecords.hpp"

namespace Tovik {

// One leaderboard row: a robot or the player, with the medal of ranks 1 to 3.
class RankingItem : public engine::Component {
 public:
  engine::Ref<ComButton> medalBg_btn;
  engine::Ref<ComButton> medalFrame_btn;
  engine::Ref<engine::Text> rank_Text;
  engine::Ref<engine::Text> name_Text;
  engine::Ref<engine::Text> score_Text;
  engine::Ref<engine::Image> avatar_img;
  engine::Ref<engine::Button> bg_btn;

  SaveRef<RobotData> robotData;
  int index = 0;

  void OnInit_rankHigh(int i);
  void OnInit_Player(int i);
  // Row j + 1 shows robot j.
  void OnInit_Last(int j);

  FIELDS(RankingItem, field("medalBg_btn", &RankingItem::medalBg_btn),
         field("medalFrame_btn", &RankingItem::medalFrame_btn), field("rank_Text", &RankingItem::rank_Text),
         field("name_Text", &RankingItem::name_Text), field("score_Text", &RankingItem::score_Text),
         field("avatar_img", &RankingItem::avatar_img), field("bg_btn", &RankingItem::bg_btn))

 private:
  void ShowRobot(int row, int robot);
  void ShowRank(int rank);
};
ENGINE_COMPONENT_DECL(RankingItem)

class ArenaRankingPanelData : public UIDataBase {};

// The arena leaderboard: the top 50 of the robots with the player placed
// among them, and the countdown to the next arena reward.
class ArenaRankingPanel : public UIBase {
 public:
  engine::Ref<engine::Text> award_Text;
  engine::Ref<engine::Text> Title_Text;
  engine::Ref<engine::Text> downTime_Text;
  engine::Ref<engine::Button> close_btn;
  engine::Ref<engine::Button> bg_btn;
  engine::Ref<engine::Button> award_btn;
  engine::Ref<engine::Object> loading_obj;
  engine::Ref<engine::Text> loading_Text;
  // The row template of the layout; copies are made under its parent.
  engine::Ref<RankingItem> rankingItem;

  std::vector<engine::Ref<RankingItem>> itemList;
  // Seconds until the reward is due; negative when due.
  float downTime = 0.0f;

  static constexpr int kShownRows = 50;

  void ShowTime();
  // (rankingAwardCD - D - 1) x 86400 + S, D the fractional days since the
  // period began and S the whole seconds to the next midnight.
  static float ComputeDownTime();

  FIELDS(ArenaRankingPanel, field("award_Text", &ArenaRankingPanel::award_Text),
         field("Title_Text", &ArenaRankingPanel::Title_Text), field("downTime_Text", &ArenaRankingPanel::downTime_Text),
         field("close_btn", &ArenaRankingPanel::close_btn), field("bg_btn", &ArenaRankingPanel::bg_btn),
         field("award_btn", &ArenaRankingPanel::award_btn), field("loading_obj", &ArenaRankingPanel::loading_obj),
         field("loading_Text", &ArenaRankingPanel::loading_Text), field("rankingItem", &ArenaRankingPanel::rankingItem))

 protected:
  void OnInit() override;
  void OnShow(const UIData& uiDataBase) override;
  void Update() override;

 private:
  void ShowCountdown();
};
ENGINE_COMPONENT_DECL(ArenaRankingPanel)

// One line of the reward table: the jewels and, when the band pays it, the fruit.
class AwardItem : public engine::Component {
 public:
  engine::Ref<engine::Text> jewel_Text;
  engine::Ref<engine::Object> fruit_obj;
  engine::Ref<engine::Text> fruit_Text;

  // Shows Arena row index.
  void OnStart(int index);

  FIELDS(AwardItem, field("jewel_Text", &AwardItem::jewel_Text), field("fruit_obj", &AwardItem::fruit_obj),
         field("fruit_Text", &AwardItem::fruit_Text))
};
ENGINE_COMPONENT_DECL(AwardItem)

class ArenaRankAwardPanelData : public UIDataBase {};

// The table of arena rewards per band.
class ArenaRankAwardPanel : public UIBase {
 public:
  engine::Ref<engine::Text> Title_Text;
  engine::Ref<engine::Text> Dec_Text;
  engine::Ref<engine::Text> tap1_Text;
  engine::Ref<engine::Text> tap2_Text;
  engine::Ref<engine::Text> tap3_Text;
  engine::Ref<engine::Text> tap4_Text;
  engine::Ref<engine::Button> close_btn;
  engine::Ref<engine::Button> bg_btn;
  // The reward lines placed in the layout.
  std::vector<engine::Ref<AwardItem>> itemList;

  FIELDS(ArenaRankAwardPanel, field("Title_Text", &ArenaRankAwardPanel::Title_Text),
         field("Dec_Text", &ArenaRankAwardPanel::Dec_Text), field("tap1_Text", &ArenaRankAwardPanel::tap1_Text),
         field("tap2_Text", &ArenaRankAwardPanel::tap2_Text), field("tap3_Text", &ArenaRankAwardPanel::tap3_Text),
         field("tap4_Text", &ArenaRankAwardPanel::tap4_Text), field("close_btn", &ArenaRankAwardPanel::close_btn),
         field("bg_btn", &ArenaRankAwardPanel::bg_btn), field("itemList", &ArenaRankAwardPanel::itemList))

 protected:
  void OnInit() override;
  void OnShow(const UIData& uiDataBase) override;
};
ENGINE_COMPONENT_DECL(ArenaRankAwardPanel)

class ArenaReceiveAwardPanelData : public UIDataBase {};

// Shows the reward the player's band earns and pays it, from either button.
class ArenaReceiveAwardPanel : public UIBase {
 public:
  engine::Ref<engine::Text> Title_Text;
  engine::Ref<engine::Text> rewardDec_Text;
  engine::Ref<engine::Text> scoreDec_Text;
  engine::Ref<engine::Text> award_Text;
  engine::Ref<engine::Text> score_Text;
  engine::Ref<engine::Text> jewel_Text;
  engine::Ref<engine::Object> fruit_obj;
  engine::Ref<engine::Text> fruit_Text;
  engine::Ref<engine::Button> reward_btn;
  engine::Ref<engine::Button> close_btn;

  // The Arena row whose reward is shown and paid.
  int Arena_proper = 0;

  void OnClickReward();

  FIELDS(ArenaReceiveAwardPanel, field("Title_Text", &ArenaReceiveAwardPanel::Title_Text),
         field("rewardDec_Text", &ArenaReceiveAwardPanel::rewardDec_Text),
         field("scoreDec_Text", &ArenaReceiveAwardPanel::scoreDec_Text),
         field("award_Text", &ArenaReceiveAwardPanel::award_Text),
         field("score_Text", &ArenaReceiveAwardPanel::score_Text),
         field("jewel_Text", &ArenaReceiveAwardPanel::jewel_Text),
         field("fruit_obj", &ArenaReceiveAwardPanel::fruit_obj),
         field("fruit_Text", &ArenaReceiveAwardPanel::fruit_Text),
         field("reward_btn", &ArenaReceiveAwardPanel::reward_btn),
         field("close_btn", &ArenaReceiveAwardPanel::close_btn))

 protected:
  void OnInit() override;
  void OnShow(const UIData& uiDataBase) override;
};
ENGINE_COMPONENT_DECL(ArenaReceiveAwardPanel)

}  // namespace Tovik
