#pragma once

#include <memory>
#include <vector>

#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "framework/UI/UIBase.hpp"
#include "ui/hud/MapUIPanelItem.hpp"

namespace Tovik {

class MapExplorationPanelData : public UIDataBase {};

// The chapter map: its cards, refilled at every show.
class MapExplorationPanel : public UIBase {
 public:
  std::vector<engine::Ref<MapUIPanelItem>> mapItemList;
  engine::Ref<engine::Text> Title_Text;
  engine::Ref<engine::Button> CloseBtn_Btn;
  std::shared_ptr<MapExplorationPanelData> mPanelData;

  FIELDS(MapExplorationPanel, field("mapItemList", &MapExplorationPanel::mapItemList),
         field("Title_Text", &MapExplorationPanel::Title_Text),
         field("CloseBtn_Btn", &MapExplorationPanel::CloseBtn_Btn))

 protected:
  void OnInit() override;
  void OnShow(const UIData& uiDataBase) override;
};
ENGINE_COMPONENT_DECL(MapExplorationPanel)

// A display part of the map: texts, an image and its map buttons, emptied
// when it is made; nothing fills it.
class MapAchievementPanel : public engine::Component {
 public:
  engine::Ref<engine::Text> title_Text;
  engine::Ref<engine::Text> desc_Text;
  engine::Ref<engine::Image> icon_img;
  std::vector<engine::Ref<engine::Button>> MapIconList;

  FIELDS(MapAchievementPanel, field("title_Text", &MapAchievementPanel::title_Text),
         field("desc_Text", &MapAchievementPanel::desc_Text), field("icon_img", &MapAchievementPanel::icon_img))

 protected:
  void Awake() override { MapIconList.clear(); }
};
ENGINE_COMPONENT_DECL(MapAchievementPanel)

}  // namespace Tovik
