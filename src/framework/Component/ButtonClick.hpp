#pragma once

#include <functional>

#include "engine/math/Vector.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/ui/EventInterfaces.hpp"
#include "engine/ui/Selectable.hpp"

namespace Tovik {

// Press feedback and auto-repeat for the button widget of its object: a
// press on an interactable button shrinks it to TranScalingExpect; held, it
// clicks first after 0.4 s of scaled time and then every TimeInterval, at
// most once a frame. Release, enabling or loss of interactability end the
// press. The ordinary click on release is the button's own.
class ButtonClick : public engine::Component,
                    public engine::IPointerDown,
                    public engine::IPointerUp,
                    public engine::IPointerClick {
 public:
  bool isPressed = false;
  float TimeInterval = 0.1f;
  // A timer in seconds, not a scale: -0.3 at the press, so the first click needs 0.4 s.
  float TimeScale = 0.0f;
  engine::Vec3 TranScalingOriginal{1.0f, 1.0f, 1.0f};
  engine::Vec3 TranScalingExpect{0.85f, 0.85f, 1.0f};
  std::function<void()> onBtnClick;
  engine::Ref<engine::Button> button;

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override { ResetPointState(); }
  void OnPointerClick(engine::PointerEventData& e) override {}
  void ResetPointState();
  void PlayClickAnim() {}

  FIELDS(ButtonClick, field("isPressed", &ButtonClick::isPressed), field("TimeInterval", &ButtonClick::TimeInterval),
         field("TimeScale", &ButtonClick::TimeScale), field("TranScalingOriginal", &ButtonClick::TranScalingOriginal),
         field("TranScalingExpect", &ButtonClick::TranScalingExpect), field("button", &ButtonClick::button))

 protected:
  void Start() override;
  void OnEnable() override { ResetPointState(); }
  void Update() override;

 private:
  bool Interactable() const;
};
ENGINE_COMPONENT_DECL(ButtonClick)

}  // namespace Tovik
