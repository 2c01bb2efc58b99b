/*
 * Declares the item component for one avatar and the window that lists them. The panel keeps the
 * items and the table rows in two parallel members, with choseIndex as a position, and holds a
 * template item to copy from; each item carries its own row and has separate switches for being
 * chosen and being in use. The widget references appear in FIELDS, while the rows, the item list
 * and the index do not, so those are runtime state.
 */
#pragma once

#include <vector>

#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "framework/UI/UIBase.hpp"
#include "tables/gen/ChooseAvatar.hpp"

namespace Tovik {

// One avatar of the list: picture, selection frame, in-use marker and lock.
class AvatarItem : public engine::Component {
 public:
  engine::Ref<engine::Image> icon_img;
  engine::Ref<engine::Object> select_obj;
  engine::Ref<engine::Object> use_obj;
  engine::Ref<engine::Object> lock_obj;
  engine::Ref<engine::Button> click_btn;

  // Held by value: a later change to the panel's avatar_PropertyArr does not reach an item that
  // already has its row.
  ChooseAvatar_PropertyBase avatar_proper;

  void OnInit(const ChooseAvatar_PropertyBase& row);
  void ChooseObj(bool on);
  void SetAvatar(bool on);

  FIELDS(AvatarItem, field("icon_img", &AvatarItem::icon_img), field("select_obj", &AvatarItem::select_obj),
         field("use_obj", &AvatarItem::use_obj), field("lock_obj", &AvatarItem::lock_obj),
         field("click_btn", &AvatarItem::click_btn))

 private:
  // Runtime only, left out of FIELDS; false in each newly built item.
  bool wired_ = false;
};
ENGINE_COMPONENT_DECL(AvatarItem)

class ChooseAvatarPanelData : public UIDataBase {};

// Every avatar of the ChooseAvatar table with its unlock state; an unlocked
// one can be put in use.
class ChooseAvatarPanel : public UIBase {
 public:
  engine::Ref<engine::Text> Title_Text;
  engine::Ref<engine::Text> name_Text;
  engine::Ref<engine::Text> desc_Text;
  engine::Ref<engine::Button> use_btn;
  engine::Ref<engine::Text> use_Text;
  engine::Ref<engine::Button> close_btn;
  engine::Ref<engine::Button> bg_btn;
  // The item template of the layout; copies are made under its parent.
  engine::Ref<AvatarItem> avatarItem;

  std::vector<engine::Ref<AvatarItem>> arenaItems;
  std::vector<ChooseAvatar_PropertyBase> avatar_PropertyArr;
  // An index, not a reference; 0 until something sets it, which is a valid position only if the
  // list has at least one entry.
  int choseIndex = 0;

  void ChoseAvatar(int index);
  void OnClickUse();

  FIELDS(ChooseAvatarPanel, field("Title_Text", &ChooseAvatarPanel::Title_Text),
         field("name_Text", &ChooseAvatarPanel::name_Text), field("desc_Text", &ChooseAvatarPanel::desc_Text),
         field("use_btn", &ChooseAvatarPanel::use_btn), field("use_Text", &ChooseAvatarPanel::use_Text),
         field("close_btn", &ChooseAvatarPanel::close_btn), field("bg_btn", &ChooseAvatarPanel::bg_btn),
         field("avatarItem", &ChooseAvatarPanel::avatarItem))

 protected:
  void OnInit() override;
  void OnShow(const UIData& uiDataBase) override;

 private:
  // Gives a plain pointer, which unlike the Refs in arenaItems cannot tell that its item is gone:
  // use it at once and do not store it.
  AvatarItem* Item(int index);
};
ENGINE_COMPONENT_DECL(ChooseAvatarPanel)

}  // namespace Tovik
