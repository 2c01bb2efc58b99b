/*
 * Translates key codes to names and back through one table indexed by the enumerator's value, so
 * the table must keep the enum's order.
 */
#include "engine/input/KeyCode.hpp"

#include <array>

namespace engine {

namespace {

// Omitted entries become empty views at the end, so a forgotten name fails the assertion below.
// Two swapped names would still pass it.
constexpr std::array<std::string_view, kKeyCodeCount> kNames = {
    "A",      "B",      "C",      "D",         "E",           "F",       "G",         "H",         "I",
    "J",      "K",      "L",      "M",         "N",           "O",       "P",         "Q",         "R",
    "S",      "T",      "U",      "V",         "W",           "X",       "Y",         "Z",         "Alpha0",
    "Alpha1", "Alpha2", "Alpha3", "Alpha4",    "Alpha5",      "Alpha6",  "Alpha7",    "Alpha8",    "Alpha9",
    "Escape", "Space",  "Return", "Backspace", "Tab",         "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "F1",     "F2",     "F3",     "F4",        "F5",          "F6",      "F7",        "F8",        "F9",
    "F10",    "F11",    "F12",    "LeftShift", "LeftControl", "Mouse0",  "Mouse1",    "Mouse2",
};

// Every enumerator has its name: the last one closes the table.
static_assert(kNames.back() == "Mouse2");

// Folds ASCII letters only, whatever the locale.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

}  // namespace

std::string_view KeyCodeName(KeyCode key) {
  int i = static_cast<int>(key);
  // A value cast from outside the enum gives "?", which KeyCodeFromName doesn't accept.
  return i >= 0 && i < kKeyCodeCount ? kNames[static_cast<size_t>(i)] : std::string_view("?");
}

// Scans the table in order; an empty name matches nothing, since each entry has at least one
// letter.
std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
  for (int i = 0; i < kKeyCodeCount; ++i) {
    if (EqualsIgnoringCase(kNames[static_cast<size_t>(i)], name)) return static_cast<KeyCode>(i);
  }
  return std::nullopt;
}

}  // namespace engine
