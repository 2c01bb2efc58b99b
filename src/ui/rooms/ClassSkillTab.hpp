#pragma once

#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Selectable.hpp"
#include "playerdata/SaveRecords.hpp"

namespace engine {
class Button;
class Image;
class Object;
}  // namespace engine

namespace Tovik {

class RoomSkill_PropertyBase;

// One room-skill icon of the shop-room window's worker half; a tap opens the
// window's skill popup on it.
class ClassSkillTab : public engine::Component {
 public:
  engine::Ref<engine::Image> icon_img;
  engine::Ref<engine::Object> lockCover_obj;
  engine::Ref<engine::Button> click_btn;

  int skillId = 0;
  // Slot 0..4 of the room's skills.
  int index = 0;
  const RoomSkill_PropertyBase* roomSkill_Proper = nullptr;
  SaveRef<ClassRoomSave> roomSave;

  void OnInit(int id, int _index);

  FIELDS(ClassSkillTab, field("icon_img", &ClassSkillTab::icon_img),
         field("lockCover_obj", &ClassSkillTab::lockCover_obj), field("click_btn", &ClassSkillTab::click_btn))

 protected:
  void Awake() override;
};
ENGINE_COMPONENT_DECL(ClassSkillTab)

}  // namespace Tovik
