#pragma once

#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "framework/UI/ComButton.hpp"

namespace Tovik {

class TechtreePanel;
class TechTreeFruit_PropertyBase;
class FruitLevelData_PropertyBase;

// One node of the technology tree: its level, the bonus it gives, and the
// unlock or the next level for the currency its table row names.
class FruitItem : public engine::Component {
 public:
  engine::Ref<engine::Text> name_Text;
  engine::Ref<engine::Image> icon_img;
  engine::Ref<engine::Image> iconBg_img;
  engine::Ref<engine::Text> effect_Text;    // the bonus at the current level
  engine::Ref<engine::Text> nextDesc_Text;  // what the next level adds
  engine::Ref<engine::Text> level_Text;
  engine::Ref<engine::Image> levelFill_img;
  engine::Ref<engine::Transform> levelBar_trans;
  engine::Ref<engine::Object> learned_obj;
  engine::Ref<engine::Object> lock_obj;
  engine::Ref<ComButton> money_btn;  // the currency icon, coloured by kind
  engine::Ref<ComButton> up_btn;
  engine::Ref<engine::Text> btn_Text;
  engine::Ref<engine::Text> price_Text;
  engine::Ref<TechtreePanel> panel;

  int index = 0;
  int Id = 0;
  int isUnlock = 2;  // 0 unlocked, 1 can be unlocked now, 2 locked or unaffordable
  const TechTreeFruit_PropertyBase* fruit = nullptr;
  const FruitLevelData_PropertyBase* level = nullptr;

  void OnStart(int index);
  // The button: the unlock at level 0, else the next level.
  void OnClick();
  void Unlock();
  void Upgrade();

  // The balance of currency kind (1 gold of the chapter, 2 jewels, 3 fashion
  // fruit) covers price; spend takes it. Any other kind covers nothing.
  static bool Pay(int kind, int price, bool spend);
  // "<size=27><color=#1DF673>+" value "%</color></size>", "-" for kind 5.
  static std::string EffectText(float value, int effect);

  FIELDS(FruitItem, field("name_Text", &FruitItem::name_Text), field("icon_img", &FruitItem::icon_img),
         field("iconBg_img", &FruitItem::iconBg_img), field("effect_Text", &FruitItem::effect_Text),
         field("nextDesc_Text", &FruitItem::nextDesc_Text), field("level_Text", &FruitItem::level_Text),
         field("levelFill_img", &FruitItem::levelFill_img), field("levelBar_trans", &FruitItem::levelBar_trans),
         field("learned_obj", &FruitItem::learned_obj), field("lock_obj", &FruitItem::lock_obj),
         field("money_btn", &FruitItem::money_btn), field("up_btn", &FruitItem::up_btn),
         field("btn_Text", &FruitItem::btn_Text), field("price_Text", &FruitItem::price_Text))

 protected:
  void Awake() override;

 private:
  void ShowLocked();
  void ShowUnlocked(int lv);
  void AfterChange();
};
ENGINE_COMPONENT_DECL(FruitItem)

}  // namespace Tovik
