#pragma once

#include <cstdint>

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
// Sorts a type for the UI rebuild (sets TypeInfo::uiKinds), installed by the
// UI module; while unset, unsorted types count as UI.
inline uint8_t (*sortUiKinds)(const TypeInfo&) = nullptr;
}  // namespace engine::detail
