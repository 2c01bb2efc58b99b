/*
 * Scene and chapter helpers whose objects are marked with KeepAlive; they reach the save and the
 * adverts through the std::function slots of GameServices, and an empty slot is skipped instead of
 * called.
 */
#include "framework/Startup/GameMgr.hpp"

#include <functional>
#include <string>

#include "engine/base/Log.hpp"
#include "engine/scene/Scene.hpp"
#include "framework/Startup/GameEntry.hpp"
#include "framework/Startup/GameServices.hpp"

namespace Tovik {

void GameMgr::StartGame(GameScene curScene) {
  engine::KeepAlive(object());
  engine::Log::Error("进入场景：" + std::string(curScene == GameScene::Loading ? "Loading" : "Main"));
}

void GameMgr::LoadJumpScene() { engine::SceneManager::LoadScene(GameEntry::kJumpScene); }

void GameMgr::AddNewChapter(int chapterID) {
  const GameServices& services = GameServices::Get();
  // With HasChapter empty, this check is passed over and the chapter goes on to AddChapter.
  if (services.HasChapter && services.HasChapter(chapterID)) return;
  // Works on a copy, so reassigning the slot during the call cannot destroy the function being
  // run.
  std::function<void(int)> add = services.AddChapter;
  if (add) add(chapterID);
}

void ThirdPartySdkMgr::InitSDK() {
  engine::KeepAlive(object());
  std::function<void()> ads = GameServices::Get().StartGoogleAds;
  if (ads) ads();
}

void InputTestMgr::Awake() { engine::KeepAlive(object()); }

ENGINE_COMPONENT_DEFINE(GameMgr, engine::Component, "Tovik")
SINGLETON_DEFINE(GameMgr)
ENGINE_COMPONENT_DEFINE(ThirdPartySdkMgr, engine::Component, "")
SINGLETON_DEFINE(ThirdPartySdkMgr)
ENGINE_COMPONENT_DEFINE(InputTestMgr, engine::Component, "")
SINGLETON_DEFINE(InputTestMgr)

}  // namespace Tovik
