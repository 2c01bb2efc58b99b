/*
 * Counts down the time held in the window's data record and hides the window once that time drops
 * below zero.
 */
#include "ui/hud/CoveringPanel.hpp"

#include "engine/core/Time.hpp"
#include "framework/UI/UIMgr.hpp"
#include "mall/Scene/PanelData.hpp"

namespace Tovik {

void CoveringPanel::OnShow(const UIData& uiDataBase) {
  if (auto data = std::dynamic_pointer_cast<CoveringPanelData>(uiDataBase)) mPanelData = std::move(data);
}

void CoveringPanel::Update() {
  if (!mPanelData || mPanelData->downTimeClose <= 0.0f) return;
  // The record is shared with whoever passed it in, so they see the time shrink too.
  mPanelData->downTimeClose -= engine::Time::deltaTime();
  if (mPanelData->downTimeClose < 0.0f) UIMgr::Ins()->HideUI<CoveringPanel>();
}

ENGINE_COMPONENT_DEFINE(CoveringPanel, UIBase, "Tovik")

}  // namespace Tovik
