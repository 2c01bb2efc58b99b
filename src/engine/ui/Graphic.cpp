/*
 * Picks the sprite an image shows, sizes the rect to it and keeps the fill amount within 0 to 1.
 */
#include "engine/ui/Graphic.hpp"

#include <cmath>

#include "engine/math/Mathf.hpp"

namespace engine {

Sprite* Image::activeSprite() const {
  if (Sprite* s = overrideSprite.Resolve()) return s;
  return sprite.Resolve();
}

// Clamped on reading too, because the registered field binds fillAmount_ directly, past
// SetFillAmount: a stored 1.5 reads as 1.
float Image::fillAmount() const { return std::isnan(fillAmount_) ? 0.0f : Mathf::Clamp01(fillAmount_); }

void Image::SetFillAmount(float value) { fillAmount_ = std::isnan(value) ? 0.0f : Mathf::Clamp01(value); }

void Image::SetNativeSize() {
  const Sprite* s = activeSprite();
  RectTransform* rt = rectTransform();
  if (!s || !rt) return;
  rt->SetSizeDelta(Vec2(s->width(), s->height()));
}

ENGINE_COMPONENT_DEFINE(Graphic, Component, "engine")
ENGINE_COMPONENT_DEFINE(Image, Graphic, "engine")
ENGINE_COMPONENT_DEFINE(Mask, Component, "engine")

}  // namespace engine
