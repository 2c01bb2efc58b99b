#pragma once

#include <memory>

#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "framework/UI/UIBase.hpp"

namespace Tovik {

class CustomerFlowController;

class CustomerFlowPanelData : public UIDataBase {};

// The customer-flow controls in a window of their own, opened from the
// statistics tab's car-park line. Closing it with a nearly full car park
// asks for the car-park tutorial.
class CustomerFlowPanel : public UIBase {
 public:
  engine::Ref<engine::Button> Close_btn;
  engine::Ref<engine::Button> Close2_btn;
  engine::Ref<engine::Text> Head_Text;
  engine::Ref<CustomerFlowController> flow;

  // False at each show, true once closed by its button: the trigger queue reads it.
  bool close = false;
  std::shared_ptr<CustomerFlowPanelData> mPanelData;

  void InitUpdatePanel();
  void InItAdsBtn();
  void RefreshBtn();
  void OnClose();
  engine::Button* Guide_GetUI1();
  engine::Button* Guide_GetUI2();
  engine::Button* Guide_GetUI3() { return Close_btn.Resolve(); }
  CustomerFlowController* Flow() const { return flow.Resolve(); }

  FIELDS(CustomerFlowPanel, field("Close_btn", &CustomerFlowPanel::Close_btn),
         field("Close2_btn", &CustomerFlowPanel::Close2_btn), field("Head_Text", &CustomerFlowPanel::Head_Text),
         field("flow", &CustomerFlowPanel::flow))

 protected:
  void OnInit() override;
  void OnShow(const UIData& uiDataBase) override;
  void OnHide() override;
  void Update() override;
};
ENGINE_COMPONENT_DECL(CustomerFlowPanel)

}  // namespace Tovik
