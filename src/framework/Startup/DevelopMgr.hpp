#pragma once

#include <string_view>

#include "framework/Singleton/Singleton.hpp"

namespace Tovik {

// The developer-mode switch: the development model logs and has the
// developer console; every other model is silent.
class DevelopMgr : public Singleton<DevelopMgr> {
 public:
  // Start-up step 1: before anything else logs.
  void Init();
  // Instantiates the console template under this object and starts it.
  void LoadDebugPanel();

  static constexpr std::string_view kDevelopPanelPath = "ModulesAssets/DevelopPanel";
};
ENGINE_COMPONENT_DECL(DevelopMgr)
SINGLETON_DECL(DevelopMgr)

// The frame-rate counter of the developer console: a whole number, renewed
// once more than half a second has passed.
class FPSDisplay {
 public:
  float fpsMeasuringDelta = 0.5f;
  float timePassed = 0.0f;
  int m_FrameCount = 0;
  float m_FPS = 0.0f;

  void Update(float deltaTime);
  float GetFPS() const { return m_FPS; }
};

}  // namespace Tovik
