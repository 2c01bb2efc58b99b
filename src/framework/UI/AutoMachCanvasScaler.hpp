#pragma once

#include "engine/math/Vector.hpp"
#include "framework/Singleton/Singleton.hpp"

namespace Tovik {

// Chooses the canvas scaler's width-or-height match from the screen aspect.
// Several exist (one per canvas); callers hold a direct reference.
class AutoMachCanvasScaler : public Singleton<AutoMachCanvasScaler> {
 public:
  engine::Vec2 BaseResolution{720.0f, 1280.0f};
  float MatchWidth = 0.0f;
  float MatchHeight = 1.0f;

  void Init(bool rever) { SetScaler(rever); }
  // With r = screen height / width and b = base height / width: rever false
  // matches the height when r < b, rever true when r > b; else the width.
  // Nothing without a canvas scaler on this object.
  void SetScaler(bool rever);

  FIELDS(AutoMachCanvasScaler, field("BaseResolution", &AutoMachCanvasScaler::BaseResolution),
         field("MatchWidth", &AutoMachCanvasScaler::MatchWidth),
         field("MatchHeight", &AutoMachCanvasScaler::MatchHeight))
};
ENGINE_COMPONENT(AutoMachCanvasScaler, engine::Component, "Tovik")

}  // namespace Tovik
