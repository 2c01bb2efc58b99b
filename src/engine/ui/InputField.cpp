/*
 * Edits a line of UTF-8 text under a limit counted in code points. Changes to the text go through
 * Set, which cuts, stores, refreshes the label and then notifies; focus starts in
 * ActivateInputField and ends in EndEdit.
 */
#include "engine/ui/InputField.hpp"

#include "engine/ui/UiSystem.hpp"

namespace engine {

namespace {

// Bytes in the UTF-8 sequence that starts with b (1 for a stray byte).
size_t SequenceLength(unsigned char b) {
  if (b >= 0xF0 && b < 0xF8) return 4;
  if (b >= 0xE0) return b < 0xF0 ? 3 : 1;
  if (b >= 0xC0) return 2;
  return 1;
}

}  // namespace

size_t Utf8Length(std::string_view s) {
  size_t n = 0;
  // The step is at least 1, so the loop ends, and a sequence cut off by the end of s counts as
  // one.
  for (size_t i = 0; i < s.size(); ++n) i += std::min(SequenceLength(static_cast<unsigned char>(s[i])), s.size() - i);
  return n;
}

std::string Utf8Prefix(std::string_view s, int count) {
  if (count < 0) return std::string(s);
  size_t i = 0;
  for (int n = 0; n < count && i < s.size(); ++n)
    i += std::min(SequenceLength(static_cast<unsigned char>(s[i])), s.size() - i);
  return std::string(s.substr(0, i));
}

void InputField::Set(std::string_view value, bool notify) {
  // next is a copy, so value may be a view of text_ itself, as SetCharacterLimit passes. The
  // comparison comes after the cut: typing past the limit changes nothing and fires nothing.
  std::string next = characterLimit_ > 0 ? Utf8Prefix(value, characterLimit_) : std::string(value);
  if (next == text_) return;
  text_ = std::move(next);
  UpdateLabel();
  if (notify) onValueChanged.Invoke(Context("onValueChanged"), text_);
}

void InputField::SetCharacterLimit(int limit) {
  characterLimit_ = limit < 0 ? 0 : limit;
  if (characterLimit_ > 0) Set(text_, true);
}

void InputField::UpdateLabel() {
  if (Text* label = textComponent.Resolve()) label->SetText(text_);
  if (Graphic* hint = placeholder.Resolve()) hint->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
  if (!AcceptsPointer()) return;
  focused_ = true;
  if (UiSystem* ui = UiSystem::Current()) ui->SetSelected(object());
}

bool InputField::TypeText(std::string_view s) {
  if (!focused_) ActivateInputField();
  if (!focused_) return false;
  // Listeners run inside Set and may destroy this field, so the reference is resolved before any
  // member is read again.
  const Ref<InputField> self(this);
  for (size_t i = 0; i < s.size();) {
    const size_t n = std::min(SequenceLength(static_cast<unsigned char>(s[i])), s.size() - i);
    if (characterLimit_ > 0 && Utf8Length(text_) >= static_cast<size_t>(characterLimit_)) break;
    Set(text_ + std::string(s.substr(i, n)), true);
    if (!self.Resolve() || !focused_) break;  // a listener may end the edit
    i += n;
  }
  return true;
}

void InputField::EndEdit() {
  if (!focused_) return;
  // Cleared before any outside call, so a nested EndEdit, through OnDeselect or a listener,
  // returns at the guard and onEndEdit fires once per edit.
  focused_ = false;
  if (UiSystem* ui = UiSystem::Current(); ui && ui->selected() == object()) ui->SetSelected(nullptr);
  onEndEdit.Invoke(Context("onEndEdit"), text_);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnDisable() {
  Selectable::OnDisable();
  // Disabling a focused field therefore also fires onEndEdit.
  EndEdit();
}

ENGINE_COMPONENT_DEFINE(InputField, Selectable, "engine")

}  // namespace engine
