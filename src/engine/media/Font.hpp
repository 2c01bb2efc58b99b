#pragma once

#include <string>

#include "engine/scene/Component.hpp"

namespace engine {

// A font asset: data only; text is measured with a monospace metric whatever the font.
class Font : public Component {
 public:
  const std::string& name() const;

  static Font* Create(std::string name);
};
ENGINE_COMPONENT(Font, Component, "engine")

}  // namespace engine
