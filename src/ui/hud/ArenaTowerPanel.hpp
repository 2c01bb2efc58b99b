#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/media/ParticleSystem.hpp"
#include "engine/media/Sprite.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "framework/UI/UIBase.hpp"
#include "playerdata/SaveRecords.hpp"
#include "ui/hud/TowerItem.hpp"

namespace Tovik {

class ArenaTowerPanelData : public UIDataBase {};

// The arena tower: five floor rows around the player's floor, the player's
// header (name, avatar, power, challenges with their refill, ranking) and
// the fight cover and layer the rows fight on.
class ArenaTowerPanel : public UIBase {
 public:
  engine::Ref<engine::Text> Title_Text;
  engine::Ref<engine::Text> right2_Text;
  engine::Ref<engine::Text> left_text;
  engine::Ref<engine::Button> close_btn;
  engine::Ref<engine::Button> changeName_btn;
  engine::Ref<engine::Button> ranking_btn;
  engine::Ref<engine::Button> avatar_btn;
  engine::Ref<engine::Text> name_Text;
  engine::Ref<engine::Image> avatar_img;
  engine::Ref<engine::Text> combat_Text;
  engine::Ref<engine::Text> count_Text;
  engine::Ref<engine::Text> downTime_Text;
  engine::Ref<engine::Text> ranking_Text;
  engine::Ref<engine::Image> layer_img;
  std::vector<engine::Ref<engine::Sprite>> layerSprite;
  engine::Ref<engine::ScrollRect> scrollRect;
  engine::Ref<engine::RectTransform> content_trans;
  // The row template of the layout; the other four are copies of it.
  engine::Ref<TowerItem> towerItem;
  engine::Ref<engine::Object> Content2_trans;
  engine::Ref<engine::Transform> PKPanel_trans;
  engine::Ref<engine::ParticleSystem> pkEffect;

  SaveRef<ArenaTowerSave> aremaTowerSave;
  std::vector<engine::Ref<TowerItem>> towerItemList;
  // Opponents per floor (name, avatar picture), kept for the panel's life.
  std::map<int, std::pair<std::string, std::string>> curTowerSave;
  engine::Ref<TowerItem> curItem;
  int minFloorItem_index = 1;
  int maxFloorItem_index = 4;

  static constexpr int kRowCount = 5;
  static constexpr float kRowHeight = 340.0f;
  static constexpr float kScrollTime = 0.8f;

  void show();
  void ShowPlayMsg();
  void ShowTowerItem();
  void SetName();
  void ChangeAvatar();
  // A row's fight has ended.
  void BeginCombat(TowerItem* item);
  // The ArenaTower row of a floor: floors above 500 repeat rows 400 to 499.
  static int RowIndexOfFloor(int floor);
  // The avatar picture of a ChooseAvatar ID, from bundle "Avatar".
  static engine::Sprite* AvatarSprite(int avatarID);
  float ListPosition() const;

  FIELDS(ArenaTowerPanel, field("Title_Text", &ArenaTowerPanel::Title_Text),
         field("right2_Text", &ArenaTowerPanel::right2_Text), field("left_text", &ArenaTowerPanel::left_text),
         field("close_btn", &ArenaTowerPanel::close_btn), field("changeName_btn", &ArenaTowerPanel::changeName_btn),
         field("ranking_btn", &ArenaTowerPanel::ranking_btn), field("avatar_btn", &ArenaTowerPanel::avatar_btn),
         field("name_Text", &ArenaTowerPanel::name_Text), field("avatar_img", &ArenaTowerPanel::avatar_img),
         field("combat_Text", &ArenaTowerPanel::combat_Text), field("count_Text", &ArenaTowerPanel::count_Text),
         field("downTime_Text", &ArenaTowerPanel::downTime_Text), field("ranking_Text", &ArenaTowerPanel::ranking_Text),
         field("layer_img", &ArenaTowerPanel::layer_img), field("layerSprite", &ArenaTowerPanel::layerSprite),
         field("scrollRect", &ArenaTowerPanel::scrollRect), field("content_trans", &ArenaTowerPanel::content_trans),
         field("towerItem", &ArenaTowerPanel::towerItem), field("Content2_trans", &ArenaTowerPanel::Content2_trans),
         field("PKPanel_trans", &ArenaTowerPanel::PKPanel_trans), field("pkEffect", &ArenaTowerPanel::pkEffect))

 protected:
  void OnInit() override;
  void OnShow(const UIData& uiDataBase) override;
  void Update() override;

 private:
  void SetListPosition(float y);
  bool showing_ = false;
};
ENGINE_COMPONENT_DECL(ArenaTowerPanel)

}  // namespace Tovik
