#pragma once

#include "engine/media/Material.hpp"
#include "engine/render/Camera.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/Singleton/Singleton.hpp"

namespace Tovik {

// The scene's cameras, looked up on first use and cached (null when missing).
class CarmerMgr : public Singleton<CarmerMgr> {
 public:
  engine::Camera* MainCamera();
  // The object named "UICamera".
  engine::Transform* UICameraTrans();
  engine::Camera* UICamera();

  static constexpr const char* kUICameraName = "UICamera";

 private:
  engine::Ref<engine::Camera> m_MainCamera;
  engine::Ref<engine::Transform> m_UICameraTrans;
  engine::Ref<engine::Camera> m_UICamera;
};
ENGINE_COMPONENT_DECL(CarmerMgr)
SINGLETON_DECL(CarmerMgr)

// Feeds a shader the world position of a target every frame.
class Main : public engine::Component {
 public:
  engine::Ref<engine::Material> mat;
  engine::Ref<engine::Transform> m_targetObj;

  static constexpr const char* kTargetProperty = "Vector3_B45F07CF";

  FIELDS(Main, field("mat", &Main::mat), field("m_targetObj", &Main::m_targetObj))

 protected:
  void Update() override;
};
ENGINE_COMPONENT_DECL(Main)

}  // namespace Tovik
