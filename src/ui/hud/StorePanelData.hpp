#pragma once

#include <functional>
#include <utility>

#include "framework/UI/UIBase.hpp"
#include "systems/Store/StoreType.hpp"

namespace Tovik {

// The store window's show argument: the page or product it opens on, and an
// action run whenever its close button is pressed (may be none).
class StorePanelData : public UIDataBase {
 public:
  explicit StorePanelData(StoreType _storeType) : storeType(_storeType) {}
  StorePanelData(StoreType _storeType, std::function<void()> _closeEvent)
      : storeType(_storeType), closeEvent(std::move(_closeEvent)) {}

  StoreType storeType = StoreType::S_FreeAds;
  std::function<void()> closeEvent;
};

}  // namespace Tovik
