#pragma once

#include "engine/scene/Fields.hpp"

namespace Tovik {

// The seven layer parents of the UI root, bottom to top; the value selects the parent.
enum class UILevel : int32_t { WorldToScreen = 0, Bottom = 1, View = 2, Dialog = 3, Front = 4, Guide = 5, Tips = 6 };
ENGINE_ENUM(UILevel, {"WorldToScreen", UILevel::WorldToScreen}, {"Bottom", UILevel::Bottom}, {"View", UILevel::View},
            {"Dialog", UILevel::Dialog}, {"Front", UILevel::Front}, {"Guide", UILevel::Guide}, {"Tips", UILevel::Tips})

}  // namespace Tovik
