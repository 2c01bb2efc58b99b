/*
 * Declares the rating dialog, with one widget list that produces both its references and their
 * field registration.
 */
#pragma once

#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Text.hpp"
#include "framework/UI/ComButton.hpp"
#include "framework/UI/UIBase.hpp"
#include "ui/rooms/kit/PanelKit.hpp"

namespace Tovik {

// Carries nothing: OnShow ignores the data it is given.
class GoogleEvaluatePanelData : public UIDataBase {};

// A widget added here is declared and registered together. The button names required of the
// template are listed separately in the source file.
#define PLAZA_GOOGLE_EVALUATE_WIDGETS(X) \
  X(engine::Text, name_text)             \
  X(engine::Text, profit1_Text)          \
  X(engine::Text, profit2_Text)          \
  X(engine::Text, profit1Time_Text)      \
  X(engine::Text, Desc_text)             \
  X(engine::Text, award_Text)            \
  X(ComButton, Yes_Nbtn)                 \
  X(engine::Text, Yes_Text)              \
  X(ComButton, No_Nbtn)                  \
  X(engine::Text, No_Text)

// The older rating dialog: it only records a yes in the save. Nothing in the
// game shows it.
class GoogleEvaluatePanel : public UIBase {
 public:
  // Kept outside the list because the field expansion continues after a first entry written by
  // hand.
  engine::Ref<engine::Text> title_text;
  PLAZA_GOOGLE_EVALUATE_WIDGETS(PLAZA_PANEL_REF)

  void OnClickYes();
  void OnClickNo();

  FIELDS(GoogleEvaluatePanel,
         field("title_text", &GoogleEvaluatePanel::title_text) PLAZA_GOOGLE_EVALUATE_WIDGETS(PLAZA_PANEL_FIELD))

 protected:
  void OnInit() override;
  void OnShow(const UIData& uiDataBase) override;
};
ENGINE_COMPONENT_DECL(GoogleEvaluatePanel)

}  // namespace Tovik
