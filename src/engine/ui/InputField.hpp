#pragma once

#include <string>
#include <string_view>

#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"

namespace engine {

// A one-line text entry. A tap focuses it; onEndEdit fires when a focused
// field is submitted, deselected, or a press lands elsewhere.
class InputField : public Selectable, public IPointerClick, public IDeselect {
 public:
  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;
  // Shows the text; the placeholder is shown only while the text is empty.
  Ref<Text> textComponent;
  Ref<Graphic> placeholder;

  const std::string& text() const { return text_; }
  // Cut at characterLimit; onValueChanged fires on a change.
  void SetText(std::string_view value) { Set(value, true); }
  void SetTextWithoutNotify(std::string_view value) { Set(value, false); }
  // Code points; 0 means no limit.
  int characterLimit() const { return characterLimit_; }
  void SetCharacterLimit(int limit);
  bool isFocused() const { return focused_; }

  // Focuses the field (when interactable) and types each code point of s as a
  // keystroke, each firing onValueChanged, until the limit is reached. False
  // when the field cannot take input.
  bool TypeText(std::string_view s);
  void ActivateInputField();
  // Fire onEndEdit and drop the focus, when focused.
  void Submit() { EndEdit(); }
  void Deselect() { EndEdit(); }

  void OnPointerClick(PointerEventData& e) override;
  void OnDeselect() override { EndEdit(); }

  FIELDS(InputField, field("text", &InputField::text_), field("characterLimit", &InputField::characterLimit_),
         field("textComponent", &InputField::textComponent), field("placeholder", &InputField::placeholder))

 protected:
  void OnEnable() override { UpdateLabel(); }
  void OnDisable() override;

 private:
  void Set(std::string_view value, bool notify);
  void EndEdit();
  void UpdateLabel();

  std::string text_;
  int characterLimit_ = 0;
  bool focused_ = false;
};
ENGINE_COMPONENT_DECL(InputField)

// The first count code points of s (all of it when count is negative).
std::string Utf8Prefix(std::string_view s, int count);
size_t Utf8Length(std::string_view s);

}  // namespace engine
