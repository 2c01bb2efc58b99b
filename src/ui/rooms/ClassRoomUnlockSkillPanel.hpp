/*
 * Declares the card and the data object that opens it. The skill id comes in through OnShow, stays
 * in mPanelData and is read again when the flight starts. The widget references are listed by name
 * in FIELDS, and the same names appear in the template needs of the .cpp, so a renamed widget has
 * to change in both places.
 */
#pragma once

#include <memory>

#include "engine/media/Animation.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "framework/UI/UIBase.hpp"

namespace engine {
class Animator;
class Button;
class Image;
class Object;
class Text;
class Transform;
}  // namespace engine

namespace Tovik {

// Passed as the UIData of a show; OnShow recognises it by a dynamic cast.
class ClassRoomUnlockSkillPanelData : public UIDataBase {
 public:
  explicit ClassRoomUnlockSkillPanelData(int id) : skillID(id) {}
  int skillID = 0;
};

// The card of a room skill a worker raise has just unlocked: a first tap
// reveals the claim button, the second sends the icon into its tab of the
// shop-room window, and the card closes when it lands.
class ClassRoomUnlockSkillPanel : public UIBase {
 public:
  // Shared by the scale and the move, so both end together.
  static constexpr float kFlightSeconds = 0.8f;
  // Applied to the three axes of iconParent; the next show sets them back to 1.
  static constexpr float kLandedScale = 0.3f;

  engine::Ref<engine::Animator> reveal_anim;
  engine::Ref<engine::Object> light_obj;
  engine::Ref<engine::Transform> iconParent;
  engine::Ref<engine::Image> icon_img;
  engine::Ref<engine::Text> name_Text;
  engine::Ref<engine::Text> desc_Text;
  engine::Ref<engine::Text> claim_Text;
  engine::Ref<engine::Text> skillCaption_Text;
  engine::Ref<engine::Text> unlockCaption_Text;
  engine::Ref<engine::Button> unlock1_btn;
  engine::Ref<engine::Button> unlock2_btn;

  // Outlives a single show: it is replaced when new data arrives and is null until the first data,
  // in which case Fly does nothing.
  std::shared_ptr<ClassRoomUnlockSkillPanelData> mPanelData;

  FIELDS(ClassRoomUnlockSkillPanel, field("reveal_anim", &ClassRoomUnlockSkillPanel::reveal_anim),
         field("light_obj", &ClassRoomUnlockSkillPanel::light_obj),
         field("iconParent", &ClassRoomUnlockSkillPanel::iconParent),
         field("icon_img", &ClassRoomUnlockSkillPanel::icon_img),
         field("name_Text", &ClassRoomUnlockSkillPanel::name_Text),
         field("desc_Text", &ClassRoomUnlockSkillPanel::desc_Text),
         field("claim_Text", &ClassRoomUnlockSkillPanel::claim_Text),
         field("skillCaption_Text", &ClassRoomUnlockSkillPanel::skillCaption_Text),
         field("unlockCaption_Text", &ClassRoomUnlockSkillPanel::unlockCaption_Text),
         field("unlock1_btn", &ClassRoomUnlockSkillPanel::unlock1_btn),
         field("unlock2_btn", &ClassRoomUnlockSkillPanel::unlock2_btn))

 protected:
  void OnInit() override;
  void OnShow(const UIData& uiDataBase) override;

 private:
  void Fly();
  // Kept as a member so that the next show can stop a flight still under way before it resets the
  // icon.
  engine::Sequence flight_;
};
ENGINE_COMPONENT_DECL(ClassRoomUnlockSkillPanel)

}  // namespace Tovik
