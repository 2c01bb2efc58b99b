/*
 * Declares a slot component and the window that lists the slots, which work as a pair: the window
 * owns the choice and the purchases, while a slot draws its own state and reports taps back
 * through its panel ref. The window calls OnBegin to give a slot its position and data, and
 * CheckState afterwards to redraw its markers for the current choice. Both hold a handle on the
 * same save, and a level of 0 means locked throughout.
 */
#pragma once

#include <memory>
#include <vector>

#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "framework/UI/ComButton.hpp"
#include "framework/UI/UIBase.hpp"
#include "playerdata/SaveRecords.hpp"
#include "ui/rooms/kit/PanelKit.hpp"

namespace Tovik {

class VendingMachinePanel;
class VendingPropsLevelData_PropertyBase;
class VendingPropsUnlock_PropertyBase;

// Carries no data of its own; OnShow casts to it to recognise an argument meant for this window.
class VendingMachinePanelData : public UIDataBase {};

// The level row of a slot at level L: row L - 1, or row 0 while locked.
const VendingPropsLevelData_PropertyBase& VendingLevelRow(int slot, int level);

// The list is expanded three times: into members, into FIELDS entries and, in the source file,
// into the widget names declared as template needs.
#define PLAZA_VENDING_ITEM_WIDGETS(X) \
  X(engine::Image, icon)              \
  X(engine::Image, icon_bg)           \
  X(engine::Object, up_obj)           \
  X(engine::Object, lv_obj)           \
  X(engine::Button, lv_btn)           \
  X(engine::Text, lv_text)            \
  X(engine::Object, lockIcon_obj)     \
  X(engine::Object, canUnlock_obj)    \
  X(engine::Object, lock_obj)         \
  X(engine::Object, choose_obj)       \
  X(engine::Button, choose_btn)

// One goods slot of the vending machine.
class VendingItem : public engine::Component {
 public:
  engine::Ref<VendingMachinePanel> VendingPanel;
  PLAZA_VENDING_ITEM_WIDGETS(PLAZA_PANEL_REF)

  SaveRef<VendingMachineSave> vendingSave;
  // The level row found when the slot was last given a new position. Code that needs current
  // prices looks the row up again with VendingLevelRow.
  const VendingPropsLevelData_PropertyBase* propdata = nullptr;
  // Null when the slot lies past the unlock table; CheckState then draws only the choice mark.
  const VendingPropsUnlock_PropertyBase* propdUnlockData = nullptr;

  int index() const { return index_; }
  // Changes the number alone and loads nothing. Setting -1 makes the next OnBegin fill the slot
  // completely.
  void set_index(int i) { index_ = i; }
  // Must come before CheckState, which relies on the save and the unlock row stored here.
  void OnBegin(int index);
  void CheckState(int chooseIndex);
  int Level() const;
  int PreviousLevel() const;

  FIELDS(VendingItem, field("VendingPanel", &VendingItem::VendingPanel) PLAZA_VENDING_ITEM_WIDGETS(PLAZA_PANEL_FIELD))

 protected:
  void Awake() override;

 private:
  void OnTap();
  // A value of -1 means not yet placed.
  int index_ = -1;
};
ENGINE_COMPONENT_DECL(VendingItem)

#define PLAZA_VENDING_WIDGETS(X)         \
  X(engine::Button, close2_btn)          \
  X(engine::Text, title_Text)            \
  X(engine::Text, Hand_Text)             \
  X(engine::Text, Profit1_Text)          \
  X(engine::Text, allPrice_Text)         \
  X(engine::Transform, propLayout_trans) \
  X(engine::Text, Name_Text)             \
  X(engine::Text, Desc_Text)             \
  X(engine::Text, GoldCount_Text)        \
  X(engine::Object, star_obj)            \
  X(engine::Text, star_Text)             \
  X(ComButton, GreenButton_Nbtn)         \
  X(engine::Text, GreenBtn_Text)         \
  X(engine::Text, GreenBtnCount_Text)    \
  X(ComButton, Expand_Nbtn)              \
  X(engine::Text, Expand_Text)           \
  X(engine::Text, ExpandGlod_Text)

// The vending machine's window: ten goods slots, unlocked then levelled for
// gold behind a mall-star threshold; slots 5-9 after a jewel expansion.
class VendingMachinePanel : public UIBase {
 public:
  engine::Ref<engine::Button> close_btn;
  engine::Ref<VendingItem> Item;
  PLAZA_VENDING_WIDGETS(PLAZA_PANEL_REF)

  std::vector<engine::Ref<VendingItem>> itemList;
  // Points to the whole unlock table, indexed by slot; it is set in OnInit and read through
  // UnlockRow, which checks the bounds.
  const std::vector<VendingPropsUnlock_PropertyBase>* VendingPropsUnlock_proper = nullptr;
  // The chosen slot's row at its current level, set by ShowPropData. ShowBtn does nothing while it
  // is null.
  const VendingPropsLevelData_PropertyBase* PropsLevelData_proper = nullptr;
  // May still be empty after OnInit; OnShow asks again and closes the window if there is no
  // record.
  SaveRef<VendingMachineSave> vendingSave;
  int curChooseIndex = 0;
  std::shared_ptr<VendingMachinePanelData> mPanelData;

  void ShowUI();
  void ShowPropData();
  void ShowBtn();
  void UnlockGoods();
  void Expand();
  void ChooseItem(int index);
  // The unlock row of a slot; null past the table.
  const VendingPropsUnlock_PropertyBase* UnlockRow(int slot) const;

  FIELDS(VendingMachinePanel, field("close_btn", &VendingMachinePanel::close_btn),
         field("Item", &VendingMachinePanel::Item) PLAZA_VENDING_WIDGETS(PLAZA_PANEL_FIELD))

 protected:
  void OnInit() override;
  void OnShow(const UIData& uiDataBase) override;
  void OnHide() override;
};
ENGINE_COMPONENT_DECL(VendingMachinePanel)

}  // namespace Tovik
