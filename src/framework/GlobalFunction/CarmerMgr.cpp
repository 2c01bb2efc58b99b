/*
 * Finds the main and UI cameras on demand, and separately passes a target's position to a material
 * on each update. A getter whose cached reference resolves to null searches again, so a missing
 * camera is looked up on every call until it is found.
 */
#include "framework/GlobalFunction/CarmerMgr.hpp"

#include "engine/scene/Object.hpp"

namespace Tovik {

engine::Camera* CarmerMgr::MainCamera() {
  engine::Camera* cam = m_MainCamera.Resolve();
  if (!cam) {
    cam = engine::Camera::main();
    m_MainCamera = cam;
  }
  return cam;
}

engine::Transform* CarmerMgr::UICameraTrans() {
  engine::Transform* trans = m_UICameraTrans.Resolve();
  if (!trans) {
    engine::Object* obj = engine::Object::Find(kUICameraName);
    trans = obj ? obj->transform() : nullptr;
    m_UICameraTrans = trans;
  }
  return trans;
}

engine::Camera* CarmerMgr::UICamera() {
  engine::Camera* cam = m_UICamera.Resolve();
  if (!cam) {
    // Goes through the cached transform, so the search by name is repeated only when that is gone
    // too.
    engine::Transform* trans = UICameraTrans();
    cam = trans ? trans->object()->GetComponent<engine::Camera>() : nullptr;
    m_UICamera = cam;
  }
  return cam;
}

void Main::Update() {
  engine::Material* material = mat.Resolve();
  engine::Transform* target = m_targetObj.Resolve();
  // Without both references the material keeps its last value.
  if (!material || !target) return;
  const engine::Vec3 p = target->position();
  material->SetVector(kTargetProperty, engine::Vec4{p.x, p.y, p.z, 0.0f});
}

ENGINE_COMPONENT_DEFINE(CarmerMgr, engine::Component, "Tovik")
SINGLETON_DEFINE(CarmerMgr)
ENGINE_COMPONENT_DEFINE(Main, engine::Component, "")

}  // namespace Tovik
