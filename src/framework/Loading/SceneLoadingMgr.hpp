#pragma once

#include <vector>

#include "engine/math/Vector.hpp"
#include "engine/media/Sprite.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Text.hpp"
#include "framework/Singleton/Singleton.hpp"
#include "framework/UI/AutoMachCanvasScaler.hpp"

namespace Tovik {

// The parts of one loading canvas (the start-up screen has a normal and a tall one).
class SceneLoadingParm : public engine::Component {
 public:
  engine::Ref<AutoMachCanvasScaler> autoMachCanvasScaler;
  engine::Ref<engine::Image> LoadFillImage;
  engine::Ref<engine::Text> PrecenText;
  engine::Ref<engine::Transform> ParticTrans;
  engine::Ref<engine::Object> androidName;
  engine::Ref<engine::Object> iosName;

  // The title of the phone platform the game runs on (Android).
  void ShowName();

  FIELDS(SceneLoadingParm, field("autoMachCanvasScaler", &SceneLoadingParm::autoMachCanvasScaler),
         field("LoadFillImage", &SceneLoadingParm::LoadFillImage), field("PrecenText", &SceneLoadingParm::PrecenText),
         field("ParticTrans", &SceneLoadingParm::ParticTrans), field("androidName", &SceneLoadingParm::androidName),
         field("iosName", &SceneLoadingParm::iosName))
};
ENGINE_COMPONENT_DECL(SceneLoadingParm)

// The start-up loading screen of the scene "Loading": started by step 14, it
// fills its bar and then loads "Chapter_{0}" of the player's chapter.
class SceneLoadingMgr : public Singleton<SceneLoadingMgr> {
 public:
  engine::Ref<engine::Object> normalCanvasObj;
  engine::Ref<engine::Object> hightCanvasObj;
  engine::Ref<SceneLoadingParm> loadingParm;
  float curLoadedValue = 0.0f;
  int sceneID = 0;
  bool startLoad = false;
  float rate = 0.0f;
  engine::Vec3 particPos;
  float distance = 0.0f;

  // Screens taller than this (height / width) show the tall canvas.
  static constexpr float kTallRatio = 2.1f;
  static constexpr float kTallDistance = 720.0f;
  static constexpr float kNormalDistance = 541.0f;

  void StartLoading();
  void ShowCanvas();
  void SetParticPos(float rate);

  FIELDS(SceneLoadingMgr, field("normalCanvasObj", &SceneLoadingMgr::normalCanvasObj),
         field("hightCanvasObj", &SceneLoadingMgr::hightCanvasObj))

 protected:
  void Update() override;
};
ENGINE_COMPONENT_DECL(SceneLoadingMgr)
SINGLETON_DECL(SceneLoadingMgr)

// The chapter-jump screen of the scene "Jump": the chapter's icon and name,
// then the same bar as the start-up screen.
class JumpSceneMgr : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Sprite>> icon;  // one per chapter
  engine::Ref<engine::Image> mapIcon;
  engine::Ref<engine::Text> mapName;
  engine::Ref<engine::Image> LoadFillImage;
  engine::Ref<engine::Text> PrecenText;
  engine::Ref<engine::Transform> ParticTrans;
  float curLoadedValue = 0.0f;
  int sceneID = 0;
  bool startLoad = false;
  float rate = 0.0f;
  engine::Vec3 particPos;
  float distance = 0.0f;

  void SetParticPos(float rate);

  FIELDS(JumpSceneMgr, field("icon", &JumpSceneMgr::icon), field("mapIcon", &JumpSceneMgr::mapIcon),
         field("mapName", &JumpSceneMgr::mapName), field("LoadFillImage", &JumpSceneMgr::LoadFillImage),
         field("PrecenText", &JumpSceneMgr::PrecenText), field("ParticTrans", &JumpSceneMgr::ParticTrans),
         field("distance", &JumpSceneMgr::distance))

 protected:
  void Awake() override;
  void Update() override;
};
ENGINE_COMPONENT_DECL(JumpSceneMgr)

}  // namespace Tovik
