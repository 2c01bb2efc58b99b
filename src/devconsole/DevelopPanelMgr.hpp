#pragma once

#include <memory>

#include "engine/scene/Ref.hpp"
#include "engine/ui/Text.hpp"
#include "framework/Singleton/Singleton.hpp"
#include "framework/Startup/DevelopMgr.hpp"

namespace Tovik {

// The developer console of the development model, on its template
// "ModulesAssets/DevelopPanel". This is its start-up and frame counter; the
// console's log view, tabs and buttons come with its own work.
class DevelopPanelMgr : public Singleton<DevelopPanelMgr> {
 public:
  engine::Ref<engine::Text> fpsText;  // shows m_FPS
  int warningCount = 0;
  int errorCount = 0;

  // Called once by DevelopMgr.LoadDebugPanel: counts the log's warnings and
  // errors and starts its own frame counter.
  void Init();
  const FPSDisplay* fps() const { return fps_.get(); }

  FIELDS(DevelopPanelMgr, field("fpsText", &DevelopPanelMgr::fpsText))

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  std::unique_ptr<FPSDisplay> fps_;
  int logSubscription_ = 0;
};
ENGINE_COMPONENT(DevelopPanelMgr, engine::Component, "Tovik")

}  // namespace Tovik
