#pragma once

#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "framework/UI/UIBase.hpp"

namespace Tovik {

class InAppReviewData : public UIDataBase {};

// The rating prompt that GlobalFunction::ShowInAppReview opens: agreeing ends
// the prompts for good and starts the phone store's review flow; declining
// counts a refusal and blocks the prompt for the rest of the run.
class InAppReview : public UIBase {
 public:
  engine::Ref<engine::Text> Title_Text;
  engine::Ref<engine::Button> Confirm_Btn;
  engine::Ref<engine::Text> ConfirmText_Text;
  engine::Ref<engine::Button> Cancle_Btn;
  engine::Ref<engine::Text> CancleText_Text;

  void OnClickConfirm();
  void OnClickCancle();

  FIELDS(InAppReview, field("Title_Text", &InAppReview::Title_Text), field("Confirm_Btn", &InAppReview::Confirm_Btn),
         field("ConfirmText_Text", &InAppReview::ConfirmText_Text), field("Cancle_Btn", &InAppReview::Cancle_Btn),
         field("CancleText_Text", &InAppReview::CancleText_Text))

 protected:
  void OnInit() override;
  void OnShow(const UIData& uiDataBase) override;
};
ENGINE_COMPONENT_DECL(InAppReview)

}  // namespace Tovik
