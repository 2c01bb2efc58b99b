#pragma once

#include <optional>
#include <string_view>

namespace engine {

// The keys a player or an input script can press. Mouse0-2 mirror the mouse buttons.
// clang-format off
enum class KeyCode {
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Escape, Space, Return, Backspace, Tab,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  LeftShift, LeftControl,
  Mouse0, Mouse1, Mouse2,
};
// clang-format on

inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Mouse2) + 1;

std::string_view KeyCodeName(KeyCode key);
// The enumerator's name, letters in any case ("escape", "F5", "alpha1"); empty when unknown.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);

}  // namespace engine
