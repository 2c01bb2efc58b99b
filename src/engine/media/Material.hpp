#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/Component.hpp"

namespace engine {

// A material asset: the shader it was made from and named properties.
class Material : public Component {
 public:
  const std::string& name() const;
  std::string shaderName;

  void SetInt(std::string_view property, int value) { ints_[std::string(property)] = value; }
  // 0 for a property never set.
  int GetInt(std::string_view property) const;
  void SetFloat(std::string_view property, float value) { floats_[std::string(property)] = value; }
  float GetFloat(std::string_view property) const;
  bool HasProperty(std::string_view property) const;

  static Material* Create(std::string name, std::string shaderName);

 private:
  std::map<std::string, int, std::less<>> ints_;
  std::map<std::string, float, std::less<>> floats_;
};
ENGINE_COMPONENT(Material, Component, "engine")

}  // namespace engine
