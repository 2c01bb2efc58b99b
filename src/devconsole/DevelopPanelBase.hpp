#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/OrderedMap.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"

namespace Tovik {

// The base of the overlay's information pages: a row of sub-tab buttons and
// one text line per item of the shown sub-tab.
class DevelopPanelBase : public engine::Component {
 public:
  std::vector<std::string> topBtnsArray;  // the sub-tabs' names
  engine::OrderedMap<std::string, std::vector<std::string>> panelBtnDic;
  std::vector<engine::Ref<engine::Object>> itemObjList;  // line objects, shown and hidden
  int m_selectIndex = 0;

  // ---- widgets: the sub-tab button template and parent, the line template and parent
  engine::Ref<engine::Button> topBtnTemplate;
  engine::Ref<engine::RectTransform> topBtnParent;
  engine::Ref<engine::Text> itemTemplate;
  engine::Ref<engine::RectTransform> itemParent;

  // Registers every sub-tab (an empty line list each) and makes its button.
  virtual void Init();
  void ShowTopBtnItem(int i);
  // Starts filling the line list of that sub-tab.
  void ResgiterTopBtn(const std::string& name);
  void ResgisterItem(std::string_view label, std::string_view value);

  FIELDS(DevelopPanelBase, field("topBtnTemplate", &DevelopPanelBase::topBtnTemplate),
         field("topBtnParent", &DevelopPanelBase::topBtnParent), field("itemTemplate", &DevelopPanelBase::itemTemplate),
         field("itemParent", &DevelopPanelBase::itemParent))

 protected:
  // The creation step: sub-tab 0, then Init.
  void Awake() override;
  engine::Object* InstantiateObj();
  // The list being filled, as the name of its sub-tab.
  std::string tempRecotdList;
};
ENGINE_COMPONENT_DECL(DevelopPanelBase)

}  // namespace Tovik
