#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/Handle.hpp"

namespace engine {
struct TypeInfo;
}

namespace engine::detail {
// Moves with those changes of the world's structure that can touch a UI
// component (a canvas, text, scroll rect or layout part, or a type the UI
// rebuild has not sorted yet): one coming, going, switching on or off, or
// moving in find order. While it stands still no UI component was freed, so
// the rebuild's lists of them stay good across other changes.
inline uint64_t uiListsVersion = 1;
// The objects holding UI components that switched on or off, each with the
// version its switch made, until the rebuild's lists next catch up: while
// they account for every step since the lists were found, the rebuild can
// mend the lists instead of walking the world again (a popup's label shown
// or hidden). Kept to a few; a switch past them only moves the version.
struct UiSwitch {
  uint64_t version;
  Handle object;
};
inline std::vector<UiSwitch> uiSwitches;
constexpr size_t kUiSwitchesKept = 32;
// Sorts a type for the UI rebuild (sets TypeInfo::uiKinds), installed by the
// UI module; while unset, unsorted types count as UI.
inline uint8_t (*sortUiKinds)(const TypeInfo&) = nullptr;
}  // namespace engine::detail
