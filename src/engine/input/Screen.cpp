/*
 * Changes the simulated display's size, keeping the old one when either side is below 1.
 */
#include "engine/input/Screen.hpp"

#include <string>

#include "engine/base/Log.hpp"
#include "engine/scene/Transform.hpp"

namespace engine {

bool Screen::SetSize(int width, int height) {
  if (width < 1 || height < 1) {
    Log::Error("Screen: size " + std::to_string(width) + " x " + std::to_string(height) + " refused");
    return false;
  }
  // Setting the same size again notifies nothing.
  if (width_ != width || height_ != height) detail::UiEverythingChanged();
  width_ = width;
  height_ = height;
  return true;
}

}  // namespace engine
