#pragma once

#include <functional>
#include <string>

#include "engine/base/OrderedMap.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Selectable.hpp"

namespace Tovik {

// The cheat buttons' actions by label, in registration order; filled with
// the game's cheats on first use. They change the live save only: the file
// is written by the regular saving, and shown panels catch up when they refresh.
class DevelopBtnResgiter {
 public:
  using BtnMap = engine::OrderedMap<std::string, std::function<void()>>;

  // A label already present logs "按钮名字重复:<label>" and is not added.
  static void ResgiterBtn(const std::string& btnName, std::function<void()> clickAction);
  static const BtnMap& GetDevelopResgiterBtnDic();

 private:
  static BtnMap& Map();
};

// Tab window 1 of the overlay: one button per registered cheat.
class DevelopBtnPanel : public engine::Component {
 public:
  engine::Ref<engine::Button> btnTemplate;
  engine::Ref<engine::RectTransform> btnParent;

  FIELDS(DevelopBtnPanel, field("btnTemplate", &DevelopBtnPanel::btnTemplate),
         field("btnParent", &DevelopBtnPanel::btnParent))

 protected:
  void Awake() override;
};
ENGINE_COMPONENT_DECL(DevelopBtnPanel)

}  // namespace Tovik
