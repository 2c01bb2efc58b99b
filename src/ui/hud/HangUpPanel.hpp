#pragma once

#include <functional>

#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "framework/UI/UIBase.hpp"

namespace Tovik {

class HangUpPanelData : public UIDataBase {};

// The idle screen, shown by the global idle watch after MaxHangUpTime minutes
// without a press: it stamps the time away and saves, holds the game at 1 %
// speed while it shows, and its close button brings full speed back and
// offers the offline revenue for the idle time.
class HangUpPanel : public UIBase {
 public:
  engine::Ref<engine::Text> Desc1_Text;
  engine::Ref<engine::Text> Click_Text;
  engine::Ref<engine::Button> CloseBtn_Btn;

  // The idle time scale, and the scale from which the panel pulls the game back to it.
  static constexpr float kIdleTimeScale = 0.01f;
  static constexpr float kRaisedTimeScale = 0.1f;

  // The wish-house cool-down recompute of the close button; installed by the
  // wish house when it exists, empty until then.
  static inline std::function<void()> WishHouseTimeCompute;

  // The close button's action.
  void OnClickClose();

  FIELDS(HangUpPanel, field("Desc1_Text", &HangUpPanel::Desc1_Text), field("Click_Text", &HangUpPanel::Click_Text),
         field("CloseBtn_Btn", &HangUpPanel::CloseBtn_Btn))

 protected:
  void OnInit() override;
  void OnShow(const UIData& uiDataBase) override;
  void OnHide() override;
  // Nothing may speed the game up while the screen shows.
  void Update() override;

 private:
  // Between OnShow and OnHide; an animated close keeps the object active a
  // little longer, and the speed it restored must stay.
  bool showing_ = false;
};
ENGINE_COMPONENT_DECL(HangUpPanel)

}  // namespace Tovik
