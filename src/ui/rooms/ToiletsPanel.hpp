/*
 * Declares a window and the row items it lists, linked in both directions: the panel keeps a
 * vector of item refs and the chosen index, while an item keeps a ref to its panel, its own index
 * and its own handle on a toilet save. Widget members come from two X-macro lists, so each widget
 * is written once and appears both as a member and in the FIELDS table. Table rows are held as
 * plain pointers that start null and own nothing.
 */
#pragma once

#include <memory>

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

// Forward declarations are enough, since the header names these types only through pointers,
// references and Refs.
class ToiletsBasic_PropertyBase;
class ToiletsUp_PropertyBase;
class ToiletsPanel;

// Adds no members to UIDataBase; it gives this window an argument type of its own.
class ToiletsPanelData : public UIDataBase {};

// The item row used for item i at level L: row 0 for the stalls or a locked
// fitting, else row L - 1.
const ToiletsUp_PropertyBase& ToiletsItemRow(int index, int level);

// An entry here yields the member through PLAZA_PANEL_REF and its FIELDS entry through
// PLAZA_PANEL_FIELD, so renaming a widget in this list renames both together.
#define PLAZA_TOILETS_ITEM_WIDGETS(X) \
  X(engine::Object, up_obj)           \
  X(engine::Object, lv_obj)           \
  X(engine::Text, lv_text)            \
  X(engine::Object, canUnlock_obj)    \
  X(engine::Object, lock_obj)         \
  X(engine::Object, lovkIcon_obj)     \
  X(engine::Object, choose_obj)       \
  X(engine::Object, max_obj)          \
  X(engine::Button, choose_btn)       \
  X(engine::Image, icon_img)

// One item of the toilet block's row: the stalls, the visit time or a fitting.
class ToiletsItem : public engine::Component {
 public:
  engine::Ref<ToiletsPanel> toiletsPanel;
  PLAZA_TOILETS_ITEM_WIDGETS(PLAZA_PANEL_REF)

  const ToiletsUp_PropertyBase* ToiletsUp_Proper = nullptr;
  const ToiletsBasic_PropertyBase* toiletsBasic_Proper = nullptr;
  SaveRef<ToiletSave> roomSave;
  int index = 0;
  // Carries the task pointer.
  bool guide = false;

  void OnInit(const SaveRef<ToiletSave>& room, int index);
  void CheckBtn(int chooseIndex);
  int Level() const;
  int PreviousLevel() const;

  // No comma stands between the first field and the list, so every expanded entry has to bring its
  // own leading comma.
  FIELDS(ToiletsItem, field("toiletsPanel", &ToiletsItem::toiletsPanel) PLAZA_TOILETS_ITEM_WIDGETS(PLAZA_PANEL_FIELD))

 private:
  void OnTap();
  bool wired_ = false;
};
ENGINE_COMPONENT_DECL(ToiletsItem)

#define PLAZA_TOILETS_WIDGETS(X)            \
  X(engine::Text, title_Text)               \
  X(engine::Transform, SitIconLayout_trans) \
  X(engine::Object, tab1_obj)               \
  X(engine::Object, tab2_obj)               \
  X(engine::Object, tab3_obj)               \
  X(engine::Object, tab4_obj)               \
  X(engine::Text, tapNum1_text)             \
  X(engine::Text, tapNum2_text)             \
  X(engine::Text, tapNum3_text)             \
  X(engine::Object, tips_obj)               \
  X(engine::Image, icon_img)                \
  X(engine::Text, Lv_Text)                  \
  X(engine::Text, Name_Text)                \
  X(engine::Text, Dec_Text)                 \
  X(engine::Text, num1_Text)                \
  X(engine::Text, num2_Text)                \
  X(engine::Text, num3_Text)                \
  X(engine::Text, num4_Text)                \
  X(ComButton, UpSit_Nbtn)                  \
  X(engine::Text, UpSit_text)               \
  X(engine::Text, UpSitGold_text)

// The toilet block's window: a row of ten items (stalls, visit time, eight
// fittings) and one button buying the selected item's next step.
class ToiletsPanel : public UIBase {
 public:
  engine::Ref<engine::Button> close_btn;
  engine::Ref<ToiletsItem> toletsItem;
  PLAZA_TOILETS_WIDGETS(PLAZA_PANEL_REF)

  const ToiletsBasic_PropertyBase* toiletsBasic_Proper = nullptr;
  const ToiletsUp_PropertyBase* ToiletsUp_Proper = nullptr;
  SaveRef<ToiletSave> roomSave;
  // Holds Refs, not objects: an entry has to be resolved, and checked for null, before use.
  std::vector<engine::Ref<ToiletsItem>> SitIconList;
  // Starts at 0, the stalls, so a valid item is chosen before the first tap.
  int curChooseIndex = 0;
  std::shared_ptr<ToiletsPanelData> mPanelData;

  void ShowUI();
  void ShowBtn();
  void UnlockSit();
  void ChooseItem(int index);
  void setTaskTips();
  // The top level of item i.
  int TopOf(int index) const;

  FIELDS(ToiletsPanel, field("close_btn", &ToiletsPanel::close_btn),
         field("toletsItem", &ToiletsPanel::toletsItem) PLAZA_TOILETS_WIDGETS(PLAZA_PANEL_FIELD))

 protected:
  void OnInit() override;
  void OnShow(const UIData& uiDataBase) override;
  void OnHide() override;

 private:
  void ShowDetails(int i, int level);
};
ENGINE_COMPONENT_DECL(ToiletsPanel)

}  // namespace Tovik
