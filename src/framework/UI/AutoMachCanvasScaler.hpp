#pragma once

#include "engine/math/Vector.hpp"
#include "engine/scene/Fields.hpp"
#include "framework/Singleton/Singleton.hpp"

namespace Tovik {

// Chooses its canvas scaler's width-or-height match from the screen's aspect.
// Reached through a direct reference: several exist (the UI root, the loading
// screen, the developer console).
class AutoMachCanvasScaler : public Singleton<AutoMachCanvasScaler> {
 public:
  engine::Vec2 BaseResolution{720.0f, 1280.0f};
  float MatchWidth = 0.0f;
  float MatchHeight = 1.0f;

  void Init(bool rever) { SetScaler(rever); }
  // With r = screen height / width and b = BaseResolution.y / x: unreversed,
  // height is matched when r < b (screens wider than the base), else width;
  // reversed, height when r > b. Nothing without a canvas scaler on the object.
  void SetScaler(bool rever);

  FIELDS(AutoMachCanvasScaler, field("BaseResolution", &AutoMachCanvasScaler::BaseResolution),
         field("MatchWidth", &AutoMachCanvasScaler::MatchWidth),
         field("MatchHeight", &AutoMachCanvasScaler::MatchHeight))
};
ENGINE_COMPONENT_DECL(AutoMachCanvasScaler)
SINGLETON_DECL(AutoMachCanvasScaler)

}  // namespace Tovik
