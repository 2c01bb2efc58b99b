#pragma once

#include "framework/UI/UIBase.hpp"

namespace Tovik {

class HomePagePanelData : public UIDataBase {};

// The chapter's main screen overlay. A permanent panel on the Bottom layer;
// its object, under its layer under the HUD canvas, anchors the screen
// placement of GlobalFunction::SetScreenPos, so the UI root preloads it.
class HomePagePanel : public UIBase {};
ENGINE_COMPONENT(HomePagePanel, UIBase, "Tovik")

}  // namespace Tovik
