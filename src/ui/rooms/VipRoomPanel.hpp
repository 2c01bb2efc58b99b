#pragma once

#include <memory>

#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "framework/UI/ComButton.hpp"
#include "framework/UI/UIBase.hpp"
#include "ui/rooms/kit/PanelKit.hpp"

namespace Tovik {

class vipRoom_PropertyBase;

class VipRoomPanelData : public UIDataBase {};

#define PLAZA_VIP_ROOM_WIDGETS(X)   \
  X(engine::Button, close_btn)      \
  X(engine::Text, title_Text)       \
  X(engine::Text, probCaption_Text) \
  X(engine::Text, name_Text)        \
  X(engine::Text, desc_Text)        \
  X(engine::Text, prob_Text)        \
  X(engine::Text, count_Text)       \
  X(ComButton, up_Nbtn)             \
  X(engine::Text, upBtn_Text)       \
  X(engine::Text, price_Text)       \
  X(engine::Object, star_obj)       \
  X(engine::Text, star_Text)

// The VIP room's upgrade window: the current level's chance and visitor
// target, and the next level sold for gold once the mall has the stars.
class VipRoomPanel : public UIBase {
 public:
  engine::Ref<engine::Button> bg_btn;
  PLAZA_VIP_ROOM_WIDGETS(PLAZA_PANEL_REF)

  const vipRoom_PropertyBase* vipRoom_Property = nullptr;
  std::shared_ptr<VipRoomPanelData> mPanelData;

  void SetTextBtn();
  void UpVipRoom();

  FIELDS(VipRoomPanel, field("bg_btn", &VipRoomPanel::bg_btn) PLAZA_VIP_ROOM_WIDGETS(PLAZA_PANEL_FIELD))

 protected:
  void OnInit() override;
  void OnShow(const UIData& uiDataBase) override;
};
ENGINE_COMPONENT_DECL(VipRoomPanel)

}  // namespace Tovik
