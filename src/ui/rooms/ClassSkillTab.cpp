/*
 * Draws one skill icon with its lock state and reports taps to the shop-room window. Awake wires
 * the click once, while OnInit can be called again to show another skill, since it sets the cover,
 * tint and parent for both outcomes. The tap handler passes the tab itself, so the window can read
 * the fields OnInit filled.
 */
#include "ui/rooms/ClassSkillTab.hpp"

#include <string>

#include "engine/scene/Object.hpp"
#include "engine/scene/Template.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Selectable.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/Extension/ImageExtension.hpp"
#include "framework/Music/MusicMgr.hpp"
#include "framework/UI/UIMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "tables/gen/RoomSkill.hpp"
#include "ui/rooms/ClassRoomPanel.hpp"
#include "ui/rooms/kit/PanelKit.hpp"

namespace Tovik {

namespace {

const bool kNeedsDeclared = [] {
  engine::DeclareTemplateNeeds(engine::TypeOf<ClassSkillTab>(), {{"icon_img", "lockCover_obj", "click_btn"}, {}});
  return true;
}();

}  // namespace

void ClassSkillTab::Awake() {
  engine::Button* button = click_btn.Resolve();
  if (!button) return;
  const engine::Ref<ClassSkillTab> self(this);
  button->onClick.AddListener([self] {
    ClassSkillTab* tab = self.Resolve();
    if (!tab) return;
    MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Click);
    if (ClassRoomPanel* panel = UIMgr::Ins()->GetUIByAllUIDic<ClassRoomPanel>()) panel->ShowSkillPanel(tab);
  });
}

void ClassSkillTab::OnInit(int id, int _index) {
  skillId = id;
  index = _index;
  // Only the address is kept, so the tab relies on the table row staying in place.
  roomSkill_Proper = &RoomSkill_DataGetter::GetDataByID(id);
  // Room ids count from 1 and this lookup from 0, so room 3 is asked for as 2.
  roomSave = PlayerDataMgr::Ins()->GetClassRoomData_toIndex(roomSkill_Proper->classRoomId - 1, -1);
  engine::Image* icon = icon_img.Resolve();
  if (icon)
    icon->sprite =
        AssetMgr::Ins()->LoadTexture("ClassSkillIcon" + std::to_string(kit::CurChapter()), roomSkill_Proper->icon);
  // The order matters: the record, its list and the range are tested before the element is read.
  // With two entries, index 2 counts as locked, as does an entry of 0.
  const bool locked = !roomSave || !roomSave->skillId || index < 0 ||
                      static_cast<size_t>(index) >= roomSave->skillId->size() ||
                      (*roomSave->skillId)[static_cast<size_t>(index)] < 1;
  engine::Object* cover = lockCover_obj.Resolve();
  if (cover) cover->SetActive(locked);
  // Both branches set the look, so a tab used again does not keep the grey of its previous skill.
  if (index == 4) {
    if (locked)
      ImageExtension::SetSpriteGray(icon);
    else
      ImageExtension::SetSpriteNormal(icon);
  }
  // The fifth icon waits greyed under the lock cover; drawn behind its siblings either way.
  if (icon) {
    // The parent is set on each call because a fifth icon moves out of the cover once its skill is
    // unlocked.
    engine::Transform* parent = index == 4 && locked && cover ? cover->transform() : transform();
    icon->transform()->SetParent(parent, false);
    icon->transform()->SetAsFirstSibling();
  }
}

ENGINE_COMPONENT_DEFINE(ClassSkillTab, engine::Component, "Tovik")

}  // namespace Tovik
