#pragma once

#include <cstdint>
#include <memory>

#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Selectable.hpp"
#include "framework/UI/UIBase.hpp"
#include "playerdata/SaveRecords.hpp"

namespace engine {
class BigInteger;
class Image;
class Text;
}  // namespace engine

namespace Tovik {

class ComButton;
class MonsterEventItem;

class SceneEventsPanelData : public UIDataBase {
 public:
  engine::Ref<MonsterEventItem> monsterItem;
};

// The window of one monster in the scene: the player's power against its
// own, the reward, and the fight that pays it. The reward is fixed in the
// monster's save at the first opening, by the power the player had then.
class SceneEventsPanel : public UIBase {
 public:
  engine::Ref<engine::Text> Hand_text;
  engine::Ref<engine::Text> Desc_text;
  engine::Ref<engine::Image> Icon_img;
  engine::Ref<engine::Text> Item1Hand_Text;
  engine::Ref<engine::Text> Item1RightCount_Text;
  engine::Ref<engine::Text> Item2Hand_Text;
  engine::Ref<engine::Text> Item2Prower_Text;
  engine::Ref<engine::Button> Item2Gold_btn;
  engine::Ref<ComButton> GreenBtn_Nbtn;
  engine::Ref<engine::Text> btn_Text;
  engine::Ref<engine::Button> Close_Btn;
  engine::Ref<engine::Button> BgCloseBtn;

  std::shared_ptr<SceneEventsPanelData> mPanelData;
  SaveRef<SceneMonsterEvent> eventSave;
  int monsterID = 0;
  int64_t power = 0;

  // The reward row of a monster for that power: the last in table order
  // whose NeedCombatLowe the power reaches, else the first.
  static int RewardRowIndex(int monsterID, int64_t power);
  // Fixes the reward in the save when it is not yet fixed.
  static void ComputeReward(SceneMonsterEvent& event, int64_t power);
  void OnClickFight();

  FIELDS(SceneEventsPanel, field("Hand_text", &SceneEventsPanel::Hand_text),
         field("Desc_text", &SceneEventsPanel::Desc_text), field("Icon_img", &SceneEventsPanel::Icon_img),
         field("Item1Hand_Text", &SceneEventsPanel::Item1Hand_Text),
         field("Item1RightCount_Text", &SceneEventsPanel::Item1RightCount_Text),
         field("Item2Hand_Text", &SceneEventsPanel::Item2Hand_Text),
         field("Item2Prower_Text", &SceneEventsPanel::Item2Prower_Text),
         field("Item2Gold_btn", &SceneEventsPanel::Item2Gold_btn),
         field("GreenBtn_Nbtn", &SceneEventsPanel::GreenBtn_Nbtn), field("btn_Text", &SceneEventsPanel::btn_Text),
         field("Close_Btn", &SceneEventsPanel::Close_Btn), field("BgCloseBtn", &SceneEventsPanel::BgCloseBtn))

 protected:
  void OnInit() override;
  void OnShow(const UIData& uiDataBase) override;

 private:
  void Fill();
};
ENGINE_COMPONENT_DECL(SceneEventsPanel)

}  // namespace Tovik
