/*
 * Shows one unlocked skill as a card, then flies its icon to the matching tab. OnShow takes the
 * skill id from the data it is given, looks up the table row and fills icon, name and description
 * from it. Fly uses the same id to ask ClassRoomPanel where the icon should land. It hides the
 * panel at once when either end of the flight is missing, otherwise when the tween completes.
 */
#include "ui/rooms/ClassRoomUnlockSkillPanel.hpp"

#include <string>

#include "engine/base/NumberText.hpp"
#include "engine/media/Animation.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Template.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/Language/FixedTexts.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/UI/UIMgr.hpp"
#include "tables/gen/RoomSkill.hpp"
#include "ui/rooms/ClassRoomPanel.hpp"
#include "ui/rooms/kit/PanelKit.hpp"

namespace Tovik {

namespace {

// These pairs mirror the literal ones used below; the last two are the rows OnShow picks between.
const bool kTextsDeclared =
    FixedTexts::Declare("ClassRoomUnlockSkillPanel", {{33, 3}, {68, 14}, {68, 15}, {38, 7}, {38, 9}});

const bool kNeedsDeclared = [] {
  engine::DeclareTemplateNeeds(engine::TypeOf<ClassRoomUnlockSkillPanel>(),
                               {{"reveal_anim", "light_obj", "iconParent", "icon_img", "name_Text", "desc_Text",
                                 "claim_Text", "skillCaption_Text", "unlockCaption_Text", "unlock1_btn", "unlock2_btn"},
                                {}});
  return true;
}();

}  // namespace

void ClassRoomUnlockSkillPanel::OnInit() {
  // The listeners hold a Ref and resolve it at each tap, so a tap that finds the panel gone does
  // nothing.
  const engine::Ref<ClassRoomUnlockSkillPanel> self(this);
  if (engine::Button* b = unlock1_btn.Resolve())
    b->onClick.AddListener([self] {
      if (ClassRoomUnlockSkillPanel* p = self.Resolve()) {
        kit::SetShown(p->unlock1_btn, false);
        kit::SetShown(p->unlock2_btn, true);
      }
    });
  if (engine::Button* b = unlock2_btn.Resolve())
    b->onClick.AddListener([self] {
      if (ClassRoomUnlockSkillPanel* p = self.Resolve()) p->Fly();
    });
  LanguageMgr::SetTranstion(claim_Text.Resolve(), 33, 3);
  LanguageMgr::SetTranstion(skillCaption_Text.Resolve(), 68, 14);
  LanguageMgr::SetTranstion(unlockCaption_Text.Resolve(), 68, 15);
}

void ClassRoomUnlockSkillPanel::OnShow(const UIData& uiDataBase) {
  // A show without data keeps the previous skill, while data of another type makes the cast null
  // and ends the show after the buttons are reset.
  if (uiDataBase) mPanelData = std::dynamic_pointer_cast<ClassRoomUnlockSkillPanelData>(uiDataBase);
  kit::SetShown(unlock1_btn, true);
  kit::SetShown(unlock2_btn, false);
  if (!mPanelData) return;
  // A card shown again while its flight still ran starts from its place.
  flight_.Kill();
  const RoomSkill_PropertyBase& skill = RoomSkill_DataGetter::GetDataByID(mPanelData->skillID);
  engine::Transform* parent = iconParent.Resolve();
  if (parent) {
    // Undoes an earlier flight, which shrank this transform and moved it away from its local
    // origin.
    parent->SetLocalScale(engine::Vec3(1.0f, 1.0f, 1.0f));
    parent->SetLocalPosition(engine::Vec3(0.0f, 0.0f, 0.0f));
  }
  if (engine::Image* icon = icon_img.Resolve())
    icon->sprite = AssetMgr::Ins()->LoadTexture("ClassSkillIcon" + std::to_string(kit::CurChapter()), skill.icon);
  if (skill.name) LanguageMgr::SetTranstion(name_Text.Resolve(), *skill.name);
  // Room 4 still reads row 7, room 5 and above read row 9.
  const int row = skill.classRoomId < 5 ? 7 : 9;
  const float rate = skill.successRate;
  // Row and rate are captured by value because the lambda outlives neither the table lookup's
  // reference nor this call's locals by itself.
  kit::BindComposed(desc_Text.Resolve(), [row, rate] {
    return LanguageMgr::GetTranstion(38, row) + LanguageMgr::Format("+{0}%", {engine::numtext::G7(rate)});
  });
  if (engine::Object* light = light_obj.Resolve()) light->SetActive(true);
  if (engine::Animator* anim = reveal_anim.Resolve()) anim->SetEnabled(true);
}

void ClassRoomUnlockSkillPanel::Fly() {
  if (!mPanelData) return;
  // Stopped before the tweens start so that it cannot write over the transform they drive.
  if (engine::Animator* anim = reveal_anim.Resolve()) anim->SetEnabled(false);
  if (engine::Object* light = light_obj.Resolve()) light->SetActive(false);
  engine::Transform* parent = iconParent.Resolve();
  ClassRoomPanel* room = UIMgr::Ins()->GetUIByAllUIDic<ClassRoomPanel>();
  engine::Transform* target = room ? room->GetRightToggleTrans(mPanelData->skillID) : nullptr;
  auto close = [] { UIMgr::Ins()->HideUI<ClassRoomUnlockSkillPanel>(); };
  if (!parent || !target) {
    close();
    return;
  }
  // Join runs the move alongside the scale, so the whole flight lasts kFlightSeconds. The target
  // position is read once here, and a tab that moves later is not followed.
  flight_ = engine::Tweens::NewSequence();
  flight_
      .Append(
          engine::Tweens::LocalScale(parent, engine::Vec3(kLandedScale, kLandedScale, kLandedScale), kFlightSeconds))
      .Join(engine::Tweens::Move(parent, target->position(), kFlightSeconds))
      .SetLink(object())
      .OnComplete(close);
}

ENGINE_COMPONENT_DEFINE(ClassRoomUnlockSkillPanel, UIBase, "Tovik")

}  // namespace Tovik
