#pragma once

#include <cstdint>

#include "engine/base/BigInteger.hpp"
#include "engine/math/Vector.hpp"
#include "engine/media/Sprite.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/ui/EventInterfaces.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Selectable.hpp"

namespace Tovik {

enum class ImgState : int32_t { gray = 0, green = 1, ornge = 2, maxLv = 3 };
ENGINE_ENUM(ImgState, {"gray", ImgState::gray}, {"green", ImgState::green}, {"ornge", ImgState::ornge},
            {"maxLv", ImgState::maxLv})
enum class btnType : int32_t { down = 0, up = 1, exit = 2, enter = 3 };
ENGINE_ENUM(btnType, {"down", btnType::down}, {"up", btnType::up}, {"exit", btnType::exit}, {"enter", btnType::enter})

// The button of every upgrade, unlock, buy, claim and go action: four looks
// and an optional press-and-hold repeat of the click. The looks never change
// whether it can be pressed: a grey button still clicks, and each handler
// checks the price again before it spends.
class ComButton : public engine::Component,
                  public engine::IPointerDown,
                  public engine::IPointerUp,
                  public engine::IPointerClick {
 public:
  engine::Ref<engine::Sprite> m_NormalSprite;
  engine::Ref<engine::Sprite> m_orangSprite;
  // Unset: the normal sprite is greyed through the image's material.
  engine::Ref<engine::Sprite> m_GraySprite;
  // Shown instead of the button at maximum level; a separate object.
  engine::Ref<engine::Object> m_MaxLevSprite;
  bool m_IsLinking = false;
  ImgState imgState = ImgState::green;
  bool m_isPressed = false;
  btnType isDown = btnType::up;
  btnType isEnter = btnType::exit;
  engine::Ref<engine::Image> image;
  engine::Ref<engine::Button> _button;
  // Held seconds (scaled game time) before the first repeated click.
  float durationThreshold = 1.0f;
  float timePressStarted = 0.0f;
  engine::Vec2 mousePos;

  // The button widget of this object, added when there is none.
  engine::Button* button();
  // Its click event: taps and every repeat reach these listeners.
  engine::UiEvent<>& onClick() { return button()->onClick; }
  // The image widget of this object, or null (never added).
  engine::Image* _image();

  void SetGray();
  void SetNormal();
  // The orange look; nothing at all without an orange sprite.
  void ShowOtherColorBtn();
  void SetYellowBtn() { ShowOtherColorBtn(); }
  // Hides the button and shows the max-level object; nothing without one.
  void SetMaxLevSprite();
  // Greys the button when the current chapter's gold is below num; never restores.
  void CheckGold(const engine::BigInteger& num);
  // Greys the button when the player's jewels are below num; never restores.
  void CheckJewel(int32_t num);
  void ResetPointState();
  // Ends the press but keeps the held time.
  void Stop() { m_isPressed = false; }

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  // The ordinary click reaches the listeners through the button widget itself.
  void OnPointerClick(engine::PointerEventData&) override {}

  FIELDS(ComButton, field("m_NormalSprite", &ComButton::m_NormalSprite),
         field("m_orangSprite", &ComButton::m_orangSprite), field("m_GraySprite", &ComButton::m_GraySprite),
         field("m_MaxLevSprite", &ComButton::m_MaxLevSprite), field("m_IsLinking", &ComButton::m_IsLinking),
         field("imgState", &ComButton::imgState), field("image", &ComButton::image),
         field("_button", &ComButton::_button), field("durationThreshold", &ComButton::durationThreshold))

 protected:
  void OnEnable() override { ResetPointState(); }
  // The hold repeat: one click per frame at most, on scaled time.
  void Update() override;

 private:
  // The shared part of the grey, green and orange looks.
  void ShowButton(engine::Sprite* sprite, bool greyMaterial);
};
ENGINE_COMPONENT_DECL(ComButton)

// A currency icon that switches between the gold, jewel and star sprites.
class GoldOrJewel : public engine::Component {
 public:
  engine::Ref<engine::Image> icon_img;
  engine::Ref<engine::Sprite> gold_icon;
  engine::Ref<engine::Sprite> jewel_icon;
  engine::Ref<engine::Sprite> start_icon;

  // Each shows its sprite; nothing when that sprite is unset.
  void SetGold() { ShowIcon(gold_icon); }
  void SetJewel() { ShowIcon(jewel_icon); }
  void Setstart() { ShowIcon(start_icon); }

  FIELDS(GoldOrJewel, field("icon_img", &GoldOrJewel::icon_img), field("gold_icon", &GoldOrJewel::gold_icon),
         field("jewel_icon", &GoldOrJewel::jewel_icon), field("start_icon", &GoldOrJewel::start_icon))

 protected:
  // Takes its own image and shows the gold icon.
  void Awake() override;

 private:
  void ShowIcon(const engine::Ref<engine::Sprite>& sprite);
};
ENGINE_COMPONENT_DECL(GoldOrJewel)

}  // namespace Tovik
