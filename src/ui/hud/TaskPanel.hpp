#pragma once

#include <memory>
#include <string>

#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Selectable.hpp"
#include "framework/UI/UIBase.hpp"
#include "playerdata/SaveRecords.hpp"

namespace engine {
class Image;
class Object;
class Text;
}  // namespace engine

namespace Tovik {

class ComButton;

class TaskPanelData : public UIDataBase {};

// The window of the chapter's current task: its text, reward and progress,
// and one button that sends the player to the task's place or claims it.
class TaskPanel : public UIBase {
 public:
  engine::Ref<engine::Text> Name_text;
  engine::Ref<engine::Text> Reward_Text;
  engine::Ref<engine::Text> RewardUpDesc_text;
  engine::Ref<engine::Text> RewardGoldCount_Text;
  engine::Ref<engine::Button> rweard_btn;
  engine::Ref<engine::Object> Reward_obj;
  engine::Ref<engine::Object> ConditionId_obj;
  engine::Ref<engine::Image> ConditionIdFill_img;
  engine::Ref<engine::Text> RewardDesc_Text;
  engine::Ref<ComButton> Go_Nbtn;
  engine::Ref<engine::Text> Btn_Text;
  engine::Ref<engine::Button> BG_btn;
  engine::Ref<engine::Button> Close_btn;
  // The chain re-initialises this record in place, so it is taken once.
  SaveRef<TaskDataSave> taskSave;
  std::shared_ptr<TaskPanelData> mPanelData;

  // Button look, bar and progress text from the save.
  void InitBtn();
  engine::Button* Guide_GetUI1();
  // The description of a task kind with its arguments; empty for an unknown kind.
  static std::string TaskDescription(const TaskDataSave& save);
  // The panel a go of that kind leads into, empty for kinds without one.
  static std::string TargetPanel(int taskTypeId);
  void OnClickGo();
  // What a show does: the immediate check, reward, description and button.
  void Refresh();

  FIELDS(TaskPanel, field("Name_text", &TaskPanel::Name_text), field("Reward_Text", &TaskPanel::Reward_Text),
         field("RewardUpDesc_text", &TaskPanel::RewardUpDesc_text),
         field("RewardGoldCount_Text", &TaskPanel::RewardGoldCount_Text), field("rweard_btn", &TaskPanel::rweard_btn),
         field("Reward_obj", &TaskPanel::Reward_obj), field("ConditionId_obj", &TaskPanel::ConditionId_obj),
         field("ConditionIdFill_img", &TaskPanel::ConditionIdFill_img),
         field("RewardDesc_Text", &TaskPanel::RewardDesc_Text), field("Go_Nbtn", &TaskPanel::Go_Nbtn),
         field("Btn_Text", &TaskPanel::Btn_Text), field("BG_btn", &TaskPanel::BG_btn),
         field("Close_btn", &TaskPanel::Close_btn))

 protected:
  void OnInit() override;
  void OnShow(const UIData& uiDataBase) override;
};
ENGINE_COMPONENT_DECL(TaskPanel)

}  // namespace Tovik
