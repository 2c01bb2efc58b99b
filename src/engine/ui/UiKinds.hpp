#pragma once

#include <cstdint>

namespace engine::detail {
// What a component type is to the UI rebuild, kept in TypeInfo::uiKinds once
// the rebuild has sorted the type (-1 before).
constexpr uint8_t kCanvasKind = 1, kScrollKind = 2, kTextKind = 4, kLayoutKind = 8;
}  // namespace engine::detail
