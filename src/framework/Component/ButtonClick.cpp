/*
 * Turns a held pointer into repeated clicks on the button of the same object. A press sets
 * isPressed and a negative timer, Update advances that timer and runs onBtnClick, and
 * ResetPointState undoes both.
 */
#include "framework/Component/ButtonClick.hpp"

#include "engine/core/Time.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"

namespace Tovik {

void ButtonClick::Start() {
  button = GetComponent<engine::Button>();
  // Captures the reference by value instead of this, and resolves it at each click, so a button
  // destroyed meanwhile is skipped.
  onBtnClick = [widget = button] {
    engine::Button* b = widget.Resolve();
    if (b && b->IsInteractable()) b->onClick.Invoke("Button.onClick on '" + b->object()->Path() + "'");
  };
}

bool ButtonClick::Interactable() const {
  const engine::Button* b = button.Resolve();
  return b && b->IsInteractable();
}

void ButtonClick::ResetPointState() {
  isPressed = false;
  TimeScale = 0.0f;
  transform()->SetLocalScale(TranScalingOriginal);
}

void ButtonClick::OnPointerDown(engine::PointerEventData& e) {
  if (!Interactable()) return;
  isPressed = true;
  TimeScale = -0.3f;
  transform()->SetLocalScale(TranScalingExpect);
}

void ButtonClick::Update() {
  if (!isPressed) return;
  if (!Interactable()) {
    ResetPointState();
    return;
  }
  TimeScale += engine::Time::deltaTime();
  if (TimeScale >= TimeInterval) {
    const std::function<void()> click = onBtnClick;  // copied: a listener may replace it
    if (click) click();
    // Overshoot is dropped: at 0.03 s frames and a 0.1 s interval, clicks come every fourth frame.
    TimeScale = 0.0f;
  }
}

ENGINE_COMPONENT_DEFINE(ButtonClick, engine::Component, "Tovik")

}  // namespace Tovik
