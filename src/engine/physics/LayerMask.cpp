/*
 * Keeps one process-wide table of layer names and turns names into layer numbers and mask bits.
 * The table starts as a copy of a constant set of fixed names; SetLayerName edits the remaining
 * slots and ResetNames copies the constant set back. Masks hold plain bits, so renaming a layer
 * later does not change a mask already built from its old name.
 */
#include "engine/physics/LayerMask.hpp"

#include <array>

#include "engine/base/Log.hpp"
#include "engine/base/MainThread.hpp"

namespace engine {
namespace {

using Names = std::array<std::string, LayerMask::kLayerCount>;

Names MakeFixedNames() {
  Names names;
  names[0] = "Default";
  names[1] = "TransparentFX";
  names[2] = "Ignore Raycast";
  names[4] = "Water";
  names[5] = "UI";
  return names;
}

const Names& FixedNames() {
  static const Names names = MakeFixedNames();
  return names;
}

// A separate copy, so edits here never touch the constant set that IsFixed checks.
Names& LayerNames() {
  static Names names = FixedNames();
  return names;
}

bool InRange(int layer) { return layer >= 0 && layer < LayerMask::kLayerCount; }

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  // Unnamed layers hold empty strings, so without this check "" would match layer 3.
  if (name.empty()) return -1;
  const Names& names = LayerNames();
  for (int i = 0; i < kLayerCount; ++i)
    if (names[i] == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) { return InRange(layer) ? LayerNames()[layer] : std::string(); }

// The shift is unsigned because layer 31 lands on the sign bit, giving INT32_MIN as its mask.
int32_t LayerMask::Bit(int layer) { return InRange(layer) ? static_cast<int32_t>(1u << layer) : 0; }

int32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  int32_t mask = 0;
  for (std::string_view name : names) mask |= Bit(NameToLayer(name));
  return mask;
}

int32_t LayerMask::GetMask(const std::vector<std::string>& names) {
  int32_t mask = 0;
  for (const std::string& name : names) mask |= Bit(NameToLayer(name));
  return mask;
}

bool LayerMask::IsFixed(int layer) { return InRange(layer) && !FixedNames()[layer].empty(); }

bool LayerMask::SetLayerName(int layer, std::string name) {
  ENGINE_ASSERT_MAIN();
  if (!InRange(layer)) {
    Log::Error("SetLayerName: layer " + std::to_string(layer) + " is outside 0-31");
    return false;
  }
  if (IsFixed(layer)) {
    Log::Error("SetLayerName: layer " + std::to_string(layer) + " is the fixed layer '" + LayerNames()[layer] + "'");
    return false;
  }
  // An empty name gives -1 here, so many layers can be unnamed at once.
  int existing = NameToLayer(name);
  if (existing >= 0 && existing != layer) {
    Log::Error("SetLayerName: '" + name + "' already names layer " + std::to_string(existing));
    return false;
  }
  LayerNames()[layer] = std::move(name);
  return true;
}

void LayerMask::ResetNames() {
  ENGINE_ASSERT_MAIN();
  LayerNames() = FixedNames();
}

}  // namespace engine
