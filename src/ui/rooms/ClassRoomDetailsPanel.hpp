/*
 * Carries one room's save into a details window and declares the row component that the window
 * repeats for each stage. The window keeps the last data it was given, builds its rows from one
 * template object and refills them from the save on a show. FIELDS ties the widget names to the
 * members in both components. The table rows are plain pointers that start null, so they may be
 * read only after the filling methods have set them.
 */
#pragma once

#include <memory>
#include <vector>

#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "framework/UI/UIBase.hpp"
#include "playerdata/SaveRecords.hpp"
#include "ui/rooms/kit/PanelKit.hpp"

namespace engine {
class Button;
class Image;
class Object;
class Text;
}  // namespace engine

namespace Tovik {

// Forward declarations are enough, because this header only holds pointers to these rows; the
// source file includes the table headers.
class ClassRoomBasic_PropertyBase;
class ClassRoomStage_PropertyBase;

// Travels as a general UIData handle; OnShow gets this type back with a dynamic cast.
class ClassRoomDetailsPanelData : public UIDataBase {
 public:
  explicit ClassRoomDetailsPanelData(SaveRef<ClassRoomSave> save) : roomSave(std::move(save)) {}
  // May be empty: OnShow tests it before use and then fills nothing.
  SaveRef<ClassRoomSave> roomSave;
};

// One stage row of the details window: what the stage gives and whether the
// room has reached it.
class DetailsItem : public engine::Component {
 public:
  engine::Ref<engine::Image> icon_img;
  // Shown while the room's stage, its level divided by 10, is below this row's index.
  engine::Ref<engine::Object> lock_obj;
  engine::Ref<engine::Text> name_Text;
  // The level at which the stage starts, index * 10.
  engine::Ref<engine::Text> level_Text;
  engine::Ref<engine::Text> value1_Text;
  engine::Ref<engine::Text> value2_Text;
  engine::Ref<engine::Text> value3_Text;
  engine::Ref<engine::Text> caption1_Text;
  engine::Ref<engine::Text> caption2_Text;
  engine::Ref<engine::Text> caption3_Text;

  // Both point at table rows that this component does not own, and OnInit replaces them on every
  // fill.
  const ClassRoomBasic_PropertyBase* ShopRoomBasic_proper = nullptr;
  const ClassRoomStage_PropertyBase* ShopRoomStage_proper = nullptr;

  // Can be called again for another room. The index must name an existing stage of that room, from
  // 0 to kStages - 1 as the window calls it.
  void OnInit(const ClassRoomSave& roomSave, int index);

  FIELDS(DetailsItem, field("icon_img", &DetailsItem::icon_img), field("lock_obj", &DetailsItem::lock_obj),
         field("name_Text", &DetailsItem::name_Text), field("level_Text", &DetailsItem::level_Text),
         field("value1_Text", &DetailsItem::value1_Text), field("value2_Text", &DetailsItem::value2_Text),
         field("value3_Text", &DetailsItem::value3_Text), field("caption1_Text", &DetailsItem::caption1_Text),
         field("caption2_Text", &DetailsItem::caption2_Text), field("caption3_Text", &DetailsItem::caption3_Text))

 protected:
  // The captions, once the row exists (the template row and every copy).
  void Awake() override;
};
ENGINE_COMPONENT_DECL(DetailsItem)

// The read-only details of a shop room: revenue, sale chance, stage stars and
// its ten stages.
class ClassRoomDetailsPanel : public UIBase {
 public:
  engine::Ref<engine::Text> title_Text;
  engine::Ref<engine::Text> caption1_Text;
  engine::Ref<engine::Text> caption2_Text;
  engine::Ref<engine::Text> caption3_Text;
  engine::Ref<engine::Text> revenue_Text;
  engine::Ref<engine::Text> prob_Text;
  engine::Ref<engine::Text> star_Text;
  // Both buttons share one handler, which plays the return sound and hides the window.
  engine::Ref<engine::Button> close_btn;
  engine::Ref<engine::Button> bg_btn;
  // The template from which rows_ supplies the stage rows.
  engine::Ref<engine::Object> item_obj;

  // A row's level is its index times 10, so ten rows cover the stages starting at levels 0 to 90.
  static constexpr int kStages = 10;
  // Position i is stage i. An entry may be empty, so resolve and test it before use.
  std::vector<engine::Ref<DetailsItem>> detailsItemList;
  const ClassRoomBasic_PropertyBase* ShopRoomBasic_proper = nullptr;
  std::shared_ptr<ClassRoomDetailsPanelData> mPanelData;

  FIELDS(ClassRoomDetailsPanel, field("title_Text", &ClassRoomDetailsPanel::title_Text),
         field("caption1_Text", &ClassRoomDetailsPanel::caption1_Text),
         field("caption2_Text", &ClassRoomDetailsPanel::caption2_Text),
         field("caption3_Text", &ClassRoomDetailsPanel::caption3_Text),
         field("revenue_Text", &ClassRoomDetailsPanel::revenue_Text),
         field("prob_Text", &ClassRoomDetailsPanel::prob_Text), field("star_Text", &ClassRoomDetailsPanel::star_Text),
         field("close_btn", &ClassRoomDetailsPanel::close_btn), field("bg_btn", &ClassRoomDetailsPanel::bg_btn),
         field("item_obj", &ClassRoomDetailsPanel::item_obj))

 protected:
  // Has to run before OnShow, which only fills the rows it finds in detailsItemList.
  void OnInit() override;
  void OnShow(const UIData& uiDataBase) override;

 private:
  kit::RowList rows_;
};
ENGINE_COMPONENT_DECL(ClassRoomDetailsPanel)

}  // namespace Tovik
