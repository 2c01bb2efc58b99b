#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.hpp"
#include "engine/math/Vector.hpp"
#include "engine/media/Asset.hpp"
#include "engine/media/Shader.hpp"

namespace engine {

// A shader and a sheet of named property values. A new material starts from
// the shader's declared defaults; a property the shader does not declare can
// still be set and read back. Reading a property that holds nothing gives 0
// (or a zero vector / clear colour).
class Material : public Asset {
 public:
  static constexpr AssetType kType = AssetType::Material;
  AssetType assetType() const override { return kType; }

  // Named after the shader; a null shader gives a material with no shader.
  static Material* Create(const Shader* shader);
  // Named as given, with the loaded shader of that name (none when none is
  // loaded; the name is kept either way).
  static Material* Create(std::string name, std::string_view shaderName);
  // A copy with the same shader and values, named "<name> (Instance)" (a
  // renderer's own material, made on first access).
  static Material* Instance(const Material& source);
  // The material a UI graphic draws with when its own is null ("UI/Default"),
  // one per engine.
  static Material* DefaultUI();
  // The same for scene sprites ("Sprites/Default").
  static Material* DefaultSprite();

  Ref<Shader> shader() const { return shader_; }
  // The shader's name as it was when the material was made; stays readable
  // after the shader is unloaded.
  const std::string& shaderName() const { return shaderName_; }
  void SetShader(const Shader* shader);

  bool HasProperty(std::string_view name) const;
  void SetInt(std::string_view name, int32_t value);
  void SetFloat(std::string_view name, float value);
  void SetVector(std::string_view name, Vec4 value);
  void SetColor(std::string_view name, Color value);
  // An Int or Float property reads as either: GetInt truncates toward zero.
  int32_t GetInt(std::string_view name) const;
  float GetFloat(std::string_view name) const;
  Vec4 GetVector(std::string_view name) const;
  Color GetColor(std::string_view name) const;
  // The property sheet in the order properties were first declared or set.
  const std::vector<ShaderProperty>& values() const { return values_; }

 private:
  friend class AssetStore;
  Material() = default;
  ShaderProperty& Slot(std::string_view name, ShaderPropertyKind kind);
  const ShaderProperty* FindValue(std::string_view name) const;

  Ref<Shader> shader_;
  std::string shaderName_;
  std::vector<ShaderProperty> values_;
};

}  // namespace engine
