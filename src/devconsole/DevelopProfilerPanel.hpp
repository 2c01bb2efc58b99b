#pragma once

#include "devconsole/DevelopPanelBase.hpp"
#include "engine/time/Coroutine.hpp"

namespace Tovik {

// Tab window 2 of the overlay: the process's memory, read again every second
// of game time while the page is shown.
class DevelopProfilerPanel : public DevelopPanelBase {
 public:
  static constexpr const char* kTabName = "内存概况";
  static constexpr float kRefreshSeconds = 1.0f;

  void Init() override;
  void ResgiterMemorySummary(const std::string& name);
  void FlashItem();

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  engine::Routine Refresh();
};
ENGINE_COMPONENT_DECL(DevelopProfilerPanel)

}  // namespace Tovik
