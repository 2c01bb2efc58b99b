#pragma once

#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Selectable.hpp"
#include "framework/Records/RestId.hpp"
#include "framework/UI/UIBase.hpp"

namespace engine {
class Text;
class Object;
class Transform;
}  // namespace engine

namespace Tovik {

class HomePagePanelData : public UIDataBase {};

// The chapter's main screen overlay. A permanent panel on the Bottom layer;
// its object, under its layer under the HUD canvas, anchors the screen
// placement of GlobalFunction::SetScreenPos, so the UI root preloads it.
// So far it holds the settings, arena and arena-reward buttons.
class HomePagePanel : public UIBase {
 public:
  engine::Ref<engine::Button> Setting_Btn;
  engine::Ref<engine::Button> Arena_Btn;
  engine::Ref<engine::Button> ArenaAward_btn;
  engine::Ref<engine::Button> Card_Btn;
  engine::Ref<engine::Button> Science_btn;
  engine::Ref<engine::Button> Map_btn;
  engine::Ref<engine::Button> Task_btn;
  // The task badges: done with its reward waiting, and running.
  engine::Ref<engine::Object> TaskTips_obj;
  engine::Ref<engine::Object> TaskTips2_obj;
  engine::Ref<engine::Button> FreeOfAd_Btn;
  engine::Ref<engine::Object> FreeOfAdTips_obj;
  // The revenue boost's remaining time.
  engine::Ref<engine::Text> UpRevenueTime_text;

  // The arena button shows while the arena card is owned; the reward button
  // once rankingAwardCD whole days have passed and the player has an arena name.
  void SetArenaAward_btn();
  // The name panel before the first naming, else the tower.
  void OnClickArena();
  // Where a fly-in of the kind lands: the top bar's gold and jewel counters,
  // the card-book button for fruit, the boost's time text for the balloon;
  // none for stars.
  engine::Transform* GetAddResEndPos(RestId id);
  // The badge of the chapter's task by its state.
  void ShowTaskTips();
  void ShowFreeOfAdBtn();
  // The ads-free button while the product is not owned.
  void RefresFreeADSButton();
  engine::Button* Guide_GetUI1() { return Task_btn.Resolve(); }

  FIELDS(HomePagePanel, field("Setting_Btn", &HomePagePanel::Setting_Btn),
         field("Arena_Btn", &HomePagePanel::Arena_Btn), field("ArenaAward_btn", &HomePagePanel::ArenaAward_btn),
         field("Card_Btn", &HomePagePanel::Card_Btn), field("Science_btn", &HomePagePanel::Science_btn),
         field("Map_btn", &HomePagePanel::Map_btn), field("Task_btn", &HomePagePanel::Task_btn),
         field("TaskTips_obj", &HomePagePanel::TaskTips_obj), field("TaskTips2_obj", &HomePagePanel::TaskTips2_obj),
         field("FreeOfAd_Btn", &HomePagePanel::FreeOfAd_Btn),
         field("FreeOfAdTips_obj", &HomePagePanel::FreeOfAdTips_obj),
         field("UpRevenueTime_text", &HomePagePanel::UpRevenueTime_text))

 protected:
  void OnInit() override;
  void OnShow(const UIData& uiDataBase) override;
};
ENGINE_COMPONENT(HomePagePanel, UIBase, "Tovik")

}  // namespace Tovik
