#pragma once

namespace engine {

struct ScreenRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
};

// The simulated display: portrait 720 x 1280 at 320 dpi unless set otherwise.
class Screen {
 public:
  static constexpr int kDefaultWidth = 720;
  static constexpr int kDefaultHeight = 1280;
  static constexpr float kDpi = 320.0f;

  static int width() { return width_; }
  static int height() { return height_; }
  // Sizes below 1 pixel are refused with an error log.
  static bool SetSize(int width, int height);
  static void ResetSize() { SetSize(kDefaultWidth, kDefaultHeight); }
  static float dpi() { return kDpi; }
  // No notch or rounded corners headless: the whole screen.
  static ScreenRect safeArea() { return {0.0f, 0.0f, static_cast<float>(width_), static_cast<float>(height_)}; }

 private:
  static inline int width_ = kDefaultWidth;
  static inline int height_ = kDefaultHeight;
};

}  // namespace engine
