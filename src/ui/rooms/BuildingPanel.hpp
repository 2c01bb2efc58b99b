#pragma once

#include <vector>

#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Text.hpp"
#include "framework/UI/ComButton.hpp"
#include "playerdata/SaveRecords.hpp"
#include "ui/rooms/kit/PanelKit.hpp"

namespace Tovik {

class BuildingPanel;
class ClassRoomBasic_PropertyBase;

#define PLAZA_BUILDING_ITEM_WIDGETS(X) \
  X(engine::Text, name_Text)           \
  X(engine::Text, dec_Text)            \
  X(engine::Image, icon_img)           \
  X(engine::Object, lock_obj)          \
  X(engine::Text, lock_Text)           \
  X(engine::Object, require_obj)       \
  X(engine::Text, requireCaption_Text) \
  X(engine::Text, require_Text)        \
  X(engine::Text, price_Text)          \
  X(engine::Text, btn_Text)            \
  X(ComButton, buy_Nbtn)

// One shop room's card in the building list: owned, for sale, or locked
// behind the room before it.
class BuildingItem : public engine::Component {
 public:
  PLAZA_BUILDING_ITEM_WIDGETS(PLAZA_PANEL_REF)

  int index = 0;
  // The list the card belongs to, refreshed after a purchase.
  engine::Ref<BuildingPanel> list;
  const ClassRoomBasic_PropertyBase* ShopRoomBasic_proper = nullptr;
  SaveRef<ClassRoomSave> roomSave;

  void OnInit(int index);
  // The card's purchase: the room joins the build queue, paid once.
  void Buy();
  // Built, or waiting in the build queue.
  bool Owned() const;
  // The room before it is built or queued (always for the first room).
  bool Reachable() const;

  FIELDS(BuildingItem, field("name_Text", &BuildingItem::name_Text) PLAZA_BUILDING_ITEM_WIDGETS(PLAZA_PANEL_FIELD))

 protected:
  void Start() override;
};
ENGINE_COMPONENT_DECL(BuildingItem)

// The building list tab: one card per shop room of the chapter. While it is
// shown every gold change re-reads all cards.
class BuildingPanel : public engine::Component {
 public:
  engine::Ref<BuildingItem> item;
  engine::Ref<engine::Text> title_Text;
  engine::Ref<engine::Text> toggle_Text;
  std::vector<engine::Ref<BuildingItem>> itemList;
  SaveList<SaveRef<ClassRoomSave>> shopRoomSave;

  void OnShow();
  void RefreshItem();
  BuildingItem* Item(size_t i) const { return i < itemList.size() ? itemList[i].Resolve() : nullptr; }

  FIELDS(BuildingPanel, field("item", &BuildingPanel::item), field("title_Text", &BuildingPanel::title_Text),
         field("toggle_Text", &BuildingPanel::toggle_Text))

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  kit::RowList rows_;
};
ENGINE_COMPONENT_DECL(BuildingPanel)

}  // namespace Tovik
