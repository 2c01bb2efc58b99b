#pragma once

#include <functional>
#include <string>

#include "framework/UI/UIMgr.hpp"
#include "systems/SystemsServices.hpp"

namespace Tovik {

// The loaded home page (shown or hidden), or null; loads nothing.
inline UIBase* LoadedHomePage() {
  static const std::string key = UIMgr::Key("HomePagePanel");  // asked every frame of a countdown
  UIBase* panel = UIMgr::Ins()->GetUIByAllUIDic(key);
  return panel && !panel->IsPendingDestroy() ? panel : nullptr;
}

// A home-page operation of the layers above, copied, on the loaded page only.
template <class... Args>
void OnHomePage(std::function<void(UIBase&, Args...)> SystemsServices::*slot, Args... args) {
  std::function<void(UIBase&, Args...)> call = SystemsServices::Get().*slot;
  UIBase* panel = call ? LoadedHomePage() : nullptr;
  if (panel) call(*panel, args...);
}

}  // namespace Tovik
