#pragma once

#include "engine/math/Color.hpp"
#include "engine/media/Material.hpp"
#include "engine/media/Sprite.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

// Something drawn in a canvas's rect, and a pointer target when raycastTarget
// is set (alpha is ignored by the hit test).
class Graphic : public Component {
 public:
  Color color = Color::white;
  bool raycastTarget = true;

  // Null means the default material.
  Ref<Material> material() const { return material_; }
  // Null restores the default.
  void SetMaterial(Ref<Material> material) { material_ = material; }

  RectTransform* rectTransform() const {
    Transform* t = transform();
    return t && t->isRect() ? static_cast<RectTransform*>(t) : nullptr;
  }

  FIELDS(Graphic, field("color", &Graphic::color), field("raycastTarget", &Graphic::raycastTarget),
         field("material", &Graphic::material_))

 private:
  Ref<Material> material_;
};
ENGINE_COMPONENT_DECL(Graphic)

enum class ImageType { Simple, Sliced, Tiled, Filled };
ENGINE_ENUM(ImageType, {"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Tiled", ImageType::Tiled},
            {"Filled", ImageType::Filled})

enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
ENGINE_ENUM(FillMethod, {"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical},
            {"Radial90", FillMethod::Radial90}, {"Radial180", FillMethod::Radial180},
            {"Radial360", FillMethod::Radial360})

class Image : public Graphic {
 public:
  Ref<Sprite> sprite;
  // Shown instead of sprite while it is set (and loaded).
  Ref<Sprite> overrideSprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  bool preserveAspect = false;

  // The sprite shown: the override when it resolves, else sprite; null when neither does.
  Sprite* activeSprite() const;
  // Always within [0, 1], also when a template stored something else.
  float fillAmount() const;
  void SetFillAmount(float value);
  // sizeDelta becomes the shown sprite's pixel size; nothing without a sprite.
  void SetNativeSize();

  FIELDS(Image, field("sprite", &Image::sprite), field("overrideSprite", &Image::overrideSprite),
         field("type", &Image::type), field("fillMethod", &Image::fillMethod), field("fillAmount", &Image::fillAmount_),
         field("preserveAspect", &Image::preserveAspect))

 private:
  float fillAmount_ = 1.0f;
};
ENGINE_COMPONENT_DECL(Image)

// Clips pointer hits on its descendants to its own rect.
class Mask : public Component {
 public:
  bool showMaskGraphic = true;

  FIELDS(Mask, field("showMaskGraphic", &Mask::showMaskGraphic))
};
ENGINE_COMPONENT_DECL(Mask)

}  // namespace engine
