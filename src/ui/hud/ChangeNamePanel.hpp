#pragma once

#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "framework/UI/ComButton.hpp"
#include "framework/UI/UIBase.hpp"

namespace Tovik {

class ChangeNamePanelData : public UIDataBase {};

// The arena name: the first name is free and leads into the tower, a rename
// costs changeNameJewel jewels. Every opening restarts the arena-reward period.
class ChangeNamePanel : public UIBase {
 public:
  engine::Ref<engine::Text> Title_Text;
  engine::Ref<engine::InputField> name_input;
  engine::Ref<engine::Text> placeholder_Text;
  engine::Ref<ComButton> firstName_btn;
  engine::Ref<engine::Text> firstName_Text;
  engine::Ref<ComButton> rename_btn;
  engine::Ref<engine::Text> rename_Text;
  engine::Ref<engine::Text> price_Text;
  engine::Ref<engine::Button> random_btn;
  engine::Ref<engine::Button> close_btn;
  engine::Ref<engine::Button> bg_btn;

  // False while naming for the first time.
  bool changeName = false;

  void OnClickFirstName();
  void OnClickRename();
  void OnClickRandom();

  FIELDS(ChangeNamePanel, field("Title_Text", &ChangeNamePanel::Title_Text),
         field("name_input", &ChangeNamePanel::name_input),
         field("placeholder_Text", &ChangeNamePanel::placeholder_Text),
         field("firstName_btn", &ChangeNamePanel::firstName_btn),
         field("firstName_Text", &ChangeNamePanel::firstName_Text), field("rename_btn", &ChangeNamePanel::rename_btn),
         field("rename_Text", &ChangeNamePanel::rename_Text), field("price_Text", &ChangeNamePanel::price_Text),
         field("random_btn", &ChangeNamePanel::random_btn), field("close_btn", &ChangeNamePanel::close_btn),
         field("bg_btn", &ChangeNamePanel::bg_btn))

 protected:
  void OnInit() override;
  void OnShow(const UIData& uiDataBase) override;
  // The button looks, every frame.
  void Update() override;

 private:
  std::string Input() const;
};
ENGINE_COMPONENT_DECL(ChangeNamePanel)

}  // namespace Tovik
