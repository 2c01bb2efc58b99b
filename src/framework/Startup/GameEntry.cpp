#include "framework/Startup/GameEntry.hpp"

#include <functional>

#include "engine/core/Time.hpp"
#include "engine/scene/Find.hpp"
#include "framework/Config/GameConfig.hpp"
#include "framework/Startup/GameServices.hpp"
#include "framework/Startup/UpwardParts.hpp"

namespace Tovik {

void GameEntry::Awake() {
  // One start-up per run: an entry object of the start-up scene loaded again
  // would start every manager a second time, so it removes itself instead.
  for (GameEntry* other : engine::FindAll<GameEntry>()) {
    if (other != this && other->started_) {
      engine::Destroy(object());
      return;
    }
  }
  started_ = true;
  engine::KeepAlive(object());
  SetTargetFrameRate();
  InitManagers();
  engine::Ref<GameEntry> self(this);
  sceneHook_ = engine::SceneManager::AddSceneLoaded([self](const std::string& name, engine::LoadSceneMode mode) {
    if (GameEntry* entry = self.Resolve()) entry->SceneManager_sceneLoaded(name, mode);
  });
}

void GameEntry::OnDestroy() {
  if (sceneHook_ != 0) engine::SceneManager::RemoveSceneLoaded(sceneHook_);
  sceneHook_ = 0;
}

void GameEntry::SetTargetFrameRate() { engine::Time::SetTargetFrameRate(60); }

void GameEntry::InitManagers() {
  for (int step = 1; step <= kStartupStepCount; ++step) {
    // Copied before it runs: a step may install the calls of later layers.
    std::function<void()> call = GameServices::Get().Startup(static_cast<StartupStep>(step));
    try {
      if (call) call();
    } catch (const StartupStopped&) {
      return;
    }
  }
  finished_ = true;
  // Every layer has installed its parts by now: the development model names
  // the ones still empty, once per run.
  if (GameConfig::Model() == GameModel::Debug) UpwardParts::LogEmptyParts();
}

void GameEntry::SceneManager_sceneLoaded(const std::string& sceneName, engine::LoadSceneMode) {
  m_isLoadingScene = sceneName == kLoadingScene || sceneName == kJumpScene;
}

ENGINE_COMPONENT_DEFINE(GameEntry, engine::Component, "")
SINGLETON_DEFINE(GameEntry)

}  // namespace Tovik
