#pragma once

#include <memory>

#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "framework/UI/UIBase.hpp"

namespace Tovik {

class MallStarPanelData : public UIDataBase {};

// The top bar's star counter opens it: the chapter's stars against what the
// next chapter asks, as a fraction and a percentage.
class MallStarPanel : public UIBase {
 public:
  engine::Ref<engine::Text> Title_Text;
  engine::Ref<engine::Text> Dec_Text;
  engine::Ref<engine::Text> score_Text;
  engine::Ref<engine::Text> rewardDec_Text;
  engine::Ref<engine::Button> bg_btn;
  engine::Ref<engine::Button> CloseBtn_Btn;
  std::shared_ptr<MallStarPanelData> mPanelData;

  // The percentage of stars against need, cut toward zero; a chapter with no
  // next one, or a need of 0, counts as reached.
  static int Percent(int stars, int need);

  FIELDS(MallStarPanel, field("Title_Text", &MallStarPanel::Title_Text), field("Dec_Text", &MallStarPanel::Dec_Text),
         field("score_Text", &MallStarPanel::score_Text), field("rewardDec_Text", &MallStarPanel::rewardDec_Text),
         field("bg_btn", &MallStarPanel::bg_btn), field("CloseBtn_Btn", &MallStarPanel::CloseBtn_Btn))

 protected:
  void OnInit() override;
  void OnShow(const UIData& uiDataBase) override;
};
ENGINE_COMPONENT_DECL(MallStarPanel)

}  // namespace Tovik
