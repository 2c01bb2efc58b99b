// The shop-room window's room-skill popup and the jewel purchase of the fifth skill.
#include <string>

#include "engine/base/NumberText.hpp"
#include "engine/media/ParticleSystem.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Text.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/Extension/ImageExtension.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/UI/ComButton.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "tables/gen/ClassRoomBasic.hpp"
#include "tables/gen/RoomSkill.hpp"
#include "ui/rooms/ClassRoomPanel.hpp"
#include "ui/rooms/ClassSkillTab.hpp"

namespace Tovik {

namespace {

// Slot 4 of the room the skill belongs to (list position classRoomId - 1).
SaveRef<ClassRoomSave> OwnerRoom(const RoomSkill_PropertyBase& skill) {
  // The room comes from the skill's table row and not from roomSave, so a purchase is written to
  // the room that the table names.
  return PlayerDataMgr::Ins()->GetClassRoomData_toIndex(skill.classRoomId - 1, -1);
}

// The size test must come before the read of slot 4. A missing room or a short list counts as not
// free, which hides the buy button and makes BuySkill refuse.
bool FifthSlotFree(const SaveRef<ClassRoomSave>& room) {
  return room && room->skillId && room->skillId->size() >= 5 && (*room->skillId)[4] <= 0;
}

}  // namespace

// Maps ids counted from 1, five to a room, to tab positions: 6 gives 0, 7 gives 1 and 10 gives 4.
// A negative id gives a negative result, which GetRightToggleTrans rejects.
int ClassRoomPanel::RightToggleIndex(int id) {
  const int m = id % 5;
  return m == 0 ? 4 : m - 1;
}

// Returns null when the position lies outside the tab list or the tab no longer resolves, so
// callers have to test the result.
engine::Transform* ClassRoomPanel::GetRightToggleTrans(int id) {
  const int i = RightToggleIndex(id);
  if (i < 0 || static_cast<size_t>(i) >= skillTabs.size()) return nullptr;
  ClassSkillTab* tab = skillTabs[static_cast<size_t>(i)].Resolve();
  return tab ? tab->transform() : nullptr;
}

// Remembers the tab and its skill row, because BuySkill works from these two and takes no
// arguments.
void ClassRoomPanel::ShowSkillPanel(ClassSkillTab* skillTab) {
  if (!skillTab || !roomSave) return;
  choseSkillTab = engine::Ref<ClassSkillTab>(skillTab);
  kit::SetShown(skillPopup_obj, true);
  roomSkill_proper = &RoomSkill_DataGetter::GetDataByID(skillTab->skillId);
  const RoomSkill_PropertyBase& skill = *roomSkill_proper;
  if (skill.name) LanguageMgr::SetTranstion(popupTitle_Text.Resolve(), *skill.name);
  // For a locked skill of the first four slots this text is replaced below by the unlock
  // condition.
  if (skill.dec) LanguageMgr::SetTranstion(popupDesc_Text.Resolve(), *skill.dec);

  const int slot = skillTab->index;
  // A slot holds the id of its skill once unlocked, so a value below 1, a missing list or a slot
  // out of range all count as locked.
  const bool unlocked = roomSave->skillId && slot >= 0 && static_cast<size_t>(slot) < roomSave->skillId->size() &&
                        (*roomSave->skillId)[static_cast<size_t>(slot)] >= 1;
  // Ids divisible by 5 are the fifth skill of a room, the same rule that sends them to position 4
  // in RightToggleIndex.
  const bool fifth = skill.ID % 5 == 0;
  engine::Image* icon = popupIcon_img.Resolve();
  if (icon && (unlocked || fifth))
    icon->sprite = AssetMgr::Ins()->LoadTexture("ClassSkillIcon" + std::to_string(kit::CurChapter()), skill.icon);

  const int labelRow = roomSave->id <= 4 ? 7 : 9;
  kit::BindComposed(popupLine1Label_Text.Resolve(),
                    [labelRow] { return LanguageMgr::GetTranstion(38, labelRow) + ":"; });
  kit::SetText(popupLine1_Text.Resolve(), "+" + engine::numtext::G7(skill.successRate) + "%");

  kit::SetShown(popupFifthFrame_obj, fifth);
  // The fifth skill never gets the lock mark; while unowned it keeps its icon, greyed below.
  const bool lockMark = !unlocked && !fifth;
  kit::SetShown(popupLock_obj, lockMark);
  if (lockMark) {
    const std::vector<int32_t> levels = ShopRoomBasic_Proper->UnLockSkillLv.value_or(std::vector<int32_t>{});
    // The level is read at the tab's slot and falls back to 0 when the list is too short. A
    // negative slot becomes a huge size_t and also ends in the fallback.
    const int need = static_cast<size_t>(slot) < levels.size() ? levels[static_cast<size_t>(slot)] : 0;
    LanguageMgr::SetTranstion(popupDesc_Text.Resolve(), 38, 10, {need});
  }
  // The normal branch is needed as well, since the same icon may still be grey from an earlier
  // skill.
  if (fifth && !unlocked)
    ImageExtension::SetSpriteGray(icon);
  else if (unlocked)
    ImageExtension::SetSpriteNormal(icon);

  if (engine::Object* line2 = popupLine2_obj.Resolve()) line2->SetActive(skill.RoomIncome > 0.0f);
  if (skill.RoomIncome > 0.0f) {
    // Copied into the lambda by value, so the label does not depend on this local after the method
    // returns.
    const std::vector<int32_t> roomName = ShopRoomBasic_Proper->ShopNameID.value_or(std::vector<int32_t>{});
    kit::BindComposed(popupLine2Label_Text.Resolve(),
                      [roomName] { return LanguageMgr::GetTranstion(38, 8, {roomName}) + ":"; });
    kit::SetText(popupLine2_Text.Resolve(), "+" + engine::numtext::G7(skill.RoomIncome) + "%");
  }

  ComButton* buy = skillBuy_btn.Resolve();
  if (!buy) return;
  kit::SetBuyLook(buy, false, skill.unlockJewel > 0 && PlayerDataMgr::Ins()->CheckJewel(skill.unlockJewel, false));
  // Hidden altogether when the skill has no jewel price or the slot is already filled; too few
  // jewels only change its look.
  buy->object()->SetActive(skill.unlockJewel > 0 && FifthSlotFree(OwnerRoom(skill)));
  kit::SetText(skillBuyNum_Text.Resolve(), std::to_string(skill.unlockJewel));
}

// All checks come first, then the slot is filled, the jewels are taken and the display is redrawn,
// so a refusal changes neither the save nor the balance.
void ClassRoomPanel::BuySkill() {
  if (!roomSkill_proper) return;
  const RoomSkill_PropertyBase& skill = *roomSkill_proper;
  PlayerDataMgr* data = PlayerDataMgr::Ins();
  if (skill.unlockJewel <= 0 || !data->CheckJewel(skill.unlockJewel, false)) return;
  const SaveRef<ClassRoomSave> owner = OwnerRoom(skill);
  // Bought once: a second press of a stale button spends nothing.
  if (!FifthSlotFree(owner)) return;
  (*owner->skillId)[4] = skill.ID;
  // The amount is a change to the balance, so the price goes in negative.
  data->SetJewel(-static_cast<int64_t>(skill.unlockJewel), false);
  ShowWorkerSkillText();
  // Runs after the slot is written, so that the popup reads the new state.
  ShowSkillPanel(choseSkillTab.Resolve());
  // ShowSkillPanel leaves early when the chosen tab is gone, so the button is hidden here in any
  // case.
  if (ComButton* buy = skillBuy_btn.Resolve()) buy->object()->SetActive(false);
  if (engine::ParticleSystem* eff = unlockSkillEff.Resolve()) eff->Play();
}

}  // namespace Tovik
