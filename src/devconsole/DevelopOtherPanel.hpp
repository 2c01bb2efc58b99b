#pragma once

#include <string>

#include "devconsole/DevelopPanelBase.hpp"

namespace Tovik {

// Tab window 3 of the overlay: the game and device as they were when the page was made.
class DevelopOtherPanel : public DevelopPanelBase {
 public:
  static constexpr const char* kTabName = "游戏信息";

  void Init() override;
  void ResgiterSystemInfo(const std::string& name);
  static std::string GetvSyncNmae(int vSyncCount);

 protected:
  void Awake() override;
};
ENGINE_COMPONENT_DECL(DevelopOtherPanel)

}  // namespace Tovik
