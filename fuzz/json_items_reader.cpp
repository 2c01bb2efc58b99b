// Feeds arbitrary text to the element-by-element reader of top-level arrays
// and to the whole-document parser: both accept and refuse the same texts,
// with the same message, and hold the same values.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Json.hpp"

namespace {

std::string Shown(const engine::JsonValue& v) { return v.Dump() + (v.IsNumber() ? "#n" : ""); }

bool Take(void* context, size_t index, engine::JsonValue& item) {
  auto& seen = *static_cast<std::vector<std::string>*>(context);
  if (index == 0) seen.clear();
  if (index != seen.size()) __builtin_trap();  // elements come in order
  seen.push_back(Shown(item));
  item.text.clear();  // consumed, as the table reader does
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string wholeError;
  const std::optional<engine::JsonValue> whole = engine::ParseJson(text, &wholeError);
  std::vector<std::string> seen;
  std::optional<engine::JsonValue> other;
  std::string error;
  const bool ok = engine::ParseJsonItems(text, &Take, &seen, other, &error);
  if (ok != whole.has_value()) __builtin_trap();
  if (!ok) {
    if (error != wholeError) __builtin_trap();
    return 0;
  }
  if (!whole->IsArray()) {
    if (!other || Shown(*other) != Shown(*whole) || !seen.empty()) __builtin_trap();
    return 0;
  }
  if (other || seen.size() != whole->items.size()) __builtin_trap();
  for (size_t i = 0; i < seen.size(); ++i)
    if (seen[i] != Shown(whole->items[i])) __builtin_trap();
  return 0;
}
