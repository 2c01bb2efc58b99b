/*
 * Loads a scene in one of three ways and reports the progress to a bar, two callbacks and optional
 * hooks. Both LoadScene overloads go through InitParm, which resets the progress and then either
 * starts the LoadAsyn coroutine or sets StartLoad, so that Update does the work frame by frame.
 * All paths finish in Complete, which runs the callback before the hook. Progress is a percentage
 * from 0 to 100.
 */
#include "framework/Loading/SceneLoadBase.hpp"

#include <algorithm>
#include <utility>

#include "engine/base/NumberText.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/Scene.hpp"
#include "framework/Extension/MathExtension.hpp"

namespace Tovik {

const char* SceneLoadBase::SceneName(GameScene scene) { return scene == GameScene::Main ? "Main" : "Loading"; }

void SceneLoadBase::LoadScene(GameScene gameScene, std::function<void()> loadCompleteAct) {
  InitParm(gameScene, 0.0f, std::move(loadCompleteAct), nullptr);
}

void SceneLoadBase::LoadScene(GameScene gameScene, float pausePercent, std::function<void()> loadCompleteAct,
                              std::function<void()> pauseAction) {
  InitParm(gameScene, pausePercent, std::move(loadCompleteAct), std::move(pauseAction));
}

void SceneLoadBase::Init() {
  if (m_init) return;
  m_init = true;
  // Finds the hooks only in a class that derives from both bases; otherwise the pointer stays null
  // and the hook calls are skipped.
  sceneLoadInterface = dynamic_cast<SceneLoadInterface*>(this);
}

void SceneLoadBase::InitParm(GameScene gameScene, float pausePercent, std::function<void()> loadCompleteAct,
                             std::function<void()> pauseAction) {
  Init();
  StartLoad = false;
  m_RecordGameScene = gameScene;
  LoadComplterAct = std::move(loadCompleteAct);
  LoadPauseAct = std::move(pauseAction);
  rate = 0.0f;
  curLoadedValue = 0.0f;
  m_pausePrecent = pausePercent;
  SetProgramValue(0.0f);
  if (sceneLoadInterface) sceneLoadInterface->StartLoading(gameScene);
  // StartLoad stays false for an asynchronous load, so Update returns at once and the
  // UpdateLoading hook is not called.
  if (loadType == LoadType::Async) {
    StartCoroutine(LoadAsyn());
  } else {
    StartLoad = true;
  }
}

void SceneLoadBase::Complete() {
  // Runs a copy, because the callback may start another load, which replaces LoadComplterAct while
  // it is still executing.
  std::function<void()> done = LoadComplterAct;
  if (done) done();
  if (sceneLoadInterface) sceneLoadInterface->CompleteLoading(m_RecordGameScene);
}

void SceneLoadBase::Update() {
  if (!StartLoad || m_pause) return;
  if (loadType == LoadType::Simulate) {
    // With a fixed step of 0.02, 0 moves to 1 and 90 moves to 90.4.
    rate = curLoadedValue < 90.0f ? 0.5f : 2.0f;
    curLoadedValue += (100.0f - curLoadedValue) * std::clamp(engine::Time::fixedDeltaTime() * rate, 0.0f, 1.0f);
    // A pause percentage of 1 or less means no pause. The action and the percentage are cleared
    // before the action runs, so it fires once, and whatever it sets by calling Resume or starting
    // another load is kept.
    if (m_pausePrecent > 1.0f && curLoadedValue > m_pausePrecent) {
      m_pause = true;
      std::function<void()> paused = std::exchange(LoadPauseAct, nullptr);
      m_pausePrecent = 0.0f;
      if (paused) paused();
      return;
    }
    if (curLoadedValue >= 99.99f) {
      curLoadedValue = 100.0f;
      engine::SceneManager::LoadScene(SceneName(m_RecordGameScene));
      // Cleared before Complete, so that a load started by the callback is not switched off again.
      StartLoad = false;
      Complete();
    }
    SetProgramValue(curLoadedValue);
  } else if (loadType == LoadType::Immediate) {
    StartLoad = false;
    SetProgramValue(100.0f);
    engine::SceneManager::LoadScene(SceneName(m_RecordGameScene));
    Complete();
  }
  if (sceneLoadInterface) sceneLoadInterface->UpdateLoading(m_RecordGameScene, curLoadedValue);
}

engine::Routine SceneLoadBase::LoadAsyn() {
  async = engine::SceneManager::LoadSceneAsync(SceneName(m_RecordGameScene));
  if (!async) co_return;
  async->allowSceneActivation = false;
  while (!async->isDone) {
    SetProgramValue(async->progress * 100.0f);
    // A progress of 0.9 counts as loaded: the bar jumps to 100 and activation is allowed. The loop
    // ends there, so Complete does not wait for isDone.
    if (async->progress >= 0.9f) {
      SetProgramValue(100.0f);
      async->allowSceneActivation = true;
      break;
    }
    co_await engine::NextFrame();
  }
  Complete();
  async.reset();
}

void SceneLoadBase::SetProgramValue(float value) {
  if (engine::Image* fill = programFillImg.Resolve()) fill->SetFillAmount(value / 100.0f);
  if (engine::Text* text = programText.Resolve())
    text->SetText(engine::numtext::G7(MathExtension::ConvertTwoDecimal(value, 2)) + "%");
}

ENGINE_COMPONENT_DEFINE(SceneLoadBase, engine::Component, "Tovik")
ENGINE_COMPONENT_DEFINE(SceneLoader, SceneLoadBase, "")

}  // namespace Tovik
