#include "framework/Startup/DevelopMgr.hpp"

#include <functional>
#include <string>

#include "engine/base/Log.hpp"
#include "engine/base/Numbers.hpp"
#include "engine/platform/Resources.hpp"
#include "engine/scene/Instantiate.hpp"
#include "engine/scene/Template.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/Config/GameConfig.hpp"
#include "framework/Startup/GameServices.hpp"

namespace Tovik {

void DevelopMgr::Init() {
  engine::KeepAlive(object());
  // Without the settings asset the build's own model applies, as for a field the asset leaves out.
  if (GameConfig::Model() != GameModel::Debug) {
    engine::Log::SetEnabled(false);
    return;
  }
  engine::Log::SetEnabled(true);
  LoadDebugPanel();
}

void DevelopMgr::LoadDebugPanel() {
  // Called once per run (start-up step 1), so the template is built here and kept by the world.
  engine::Object* prefab = nullptr;
  if (std::optional<std::string> json = engine::Resources::LoadText(kDevelopPanelPath)) {
    engine::TemplateOptions options;
    options.source = std::string(kDevelopPanelPath);
    prefab = engine::LoadTemplate(*json, options).root.Resolve();
  }
  if (!prefab) {
    engine::Log::Error("找不到调试面板预制体");
    return;
  }
  engine::Object* instance = engine::Instantiate(prefab, transform());
  if (!instance) return;
  instance->transform()->SetPosition(engine::Vec3::zero);
  instance->transform()->SetRotation(engine::Quat::identity);
  instance->transform()->SetLocalScale(engine::Vec3::one);
  std::function<void(engine::Object*)> start = GameServices::Get().StartDevelopPanel;
  if (start) start(instance);
}

void FPSDisplay::Update(float deltaTime) {
  ++m_FrameCount;
  timePassed += deltaTime;
  if (timePassed > fpsMeasuringDelta) {
    m_FPS = static_cast<float>(engine::num::RoundToInt(static_cast<float>(m_FrameCount) / timePassed));
    timePassed = 0.0f;
    m_FrameCount = 0;
  }
}

ENGINE_COMPONENT_DEFINE(DevelopMgr, engine::Component, "Tovik")
SINGLETON_DEFINE(DevelopMgr)

}  // namespace Tovik
