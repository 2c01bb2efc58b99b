/*
 * Runs a loading bar on its own timing and switches to the chapter's scene once the bar fills.
 * Start picks the chapter and launches LoadScene, which turns the bar on and, a second later,
 * begins the load with activation held back. Update moves the bar on each frame and tests op to
 * tell the time before the load from the time after it; at 100 it lets the scene activate.
 */
#include "ui/hud/LoadingPanel.hpp"

#include <utility>

#include "engine/base/Numbers.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/Scene.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "ui/rooms/kit/PanelKit.hpp"

namespace Tovik {

namespace {

// The load starts this long after the object starts, and the bar this long before it.
constexpr float kStartDelay = 0.5f;
constexpr float kLeadTime = 1.0f;
constexpr float kSlowFrom = 90.0f;
constexpr float kHold = 99.0f;

}  // namespace

void LoadingPanel::OnShow(const UIData& uiDataBase) {
  if (auto data = std::dynamic_pointer_cast<LoadingPanelData>(uiDataBase)) mPanelData = std::move(data);
}

void LoadingPanel::Start() {
  PlayerDataMgr* data = PlayerDataMgr::Ins();
  sceneID = data && data->data ? data->data->curChapter : 1;
  StartCoroutine(LoadScene());
}

engine::Routine LoadingPanel::LoadScene() {
  co_await engine::WaitSeconds(kStartDelay);
  persent = 0.0f;
  beginLoding = true;
  co_await engine::WaitSeconds(kLeadTime);
  op = engine::SceneManager::LoadSceneAsync("Chapter_" + std::to_string(sceneID));
  if (op) op->allowSceneActivation = false;
}

void LoadingPanel::ShowProgress() {
  kit::SetText(load_text.Resolve(), std::to_string(engine::num::TruncToInt(persent)) + "%");
  if (engine::Image* bar = Imagebar_Img.Resolve()) bar->SetFillAmount(persent >= 100.0f ? 1.0f : persent / 100.0f);
}

void LoadingPanel::Update() {
  if (!beginLoding) return;
  if (!op) {
    // At 20 per second, the one-second lead brings the bar to about 20 before op is set.
    persent += engine::Time::deltaTime() * kLeadRate;
    if (persent < 100.0f) ShowProgress();
    return;
  }
  ShowProgress();
  // The engine's own progress is not read: the bar runs on its own curve.
  if (persent < kSlowFrom) {
    persent += 1.0f;
    return;
  }
  persent += engine::Time::deltaTime() * kTailRate;
  if (persent <= kHold) {
    persent = kHold;
    return;
  }
  persent = 100.0f;
  // Makes Update return early from here on, so the activation is released once.
  beginLoding = false;
  ShowProgress();
  op->allowSceneActivation = true;
}

ENGINE_COMPONENT_DEFINE(LoadingPanel, UIBase, "Tovik")
ENGINE_COMPONENT_DEFINE(JumpScenePanel, UIBase, "Tovik")

}  // namespace Tovik
