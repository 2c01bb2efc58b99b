#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.hpp"
#include "engine/math/Vector.hpp"
#include "engine/media/Asset.hpp"

namespace engine {

enum class ShaderPropertyKind : uint8_t { Int, Float, Vector, Color };

// A property a shader declares, with the value a new material starts from.
struct ShaderProperty {
  std::string name;
  ShaderPropertyKind kind = ShaderPropertyKind::Float;
  float floatValue = 0.0f;  // Int and Float
  Vec4 vectorValue;         // Vector and Color (r, g, b, a as x, y, z, w)

  static ShaderProperty Int(std::string name, int32_t value);
  static ShaderProperty Float(std::string name, float value);
  static ShaderProperty Vector(std::string name, Vec4 value);
  static ShaderProperty OfColor(std::string name, Color value);
};

// A named shader: nothing is drawn headless, so a shader is its name and its
// declared properties. Content and the engine register shaders; game code
// finds them by name.
class Shader : public Asset {
 public:
  static constexpr AssetType kType = AssetType::Shader;
  AssetType assetType() const override { return kType; }

  // The loaded shader of that name, or null when none is. Several shaders of
  // one name: the first registered that is still loaded.
  static Shader* Find(std::string_view name);
  // Registers a shader. The engine's own "UI/Default" and "Sprites/Default",
  // and the game's "UI/ImageGreyShader" (int _IsGray) and
  // "UI/SequenceFrameAnimation" (float _RowCount, _Speed; int _Pause, _Stop)
  // exist from the first use of the store.
  static Shader* Create(std::string name, std::vector<ShaderProperty> properties = {});

  const std::vector<ShaderProperty>& properties() const { return properties_; }
  const ShaderProperty* FindProperty(std::string_view name) const;

 private:
  friend class AssetStore;
  Shader() = default;
  std::vector<ShaderProperty> properties_;
};

}  // namespace engine
