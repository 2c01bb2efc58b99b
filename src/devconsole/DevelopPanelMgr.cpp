#include "devconsole/DevelopPanelMgr.hpp"

#include <string>

#include "engine/base/Log.hpp"
#include "engine/base/NumberText.hpp"
#include "engine/core/Time.hpp"
#include "framework/Startup/GameServices.hpp"

namespace Tovik {

void DevelopPanelMgr::Init() {
  if (fps_) return;
  fps_ = std::make_unique<FPSDisplay>();
  const engine::Ref<DevelopPanelMgr> self(this);
  logSubscription_ = engine::Log::Subscribe([self](const std::string&, const std::string&, engine::LogType type) {
    DevelopPanelMgr* panel = self.Resolve();
    if (!panel) return;
    if (type == engine::LogType::Warning) ++panel->warningCount;
    if (type == engine::LogType::Error || type == engine::LogType::Exception || type == engine::LogType::Assert)
      ++panel->errorCount;
  });
}

void DevelopPanelMgr::Update() {
  if (!fps_) return;
  fps_->Update(engine::Time::unscaledDeltaTime());
  if (engine::Text* text = fpsText.Resolve()) text->text = engine::numtext::G7(fps_->GetFPS());
}

void DevelopPanelMgr::OnDestroy() {
  if (logSubscription_ != 0) engine::Log::Unsubscribe(logSubscription_);
  logSubscription_ = 0;
}

namespace {

const bool kInstalled = [] {
  GameServices::Get().StartDevelopPanel = [](engine::Object* instance) {
    if (DevelopPanelMgr* panel = instance ? instance->GetComponent<DevelopPanelMgr>() : nullptr) panel->Init();
  };
  return true;
}();

}  // namespace

}  // namespace Tovik
