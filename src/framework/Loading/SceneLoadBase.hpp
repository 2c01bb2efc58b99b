#pragma once

#include <functional>
#include <memory>

#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/time/AsyncOperation.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Text.hpp"
#include "framework/Config/GameConfig.hpp"

namespace Tovik {

// The hooks a loader's own class may implement.
class SceneLoadInterface {
 public:
  virtual ~SceneLoadInterface() = default;
  virtual void StartLoading(GameScene gameScene) = 0;
  virtual void UpdateLoading(GameScene gameScene, float curLoadValue) = 0;
  virtual void CompleteLoading(GameScene gameScene) = 0;
};

// A general scene loader by scene identity: immediate, simulated (a bar on
// the loading screens' curve that may pause at a percentage) or asynchronous.
// The game's own flow does not use it.
class SceneLoadBase : public engine::Component {
 public:
  enum class LoadType { Immediate = 0, Simulate = 1, Async = 2 };

  bool StartLoad = false;
  bool m_init = false;
  bool m_pause = false;
  float curLoadedValue = 0.0f;
  GameScene m_RecordGameScene = GameScene::Loading;
  LoadType loadType = LoadType::Simulate;
  engine::Ref<engine::Image> programFillImg;
  engine::Ref<engine::Text> programText;
  std::function<void()> LoadComplterAct;
  std::function<void()> LoadPauseAct;
  SceneLoadInterface* sceneLoadInterface = nullptr;  // this object itself, when its class implements the hooks
  float m_pausePrecent = 0.0f;
  std::shared_ptr<engine::AsyncOperation> async;
  float rate = 0.0f;

  void LoadScene(GameScene gameScene, std::function<void()> loadCompleteAct);
  void LoadScene(GameScene gameScene, float pausePercent, std::function<void()> loadCompleteAct,
                 std::function<void()> pauseAction);
  void InitParm(GameScene gameScene, float pausePercent, std::function<void()> loadCompleteAct,
                std::function<void()> pauseAction);
  void Init();
  void Puase() { m_pause = true; }
  void Resume() { m_pause = false; }
  virtual void SetProgramValue(float value);
  engine::Routine LoadAsyn();

  // "Loading" or "Main".
  static const char* SceneName(GameScene scene);

  FIELDS(SceneLoadBase, field("loadType", &SceneLoadBase::loadType),
         field("programFillImg", &SceneLoadBase::programFillImg), field("programText", &SceneLoadBase::programText))

 protected:
  void Update() override;

 private:
  void Complete();
};
ENGINE_ENUM(SceneLoadBase::LoadType, {"Immediate", SceneLoadBase::LoadType::Immediate},
            {"Simulate", SceneLoadBase::LoadType::Simulate}, {"Async", SceneLoadBase::LoadType::Async})
ENGINE_COMPONENT_DECL(SceneLoadBase)

// The plain loader: the three hooks do nothing.
class SceneLoader : public SceneLoadBase, public SceneLoadInterface {
 public:
  void SetProgramValue(float value) override { SceneLoadBase::SetProgramValue(value); }
  void StartLoading(GameScene) override {}
  void UpdateLoading(GameScene, float) override {}
  void CompleteLoading(GameScene) override {}
};
ENGINE_COMPONENT_DECL(SceneLoader)

}  // namespace Tovik
