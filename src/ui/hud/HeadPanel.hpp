#pragma once

#include <memory>

#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Selectable.hpp"
#include "framework/Records/RestId.hpp"
#include "framework/UI/UIBase.hpp"

namespace engine {
class Object;
class ParticleSystem;
class Text;
class Transform;
}  // namespace engine

namespace Tovik {

class HeadPanelData : public UIDataBase {};

// The top bar: the chapter's gold and mall stars, the jewel balance, the
// jewel-shop button and the revenue popup. A permanent panel; its counters
// change only through the three setters and at each show.
class HeadPanel : public UIBase {
 public:
  engine::Ref<engine::Text> GoldCount_Text;
  engine::Ref<engine::Text> StarCount_Text;
  engine::Ref<engine::Text> Jewel_text;
  engine::Ref<engine::ParticleSystem> starEff;
  engine::Ref<engine::Button> jewel_btn;
  engine::Ref<engine::Button> GoldBG_btn;
  engine::Ref<engine::Button> StarBg_btn;
  // Closes when tapped (a button on it).
  engine::Ref<engine::Object> Revenue_obj;
  engine::Ref<engine::Text> Revenue_Text;
  engine::Ref<engine::Text> Revenue2_Text;
  std::shared_ptr<HeadPanelData> mPanelData;

  // The gold counter; asks for the second-shop-room guide while it is not
  // done and the gold pays that room.
  void SetGold();
  void SetStar();
  void SetJewel();
  // Where a fly-in of that kind lands on this bar: none for other kinds.
  engine::Transform* GetAddResEndPos(RestId id);
  // The revenue popup: the mall's income per minute.
  void ShowRevenue();

  FIELDS(HeadPanel, field("GoldCount_Text", &HeadPanel::GoldCount_Text),
         field("StarCount_Text", &HeadPanel::StarCount_Text), field("Jewel_text", &HeadPanel::Jewel_text),
         field("starEff", &HeadPanel::starEff), field("jewel_btn", &HeadPanel::jewel_btn),
         field("GoldBG_btn", &HeadPanel::GoldBG_btn), field("StarBg_btn", &HeadPanel::StarBg_btn),
         field("Revenue_obj", &HeadPanel::Revenue_obj), field("Revenue_Text", &HeadPanel::Revenue_Text),
         field("Revenue2_Text", &HeadPanel::Revenue2_Text))

 protected:
  void OnInit() override;
  void OnShow(const UIData& uiDataBase) override;
};
ENGINE_COMPONENT_DECL(HeadPanel)

}  // namespace Tovik
