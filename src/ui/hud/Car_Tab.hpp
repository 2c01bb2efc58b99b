#pragma once

#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "playerdata/SaveRecords.hpp"

namespace engine {
class Image;
class Object;
class Text;
}  // namespace engine

namespace Tovik {

class PictorialBookPanel;
class PictorialBook_PropertyBase;
class CardLevel_PropertyBase;

// One card of the collection book's list: an owned card with its picture
// and power, or a locked one.
class Car_Tab : public engine::Component {
 public:
  engine::Ref<engine::Image> icon_img;
  engine::Ref<engine::Object> lock_obj;
  engine::Ref<engine::Text> power_Text;
  engine::Ref<engine::Button> click_btn;
  engine::Ref<PictorialBookPanel> panel;

  const PictorialBook_PropertyBase* car_proper = nullptr;
  SaveRef<CardData> carData;  // none while the card is not owned
  const CardLevel_PropertyBase* carLv_proper = nullptr;

  void OnInit(const PictorialBook_PropertyBase& row, SaveRef<CardData> card);

  FIELDS(Car_Tab, field("icon_img", &Car_Tab::icon_img), field("lock_obj", &Car_Tab::lock_obj),
         field("power_Text", &Car_Tab::power_Text), field("click_btn", &Car_Tab::click_btn))

 protected:
  void Awake() override;
};
ENGINE_COMPONENT_DECL(Car_Tab)

}  // namespace Tovik
