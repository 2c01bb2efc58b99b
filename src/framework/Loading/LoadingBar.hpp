#pragma once

#include "engine/math/Vector.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Text.hpp"

namespace Tovik {

// The bar both loading screens fill on a fixed easing curve (not on the real
// load): each rendered frame it closes a fixed fraction of the remainder,
// fixedDeltaTime x rate, with rate 0.5 below 30 and 2 from there on.
struct LoadingBarStep {
  // Advances curLoadedValue by one frame; true in the frame that reaches
  // 99.99 (the value is then exactly 100).
  static bool Advance(float& curLoadedValue, float& rate);
  // Fill amount, "Loading...{n}%" with the value cut to an integer, and the
  // particle at distance x value / 100 along the bar.
  static void Show(float curLoadedValue, engine::Image* fill, engine::Text* text, engine::Transform* particle,
                   engine::Vec3& particPos, float distance);
  // "Chapter_{0}" of the chapter.
  static void LoadChapterScene(int sceneID);
};

}  // namespace Tovik
