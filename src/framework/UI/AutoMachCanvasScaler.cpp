#include "framework/UI/AutoMachCanvasScaler.hpp"

#include "engine/input/Screen.hpp"
#include "engine/ui/Canvas.hpp"

namespace Tovik {

void AutoMachCanvasScaler::SetScaler(bool rever) {
  engine::CanvasScaler* scaler = object()->GetComponent<engine::CanvasScaler>();
  if (!scaler) return;
  const float r = static_cast<float>(engine::Screen::height()) / static_cast<float>(engine::Screen::width());
  const float b = BaseResolution.y / BaseResolution.x;
  const bool height = rever ? r > b : r < b;
  scaler->matchWidthOrHeight = height ? MatchHeight : MatchWidth;
}

}  // namespace Tovik
