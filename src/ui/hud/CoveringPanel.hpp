#pragma once

#include <memory>

#include "framework/UI/UIBase.hpp"

namespace Tovik {

class CoveringPanelData;

// The full-screen tap blocker: shown with a countdown it hides itself when
// the countdown (scaled time) runs out; shown with none, or with one of zero
// or less, it stays until its owner hides it. A show without a record keeps
// the last one.
class CoveringPanel : public UIBase {
 public:
  std::shared_ptr<CoveringPanelData> mPanelData;

 protected:
  void OnShow(const UIData& uiDataBase) override;
  void Update() override;
};
ENGINE_COMPONENT_DECL(CoveringPanel)

}  // namespace Tovik
