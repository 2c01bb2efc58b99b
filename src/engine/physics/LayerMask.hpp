#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Names of the 32 object layers and masks built from them. Layers 0, 1, 2, 4
// and 5 carry fixed names ("Default", "TransparentFX", "Ignore Raycast",
// "Water", "UI"); the others start unnamed and may be named by the game.
// A mask has bit n set for layer n; -1 is every layer.
class LayerMask {
 public:
  static constexpr int kLayerCount = 32;
  static constexpr int32_t kEverything = -1;

  // The layer with that exact name, or -1 ("" never names a layer).
  static int NameToLayer(std::string_view name);
  // "" for an unnamed layer or one outside 0-31.
  static std::string LayerToName(int layer);
  // The bits of the named layers; unknown names add nothing.
  static int32_t GetMask(std::initializer_list<std::string_view> names);
  static int32_t GetMask(const std::vector<std::string>& names);
  // The bit of one layer; 0 outside 0-31.
  static int32_t Bit(int layer);
  static bool Contains(int32_t mask, int layer) { return (mask & Bit(layer)) != 0; }

  // Names (or with "" unnames) a layer that has no fixed name. Refused with an
  // error log for a fixed layer, a layer outside 0-31, or a name another layer
  // already has, since NameToLayer could not tell the two apart.
  static bool SetLayerName(int layer, std::string name);
  // Back to the fixed names only (tests, a fresh game).
  static void ResetNames();
  static bool IsFixed(int layer);
};

}  // namespace engine
