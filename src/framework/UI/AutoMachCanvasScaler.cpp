/*
 * Fits a canvas to the screen: it compares two height-to-width ratios and writes one of two match
 * values to the scaler.
 */
#include "framework/UI/AutoMachCanvasScaler.hpp"

#include "engine/input/Screen.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"

namespace Tovik {

void AutoMachCanvasScaler::SetScaler(bool rever) {
  auto* scaler = GetComponent<engine::CanvasScaler>();
  if (!scaler) return;
  // A 1536 x 2048 screen gives r = 1.33 against the default b = 1.78, so the unreversed call picks
  // MatchHeight; equal ratios pick MatchWidth either way.
  const float r = static_cast<float>(engine::Screen::height()) / static_cast<float>(engine::Screen::width());
  const float b = BaseResolution.y / BaseResolution.x;
  if (!rever)
    scaler->matchWidthOrHeight = r < b ? MatchHeight : MatchWidth;
  else
    scaler->matchWidthOrHeight = r > b ? MatchHeight : MatchWidth;
  // The canvas's size follows its scale factor; bring the placement up to date.
  if (engine::RectTransform* rect = engine::RectOf(object())) rect->SyncTree();
}

ENGINE_COMPONENT_DEFINE(AutoMachCanvasScaler, engine::Component, "Tovik")
SINGLETON_DEFINE(AutoMachCanvasScaler)

}  // namespace Tovik
