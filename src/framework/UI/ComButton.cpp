/*
 * Switches a button between its looks and repeats its click while it is held. The grey, normal and
 * orange setters share ShowButton, which sets the sprite, reactivates the object and hides the
 * max-level one; each setter then records its look in imgState. A pointer press starts a timer
 * that Update advances until it invokes the button, and releasing the pointer resets it. The
 * currency icon at the end is independent and only swaps one image's sprite.
 */
#include "framework/UI/ComButton.hpp"

#include "engine/core/Time.hpp"
#include "engine/scene/Object.hpp"
#include "framework/Extension/ImageExtension.hpp"
#include "framework/Startup/GameServices.hpp"

namespace Tovik {

engine::Button* ComButton::button() {
  if (engine::Button* cached = _button.Resolve()) return cached;
  engine::Button* b = GetComponent<engine::Button>();
  if (!b) b = object()->AddComponent<engine::Button>();
  _button = b;
  return b;
}

engine::Image* ComButton::_image() {
  if (engine::Image* cached = image.Resolve()) return cached;
  engine::Image* i = GetComponent<engine::Image>();
  image = i;
  return i;
}

void ComButton::ShowButton(engine::Sprite* sprite, bool greyMaterial) {
  engine::Image* img = _image();
  if (img) img->sprite = sprite;
  object()->SetActive(true);
  if (engine::Object* max = m_MaxLevSprite.Resolve()) max->SetActive(false);
  // A grey sprite already carries the grey look, so the material is touched only when there is
  // none.
  if (!m_GraySprite.IsAlive()) {
    if (greyMaterial)
      ImageExtension::SetSpriteGray(img);
    else
      ImageExtension::SetSpriteNormal(img);
  }
}

void ComButton::SetGray() {
  engine::Sprite* grey = m_GraySprite.Resolve();
  ShowButton(grey ? grey : m_NormalSprite.Resolve(), true);
  imgState = ImgState::gray;
}

void ComButton::SetNormal() {
  ShowButton(m_NormalSprite.Resolve(), false);
  imgState = ImgState::green;
}

void ComButton::ShowOtherColorBtn() {
  engine::Sprite* orange = m_orangSprite.Resolve();
  if (!orange) return;
  ShowButton(orange, false);
  imgState = ImgState::ornge;
}

void ComButton::SetMaxLevSprite() {
  engine::Object* max = m_MaxLevSprite.Resolve();
  if (!max) return;
  // While inactive the object gets no Update, and OnEnable clears any press when ShowButton
  // activates it again.
  object()->SetActive(false);
  max->SetActive(true);
  imgState = ImgState::maxLv;
}

void ComButton::CheckGold(const engine::BigInteger& num) {
  const auto check = GameServices::Get().CheckGold;
  // With no gold service installed the check counts as failed, so the button turns grey.
  if (!(check && check(num, false))) SetGray();
}

void ComButton::CheckJewel(int32_t num) {
  const auto check = GameServices::Get().CheckJewel;
  if (!(check && check(num, false))) SetGray();
}

void ComButton::ResetPointState() {
  m_isPressed = false;
  timePressStarted = 0.0f;
}

void ComButton::OnPointerDown(engine::PointerEventData&) {
  if (!button()->IsInteractable()) return;
  m_isPressed = true;
  timePressStarted = 0.0f;
}

void ComButton::OnPointerUp(engine::PointerEventData&) { ResetPointState(); }

void ComButton::Update() {
  if (!m_IsLinking || !m_isPressed) return;
  engine::Button* b = button();
  if (!b->IsInteractable()) {
    ResetPointState();
    return;
  }
  timePressStarted += engine::Time::deltaTime();
  // With the engine's due tolerance, so a 1 s hold repeats in its 60th frame
  // and every 0.1 s after in the 6th, despite float sums of 1/60 s.
  if (timePressStarted + static_cast<float>(engine::Time::kTolerance) >= durationThreshold) {
    // Rewinds to 0.1 s before the threshold, not to zero: with 1.0 the timer restarts at 0.9, so
    // the next click follows 0.1 s later.
    timePressStarted = durationThreshold - 0.1f;
    b->Invoke();  // last: a listener may destroy this button
  }
}

void GoldOrJewel::Awake() {
  icon_img = GetComponent<engine::Image>();
  ShowIcon(gold_icon);
}

void GoldOrJewel::ShowIcon(const engine::Ref<engine::Sprite>& sprite) {
  engine::Image* img = icon_img.Resolve();
  // Without an image or a live sprite, the icon keeps what it showed before.
  if (img && sprite.IsAlive()) img->sprite = sprite;
}

ENGINE_COMPONENT_DEFINE(ComButton, engine::Component, "Tovik")
ENGINE_COMPONENT_DEFINE(GoldOrJewel, engine::Component, "Tovik")

}  // namespace Tovik
