#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/EventInterfaces.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiEvent.hpp"

namespace engine {

// The base of the pressable widgets. Takes pointer down and up, so a press
// stops at the widget instead of reaching a parent's handler.
class Selectable : public Component, public IPointerDown, public IPointerUp {
 public:
  bool interactable = true;

  // interactable AND the effective canvas group interactable.
  bool IsInteractable() const;
  bool isPointerDown() const { return pointerDown_; }

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;

  FIELDS(Selectable, field("interactable", &Selectable::interactable))

 protected:
  void OnDisable() override { pointerDown_ = false; }
  // "Type.event on 'path'", for listener error messages.
  std::string Context(const char* event) const;
  // Active, enabled and interactable: what a tap needs at the moment it acts.
  bool AcceptsPointer() const { return isActiveAndEnabled() && IsInteractable(); }

 private:
  bool pointerDown_ = false;
};
ENGINE_COMPONENT_DECL(Selectable)

class Button : public Selectable, public IPointerClick {
 public:
  UiEvent<> onClick;

  // Runs the listeners whatever the active and interactable state (the tutorial's press).
  void Invoke();
  // A tap clicks only while the button is active, enabled and interactable.
  void OnPointerClick(PointerEventData& e) override;
};
ENGINE_COMPONENT_DECL(Button)

class ToggleGroup;

class Toggle : public Selectable, public IPointerClick {
 public:
  UiEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  // Fires only on a change; within an active group turning on switches the
  // others off first, and without allowSwitchOff the last one stays on.
  void SetIsOn(bool value) { Set(value, true); }
  void SetIsOnWithoutNotify(bool value) { Set(value, false); }
  ToggleGroup* group() const { return group_.Resolve(); }
  void SetGroup(ToggleGroup* group);

  void OnPointerClick(PointerEventData& e) override;

  FIELDS(Toggle, field("isOn", &Toggle::isOn_), field("group", &Toggle::group_))

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class ToggleGroup;
  void Set(bool value, bool notify);
  bool InActiveGroup() const;

  bool isOn_ = true;
  Ref<ToggleGroup> group_;
};
ENGINE_COMPONENT_DECL(Toggle)

class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;

  // Enabled toggles of the group, in registration order.
  std::vector<Toggle*> toggles() const;
  std::vector<Toggle*> ActiveToggles() const;
  bool AnyTogglesOn() const;
  void SetAllTogglesOff(bool notify = true);

  FIELDS(ToggleGroup, field("allowSwitchOff", &ToggleGroup::allowSwitchOff))

 protected:
  // Without allowSwitchOff: none on switches the first on, several on keep only the first.
  void Start() override;

 private:
  friend class Toggle;
  void Register(Toggle* t);
  void Unregister(Toggle* t);
  void SwitchOthersOff(Toggle* keep, bool notify);

  std::vector<Ref<Toggle>> toggles_;
};
ENGINE_COMPONENT_DECL(ToggleGroup)

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
ENGINE_ENUM(SliderDirection, {"LeftToRight", SliderDirection::LeftToRight},
            {"RightToLeft", SliderDirection::RightToLeft}, {"BottomToTop", SliderDirection::BottomToTop},
            {"TopToBottom", SliderDirection::TopToBottom})

// A value between min and max, set by code or from the pointer's place along its rect.
class Slider : public Selectable, public IDrag {
 public:
  UiEvent<float> onValueChanged;
  SliderDirection direction = SliderDirection::LeftToRight;
  // Stretched to the value along the slider's axis, when set.
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;

  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  bool wholeNumbers() const { return wholeNumbers_; }
  void SetMinValue(float v);
  void SetMaxValue(float v);
  void SetWholeNumbers(bool v);
  // Clamped to [min, max], and rounded half to even with wholeNumbers.
  float value() const { return Clamped(value_); }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float normalizedValue() const;
  void SetNormalizedValue(float t);

  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;

  FIELDS(Slider, field("minValue", &Slider::minValue_), field("maxValue", &Slider::maxValue_),
         field("wholeNumbers", &Slider::wholeNumbers_), field("value", &Slider::value_),
         field("direction", &Slider::direction), field("fillRect", &Slider::fillRect),
         field("handleRect", &Slider::handleRect))

 protected:
  void OnEnable() override { UpdateVisuals(); }

 private:
  float Clamped(float v) const;
  void Set(float v, bool notify);
  void Apply(float v, float shownBefore, bool notify);
  void SetFromPointer(Vec2 screenPoint);
  void UpdateVisuals();

  float minValue_ = 0.0f;
  float maxValue_ = 1.0f;
  bool wholeNumbers_ = false;
  float value_ = 0.0f;
};
ENGINE_COMPONENT_DECL(Slider)

}  // namespace engine
